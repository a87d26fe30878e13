// libfpctrl against the emulator over a real pseudo-terminal, and against a
// scripted fake printer for answers no sound printer sends.

#include "FiscalEngine.h"
#include "ServidorSerie.h"
#include "TextoArchivo.h"
#include "Trama.h"
#include "fpctrl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using fpframe::Trama;

// Polls a condition until it holds or the deadline passes.
bool esperar(const std::function<bool()>& cond, int ms = 5000)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() >= fin)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

QByteArray lineaVenta(const char* precio = "0000002500")
{
    return QByteArray("!") + precio + "00001000" + QByteArray("Cafe con leche").leftJustified(40, ' ');
}

QByteArray leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every test gets its own directory for the port links, the status answer
// files (the current directory) and the printer's journal and raw log.
class ConDirectorio : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString anterior;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        anterior = QDir::currentPath();
        QDir::setCurrent(dir.path());
        qputenv("FPCTRL_PORTS", QFile::encodeName(dir.filePath("ports")));
        qputenv("FPCTRL_TIMEOUT_MS", "300");
        qunsetenv("FPCTRL_CHECK_MS");
    }

    void TearDown() override
    {
        CloseFpctrl();
        QDir::setCurrent(anterior);
    }
};

class ContraEmulador : public ConDirectorio {
protected:
    std::unique_ptr<fpemu::FiscalEngine> motor;
    std::unique_ptr<fpemu::ServidorSerie> servidor;

    // Server options of a fixture of its own.
    virtual void ajustar(fpemu::OpcionesServidor&) {}

    void SetUp() override
    {
        ConDirectorio::SetUp();
        fpemu::Opciones o;
        o.diario = dir.filePath("diario.txt");
        o.registro = dir.filePath("registro.txt");
        o.reloj = [] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); };
        motor = std::make_unique<fpemu::FiscalEngine>(o);
        fpemu::OpcionesServidor so;
        so.directorio = dir.filePath("ports");
        so.puerto = 3;
        so.intervaloOcupadoMs = 40;
        so.alLeer = [this](const Trama& t) {
            std::lock_guard<std::mutex> l(mLeidas_);
            leidas_.push_back(t);
        };
        ajustar(so);
        servidor = std::make_unique<fpemu::ServidorSerie>(*motor, so);
        servidor->iniciar();
        ASSERT_TRUE(OpenFpctrl("COM3"));
    }

    void TearDown() override
    {
        ConDirectorio::TearDown();
        servidor.reset();
        motor.reset();
    }

    // Sets faults that apply to the next command sent.
    void fallarEnElSiguiente(const std::function<void(fpemu::FallosTransporte&, int)>& ajustar)
    {
        auto f = servidor->fallos();
        ajustar(f, servidor->comandosRecibidos() + 1);
        servidor->cambiarFallos(f);
    }

    qint64 subtotal()
    {
        qint64 v = -1;
        servidor->conMotor([&](fpemu::FiscalEngine& m) { v = m.subtotalCentimos(); });
        return v;
    }

    QByteArray respuestaDelMotor(const QByteArray& pedido)
    {
        QByteArray t;
        servidor->conMotor([&](fpemu::FiscalEngine& m) { t = m.estado(pedido).texto; });
        return t;
    }

    int vecesEnElRegistro(const QByteArray& comando)
    {
        return int(leerArchivo(dir.filePath("registro.txt")).split('\n').count(comando));
    }

    // Every whole frame the emulator read from the line so far.
    std::vector<Trama> leidas()
    {
        std::lock_guard<std::mutex> l(mLeidas_);
        return leidas_;
    }

private:
    std::mutex mLeidas_;
    std::vector<Trama> leidas_;
};

TEST_F(ContraEmulador, AbreCompruebaYCierra)
{
    EXPECT_TRUE(CheckFprinter());
    EXPECT_TRUE(CloseFpctrl());
    EXPECT_FALSE(CheckFprinter());
    EXPECT_TRUE(CloseFpctrl());  // closing twice is harmless

    int s = 0, e = 0;
    EXPECT_FALSE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(s, FPCTRL_ESTADO_SIN_RESPUESTA);
    EXPECT_EQ(e, FPCTRL_ERROR_SIN_PUERTO);
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S1", "S1.txt"));
    EXPECT_EQ(e, FPCTRL_ERROR_SIN_PUERTO);

    EXPECT_TRUE(OpenFpctrl("COM3"));
    EXPECT_TRUE(CheckFprinter());
}

