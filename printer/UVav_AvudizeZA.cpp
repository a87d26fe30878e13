#include "UVav_AvudizeZA.h"

#include "Comandos.h"
#include "NumeroTexto.h"
#include "TextoArchivo.h"

#include "fpctrl.h"

bool PuertoNoEncontrado = true;
int EstadoImpresora = 0;
int ErrorImpresora = 0;
QString TextoEstatus;
int EstadoUltimoEnvio = 0;
int ErrorUltimoEnvio = 0;

namespace {
quint64 dudas = 0;
quint64 enviados = 0;
// The port the last search found (empty: none), and whether the library
// lost it since.
QByteArray puertoEncontrado;
bool perdido = false;

// The codes of the call just made; a call without answer is a doubt.
void Anotar(int estado, int error)
{
    EstadoUltimoEnvio = estado;
    ErrorUltimoEnvio = error;
    if (ImpresoraRespondio())
        return;
    ++dudas;
    if (error == FPCTRL_ERROR_DISPOSITIVO && !puertoEncontrado.isEmpty())
        perdido = true;
}

// A lost port is opened again before each call; the library starts a new
// link on it before it sends anything, so nothing of the old one is taken
// for this call's answer.
void VolverAlPuerto()
{
    if (!perdido)
        return;
    if (Fpctrl().OpenFpctrl(puertoEncontrado.constData())) {
        perdido = false;
        // Another link: what was read on the old one no longer holds.
        ++dudas;
    }
}
}  // namespace

namespace {

// The library answers in an int whose lowest byte is the Boolean.
bool comoBooleano(int resultado)
{
    return (resultado & 0xFF) != 0;
}

class FpctrlReal final : public FpctrlBackend {
public:
    bool OpenFpctrl(const char* puerto) override { return comoBooleano(::OpenFpctrl(puerto)); }
    bool CheckFprinter() override { return comoBooleano(::CheckFprinter()); }
    bool CloseFpctrl() override { return comoBooleano(::CloseFpctrl()); }
    bool SendCmd(int* estado, int* error, const char* comando) override
    {
        return comoBooleano(::SendCmd(estado, error, comando));
    }
    bool UploadStatusCmd(int* estado, int* error, const char* comando,
                         const char* archivo) override
    {
        return comoBooleano(::UploadStatusCmd(estado, error, comando, archivo));
    }
};

FpctrlBackend* instalado = nullptr;

// The library takes an empty text as a null pointer.
const char* textoC(const QByteArray& texto)
{
    return texto.isEmpty() ? nullptr : texto.constData();
}

bool ProbarPuerto(const QByteArray& puerto)
{
    FpctrlBackend& fp = Fpctrl();
    return fp.OpenFpctrl(textoC(puerto)) && fp.CheckFprinter();
}

// The given name first, then COM1..COM19. Nothing is closed between
// candidates: the library copes with an open port that had no printer.
bool BuscarPuerto(QByteArray& puerto)
{
    if (ProbarPuerto(puerto))
        return true;
    for (int k = 1; k <= 19; ++k) {
        puerto = "COM" + QByteArray::number(k);
        if (ProbarPuerto(puerto))
            return true;
    }
    return false;
}

bool EnviarSinEstado(const QByteArray& comando)
{
    int estado = 0;
    int error = 0;
    return EnviarComando(estado, error, comando);
}

}  // namespace

FpctrlBackend& Fpctrl()
{
    static FpctrlReal real;
    return instalado ? *instalado : real;
}

void InstalarFpctrl(FpctrlBackend* backend)
{
    instalado = backend;
}

quint64 DudasDelEnlace()
{
    return dudas;
}

quint64 ComandosEnviados()
{
    return enviados;
}

bool AbrirImpresora(QByteArray& puerto)
{
    ++dudas;
    perdido = false;
    Fpctrl().CloseFpctrl();
    PuertoNoEncontrado = !BuscarPuerto(puerto);
    puertoEncontrado = PuertoNoEncontrado ? QByteArray() : puerto;
    return !PuertoNoEncontrado;
}

QByteArray PuertoPerdido()
{
    return perdido ? puertoEncontrado : QByteArray();
}

void CerrarPuerto()
{
    Fpctrl().CloseFpctrl();
    puertoEncontrado.clear();
    perdido = false;
}

bool ImpresoraRespondio()
{
    return EstadoUltimoEnvio != FPCTRL_ESTADO_SIN_RESPUESTA;
}

bool EnviarComando(int& estado, int& error, const QByteArray& comando)
{
    VolverAlPuerto();
    const bool r = Fpctrl().SendCmd(&estado, &error, textoC(comando));
    Anotar(estado, error);
    if (ImpresoraRespondio() || error != FPCTRL_ERROR_SIN_PUERTO)
        ++enviados;
    return r;
}

bool EnviarLineasCliente(const QStringList& lineas)
{
    // Every line is formed before the first goes out, so a refused list
    // leaves nothing half-printed.
    const QList<QByteArray> comandos = comandos::lineasCliente(lineas);
    bool resultado = false;
    for (const QByteArray& c : comandos) {
        resultado = EnviarSinEstado(c);
        // A printer that stopped answering would cost a wait for each line left.
        if (!ImpresoraRespondio())
            return false;
    }
    return resultado;
}

bool ImprimirItem(const QByteArray& descripcion, const QByteArray& letraImpuesto,
                  double precio, double cantidad)
{
    return EnviarSinEstado(comandos::lineaVenta(descripcion, letraImpuesto, precio, cantidad));
}

bool ImprimirDevolucion(const QByteArray& descripcion, const QByteArray& letraImpuesto,
                        double precio, double cantidad)
{
    return EnviarSinEstado(
        comandos::lineaDevolucion(descripcion, letraImpuesto, precio, cantidad));
}

bool Subtotal()
{
    return EnviarSinEstado(comandos::subtotal());
}

void Pagar(const QByteArray& codigoPago, double monto)
{
    EnviarSinEstado(comandos::pago(codigoPago, monto));
}

bool LeerEstatus(const QByteArray& comando)
{
    const QByteArray archivo = comando + ".txt";
    int estado = 0;
    int error = 0;
    VolverAlPuerto();
    const bool r = Fpctrl().UploadStatusCmd(&estado, &error, textoC(comando), archivo.constData());
    Anotar(estado, error);
    return r;
}

QString LeerRespuesta(const QString& archivo)
{
    return texto::leerTextoUnido(archivo);
}

QString CampoDe(const QString& respuesta, CampoRespuesta campo)
{
    return texto::campo(respuesta, campo.posicion, campo.ancho);
}

QString ImporteDe(const QString& respuesta, CampoRespuesta campo)
{
    return numero::n82(numero::leer(CampoDe(respuesta, campo)) / campo.divisor);
}

std::optional<qint64> CifrasDe(const QString& respuesta, CampoRespuesta campo)
{
    // The whole width in digits: a cut answer is not read as a smaller number.
    const QString texto = CampoDe(respuesta, campo);
    if (texto.size() != campo.ancho)
        return std::nullopt;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return texto.toLongLong();
}
