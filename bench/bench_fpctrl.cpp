// Speed of libfpctrl against the emulator over a pseudo-terminal: one round
// trip on an unpaced line, and a whole 20-line invoice on a line paced at
// 9600 baud compared with the time its bytes need on such a line. And the
// printer calls of the till's start-up when no port answers.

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

// Four customer lines, 14 sale lines, the subtotal and the payment that
// closes the invoice: 20 commands.
QList<QByteArray> factura()
{
    QList<QByteArray> l;
    for (int i = 1; i <= 4; ++i)
        l << "i0" + QByteArray::number(i) + QByteArray("Cliente linea ").append(QByteArray::number(i)).leftJustified(40, ' ');
    for (int i = 0; i < 14; ++i)
        l << "!000000250000001000" + QByteArray("Arepa reina pepiada ").append(QByteArray::number(i)).leftJustified(40, ' ');
    l << "3";
    l << "201000000039200";  // 14 x 25,00 + 12 %
    return l;
}

void Intercambio20Lineas9600(benchmark::State& state)
{
    constexpr int kBaudios = 9600;
    Emulador emu(directorio().path(), 4, kBaudios);
    if (!OpenFpctrl("COM4")) {
        state.SkipWithError("cannot open COM4");
        return;
    }
    const QList<QByteArray> lineas = factura();
    double transcurrido = 0, alambre = 0;
    int s = 0, e = 0;
    for (auto _ : state) {
        const qint64 antes = emu.servidor.bytesRecibidos() + emu.servidor.bytesEnviados();
        const auto inicio = std::chrono::steady_clock::now();
        for (const QByteArray& c : lineas) {
            if (!SendCmd(&s, &e, c.constData())) {
                state.SkipWithError(("refused: " + c).constData());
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
BENCHMARK(Intercambio20Lineas9600)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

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