TEST_F(ContraEmulador, NombresDePuerto)
{
    const struct {
        const char* nombre;
        bool abre;
    } casos[] = {
        {"COM3", true}, {"com3", true}, {"COM03", true},
        {"COM4", false},  // no link: fails at once, nothing waits for it
        {"COM", false},   {"COM3 ", false}, {"LPT1", false}, {"", false}, {nullptr, false},
        {"/dev/ptmx", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        EXPECT_EQ(bool(OpenFpctrl(c.nombre)), c.abre);
        EXPECT_EQ(bool(CheckFprinter()), c.abre);  // a failed open leaves no port open
    }
}

TEST_F(ContraEmulador, SinDirectorioDePuertosSonLosSerieDeLinux)
{
    qunsetenv("FPCTRL_PORTS");
    // COM0 maps to no device at all; COM250 to /dev/ttyS249, which no machine has.
    EXPECT_FALSE(OpenFpctrl("COM0"));
    EXPECT_FALSE(OpenFpctrl("COM250"));
    EXPECT_FALSE(CheckFprinter());
}

TEST_F(ContraEmulador, ComandosAceptadosYRechazados)
{
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_EQ(e, 0);
    EXPECT_LT(s, 100);
    EXPECT_EQ(subtotal(), 2500);

    // Refused by the printer: its own codes come back, nothing changes.
    const char* rechazados[] = {"!00000025", "zzz", "I0Z"};
    for (const char* c : rechazados) {
        SCOPED_TRACE(c);
        s = e = -1;
        EXPECT_FALSE(SendCmd(&s, &e, c));
        EXPECT_GT(e, 0);
        EXPECT_LT(e, 100);
        EXPECT_EQ(subtotal(), 2500);
    }

    // Null out-values are simply not written.
    EXPECT_TRUE(SendCmd(nullptr, nullptr, "3"));
}

TEST_F(ContraEmulador, TextoDeWindows1252ViajaByteAByte)
{
    const QByteArray venta = "!000000250000001000" + QByteArray("Caf\xe9 \xf1" "and\xfa \x80 ").leftJustified(40, ' ');
    EXPECT_TRUE(SendCmd(nullptr, nullptr, venta.constData()));
    EXPECT_EQ(vecesEnElRegistro(venta), 1);
}

TEST_F(ContraEmulador, EstadoEnArchivoConLosCamposDelMotor)
{
    ASSERT_TRUE(SendCmd(nullptr, nullptr, lineaVenta().constData()));
    int s = -1, e = -1;
    ASSERT_TRUE(UploadStatusCmd(&s, &e, "S2", "S2.txt"));
    EXPECT_EQ(e, 0);
    // A relative name lands in the current directory, byte for byte.
    const QByteArray s2 = leerArchivo(dir.filePath("S2.txt"));
    EXPECT_EQ(s2, respuestaDelMotor("S2"));
    const QString texto = texto::leerTextoUnido(dir.filePath("S2.txt"));
    EXPECT_EQ(texto::campo(texto, 5, 13), "0000000002500");
    EXPECT_EQ(texto::campo(texto, 19, 13), "0000000000300");

    ASSERT_TRUE(UploadStatusCmd(&s, &e, "S1", "S1.txt"));
    EXPECT_EQ(leerArchivo(dir.filePath("S1.txt")), respuestaDelMotor("S1"));
    EXPECT_EQ(texto::campo(texto::leerTextoUnido(dir.filePath("S1.txt")), 67, 10), "ZPA0000001");
}

TEST_F(ContraEmulador, SinRespuestaNoSeEscribeArchivo)
{
    QFile viejo(dir.filePath("S2.txt"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("respuesta anterior\r\n");
    viejo.close();

    int s = -1, e = -1;
    // Refused by the printer.
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S9", "S2.txt"));
    EXPECT_GT(e, 0);
    EXPECT_LT(e, 100);
    EXPECT_FALSE(UploadStatusCmd(&s, &e, nullptr, "S2.txt"));
    EXPECT_LT(e, 100);
    // No answer at all.
    fallarEnElSiguiente([](auto& f, int) { f.silencioso = true; });
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S2", "S2.txt"));
    EXPECT_EQ(e, FPCTRL_ERROR_TIEMPO);
    EXPECT_EQ(leerArchivo(dir.filePath("S2.txt")), "respuesta anterior\r\n");

    // No file name: nothing is sent, nothing is written.
    fallarEnElSiguiente([](auto& f, int) { f.silencioso = false; });
    const int antes = servidor->comandosRecibidos();
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S2", nullptr));
    EXPECT_EQ(e, FPCTRL_ERROR_ARCHIVO);
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S2", ""));
    EXPECT_EQ(servidor->comandosRecibidos(), antes);

    // A file that cannot be written: a directory stands in its place, or a
    // FIFO, which is not written into nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir("S3.txt"));
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S3", "S3.txt"));
    EXPECT_EQ(e, FPCTRL_ERROR_ARCHIVO);
    ASSERT_EQ(::mkfifo("S4.txt", 0600), 0);
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S4", "S4.txt"));
    EXPECT_EQ(e, FPCTRL_ERROR_ARCHIVO);
    struct stat st {};
    ASSERT_EQ(::lstat("S4.txt", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(ContraEmulador, TextoVacioComoNulo)
{
    int s = -1, e = -1;
    EXPECT_FALSE(SendCmd(&s, &e, nullptr));
    EXPECT_GT(e, 0);
    EXPECT_LT(e, 100);  // the printer refused the empty command
    EXPECT_FALSE(SendCmd(&s, &e, ""));
    EXPECT_EQ(subtotal(), 0);
    EXPECT_TRUE(CheckFprinter());
}

TEST_F(ContraEmulador, ImpresoraMudaSeAbandonaTrasUnTiempo)
{
    fallarEnElSiguiente([](auto& f, int) { f.silencioso = true; });
    int s = -1, e = -1;
    EXPECT_FALSE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_EQ(s, FPCTRL_ESTADO_SIN_RESPUESTA);
    EXPECT_EQ(e, FPCTRL_ERROR_TIEMPO);
    EXPECT_FALSE(CheckFprinter());
    EXPECT_EQ(subtotal(), 0);
}

TEST_F(ContraEmulador, ImpresoraOcupadaSeEspera)
{
    // Busy for three times the time-out: only the busy signals keep the call waiting.
    fallarEnElSiguiente([](auto& f, int) { f.ocupadoMs = 900; });
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(subtotal(), 2500);
    EXPECT_EQ(vecesEnElRegistro(lineaVenta()), 1);
}

// Busy every millisecond: some 30,000 busy frames, far more bytes than the
// junk a call tolerates.
class ContraEmuladorOcupadoCadaMs : public ContraEmulador {
protected:
    void ajustar(fpemu::OpcionesServidor& o) override { o.intervaloOcupadoMs = 1; }
};

TEST_F(ContraEmuladorOcupadoCadaMs, TreintaSegundosOcupadaSeEsperan)
{
    // A time-out no stall of a loaded machine reaches: only the busy frames
    // may keep the call waiting, not a re-send.
    qputenv("FPCTRL_TIMEOUT_MS", "6000");
    fallarEnElSiguiente([](auto& f, int) { f.ocupadoMs = 30000; });
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, "I0X"));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(vecesEnElRegistro("I0X"), 1);
    EXPECT_EQ(servidor->comandosRecibidos(), 1);
}

TEST_F(ContraEmulador, PrimeraTramaPerdidaTrasReabrirSeEjecutaUnaVez)
{
    // The last frame before the close and the first after the open are the
    // same frame; the first send after the open is lost, so the printer reads
    // only its re-send, while it still remembers the frame before the close.
    ASSERT_TRUE(SendCmd(nullptr, nullptr, lineaVenta().constData()));
    const size_t antes = leidas().size();
    CloseFpctrl();
    ASSERT_TRUE(OpenFpctrl("COM3"));
    fallarEnElSiguiente([](auto& f, int n) { f.perderEnvioN = n; });
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(subtotal(), 5000);
    EXPECT_EQ(vecesEnElRegistro(lineaVenta()), 2);

    const std::vector<Trama> l = leidas();
    const auto comando = [](const Trama& t) { return t.tipo == fpframe::COMANDO; };
    const auto ultimaAntes = std::find_if(l.rbegin() + long(l.size() - antes), l.rend(), comando);
    const auto primeraDespues = std::find_if(l.begin() + long(antes), l.end(), comando);
    ASSERT_NE(ultimaAntes, l.rend());
    ASSERT_NE(primeraDespues, l.end());
    EXPECT_EQ(primeraDespues->secuencia, ultimaAntes->secuencia);
    EXPECT_EQ(primeraDespues->datos, ultimaAntes->datos);
    EXPECT_EQ(primeraDespues->intento, 0);
    ASSERT_NE(primeraDespues + 1, l.end());
    EXPECT_EQ((primeraDespues + 1)->intento, 1);  // the re-send the printer executed
}

TEST_F(ContraEmulador, AcusePerdidoODanadoNoEjecutaDosVeces)
{
    // The library re-sends; the printer knows the frame and answers it again.
    const struct {
        const char* nombre;
        void (*fallo)(fpemu::FallosTransporte&, int);
    } casos[] = {
        {"acuse perdido", [](fpemu::FallosTransporte& f, int n) { f.perderAcuseN = n; }},
        {"acuse danado", [](fpemu::FallosTransporte& f, int n) { f.danarN = n; }},
    };
    qint64 esperado = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        fallarEnElSiguiente(c.fallo);
        int s = -1, e = -1;
        EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
        EXPECT_EQ(e, 0);
        esperado += 2500;
        EXPECT_EQ(subtotal(), esperado);

        fallarEnElSiguiente(c.fallo);
        EXPECT_TRUE(UploadStatusCmd(&s, &e, "S2", "S2.txt"));
        EXPECT_EQ(leerArchivo(dir.filePath("S2.txt")), respuestaDelMotor("S2"));
    }
    EXPECT_EQ(vecesEnElRegistro(lineaVenta()), 2);
    // The same text sent again on purpose is a new command.
    EXPECT_TRUE(SendCmd(nullptr, nullptr, lineaVenta().constData()));
    EXPECT_EQ(subtotal(), esperado + 2500);
}

TEST_F(ContraEmulador, SeVaYVuelve)
{
    ASSERT_TRUE(SendCmd(nullptr, nullptr, lineaVenta().constData()));
    servidor->irse();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("ports/COM3")));

    int s = -1, e = -1;
    EXPECT_FALSE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(e, FPCTRL_ERROR_DISPOSITIVO);
    EXPECT_FALSE(SendCmd(&s, &e, "3"));  // the lost port is closed
    EXPECT_EQ(e, FPCTRL_ERROR_SIN_PUERTO);
    EXPECT_FALSE(OpenFpctrl("COM3"));

    servidor->volver();
    ASSERT_TRUE(OpenFpctrl("COM3"));
    EXPECT_TRUE(CheckFprinter());
    EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_EQ(subtotal(), 5000);  // the printer kept its document
}

TEST_F(ContraEmulador, DesapareceAMitadDeUnComando)
{
    // Executes, then closes the line without a word.
    fallarEnElSiguiente([](auto& f, int n) {
        f.perderAcuseN = n;
        f.irseTrasN = n;
    });
    int s = -1, e = -1;
    EXPECT_FALSE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_EQ(s, FPCTRL_ESTADO_SIN_RESPUESTA);
    EXPECT_EQ(e, FPCTRL_ERROR_DISPOSITIVO);
    EXPECT_FALSE(CheckFprinter());
}

TEST_F(ContraEmulador, SeVaSolaYVuelveTrasUnTiempo)
{
    // What fpemu --away-after N --away-ms M does: answers the Nth, then goes.
    fallarEnElSiguiente([](auto& f, int n) {
        f.irseTrasN = n;
        f.ausenciaMs = 100;
    });
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
    EXPECT_FALSE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(e, FPCTRL_ERROR_DISPOSITIVO);
    ASSERT_TRUE(esperar([&] { return OpenFpctrl("COM3") != 0; }));
    EXPECT_TRUE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(subtotal(), 2500);
}

// The printer's side of the protocol, seen from a client that writes frames
// by hand.
class ClienteCrudo {
public:
    explicit ClienteCrudo(const QString& enlace)
    {
        fd_ = ::open(QFile::encodeName(enlace).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~ClienteCrudo() { ::close(fd_); }

    void escribir(const QByteArray& b) { ASSERT_EQ(::write(fd_, b.constData(), size_t(b.size())), b.size()); }

    // The next whole frame, or kind 0 when none came within the wait.
    Trama leer(int ms = 2000)
    {
        const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < fin) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0)
                continue;
            char b;
            while (::read(fd_, &b, 1) == 1) {
                const auto ev = lector_.empujar(b);
                if (ev == fpframe::Lector::TRAMA)
                    return lector_.trama();
                if (ev == fpframe::Lector::MALA)
                    ++malas_;
            }
        }
        return {};
    }

    // Damaged frames read so far.
    int malas() const { return malas_; }

private:
    int fd_ = -1;
    int malas_ = 0;
    fpframe::Lector lector_;
};

