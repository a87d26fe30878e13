#include "ServidorSerie.h"

#include "Linea.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace fpemu {

using Reloj = std::chrono::steady_clock;
using fpframe::Trama;

struct ServidorSerie::Interno {
    Interno(FiscalEngine& m, OpcionesServidor o) : motor(m), op(std::move(o)), fallos(op.fallos) {}

    FiscalEngine& motor;
    OpcionesServidor op;

    mutable std::mutex mFallos;
    FallosTransporte fallos;
    std::mutex mMotor;

    // The port's lock, held from the start to the stop, away or not. The
    // system lets it go when the process dies, however it dies, so a COMn
    // link whose lock nobody holds was left by an emulator that is gone.
    int candado = -1;

    // The pseudo-terminal. The server keeps a descriptor of the slave too, so
    // the master never reads EIO while no client has the port open.
    int maestro = -1;
    int esclavoFd = -1;
    mutable std::mutex mRuta;
    QString rutaEsclavo;

    int despertar = -1;  // eventfd: requests for the thread, or stop
    std::thread hilo;
    std::atomic<bool> parar{false};

    struct Peticion {
        std::function<void()> f;
        std::promise<void> hecho;
    };
    std::mutex mPeticiones;
    std::deque<std::shared_ptr<Peticion>> peticiones;

    // The printer's memory of the last frame it executed, to answer a re-send
    // of it without executing it again.
    bool hayUltima = false;
    quint8 ultimaSecuencia = 0;
    char ultimoTipo = 0;
    QByteArray ultimosDatos;
    QByteArray ultimaRespuesta;
    int perdido = 0;  // the command whose first frame the line lost already

    fpframe::Lector lector;
    Reloj::time_point entradaLibre{};
    Reloj::time_point salidaLibre{};
    bool irsePendiente = false;  // the fault "go away after the Nth command"
    Reloj::time_point irseEn{};
    int ausenciaMs = 0;
    bool vueltaPendiente = false;
    Reloj::time_point vuelta{};

    void irseAhora(ServidorSerie& servidor)
    {
        irsePendiente = false;
        servidor.cerrarPty();
        vueltaPendiente = ausenciaMs > 0;
        vuelta = Reloj::now() + std::chrono::milliseconds(ausenciaMs);
    }

    QString enlace() const
    {
        return QDir(op.directorio).filePath(QStringLiteral("COM%1").arg(op.puerto));
    }

    QByteArray rutaCandado() const
    {
        return QFile::encodeName(enlace()) + ".lock";
    }

    Reloj::duration tiempoByte() const
    {
        // 8N1: a start bit, eight data bits and a stop bit.
        return std::chrono::duration_cast<Reloj::duration>(std::chrono::duration<double>(10.0 / op.baudios));
    }

    void vaciarDespertar()
    {
        quint64 v;
        while (::read(despertar, &v, sizeof v) > 0) {
        }
    }

    // Waits for a moment of the paced line or of a busy printer; false when
    // the server is stopping.
    bool esperarHasta(Reloj::time_point t)
    {
        for (;;) {
            if (parar)
                return false;
            const auto ahora = Reloj::now();
            if (ahora >= t)
                return true;
            const auto resto = std::chrono::duration_cast<std::chrono::nanoseconds>(t - ahora);
            timespec ts{time_t(resto.count() / 1000000000), long(resto.count() % 1000000000)};
            pollfd p{despertar, POLLIN, 0};
            if (::ppoll(&p, 1, &ts, nullptr) > 0)
                vaciarDespertar();
        }
    }
};

