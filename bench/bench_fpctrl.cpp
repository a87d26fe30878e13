// Speed of libfpctrl against the emulator over a pseudo-terminal: one round
// trip on an unpaced line; a whole 20-line invoice, and a 20-row invoice with
// the status answers F5 asks for, on a line paced at 9600 baud compared with
// the time their bytes need on such a line. And the printer calls of the
// till's start-up when no port answers.

#include "FiscalEngine.h"
#include "ServidorSerie.h"
#include "fpctrl.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

struct Emulador {
    fpemu::FiscalEngine motor;
    fpemu::ServidorSerie servidor;

    Emulador(const QString& directorio, int puerto, int baudios)
        : motor(opcionesMotor()), servidor(motor, opcionesServidor(directorio, puerto, baudios))
    {
        servidor.iniciar();
    }

    static fpemu::Opciones opcionesMotor()
    {
        fpemu::Opciones o;
        o.silencioso = true;  // neither journal nor raw log
        return o;
    }

    static fpemu::OpcionesServidor opcionesServidor(const QString& directorio, int puerto, int baudios)
    {
        fpemu::OpcionesServidor o;
        o.directorio = directorio;
        o.puerto = puerto;
        o.baudios = baudios;
        return o;
    }
};

QTemporaryDir& directorio()
{
    static QTemporaryDir d;
    qputenv("FPCTRL_PORTS", QFile::encodeName(d.path()));
    return d;
}

void IdaYVuelta(benchmark::State& state)
{
    Emulador emu(directorio().path(), 3, 0);
    if (!OpenFpctrl("COM3")) {
        state.SkipWithError("cannot open COM3");
        return;
    }
    const QByteArray visor = "ySTxuh woz" + QByteArray(12, ' ');
    int s = 0, e = 0;
    for (auto _ : state) {
        if (!SendCmd(&s, &e, visor.constData())) {
            state.SkipWithError("command refused");
            break;
        }
    }
    CloseFpctrl();
}
BENCHMARK(IdaYVuelta)->Unit(benchmark::kMicrosecond);

// One exchange as the till makes it: a command, or a status request whose
// answer the library writes to "<request>.txt" beside the port links.
struct Paso {
    QByteArray texto;
    bool estado = false;
    bool aceptado = true;  // what the printer must answer
    QByteArray archivo;    // of a status request
};

Paso comando(const QByteArray& texto, bool aceptado = true)
{
    return {texto, false, aceptado, {}};
}

Paso estado(const QByteArray& texto)
{
    return {texto, true, true, QFile::encodeName(directorio().filePath(QString::fromLatin1(texto + ".txt")))};
}

QByteArray lineaCliente(int n)
{
    return "i0" + QByteArray::number(n) + QByteArray("Cliente linea ").append(QByteArray::number(n)).leftJustified(40, ' ');
}

QByteArray lineaVenta(int n)
{
    return "!000000250000001000" + QByteArray("Arepa reina pepiada ").append(QByteArray::number(n)).leftJustified(40, ' ');
}

// Four customer lines, 14 sale lines, the subtotal and the payment that
// closes the invoice: 20 commands.
QList<Paso> factura()
{
    QList<Paso> l;
    for (int i = 1; i <= 4; ++i)
        l << comando(lineaCliente(i));
    for (int i = 0; i < 14; ++i)
        l << comando(lineaVenta(i));
    l << comando("3");
    l << comando("201000000039200");  // 14 x 25,00 + 12 %
    return l;
}

// A 20-row invoice as F5 prints it: the customer lines and an S2, each row
// followed by an S2, then the payment loop (subtotal, payment, S2; once
// closed, its subtotal and payment of 0 are refused, S2) and a last S2. 52
// exchanges, 24 of them answer files, as the window's F5 sends them
// (bench_ventana counts them in the emulator's raw log).
QList<Paso> facturaF5()
{
    QList<Paso> l;
    for (int i = 1; i <= 4; ++i)
        l << comando(lineaCliente(i));
    l << estado("S2");
    for (int i = 0; i < 20; ++i)
        l << comando(lineaVenta(i)) << estado("S2");
    l << comando("3") << comando("201000000056000") << estado("S2");  // 20 x 25,00 + 12 %
    l << comando("3", false) << comando("201000000000000", false) << estado("S2");
    l << estado("S2");
    return l;
}