TEST_F(ContraEmulador, ElServidorReconoceLosReenvios)
{
    CloseFpctrl();
    ClienteCrudo c(dir.filePath("ports/COM3"));

    // Damaged on the way: the printer asks for it again.
    c.escribir(fpframe::codificar(Trama{7, fpframe::COMANDO, 0, lineaVenta()}, true));
    EXPECT_EQ(c.leer().tipo, fpframe::REPITA);

    const struct {
        const char* nombre;
        Trama trama;
        char respuesta;
        qint64 subtotal;
    } pasos[] = {
        {"primer envio", Trama{7, fpframe::COMANDO, 0, lineaVenta()}, fpframe::ACEPTA, 2500},
        {"reenvio: se contesta otra vez", Trama{7, fpframe::COMANDO, 1, lineaVenta()}, fpframe::ACEPTA, 2500},
        {"otro reenvio", Trama{7, fpframe::COMANDO, 3, lineaVenta()}, fpframe::ACEPTA, 2500},
        {"mismo numero, primer envio: es nuevo", Trama{7, fpframe::COMANDO, 0, lineaVenta()}, fpframe::ACEPTA, 5000},
        {"otro numero marcado reenvio: es nuevo", Trama{8, fpframe::COMANDO, 1, lineaVenta()}, fpframe::ACEPTA, 7500},
        {"mismo numero, otro texto: es nuevo", Trama{8, fpframe::COMANDO, 1, "zzz"}, fpframe::RECHAZA, 7500},
        {"estado", Trama{9, fpframe::ESTADO, 0, "S2"}, fpframe::ACEPTA, 7500},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.nombre);
        c.escribir(fpframe::codificar(p.trama));
        const Trama r = c.leer();
        EXPECT_EQ(r.tipo, p.respuesta);
        EXPECT_EQ(r.secuencia, p.trama.secuencia);
        EXPECT_EQ(subtotal(), p.subtotal);
    }
    EXPECT_EQ(vecesEnElRegistro(lineaVenta()), 3);

    // The enquiry is answered at once, executes nothing and starts a new
    // link: a frame of it that looks like a re-send of the last one executed
    // is a new command.
    c.escribir(fpframe::codificar(Trama{10, fpframe::COMANDO, 0, lineaVenta()}));
    EXPECT_EQ(c.leer().tipo, fpframe::ACEPTA);
    c.escribir(fpframe::codificar(Trama{200, fpframe::CONSULTA, 0, {}}));
    const Trama r = c.leer();
    EXPECT_EQ(r.tipo, fpframe::PRESENTE);
    EXPECT_EQ(r.secuencia, 200);
    EXPECT_EQ(subtotal(), 10000);
    c.escribir(fpframe::codificar(Trama{10, fpframe::COMANDO, 1, lineaVenta()}));
    EXPECT_EQ(c.leer().tipo, fpframe::ACEPTA);
    EXPECT_EQ(subtotal(), 12500);
    EXPECT_EQ(vecesEnElRegistro(lineaVenta()), 5);
}

