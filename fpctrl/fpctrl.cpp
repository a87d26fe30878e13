// The host end of the printer protocol (docs/printer-protocol.md) behind the
// five calls of fpctrl.h.

#include "fpctrl.h"

#include "Puertos.h"
#include "TextoArchivo.h"
#include "Trama.h"
#include "Transporte.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

using Reloj = std::chrono::steady_clock;
using fpframe::Trama;

// Sends of one frame in one call: the first and up to three re-sends.
constexpr int MAX_ENVIOS = 4;
// A call gives up after reading this many bytes that make no valid frame, so a
// line that streams noise cannot hold it forever. Whole frames never count:
// a printer that keeps signalling busy is waited for as long as it takes.
constexpr int MAX_BASURA = 64 * 1024;

int milisegundosDelEntorno(const char* nombre, int porDefecto)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nombre, &ok);
    return ok && v > 0 ? v : porDefecto;
}

// How long the printer may stay silent before a call gives up.
int tiempoRespuestaMs()
{
    return milisegundosDelEntorno("FPCTRL_TIMEOUT_MS", 2000);
}

// The enquiry's wait: a printer answers it at once.
int tiempoConsultaMs()
{
    return milisegundosDelEntorno("FPCTRL_CHECK_MS", std::min(300, tiempoRespuestaMs()));
}

struct Resultado {
    enum Tipo { RESPUESTA, TIEMPO, TRAMA, DISPOSITIVO } tipo = TIEMPO;
    bool aceptado = false;
    int estado = FPCTRL_ESTADO_SIN_RESPUESTA;
    int error = FPCTRL_ERROR_TIEMPO;
    QByteArray texto;  // data after the codes of a positive acknowledgement
};

class Enlace {
public:
    std::mutex mutex;

    bool abrir(const char* nombre)
    {
        cerrar();
        const QString ruta = fpctrl::rutaDePuerto(nombre);
        if (ruta.isEmpty())
            return false;
        auto t = fpctrl::crearTransporteSerie();
        if (!t->abrir(ruta))
            return false;
        transporte_ = std::move(t);
        // Numbers start over with every opening. What keeps a re-send apart
        // from a frame of an earlier opening is the enquiry that starts each
        // link, not the number.
        secuencia_ = 0;
        return true;
    }

    void cerrar()
    {
        transporte_.reset();
        vivo_ = false;
    }

    // The enquiry. Once the printer has answered it, it remembers no frame
    // sent before it, and every answer to an earlier frame has come before
    // its own. It gets only the check wait: a printer answers it at once.
    Resultado iniciar()
    {
        const Resultado r = transaccion(fpframe::CONSULTA, {}, tiempoConsultaMs(), false);
        vivo_ = r.tipo == Resultado::RESPUESTA;
        return r;
    }

    // A command or a status request. Until the port has answered since it
    // was opened or since it last fell silent, the link is started first:
    // a silent port then costs the check wait and the frame is not sent.
    Resultado pedir(char tipo, const QByteArray& datos)
    {
        if (!vivo_) {
            const Resultado r = iniciar();
            if (r.tipo != Resultado::RESPUESTA)
                return r;
        }
        const Resultado r = transaccion(tipo, datos, tiempoRespuestaMs(), true);
        if (r.tipo == Resultado::TIEMPO)
            vivo_ = false;
        return r;
    }

private:
    bool abierto() const { return transporte_ && transporte_->abierto(); }

