// What the cashier waits for after "Seguir" on a 20-row invoice: the real
// main window, built as the program builds it (offscreen, Qt's own event
// dispatcher, the click simulated: docs/benchmarks.md says how far that
// reads from the program on a display), prints through the real
// libfpctrl to the emulator, a process of its own on a line paced at 9600
// baud. The time runs from the click on "Seguir" until the window is at rest:
// the F5 handler has returned and its event loop has nothing left to do. It
// holds everything F5 does after the customer form: the form closing, the
// exchanges, the answer files read, "Cobro.txt" written and removed, the
// posting to "Totales.txt" and the redraw. It is compared with the time the
// bytes that crossed the line meanwhile need at 9600 baud, as the emulator
// counts them.

#include "Aplicacion.h"
#include "BotonTexto.h"
#include "Programa.h"
#include "RejillaTexto.h"
#include "UMainMorvalin.h"
#include "UVav_AvudizeZA.h"
#include "Ucliente.h"
#include "ui_UMainMorvalin.h"
#include "ui_Ucliente.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>

namespace {

using Reloj = std::chrono::steady_clock;

constexpr int kBaudios = 9600;
constexpr int kPuerto = 3;
constexpr int kFilas = 20;
// Every wait has an end: a benchmark that cannot go on says why and stops.
// F5 itself ends within the printer library's own time-outs.
constexpr int kPlazoEmuladorMs = 10000;
constexpr int kPlazoVentanaMs = 10000;
constexpr int kPlazoReposoMs = 10000;

// fpemu as the run script starts it, with --counts: SIGUSR1 has it print the
// bytes that crossed its line so far.
class Emulador {
public:
    ~Emulador() { detener(); }

    // Empty when it serves the port; else why not.
    QString iniciar(const QString& programa, const QString& directorio)
    {
        if (!QFileInfo(programa).isExecutable())
            return QStringLiteral("no emulator at %1").arg(programa);
        proceso_.setProgram(programa);
        proceso_.setArguments({QStringLiteral("--dir"), QDir(directorio).filePath(QStringLiteral("ports")),
                               QStringLiteral("--port"), QString::number(kPuerto),
                               QStringLiteral("--baud"), QString::number(kBaudios),
                               QStringLiteral("--journal"), QDir(directorio).filePath(QStringLiteral("diario.txt")),
                               QStringLiteral("--log"), registro(directorio),
                               QStringLiteral("--counts")});
        proceso_.start();
        if (!proceso_.waitForStarted(kPlazoEmuladorMs))
            return QStringLiteral("the emulator did not start: %1").arg(proceso_.errorString());
        // Ready once it says it serves the port, as scripts/run.sh waits for it.
        const QByteArray listo = "fiscal printer on COM" + QByteArray::number(kPuerto);
        if (!leerLineaCon(listo))
            return QStringLiteral("the emulator did not say it serves COM%1: %2")
                .arg(kPuerto)
                .arg(QString::fromLocal8Bit(proceso_.readAllStandardError()).trimmed());
        return {};
    }

    void detener()
    {
        if (proceso_.state() == QProcess::NotRunning)
            return;
        proceso_.terminate();
        if (!proceso_.waitForFinished(5000)) {
            proceso_.kill();
            proceso_.waitForFinished(5000);
        }
    }

    // Bytes received and sent so far, both ways together.
    std::optional<qint64> bytes()
    {
        if (proceso_.state() != QProcess::Running || ::kill(proceso_.processId(), SIGUSR1) != 0)
            return std::nullopt;
        const QByteArray prefijo = "fpemu: bytes received ";
        const std::optional<QByteArray> linea = leerLineaCon(prefijo);
        if (!linea)
            return std::nullopt;
        const QByteArray cifras = linea->trimmed();
        const QList<QByteArray> partes = cifras.mid(cifras.indexOf(prefijo) + prefijo.size()).split(' ');
        bool r = false, e = false;
        const qint64 total = partes.size() == 3 && partes[1] == "sent"
                                 ? partes[0].toLongLong(&r) + partes[2].toLongLong(&e)
                                 : 0;
        return r && e ? std::optional<qint64>(total) : std::nullopt;
    }