Trama respuesta(const Trama& pedido, char tipo, const QByteArray& datos)
{
    Trama t;
    t.secuencia = pedido.secuencia;
    t.tipo = tipo;
    t.datos = datos;
    return t;
}

// A printer of the test's own that answers every frame it reads with
// whatever the test scripts: answers no emulator fault produces.
class ImpresoraFalsa {
public:
    using Guion = std::function<QByteArray(const Trama&)>;

    // A script for commands and status requests only: the enquiry that
    // starts a link is answered as a sound printer answers it.
    static Guion soloComandos(Guion guion)
    {
        return [guion = std::move(guion)](const Trama& p) {
            return p.tipo == fpframe::CONSULTA ? fpframe::codificar(respuesta(p, fpframe::PRESENTE, "00000000"))
                                               : guion(p);
        };
    }

    ImpresoraFalsa(const QString& enlace, Guion guion) : guion_(std::move(guion))
    {
        maestro_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        grantpt(maestro_);
        unlockpt(maestro_);
        esclavo_ = ::open(ptsname(maestro_), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(esclavo_, &t);
        cfmakeraw(&t);
        tcsetattr(esclavo_, TCSANOW, &t);
        QDir().mkpath(QFileInfo(enlace).path());
        QFile::link(QString::fromLocal8Bit(ptsname(maestro_)), enlace);
        hilo_ = std::thread([this] { servir(); });
    }

    ~ImpresoraFalsa()
    {
        parar_ = true;
        hilo_.join();
        ::close(esclavo_);
        ::close(maestro_);
    }

    // Frames other than the enquiry read so far.
    int pedidos() const { return pedidos_; }
    // The kinds of every frame read so far, in order.
    QByteArray tipos() const
    {
        std::lock_guard<std::mutex> l(mTipos_);
        return tipos_;
    }
    // Answers written so far (an empty one too).
    int respondidos() const { return respondidos_; }

private:
    void servir()
    {
        fpframe::Lector lector;
        while (!parar_) {
            pollfd p{maestro_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(maestro_, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) {
                if (lector.empujar(buf[i]) != fpframe::Lector::TRAMA)
                    continue;
                const Trama t = lector.trama();
                {
                    std::lock_guard<std::mutex> l(mTipos_);
                    tipos_ += t.tipo;
                }
                if (t.tipo != fpframe::CONSULTA)
                    ++pedidos_;
                escribir(guion_(t));
                ++respondidos_;
            }
        }
    }

    void escribir(const QByteArray& b)
    {
        qsizetype hecho = 0;
        while (hecho < b.size() && !parar_) {
            const ssize_t n = ::write(maestro_, b.constData() + hecho, size_t(b.size() - hecho));
            if (n > 0) {
                hecho += n;
                continue;
            }
            pollfd p{maestro_, POLLOUT, 0};
            if (::poll(&p, 1, 100) <= 0)
                return;  // nobody reads any more
        }
    }

    Guion guion_;
    int maestro_ = -1;
    int esclavo_ = -1;
    std::atomic<bool> parar_{false};
    std::atomic<int> pedidos_{0};
    std::atomic<int> respondidos_{0};
    mutable std::mutex mTipos_;
    QByteArray tipos_;
    std::thread hilo_;
};

using ContraImpresoraFalsa = ConDirectorio;

TEST_F(ContraImpresoraFalsa, RespuestasQueNoSirven)
{
    const struct {
        const char* nombre;
        ImpresoraFalsa::Guion guion;
        int error;
    } casos[] = {
        {"solo basura", [](const Trama&) { return QByteArray("\xff\x00 ruido \x10\x03", 11); }, FPCTRL_ERROR_TIEMPO},
        {"siempre danada",
         [](const Trama& p) { return fpframe::codificar(respuesta(p, fpframe::ACEPTA, "00000000"), true); },
         FPCTRL_ERROR_TRAMA},
        {"siempre repita", [](const Trama&) { return fpframe::codificar(respuesta({}, fpframe::REPITA, {})); },
         FPCTRL_ERROR_TRAMA},
        {"codigos ilegibles", [](const Trama& p) { return fpframe::codificar(respuesta(p, fpframe::ACEPTA, "ok")); },
         FPCTRL_ERROR_TRAMA},
        {"secuencia ajena",
         [](const Trama& p) {
             Trama t = respuesta(p, fpframe::ACEPTA, "00000000");
             t.secuencia = quint8(p.secuencia + 1);
             return fpframe::codificar(t);
         },
         FPCTRL_ERROR_TIEMPO},
        {"ocupada y luego muda",
         [](const Trama& p) {
             return p.intento == 0 ? fpframe::codificar(respuesta(p, fpframe::OCUPADO, {})) : QByteArray();
         },
         FPCTRL_ERROR_TIEMPO},
        {"trama sin fin", [](const Trama&) { return fpframe::STX + QByteArray(70000, 'x'); }, FPCTRL_ERROR_TRAMA},
    };
    int puerto = 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray nombre = "COM" + QByteArray::number(++puerto);
        ImpresoraFalsa falsa(dir.filePath("ports/" + nombre), ImpresoraFalsa::soloComandos(c.guion));
        ASSERT_TRUE(OpenFpctrl(nombre.constData()));
        int s = -1, e = -1;
        EXPECT_FALSE(SendCmd(&s, &e, "3"));
        EXPECT_EQ(s, FPCTRL_ESTADO_SIN_RESPUESTA);
        EXPECT_EQ(e, c.error);
        EXPECT_LE(falsa.pedidos(), 4);  // re-sends are bounded
        EXPECT_FALSE(UploadStatusCmd(&s, &e, "S1", "S1.txt"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("S1.txt")));
        CloseFpctrl();
    }
}

TEST_F(ContraImpresoraFalsa, ReenvioConLaMismaSecuencia)
{
    // Answers only the second send: the re-send must carry the same number.
    qputenv("FPCTRL_TIMEOUT_MS", "600");
    std::atomic<int> primera{-1};
    ImpresoraFalsa falsa(dir.filePath("ports/COM9"), ImpresoraFalsa::soloComandos([&](const Trama& p) {
        if (p.intento == 0) {
            primera = p.secuencia;
            return QByteArray();
        }
        return fpframe::codificar(respuesta(p, p.secuencia == primera ? fpframe::ACEPTA : fpframe::RECHAZA, "00010000"));
    }));
    ASSERT_TRUE(OpenFpctrl("COM9"));
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 0);
}