namespace {

std::string textoErrno(int error)
{
    return std::strerror(error);
}

bool mismoArchivo(int fd, const QByteArray& ruta)
{
    struct stat abierto {}, nombrado {};
    return ::fstat(fd, &abierto) == 0 && ::stat(ruta.constData(), &nombrado) == 0
        && abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino;
}

// Why what stands where the link goes may not be replaced; empty when nothing
// stands there or an emulator's link does: one to a pseudo-terminal's slave,
// whether that terminal is still there or not. Anything else, such as a
// person's link to a serial device, is somebody else's.
std::string ajeno(const QByteArray& enlace)
{
    struct stat st {};
    if (::lstat(enlace.constData(), &st) != 0)
        return {};
    if (!S_ISLNK(st.st_mode))
        return "it is not a link";
    char destino[PATH_MAX];
    const ssize_t n = ::readlink(enlace.constData(), destino, sizeof destino - 1);
    if (n < 0)
        return textoErrno(errno);
    const std::string apunta(destino, size_t(n));
    if (apunta.rfind("/dev/pts/", 0) == 0)
        return {};
    return "it is a link to " + apunta + ", not to a pseudo-terminal";
}

}  // namespace

ServidorSerie::ServidorSerie(FiscalEngine& motor, OpcionesServidor opciones)
    : d(std::make_unique<Interno>(motor, std::move(opciones)))
{
}

ServidorSerie::~ServidorSerie()
{
    detener();
}

void ServidorSerie::abrirPty()
{
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0)
        throw std::runtime_error("cannot open a pseudo-terminal");
    char nombre[128] = {};
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || ::ptsname_r(m, nombre, sizeof nombre) != 0) {
        ::close(m);
        throw std::runtime_error("cannot set up the pseudo-terminal");
    }
    const int s = ::open(nombre, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (s < 0) {
        ::close(m);
        throw std::runtime_error(std::string("cannot open ") + nombre);
    }
    termios tio{};
    if (tcgetattr(s, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(s, TCSANOW, &tio);
    }
    ::fcntl(m, F_SETFL, ::fcntl(m, F_GETFL) | O_NONBLOCK);

    // The link is replaced in one step, so a client never sees it half made.
    // An old one is a dead emulator's (this one holds the port's lock), and
    // the terminal it names may be somebody else's by now.
    QDir().mkpath(d->op.directorio);
    const QByteArray enlace = QFile::encodeName(d->enlace());
    const std::string motivo = ajeno(enlace);
    if (!motivo.empty()) {
        ::close(s);
        ::close(m);
        throw std::runtime_error("cannot make the link " + enlace.toStdString() + ": " + motivo
                                 + "; it is left as it is");
    }
    const QByteArray temporal = enlace + ".new" + QByteArray::number(::getpid());
    ::unlink(temporal.constData());
    if (::symlink(nombre, temporal.constData()) != 0 || ::rename(temporal.constData(), enlace.constData()) != 0) {
        ::unlink(temporal.constData());
        ::close(s);
        ::close(m);
        throw std::runtime_error("cannot make the link " + enlace.toStdString());
    }
    d->maestro = m;
    d->esclavoFd = s;
    std::lock_guard<std::mutex> l(d->mRuta);
    d->rutaEsclavo = QString::fromLocal8Bit(nombre);
}

void ServidorSerie::cerrarPty()
{
    QString ruta;
    {
        std::lock_guard<std::mutex> l(d->mRuta);
        ruta = d->rutaEsclavo;
        d->rutaEsclavo.clear();
    }
    if (!ruta.isEmpty()) {
        // Only our own link goes; another emulator may have taken the name.
        const QString enlace = d->enlace();
        if (QFileInfo(enlace).symLinkTarget() == QFileInfo(ruta).absoluteFilePath())
            QFile::remove(enlace);
    }
    if (d->esclavoFd >= 0)
        ::close(d->esclavoFd);
    if (d->maestro >= 0)
        ::close(d->maestro);
    d->esclavoFd = d->maestro = -1;
    d->lector.reiniciar();
}

void ServidorSerie::tomarPuerto()
{
    if (d->candado >= 0)
        return;
    QDir().mkpath(d->op.directorio);
    const QByteArray ruta = d->rutaCandado();
    for (;;) {
        const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot make the lock " + ruta.toStdString() + ": " + textoErrno(errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            char pid[32] = {};
            const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
            ::close(fd);
            if (error != EWOULDBLOCK)
                throw std::runtime_error("cannot lock " + ruta.toStdString() + ": " + textoErrno(error));
            const QByteArray quien = QByteArray(pid, int(std::max<ssize_t>(n, 0))).trimmed();
            throw std::runtime_error(
                "COM" + std::to_string(d->op.puerto) + " in " + QFile::encodeName(d->op.directorio).toStdString()
                + " is served by another emulator" + (quien.isEmpty() ? "" : " (process " + quien.toStdString() + ")")
                + "; give each emulator its own --dir (its own FPCTRL_PORTS folder) or another --port");
        }
        // A lock file that the emulator before removed as it stopped is not
        // the port's lock any more: the next one is made again.
        if (mismoArchivo(fd, ruta)) {
            const QByteArray pid = QByteArray::number(::getpid()) + '\n';
            if (::ftruncate(fd, 0) == 0)
                (void)!::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
            d->candado = fd;
            return;
        }
        ::close(fd);
    }
}