    static QString registro(const QString& directorio)
    {
        return QDir(directorio).filePath(QStringLiteral("registro.log"));
    }

private:
    std::optional<QByteArray> leerLineaCon(const QByteArray& texto)
    {
        const QDeadlineTimer plazo(kPlazoEmuladorMs);
        for (;;) {
            while (proceso_.canReadLine()) {
                const QByteArray linea = proceso_.readLine();
                if (linea.contains(texto))
                    return linea;
            }
            if (proceso_.state() != QProcess::Running || plazo.hasExpired())
                return std::nullopt;
            proceso_.waitForReadyRead(int(qMax<qint64>(1, plazo.remainingTime())));
        }
    }

    QProcess proceso_;
};

// The texts the printer received, one a line of its raw log.
QList<QByteArray> Recibidos(const QString& registro)
{
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> l = f.readAll().split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

bool EsEstado(const QByteArray& texto)
{
    return texto.size() == 2 && texto[0] == 'S' && texto[1] >= '1' && texto[1] <= '5';
}

// Runs the event loop until it is about to wait with nothing posted, and
// gives that moment. Under Qt's own Unix dispatcher (main sets QT_NO_GLIB)
// aboutToBlock comes only once every posted event (redraws, deferred
// deletions) has been delivered; glib's comes before every pass.
std::optional<Reloj::time_point> EsperarReposo()
{
    QEventLoop bucle;
    std::optional<Reloj::time_point> quieto;
    const auto c = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                    &bucle, [&] {
                                        if (!quieto)
                                            quieto = Reloj::now();
                                        bucle.quit();
                                    });
    QTimer::singleShot(kPlazoReposoMs, &bucle, &QEventLoop::quit);
    bucle.exec();
    QObject::disconnect(c);
    return quieto;
}

// One F5 as the cashier makes it, "Seguir" clicked as soon as the form shows.
struct Medida {
    double segundos = 0;
    qint64 bytes = 0;
    int comandos = 0;      // command texts, status requests apart
    int estados = 0;       // status requests
    int antesDelClic = 0;  // anything F5 sent before the form showed
    QString error;
};

// The till: a working directory with the sample catalogue, the emulator on
// its own port folder, the windows as the program builds them and the main
// window shown, its start-up done against the emulator.
class Caja {
public:
    QString error;

    Caja()
    {
        // A folder of one's own keeps the raw log, the journal and the data
        // files for reading afterwards; it must start empty.
        const QByteArray propio = qgetenv("BENCH_F5_DIR");
        if (!propio.isEmpty()) {
            dir_.reset();
            ruta_ = QDir(QFile::decodeName(propio)).absolutePath();
            if (QDir(ruta_).exists() && !QDir(ruta_).isEmpty()) {
                error = QStringLiteral("BENCH_F5_DIR %1 is not empty").arg(ruta_);
                return;
            }
            QDir().mkpath(ruta_);
        } else {
            ruta_ = dir_->path();
        }
        for (const char* nombre : {"productos.txt", "departamentos.txt"}) {
            const QString origen = QDir(QStringLiteral(MUESTRAS_DIR)).filePath(QLatin1String(nombre));
            if (!QFile::copy(origen, QDir(ruta_).filePath(QLatin1String(nombre)))) {
                error = QStringLiteral("cannot copy %1").arg(origen);
                return;
            }
        }
        error = emulador_.iniciar(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fpemu")),
                                  ruta_);
        if (!error.isEmpty())
            return;
        if (QString(QAbstractEventDispatcher::instance()->metaObject()->className()).contains(u"Glib")) {
            error = QStringLiteral("the glib event dispatcher cannot tell when the window is at rest");
            return;
        }

        // As run.sh starts the program: in its folder, the printer's ports
        // there, amounts with a decimal comma.
        anterior_ = QDir::currentPath();
        QDir::setCurrent(ruta_);
        qputenv("FPCTRL_PORTS", QFile::encodeName(QDir(ruta_).filePath(QStringLiteral("ports"))));
        QLocale::setDefault(QLocale(QStringLiteral("es_VE")));
        programa::IniciarVentanas();
        ventanas_ = true;
        FMainFactura->show();
        if (!QTest::qWaitForWindowActive(FMainFactura, kPlazoVentanaMs)) {
            error = QStringLiteral("the main window did not become active");
            return;
        }
        EsperarReposo();
        const QString puerto = FMainFactura->ui->puerto->text();
        if (PuertoNoEncontrado || puerto != QStringLiteral("COM%1").arg(kPuerto)) {
            error = QStringLiteral("the window did not find the printer on COM%1 (port box: %2)%3")
                        .arg(kPuerto)
                        .arg(puerto, Mensajes());
            return;
        }
        if (!Aplicacion::MensajesCapturados().isEmpty()) {
            error = QStringLiteral("the start-up said:%1").arg(Mensajes());
            return;
        }
        // "Comida": the sixteen product buttons the sale is made of.
        QTest::mouseClick(FMainFactura->BotonDepartamento(1), Qt::LeftButton);
    }