TEST_F(ContraImpresoraFalsa, PuertoMudoSoloCuestaLaEsperaDeConsulta)
{
    // The two waits far apart, and answers that come between them, far from
    // both and from the re-send at a third of the time-out, so that a loaded
    // machine's delays decide nothing.
    qputenv("FPCTRL_TIMEOUT_MS", "6000");
    qputenv("FPCTRL_CHECK_MS", "300");
    constexpr int kTarde = 1000;
    enum Modo { AL_MOMENTO, MUDA, TODO_TARDE, COMANDOS_TARDE };
    std::atomic<int> modo{AL_MOMENTO};
    ImpresoraFalsa falsa(dir.filePath("ports/COM12"), [&](const Trama& p) {
        if (modo == MUDA)
            return QByteArray();
        const bool consulta = p.tipo == fpframe::CONSULTA;
        if (modo == TODO_TARDE || (modo == COMANDOS_TARDE && !consulta))
            std::this_thread::sleep_for(std::chrono::milliseconds(kTarde));
        return fpframe::codificar(respuesta(p, consulta ? fpframe::PRESENTE : fpframe::ACEPTA, "00000000"));
    });
    size_t vistos = 0;
    const auto nuevos = [&] {
        const QByteArray t = falsa.tipos();
        const QByteArray n = t.mid(qsizetype(vistos));
        vistos = size_t(t.size());
        return n;
    };
    ASSERT_TRUE(OpenFpctrl("COM12"));
    int s = -1, e = -1;
    EXPECT_TRUE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(nuevos(), "EC");  // the link starts with the first call

    // A port that answered meets silence: the whole time-out, re-sends at its thirds.
    modo = MUDA;
    EXPECT_FALSE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(e, FPCTRL_ERROR_TIEMPO);
    EXPECT_EQ(nuevos(), "CCC");
    // From then on each call sends the enquiry only, and no file is written.
    EXPECT_FALSE(UploadStatusCmd(&s, &e, "S1", "S1.txt"));
    EXPECT_EQ(s, FPCTRL_ESTADO_SIN_RESPUESTA);
    EXPECT_EQ(e, FPCTRL_ERROR_TIEMPO);
    EXPECT_EQ(nuevos(), "E");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("S1.txt")));
    // ... and waits only the check time-out: an answer after it is too late.
    modo = TODO_TARDE;
    EXPECT_FALSE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(e, FPCTRL_ERROR_TIEMPO);
    EXPECT_EQ(nuevos(), "E");
    ASSERT_TRUE(esperar([&] { return falsa.respondidos() == falsa.tipos().size(); }));  // the late answer is out

    // Once it answers, the whole time-out applies again.
    modo = COMANDOS_TARDE;
    EXPECT_TRUE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(e, 0);
    EXPECT_EQ(nuevos(), "EC");
    EXPECT_TRUE(SendCmd(&s, &e, "3"));
    EXPECT_EQ(nuevos(), "C");
}