void ServidorSerie::soltarPuerto()
{
    if (d->candado < 0)
        return;
    // Removed while still held, and only while it is still this lock's file.
    const QByteArray ruta = d->rutaCandado();
    if (mismoArchivo(d->candado, ruta))
        ::unlink(ruta.constData());
    ::close(d->candado);
    d->candado = -1;
}

void ServidorSerie::iniciar()
{
    if (d->hilo.joinable())
        return;
    if (d->despertar < 0)
        d->despertar = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    tomarPuerto();
    try {
        abrirPty();
    } catch (...) {
        soltarPuerto();
        throw;
    }
    d->parar = false;
    d->hilo = std::thread([this] { bucle(); });
}

void ServidorSerie::detener()
{
    if (d->hilo.joinable()) {
        d->parar = true;
        const quint64 uno = 1;
        (void)!::write(d->despertar, &uno, sizeof uno);
        d->hilo.join();
    }
    cerrarPty();
    soltarPuerto();
    if (d->despertar >= 0) {
        ::close(d->despertar);
        d->despertar = -1;
    }
    // Whoever still waits for a request is let go.
    std::lock_guard<std::mutex> l(d->mPeticiones);
    for (auto& p : d->peticiones)
        p->hecho.set_value();
    d->peticiones.clear();
}

void ServidorSerie::enHilo(const std::function<void()>& f)
{
    if (!d->hilo.joinable() || std::this_thread::get_id() == d->hilo.get_id()) {
        f();
        return;
    }
    auto p = std::make_shared<Interno::Peticion>();
    p->f = f;
    auto hecho = p->hecho.get_future();
    {
        std::lock_guard<std::mutex> l(d->mPeticiones);
        d->peticiones.push_back(p);
    }
    const quint64 uno = 1;
    (void)!::write(d->despertar, &uno, sizeof uno);
    hecho.get();
}

QString ServidorSerie::enlace() const
{
    return d->enlace();
}

QString ServidorSerie::esclavo() const
{
    std::lock_guard<std::mutex> l(d->mRuta);
    return d->rutaEsclavo;
}

void ServidorSerie::irse()
{
    enHilo([this] {
        d->irsePendiente = false;
        d->vueltaPendiente = false;
        cerrarPty();
    });
}

void ServidorSerie::volver()
{
    enHilo([this] {
        d->vueltaPendiente = false;
        if (d->maestro < 0)
            abrirPty();
    });
}

FallosTransporte ServidorSerie::fallos() const
{
    std::lock_guard<std::mutex> l(d->mFallos);
    return d->fallos;
}

void ServidorSerie::cambiarFallos(const FallosTransporte& f)
{
    std::lock_guard<std::mutex> l(d->mFallos);
    d->fallos = f;
}