    ~Caja()
    {
        // As the program ends: the window closes (the day totals are
        // written), the forms go (the catalogue is written), then the printer.
        if (ventanas_) {
            FMainFactura->close();
            programa::DestruirFormularios();
            QDir::setCurrent(anterior_);
        }
        emulador_.detener();
    }

    // The sale, one press of a product button for each row.
    QString LlenarVenta()
    {
        TRejilla* items = FMainFactura->ui->Items;
        if (items->RowCount() != 0)
            return QStringLiteral("the grid holds %1 rows before the sale").arg(items->RowCount());
        for (int i = 0; i < kFilas; ++i)
            QTest::mouseClick(FMainFactura->BotonProducto(1 + i % 16), Qt::LeftButton);
        if (items->RowCount() != kFilas)
            return QStringLiteral("%1 product presses gave %2 rows").arg(kFilas).arg(items->RowCount());
        EsperarReposo();
        return {};
    }

    Medida F5()
    {
        Medida m;
        const QString registro = Emulador::registro(ruta_);
        const qsizetype alPulsar = Recibidos(registro).size();
        qsizetype alClic = -1;
        std::optional<qint64> bytesAlClic;
        Reloj::time_point inicio;

        // F5 shows the customer form modally: it is answered from the event
        // loop of that showing. Any other modal window is an error and is
        // closed, so that F5 always comes back.
        QTimer sondeo;
        sondeo.setInterval(2);
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (modal != Fcliente || !m.error.isEmpty()) {
                if (m.error.isEmpty())
                    m.error = QStringLiteral("F5 showed %1, not the customer form")
                                  .arg(QLatin1String(modal->metaObject()->className()));
                Cerrar(modal);
                return;
            }
            sondeo.stop();
            alClic = Recibidos(registro).size();
            bytesAlClic = emulador_.bytes();
            inicio = Reloj::now();
            QTest::mouseClick(Fcliente->ui->Button1, Qt::LeftButton);
            if (Fcliente->isVisible()) {
                m.error = QStringLiteral("\"Seguir\" did not close the customer form");
                Cerrar(Fcliente);
            }
        });
        sondeo.start();
        QTest::keyClick(FMainFactura->ui->Items, Qt::Key_F5);
        sondeo.stop();
        if (!m.error.isEmpty())
            return m;
        if (alClic < 0) {
            m.error = QStringLiteral("F5 showed no customer form%1").arg(Mensajes());
            return m;
        }
        const std::optional<Reloj::time_point> fin = EsperarReposo();
        if (!fin) {
            m.error = QStringLiteral("the window was not at rest %1 ms after F5").arg(kPlazoReposoMs);
            return m;
        }
        m.segundos = std::chrono::duration<double>(*fin - inicio).count();
        const std::optional<qint64> bytesAlFin = emulador_.bytes();
        if (!bytesAlClic || !bytesAlFin) {
            m.error = QStringLiteral("the emulator did not tell its byte counts");
            return m;
        }
        m.bytes = *bytesAlFin - *bytesAlClic;
        const QList<QByteArray> recibidos = Recibidos(registro);
        m.antesDelClic = int(alClic - alPulsar);
        for (const QByteArray& texto : recibidos.mid(alClic))
            (EsEstado(texto) ? m.estados : m.comandos) += 1;
        if (!Aplicacion::MensajesCapturados().isEmpty())
            m.error = QStringLiteral("F5 said:%1").arg(Mensajes());
        else if (FMainFactura->ui->Items->RowCount() != 0)
            m.error = QStringLiteral("the invoice left %1 rows in the grid").arg(FMainFactura->ui->Items->RowCount());
        return m;
    }