TEST_F(ConDirectorio, ElProgramaFpemu)
{
    QProcess fpemu;
    fpemu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fpemu.start(QStringLiteral(FPEMU_BIN),
                {"--dir", dir.filePath("ports"), "--port", "5", "--id", "ZZT0000042", "--baud", "38400", "--journal",
                 dir.filePath("diario.txt"), "--log", dir.filePath("registro.txt")});
    ASSERT_TRUE(fpemu.waitForStarted());
    // Ready once its link is there.
    ASSERT_TRUE(esperar([&] { return QFileInfo::exists(dir.filePath("ports/COM5")); }));

    ASSERT_TRUE(OpenFpctrl("COM5"));
    EXPECT_TRUE(CheckFprinter());
    EXPECT_TRUE(SendCmd(nullptr, nullptr, lineaVenta().constData()));
    EXPECT_TRUE(UploadStatusCmd(nullptr, nullptr, "S1", "S1.txt"));
    EXPECT_EQ(texto::campo(texto::leerTextoUnido(dir.filePath("S1.txt")), 67, 10), "ZZT0000042");
    CloseFpctrl();

    fpemu.terminate();
    ASSERT_TRUE(fpemu.waitForFinished());
    EXPECT_EQ(fpemu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fpemu.exitCode(), 0);
    EXPECT_FALSE(QFileInfo(dir.filePath("ports/COM5")).isSymLink());
    EXPECT_TRUE(leerArchivo(dir.filePath("registro.txt")).contains(lineaVenta()));
    EXPECT_TRUE(fpemu.readAllStandardOutput().contains("FPCTRL_PORTS="));
}