// Runs the exchanges once an iteration on a line paced at 9600 baud, against
// an emulator of its own on port `puerto`. `bytes` is what crossed the line
// both ways, `wire_ms` the time those bytes need at 9600 baud 8N1, `ratio`
// the measured time over it.
void contraElAlambre(benchmark::State& state, int puerto, const QList<Paso>& pasos)
{
    constexpr int kBaudios = 9600;
    Emulador emu(directorio().path(), puerto, kBaudios);
    const QByteArray nombre = "COM" + QByteArray::number(puerto);
    if (!OpenFpctrl(nombre.constData())) {
        state.SkipWithError(("cannot open " + nombre).constData());
        return;
    }
    double transcurrido = 0, alambre = 0;
    int s = 0, e = 0;
    for (auto _ : state) {
        const qint64 antes = emu.servidor.bytesRecibidos() + emu.servidor.bytesEnviados();
        const auto inicio = std::chrono::steady_clock::now();
        for (const Paso& p : pasos) {
            const bool aceptado = p.estado ? UploadStatusCmd(&s, &e, p.texto.constData(), p.archivo.constData())
                                           : SendCmd(&s, &e, p.texto.constData());
            if (aceptado != p.aceptado) {
                state.SkipWithError(("unexpected answer to " + p.texto + ": error " + QByteArray::number(e)).constData());
                CloseFpctrl();
                return;
            }
        }
        transcurrido += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        const qint64 bytes = emu.servidor.bytesRecibidos() + emu.servidor.bytesEnviados() - antes;
        alambre += double(bytes) * 10.0 / kBaudios;
        state.counters["bytes"] = double(bytes);
    }
    state.counters["wire_ms"] = benchmark::Counter(alambre * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = transcurrido / alambre;
    CloseFpctrl();
}

void Intercambio20Lineas9600(benchmark::State& state)
{
    contraElAlambre(state, 4, factura());
}
BENCHMARK(Intercambio20Lineas9600)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void FacturaF5De20Filas9600(benchmark::State& state)
{
    contraElAlambre(state, 5, facturaF5());
}
BENCHMARK(FacturaF5De20Filas9600)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Ports that exist but never answer: pseudo-terminals whose master side
// nobody reads, linked as COM0..COM19.
struct PuertosMudos {
    QTemporaryDir dir;
    std::vector<int> maestros;

    PuertosMudos()
    {
        for (int n = 0; n <= 19; ++n) {
            const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            if (m < 0 || ::grantpt(m) != 0 || ::unlockpt(m) != 0)
                return;
            maestros.push_back(m);
            QFile::link(QString::fromLocal8Bit(::ptsname(m)), dir.filePath(QStringLiteral("COM%1").arg(n)));
        }
    }
    ~PuertosMudos()
    {
        for (int m : maestros)
            ::close(m);
    }
};

// What the till's start-up asks of the library when no port answers: the
// port search from "COM0" (a close, then an open and a check on each of 20
// candidates), then the status requests S1, S3, S4, S5, S2 and S1 again on the
// port the search left open. Default time-outs; `check_waits` is the time in
// check time-outs (300 ms).
void ArranqueConVeintePuertosMudos(benchmark::State& state)
{
    PuertosMudos mudos;
    if (mudos.maestros.size() != 20) {
        state.SkipWithError("cannot make 20 pseudo-terminals");
        return;
    }
    qputenv("FPCTRL_PORTS", QFile::encodeName(mudos.dir.path()));
    qunsetenv("FPCTRL_TIMEOUT_MS");
    qunsetenv("FPCTRL_CHECK_MS");
    const char* estados[] = {"S1", "S3", "S4", "S5", "S2", "S1"};
    double transcurrido = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        CloseFpctrl();
        for (int n = 0; n <= 19; ++n) {
            const QByteArray nombre = "COM" + QByteArray::number(n);
            if (OpenFpctrl(nombre.constData()) && CheckFprinter()) {
                state.SkipWithError(("a printer answered on " + nombre).constData());
                return;
            }
        }
        int s = 0, e = 0;
        for (const char* estado : estados)
            UploadStatusCmd(&s, &e, estado, (QByteArray(estado) + ".txt").constData());
        transcurrido += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    CloseFpctrl();
    state.counters["check_waits"] = benchmark::Counter(transcurrido / 0.3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ArranqueConVeintePuertosMudos)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
