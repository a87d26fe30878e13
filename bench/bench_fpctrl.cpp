// Speed of libfpctrl against the emulator over a pseudo-terminal: one round
// trip on an unpaced line, and a whole 20-line invoice on a line paced at
// 9600 baud compared with the time its bytes need on such a line.

#include "FiscalEngine.h"
#include "ServidorSerie.h"
#include "fpctrl.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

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

}  // namespace

BENCHMARK_MAIN();