// The password and every fault as fpemu's options set them; each case runs a
// program of its own on COM6. Faults the library hides by re-sending (a lost
// or damaged acknowledgement, busy signals) are watched from a client that
// writes frames by hand.
TEST_F(ConDirectorio, LasOpcionesDeClaveYFallosDeFpemu)
{
    const QString enlace = dir.filePath("ports/COM6");
    const auto abrir = [] { return OpenFpctrl("COM6") != 0; };
    // The open document's subtotal in the printer's S2 answer, asked by hand.
    const auto subtotalS2 = [](ClienteCrudo& c) {
        c.escribir(fpframe::codificar(Trama{50, fpframe::ESTADO, 0, "S2"}));
        const Trama r = c.leer();
        return r.tipo == fpframe::ACEPTA ? r.datos.mid(8).mid(4, 13) : QByteArray();
    };
    const struct {
        const char* nombre;
        QStringList opciones;
        std::function<void()> comprobar;
    } casos[] = {
        {"clave", {"--password", "12345"},
         [&] {
             ASSERT_TRUE(abrir());
             int s = -1, e = -1;
             EXPECT_FALSE(SendCmd(&s, &e, "547291"));
             EXPECT_EQ(e, 20);
             EXPECT_TRUE(SendCmd(&s, &e, "512345"));
         }},
        {"texto rechazado", {"--refuse-text", "I0X"},
         [&] {
             ASSERT_TRUE(abrir());
             int s = -1, e = -1;
             EXPECT_FALSE(SendCmd(&s, &e, "I0X"));
             EXPECT_EQ(e, 90);
             EXPECT_TRUE(SendCmd(&s, &e, "I0Z"));
         }},
        {"enesimo rechazado", {"--refuse-nth", "2"},
         [&] {
             ASSERT_TRUE(abrir());
             int s = -1, e = -1;
             EXPECT_TRUE(SendCmd(&s, &e, "x"));
             EXPECT_FALSE(SendCmd(&s, &e, "x"));
             EXPECT_EQ(e, 91);
             EXPECT_TRUE(SendCmd(&s, &e, "x"));
         }},
        {"muda", {"--silent"},
         [&] {
             ASSERT_TRUE(abrir());
             EXPECT_FALSE(CheckFprinter());
             int s = -1, e = -1;
             EXPECT_FALSE(SendCmd(&s, &e, "x"));
             EXPECT_EQ(e, FPCTRL_ERROR_TIEMPO);
         }},
        {"ocupada", {"--busy-ms", "300"},
         [&] {
             ClienteCrudo c(enlace);
             c.escribir(fpframe::codificar(Trama{1, fpframe::COMANDO, 0, "x"}));
             Trama r = c.leer();
             EXPECT_EQ(r.tipo, fpframe::OCUPADO);
             while (r.tipo == fpframe::OCUPADO)
                 r = c.leer();
             EXPECT_EQ(r.tipo, fpframe::ACEPTA);
         }},
        {"acuse perdido", {"--drop-ack", "1"},
         [&] {
             ClienteCrudo c(enlace);
             c.escribir(fpframe::codificar(Trama{1, fpframe::COMANDO, 0, lineaVenta()}));
             EXPECT_EQ(c.leer(400).tipo, 0);
             c.escribir(fpframe::codificar(Trama{1, fpframe::COMANDO, 1, lineaVenta()}));
             EXPECT_EQ(c.leer().tipo, fpframe::ACEPTA);
             EXPECT_EQ(subtotalS2(c), "0000000002500");  // executed once
         }},
        {"acuse danado", {"--garble", "1"},
         [&] {
             ClienteCrudo c(enlace);
             c.escribir(fpframe::codificar(Trama{1, fpframe::COMANDO, 0, lineaVenta()}));
             EXPECT_EQ(c.leer(400).tipo, 0);
             EXPECT_EQ(c.malas(), 1);
             c.escribir(fpframe::codificar(Trama{1, fpframe::COMANDO, 1, lineaVenta()}));
             EXPECT_EQ(c.leer().tipo, fpframe::ACEPTA);
             EXPECT_EQ(subtotalS2(c), "0000000002500");
         }},
        {"se va y vuelve", {"--away-after", "1", "--away-ms", "100"},
         [&] {
             ASSERT_TRUE(abrir());
             int s = -1, e = -1;
             EXPECT_TRUE(SendCmd(&s, &e, lineaVenta().constData()));
             EXPECT_FALSE(SendCmd(&s, &e, "3"));
             EXPECT_EQ(e, FPCTRL_ERROR_DISPOSITIVO);
             ASSERT_TRUE(esperar(abrir));
             EXPECT_TRUE(SendCmd(&s, &e, "3"));  // it kept its document
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QProcess fpemu;
        fpemu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fpemu.start(QStringLiteral(FPEMU_BIN), QStringList{"--dir", dir.filePath("ports"), "--port", "6", "--journal",
                                                           dir.filePath("diario.txt"), "--log",
                                                           dir.filePath("registro.txt")}
                                                   + c.opciones);
        ASSERT_TRUE(fpemu.waitForStarted());
        ASSERT_TRUE(esperar([&] { return QFileInfo::exists(enlace); }));
        c.comprobar();
        CloseFpctrl();
        fpemu.terminate();
        ASSERT_TRUE(fpemu.waitForFinished());
        EXPECT_EQ(fpemu.exitCode(), 0);
    }
}

TEST_F(ConDirectorio, FpemuQueNoPuedeVolverLoDiceYTermina)
{
    QProcess fpemu;
    fpemu.start(QStringLiteral(FPEMU_BIN), {"--dir", dir.filePath("ports"), "--port", "8", "--away-after", "1",
                                            "--away-ms", "50", "--journal", dir.filePath("diario.txt"), "--log",
                                            dir.filePath("registro.txt")});
    ASSERT_TRUE(fpemu.waitForStarted());
    ASSERT_TRUE(esperar([&] { return QFileInfo::exists(dir.filePath("ports/COM8")); }));
    ASSERT_TRUE(OpenFpctrl("COM8"));
    // Where its link must go again, a file now stands in the way.
    ASSERT_TRUE(QDir(dir.path()).rename("ports", "ports.antes"));
    QFile estorbo(dir.filePath("ports"));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();

    EXPECT_TRUE(SendCmd(nullptr, nullptr, "x"));  // the first command, then it goes
    ASSERT_TRUE(fpemu.waitForFinished(5000));
    EXPECT_EQ(fpemu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fpemu.exitCode(), 1);
    const QByteArray error = fpemu.readAllStandardError();
    EXPECT_TRUE(error.contains("cannot come back on COM8")) << error.constData();
    EXPECT_TRUE(error.contains(QFile::encodeName(dir.filePath("ports/COM8")))) << error.constData();
}

TEST_F(ConDirectorio, FpemuRechazaOpcionesMalas)
{
    const QStringList malas[] = {
        {"--id", "ZPA01"},          // not 10 characters
        {"--password", "12ab5"},    // not 5 digits
        {"--port", "0"},
        {"--busy-ms", "mucho"},
        {"--drop-ack", "-1"},
    };
    for (const QStringList& m : malas) {
        SCOPED_TRACE(m.join(' ').toStdString());
        QProcess fpemu;
        fpemu.start(QStringLiteral(FPEMU_BIN), QStringList{"--dir", dir.filePath("ports"), "--port", "7"} + m);
        ASSERT_TRUE(fpemu.waitForFinished());
        EXPECT_EQ(fpemu.exitCode(), 2);
        EXPECT_TRUE(fpemu.readAllStandardError().contains(m.first().mid(2).toLatin1()));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("ports/COM7")));
    }
}