private:
    static void Cerrar(QWidget* modal)
    {
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->done(QDialog::Rejected);
        else
            modal->close();
    }

    static QString Mensajes()
    {
        QString t;
        for (const QString& m : Aplicacion::MensajesCapturados())
            t += QStringLiteral(" «%1»").arg(m);
        Aplicacion::LimpiarMensajes();
        return t;
    }

    std::optional<QTemporaryDir> dir_{std::in_place};
    QString ruta_;
    QString anterior_;
    Emulador emulador_;
    bool ventanas_ = false;
};

// Built at the first run and kept to the end of the program, as a till keeps
// running between invoices; repetitions reuse it.
std::unique_ptr<Caja>& LaCaja()
{
    static std::unique_ptr<Caja> caja;
    return caja;
}

void FacturaF5VentanaContraFpemu9600(benchmark::State& state)
{
    if (!LaCaja())
        LaCaja() = std::make_unique<Caja>();
    Caja& caja = *LaCaja();
    if (!caja.error.isEmpty()) {
        state.SkipWithError(caja.error.toLocal8Bit().constData());
        return;
    }
    double transcurrido = 0, alambre = 0;
    double comandos = 0, estados = 0, antes = 0;
    for (auto _ : state) {
        // Outside the time: it is taken from the click on "Seguir" on.
        const QString venta = caja.LlenarVenta();
        if (!venta.isEmpty()) {
            state.SkipWithError(venta.toLocal8Bit().constData());
            return;
        }
        const Medida m = caja.F5();
        if (!m.error.isEmpty()) {
            state.SkipWithError(m.error.toLocal8Bit().constData());
            return;
        }
        state.SetIterationTime(m.segundos);
        transcurrido += m.segundos;
        alambre += double(m.bytes) * 10.0 / kBaudios;
        comandos += m.comandos;
        estados += m.estados;
        antes += m.antesDelClic;
        state.counters["bytes"] = double(m.bytes);
    }
    using benchmark::Counter;
    state.counters["wire_ms"] = Counter(alambre * 1000, Counter::kAvgIterations);
    state.counters["ratio"] = transcurrido / alambre;
    state.counters["commands"] = Counter(comandos, Counter::kAvgIterations);
    state.counters["status"] = Counter(estados, Counter::kAvgIterations);
    state.counters["before_form"] = Counter(antes, Counter::kAvgIterations);
}
BENCHMARK(FacturaF5VentanaContraFpemu9600)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own dispatcher, whose aboutToBlock marks the window at rest.
    qputenv("QT_NO_GLIB", "1");
    programa::InicializarModulos();
    Aplicacion app(argc, argv);
    // A message the program would show in a box is kept instead: the
    // benchmark stops with it, never waits for a click nobody makes.
    Aplicacion::FijarCaptura(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    LaCaja().reset();
    programa::FinalizarModulos();
    return 0;
}