    // One exchange: sends a frame and waits for its answer (PRESENTE to an
    // enquiry, ACEPTA or RECHAZA to the rest). `esperaMs` is the silence the
    // call tolerates; within it a frame that got no answer is re-sent at
    // every third of it when `reenviarEnSilencio`. Busy signals and damaged
    // answers restart the wait; re-sends are bounded.
    Resultado transaccion(char tipo, const QByteArray& datos, int esperaMs, bool reenviarEnSilencio)
    {
        Resultado r;
        if (!abierto()) {
            r.error = FPCTRL_ERROR_SIN_PUERTO;
            return r;
        }
        Trama pedido;
        pedido.secuencia = secuencia_++;
        pedido.tipo = tipo;
        pedido.datos = datos;
        const auto esRespuesta = [tipo](char t) {
            return tipo == fpframe::CONSULTA ? t == fpframe::PRESENTE : t == fpframe::ACEPTA || t == fpframe::RECHAZA;
        };

        const auto espera = std::chrono::milliseconds(esperaMs);
        const auto intervalo = reenviarEnSilencio ? std::max(espera / 3, std::chrono::milliseconds(1)) : espera;

        transporte_->descartarEntrada();
        int envios = 0;
        auto enviar = [&] {
            pedido.intento = quint8(envios++);
            return transporte_->escribir(fpframe::codificar(pedido), esperaMs);
        };
        auto perdido = [&] {
            cerrar();
            r.tipo = Resultado::DISPOSITIVO;
            r.error = FPCTRL_ERROR_DISPOSITIVO;
            return r;
        };
        if (!enviar())
            return perdido();

        auto limite = Reloj::now() + espera;
        auto reenvio = Reloj::now() + intervalo;
        fpframe::Lector lector;
        qint64 basura = 0;

        for (;;) {
            auto ahora = Reloj::now();
            if (ahora >= limite) {
                r.tipo = Resultado::TIEMPO;
                r.error = FPCTRL_ERROR_TIEMPO;
                return r;
            }
            if (ahora >= reenvio) {
                if (envios < MAX_ENVIOS && reenviarEnSilencio) {
                    if (!enviar())
                        return perdido();
                    lector.reiniciar();
                }
                reenvio = envios < MAX_ENVIOS ? ahora + intervalo : limite;
            }
            const auto hasta = std::min(limite, reenvio);
            const int ms = int(std::chrono::ceil<std::chrono::milliseconds>(hasta - ahora).count());

            QByteArray llegados;
            if (!transporte_->leer(llegados, std::max(ms, 0)))
                return perdido();
            basura += llegados.size();

            for (char b : llegados) {
                const auto ev = lector.empujar(b);
                bool danada = ev == fpframe::Lector::MALA;
                if (ev == fpframe::Lector::TRAMA) {
                    basura -= lector.largoTrama();
                    const Trama& t = lector.trama();
                    if (t.tipo == fpframe::REPITA) {
                        danada = true;  // the printer read our frame damaged
                    } else if (t.secuencia != pedido.secuencia) {
                        continue;       // a late answer to an earlier frame
                    } else if (t.tipo == fpframe::OCUPADO) {
                        limite = Reloj::now() + espera;
                        reenvio = std::min(limite, Reloj::now() + intervalo);
                        continue;
                    } else if (esRespuesta(t.tipo)) {
                        int estado = 0, error = 0;
                        if (fpframe::leerCodigos(t.datos, estado, error)) {
                            r.tipo = Resultado::RESPUESTA;
                            r.aceptado = t.tipo != fpframe::RECHAZA;
                            r.estado = estado;
                            r.error = error;
                            r.texto = t.datos.mid(8);
                            return r;
                        }
                        danada = true;
                    } else {
                        continue;
                    }
                }
                if (danada) {
                    if (envios >= MAX_ENVIOS) {
                        r.tipo = Resultado::TRAMA;
                        r.error = FPCTRL_ERROR_TRAMA;
                        return r;
                    }
                    if (!enviar())
                        return perdido();
                    limite = Reloj::now() + espera;
                    reenvio = std::min(limite, Reloj::now() + intervalo);
                }
            }
            if (basura > MAX_BASURA) {
                r.tipo = Resultado::TRAMA;
                r.error = FPCTRL_ERROR_TRAMA;
                return r;
            }
            // Bytes of an answer still arriving are no silence.
            if (lector.dentroDeTrama())
                reenvio = std::max(reenvio, std::min(limite, Reloj::now() + intervalo));
        }
    }

    std::unique_ptr<fpctrl::Transporte> transporte_;
    quint8 secuencia_ = 0;
    bool vivo_ = false;  // the port answered since it was opened and has not fallen silent since
};

Enlace& enlace()
{
    static Enlace e;
    return e;
}

void escribirCodigos(int* status, int* error, int s, int e)
{
    if (status)
        *status = s;
    if (error)
        *error = e;
}

}  // namespace

extern "C" {

FPCTRL_API int OpenFpctrl(const char* port)
{
    try {
        std::lock_guard<std::mutex> l(enlace().mutex);
        return enlace().abrir(port) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

FPCTRL_API int CheckFprinter(void)
{
    try {
        std::lock_guard<std::mutex> l(enlace().mutex);
        return enlace().iniciar().tipo == Resultado::RESPUESTA ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

FPCTRL_API int CloseFpctrl(void)
{
    try {
        std::lock_guard<std::mutex> l(enlace().mutex);
        enlace().cerrar();
    } catch (...) {
    }
    return 1;
}

FPCTRL_API int SendCmd(int* status, int* error, const char* cmd)
{
    int s = FPCTRL_ESTADO_SIN_RESPUESTA, e = FPCTRL_ERROR_DISPOSITIVO;
    int ok = 0;
    try {
        std::lock_guard<std::mutex> l(enlace().mutex);
        const Resultado r = enlace().pedir(fpframe::COMANDO, QByteArray(cmd ? cmd : ""));
        s = r.estado;
        e = r.error;
        ok = r.aceptado ? 1 : 0;
    } catch (...) {
        ok = 0;
    }
    escribirCodigos(status, error, s, e);
    return ok;
}

FPCTRL_API int UploadStatusCmd(int* status, int* error, const char* cmd, const char* file)
{
    int s = FPCTRL_ESTADO_SIN_RESPUESTA, e = FPCTRL_ERROR_ARCHIVO;
    int ok = 0;
    try {
        if (file && *file) {
            std::lock_guard<std::mutex> l(enlace().mutex);
            const Resultado r = enlace().pedir(fpframe::ESTADO, QByteArray(cmd ? cmd : ""));
            s = r.estado;
            e = r.error;
            if (r.aceptado) {
                try {
                    // Asked again at every request and read at once: the
                    // replace in one step is all a reader needs, and a flush
                    // to the disk would hold up every status request.
                    texto::escribirBytes(texto::deAnsi(QByteArray(file)), r.texto,
                                         texto::Durabilidad::SoloReemplazo);
                    ok = 1;
                } catch (...) {
                    e = FPCTRL_ERROR_ARCHIVO;
                }
            }
        }
    } catch (...) {
        ok = 0;
    }
    escribirCodigos(status, error, s, e);
    return ok;
}

}  // extern "C"