// Waits for fpemu's word that it serves its port; false when it ended first.
bool sirve(QProcess& fpemu, int ms = 5000)
{
    QByteArray salida;
    return esperar(
        [&] {
            fpemu.waitForReadyRead(20);
            salida += fpemu.readAllStandardOutput();
            return salida.contains("fpemu: fiscal printer on COM") || fpemu.state() == QProcess::NotRunning;
        },
        ms)
        && salida.contains("fpemu: fiscal printer on COM");
}

// An emulator killed with SIGKILL leaves its link behind, naming a terminal
// that another process may get next. The next emulator on that port replaces
// it; while that one runs, a third one does not steal its port but says why
// and ends. A clean stop leaves nothing in the folder.
TEST_F(ConDirectorio, FpemuMatadoDejaSuEnlaceYElSiguienteLoReemplaza)
{
    const QString enlace = dir.filePath("ports/COM9");
    const auto arrancar = [&](QProcess& p) {
        p.start(QStringLiteral(FPEMU_BIN), {"--dir", dir.filePath("ports"), "--port", "9", "--journal",
                                            dir.filePath("diario.txt"), "--log", dir.filePath("registro.txt")});
        return p.waitForStarted();
    };
    QProcess primero;
    ASSERT_TRUE(arrancar(primero));
    ASSERT_TRUE(sirve(primero));
    primero.kill();
    ASSERT_TRUE(primero.waitForFinished());
    ASSERT_TRUE(QFileInfo(enlace).isSymLink());

    QProcess segundo;
    ASSERT_TRUE(arrancar(segundo));
    ASSERT_TRUE(sirve(segundo));
    ASSERT_TRUE(OpenFpctrl("COM9"));
    EXPECT_TRUE(CheckFprinter());
    CloseFpctrl();
    const QString suyo = QFileInfo(enlace).symLinkTarget();

    QProcess tercero;
    ASSERT_TRUE(arrancar(tercero));
    ASSERT_TRUE(tercero.waitForFinished(5000));
    EXPECT_EQ(tercero.exitCode(), 1);
    const QByteArray error = tercero.readAllStandardError();
    EXPECT_TRUE(error.contains("COM9 in " + QFile::encodeName(dir.filePath("ports"))
                               + " is served by another emulator (process "
                               + QByteArray::number(segundo.processId()) + ")"))
        << error.constData();
    EXPECT_TRUE(error.contains("its own --dir")) << error.constData();
    EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), suyo);
    ASSERT_TRUE(OpenFpctrl("COM9"));
    EXPECT_TRUE(CheckFprinter());
    CloseFpctrl();

    segundo.terminate();
    ASSERT_TRUE(segundo.waitForFinished());
    EXPECT_EQ(segundo.exitCode(), 0);
    EXPECT_EQ(QDir(dir.filePath("ports")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList());
}

// What an emulator finds where its link goes, with no emulator on the port.
// A link to a pseudo-terminal is a dead emulator's and is replaced, whether
// the terminal is gone or somebody else's now; anything else is somebody
// else's, stays as it is, and the emulator does not start.
TEST_F(ConDirectorio, LoQueEncuentraElEmuladorDondeVaSuEnlace)
{
    const int ajeno = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(ajeno, 0);
    ASSERT_TRUE(::grantpt(ajeno) == 0 && ::unlockpt(ajeno) == 0);
    const QString terminalAjena = QString::fromLocal8Bit(::ptsname(ajeno));

    const QString enlace = dir.filePath("ports/COM4");
    const struct {
        const char* nombre;
        std::function<void()> poner;
        bool reemplaza;
    } casos[] = {
        {"link to a terminal that is gone", [&] { QFile::link(QStringLiteral("/dev/pts/987654"), enlace); }, true},
        {"link to somebody else's terminal", [&] { QFile::link(terminalAjena, enlace); }, true},
        {"link to another device", [&] { QFile::link(QStringLiteral("/dev/null"), enlace); }, false},
        {"regular file", [&] { QFile f(enlace); f.open(QIODevice::WriteOnly); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(dir.filePath("ports")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("ports")));
        c.poner();
        const QString antes = QFileInfo(enlace).symLinkTarget();

        fpemu::Opciones o;
        o.silencioso = true;
        fpemu::FiscalEngine motor(o);
        fpemu::OpcionesServidor so;
        so.directorio = dir.filePath("ports");
        so.puerto = 4;
        fpemu::ServidorSerie servidor(motor, so);
        if (c.reemplaza) {
            ASSERT_NO_THROW(servidor.iniciar());
            EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), servidor.esclavo());
            ASSERT_TRUE(OpenFpctrl("COM4"));
            EXPECT_TRUE(CheckFprinter());
            CloseFpctrl();
        } else {
            try {
                servidor.iniciar();
                ADD_FAILURE() << "it started";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(QString::fromLocal8Bit(e.what()).contains(enlace)) << e.what();
            }
            EXPECT_TRUE(QFileInfo::exists(enlace));
            EXPECT_EQ(QFileInfo(enlace).symLinkTarget(), antes);
            EXPECT_EQ(QDir(dir.filePath("ports")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      QStringList{"COM4"});
        }
    }
    ::close(ajeno);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