void ServidorSerie::conMotor(const std::function<void(FiscalEngine&)>& f)
{
    std::lock_guard<std::mutex> l(d->mMotor);
    f(d->motor);
}

namespace {

QByteArray respuestaDe(const Trama& pedido, const Respuesta& r)
{
    Trama t;
    t.secuencia = pedido.secuencia;
    t.tipo = r.aceptado ? fpframe::ACEPTA : fpframe::RECHAZA;
    t.datos = fpframe::codificarCodigos(r.estado, r.error);
    if (r.aceptado && pedido.tipo == fpframe::ESTADO)
        t.datos += r.texto;
    return fpframe::codificar(t);
}

}  // namespace

void ServidorSerie::bucle()
{
    Interno& s = *d;

    // Writes one frame, at the pace of the line when there is one. Bytes the
    // pseudo-terminal cannot take within 200 ms (nobody reads the port) are
    // dropped.
    auto enviar = [&](const QByteArray& bytes) {
        if (s.maestro < 0)
            return;
        if (s.op.baudios > 0) {
            const auto inicio = std::max(Reloj::now(), s.salidaLibre);
            s.salidaLibre = inicio + s.tiempoByte() * bytes.size();
            if (!s.esperarHasta(s.salidaLibre))
                return;
        }
        if (s.maestro >= 0 && fplinea::escribirTodo(s.maestro, bytes, 200))
            enviados_ += bytes.size();
    };

    auto atender = [&](const Trama& t) {
        const FallosTransporte f = fallos();
        if (f.silencioso)
            return;
        if (t.tipo == fpframe::CONSULTA) {
            // A new link: no frame of it can be a re-send of one from before.
            s.hayUltima = false;
            Trama r;
            r.secuencia = t.secuencia;
            r.tipo = fpframe::PRESENTE;
            int estado = 0;
            conMotor([&](FiscalEngine& m) { estado = m.codigoEstado(); });
            r.datos = fpframe::codificarCodigos(estado, 0);
            enviar(fpframe::codificar(r));
            return;
        }
        if (t.tipo != fpframe::COMANDO && t.tipo != fpframe::ESTADO)
            return;

        // A re-send of the frame executed last: its acknowledgement got lost
        // or damaged, so answer it again and execute nothing.
        if (t.intento > 0 && s.hayUltima && t.secuencia == s.ultimaSecuencia && t.tipo == s.ultimoTipo
            && t.datos == s.ultimosDatos) {
            enviar(s.ultimaRespuesta);
            return;
        }

        const int n = comandos_ + 1;
        if (n == f.perderEnvioN && s.perdido != n) {
            s.perdido = n;  // lost on the line: the printer never read it
            return;
        }
        comandos_ = n;
        if (f.ocupadoMs > 0) {
            Trama b;
            b.secuencia = t.secuencia;
            b.tipo = fpframe::OCUPADO;
            const QByteArray ocupado = fpframe::codificar(b);
            const auto fin = Reloj::now() + std::chrono::milliseconds(f.ocupadoMs);
            const auto paso = std::chrono::milliseconds(std::max(1, s.op.intervaloOcupadoMs));
            for (;;) {
                enviar(ocupado);
                const auto siguiente = Reloj::now() + paso;
                if (!s.esperarHasta(std::min(siguiente, fin)))
                    return;
                if (siguiente >= fin)
                    break;
            }
        }

        Respuesta r;
        try {
            conMotor([&](FiscalEngine& m) {
                r = t.tipo == fpframe::COMANDO ? m.ejecutar(t.datos) : m.estado(t.datos);
            });
        } catch (...) {
            r = Respuesta{};
        }
        s.hayUltima = true;
        s.ultimaSecuencia = t.secuencia;
        s.ultimoTipo = t.tipo;
        s.ultimosDatos = t.datos;
        s.ultimaRespuesta = respuestaDe(t, r);

        if (n == f.perderAcuseN) {
            // executed, but the acknowledgement never reaches the line
        } else if (n == f.danarN) {
            Trama danada;
            fpframe::Lector l;
            for (char b : s.ultimaRespuesta)
                if (l.empujar(b) == fpframe::Lector::TRAMA)
                    danada = l.trama();
            enviar(fpframe::codificar(danada, true));
        } else {
            enviar(s.ultimaRespuesta);
        }

        if (n == f.irseTrasN) {
            // Closing the master at once would throw away the answer the
            // client has not read yet, while on a real line the bytes sent
            // before the cable came out did arrive. So the printer goes when
            // the client sends again (the answer was read) or after a quiet
            // moment.
            s.irsePendiente = true;
            s.irseEn = Reloj::now() + std::chrono::milliseconds(200);
            s.ausenciaMs = f.ausenciaMs;
        }
    };

    while (!s.parar) {
        // Requests from other threads (go away, come back) run here, between frames.
        for (;;) {
            std::shared_ptr<Interno::Peticion> p;
            {
                std::lock_guard<std::mutex> l(s.mPeticiones);
                if (s.peticiones.empty())
                    break;
                p = s.peticiones.front();
                s.peticiones.pop_front();
            }
            try {
                p->f();
                p->hecho.set_value();
            } catch (...) {
                p->hecho.set_exception(std::current_exception());
            }
        }
        if (s.irsePendiente && Reloj::now() >= s.irseEn)
            s.irseAhora(*this);
        if (s.vueltaPendiente && Reloj::now() >= s.vuelta) {
            s.vueltaPendiente = false;
            try {
                abrirPty();
            } catch (const std::exception& e) {
                if (s.op.alFallarVuelta)
                    s.op.alFallarVuelta(QString::fromLocal8Bit(e.what()));
            }
        }

        pollfd p[2] = {{s.despertar, POLLIN, 0}, {s.maestro, POLLIN, 0}};
        int espera = -1;
        const auto hasta = [](Reloj::time_point t) {
            return int(std::max<qint64>(0, std::chrono::ceil<std::chrono::milliseconds>(t - Reloj::now()).count()));
        };
        if (s.irsePendiente)
            espera = hasta(s.irseEn);
        else if (s.vueltaPendiente)
            espera = hasta(s.vuelta);
        const int r = ::poll(p, s.maestro >= 0 ? 2 : 1, espera);
        if (r <= 0)
            continue;
        if (p[0].revents & POLLIN)
            s.vaciarDespertar();
        if (s.maestro < 0 || !(p[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;

        char buf[4096];
        const ssize_t n = ::read(s.maestro, buf, sizeof buf);
        if (n <= 0) {
            // No client now (only possible if our own slave descriptor is
            // gone): wait a little for one instead of spinning.
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                pollfd w{s.despertar, POLLIN, 0};
                ::poll(&w, 1, 20);
            }
            continue;
        }
        recibidos_ += n;
        if (s.irsePendiente) {
            s.irseAhora(*this);
            continue;
        }
        const auto llegada = Reloj::now();
        for (ssize_t i = 0; i < n && s.maestro >= 0 && !s.parar; ++i) {
            if (s.op.baudios > 0)
                s.entradaLibre = std::max(s.entradaLibre, llegada) + s.tiempoByte();
            const auto ev = s.lector.empujar(buf[i]);
            if (ev == fpframe::Lector::NADA)
                continue;
            // A frame is there only once its last byte has crossed the line.
            if (s.op.baudios > 0 && !s.esperarHasta(s.entradaLibre))
                break;
            if (ev == fpframe::Lector::TRAMA) {
                if (s.op.alLeer)
                    s.op.alLeer(s.lector.trama());
                atender(s.lector.trama());
            } else if (!fallos().silencioso) {
                Trama repita;
                repita.tipo = fpframe::REPITA;
                enviar(fpframe::codificar(repita));
            }
        }
    }
}

}  // namespace fpemu
