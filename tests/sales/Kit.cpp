/*
 * Supplies the shared machinery for the sales tests: a printer library that answers by command
 * text, helpers that act on modal windows by polling the event loop, raw file helpers, the
 * per-test fixture, the emulator wrapper and the test program's main. FixtureVentas::SetUp moves
 * into a fresh temporary directory, sets the locale and the settings path, installs the fake
 * printer and usually builds the windows. TearDown undoes these steps in reverse order, and it
 * closes leftover modal windows before destroying the windows. Emulador builds the engine, then
 * the serial server over it, starts the server and points FPCTRL_PORTS at the server's port
 * folder. main forces the offscreen platform and enables message capture before any test runs.
 */
#include "Kit.h"

#include "Aplicacion.h"
#include "FiscalEngine.h"
#include "Fuentes.h"
#include "Programa.h"
#include "ServidorSerie.h"
#include "TablaTotales.h"
#include "UMainMorvalin.h"
#include "UVav_AvudizeZA.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>

namespace kit {

bool ImpresoraFalsa::SendCmd(int* estado, int* error, const char* comando)
{
    // The base call always runs, so whatever FpctrlGrabador does with a call still happens; a
    // command-text entry only replaces the value returned.
    const bool porLlamada = FpctrlGrabador::SendCmd(estado, error, comando);
    // A null command is looked up as an empty key instead of being dereferenced.
    const QByteArray texto = comando ? QByteArray(comando) : QByteArray();
    const auto r = resultadoPorComando.constFind(texto);
    return r != resultadoPorComando.constEnd() ? r.value() : porLlamada;
}

bool ImpresoraFalsa::UploadStatusCmd(int* estado, int* error, const char* comando,
                                     const char* archivo)
{
    const QByteArray texto = comando ? QByteArray(comando) : QByteArray();
    // Every status request is noted, matched or not, so estadosPedidos shows the full order of
    // requests.
    estadosPedidos_.append(texto);
    const auto r = respuestas.constFind(texto);
    // A command without its own answer falls through to the base class's single scripted answer.
    if (r == respuestas.constEnd())
        return FpctrlGrabador::UploadStatusCmd(estado, error, comando, archivo);
    llamadas.push_back(std::string("Upload:") + texto.toStdString() + "|"
                       + (archivo ? archivo : "(null)"));
    *estado = estadoDevuelto;
    *error = errorDevuelto;
    // The answer text is written only when a path is given; status, error and result are returned
    // either way.
    if (archivo)
        Escribir(QString::fromLocal8Bit(archivo), r.value());
    return resultadoEstado;
}

const QStringList& MensajesCapturados()
{
    return Aplicacion::MensajesCapturados();
}

void LimpiarMensajes()
{
    Aplicacion::LimpiarMensajes();
}

void AlSiguienteModal(std::function<void(QWidget*)> accion, int plazoMs)
{
    // The timer is parented to the application, so it outlives this call, and it deletes itself
    // with deleteLater once it has acted or given up.
    auto* reloj = new QTimer(qApp);
    // The deadline counts from this call, not from the first tick: with plazoMs 5000 the timer
    // gives up about five seconds after AlSiguienteModal returns.
    const QDeadlineTimer plazo(plazoMs);
    // Polling every 5 ms lets the check run inside the modal's own exec loop, which blocks the
    // caller until the window closes.
    reloj->setInterval(5);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, plazo, accion] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window that is modal but not yet visible is skipped, so accion always receives a
        // window that is shown.
        if (modal && modal->isVisible()) {
            // The timer is stopped before accion runs, so a second modal opened by accion is not
            // handled by this timer.
            reloj->stop();
            reloj->deleteLater();
            accion(modal);
        } else if (plazo.hasExpired()) {
            reloj->stop();
            reloj->deleteLater();
            // ADD_FAILURE is non-fatal: the test keeps running and is reported as failed.
            ADD_FAILURE() << "no modal window was shown";
        }
    });
    reloj->start();
}

void CerrarSiguienteModal(int plazoMs)
{
    AlSiguienteModal([](QWidget* w) { w->close(); }, plazoMs);
}

CerradorDeModales::CerradorDeModales(std::function<void(QWidget*)> alAbrir)
{
    reloj_.setInterval(5);
    // Each tick that finds a visible modal records its class name, runs alAbrir and closes the
    // window; a window whose close is refused would be recorded again on the next tick.
    QObject::connect(&reloj_, &QTimer::timeout, [this, alAbrir] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        abiertos.append(QString::fromLatin1(modal->metaObject()->className()));
        if (alAbrir)
            alAbrir(modal);
        modal->close();
    });
    reloj_.start();
}

CerradorDeModales::~CerradorDeModales()
{
    // Stopping the timer here keeps the lambda, which captures this, from running after the object
    // is destroyed.
    reloj_.stop();
}

QByteArray S2SinDocumento()
{
    // "S2", status 00, then the zero fields up to position 73 (docs/emulator.md).
    return "S2" + QByteArray(71, '0') + "\r\n";
}

QByteArray Lineas(const QList<QByteArray>& lineas)
{
    // The last line also gets CR LF: {"A","B"} gives "A\r\nB\r\n", and an empty list gives an
    // empty array.
    QByteArray b;
    for (const QByteArray& l : lineas)
        b += l + "\r\n";
    return b;
}

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    // A missing or unreadable file gives an empty array, which cannot be told apart from an empty
    // file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void Escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    // The file is truncated, so earlier contents never survive into the new data.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << ruta.toStdString();
    f.write(contenido);
}

void FixtureVentas::SetUp()
{
    // A failed ASSERT inside SetUp ends SetUp early, and gtest then skips the test body.
    ASSERT_TRUE(dir.isValid());
    // The previous directory and locale are saved before they change, so TearDown can restore
    // them.
    directorioAnterior_ = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    localidadAnterior_ = QLocale();
    QLocale::setDefault(Localidad());
    LimpiarMensajes();
    // The program's settings (the cashier's password) come from this test's
    // directory, never from the settings of whoever runs the tests.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       dir.filePath(QStringLiteral("ajustes")));
    // FpctrlGrabador installs itself when built; make sure it is the one in use.
    InstalarFpctrl(&impresora);
    // A subclass that returns false must call CrearFormularios itself, after writing its data
    // files.
    if (FormulariosAlInicio())
        CrearFormularios();
}

void FixtureVentas::TearDown()
{
    // Close whatever a failed test left open.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->hide();
        QApplication::processEvents();
    }
    // The windows are destroyed while the fake printer is still installed and the temporary
    // directory is still current, so files saved on destruction land in that directory.
    DestruirFormularios();
    InstalarFpctrl(nullptr);
    ReiniciarUMainMorvalin();
    // The program's globals return to their initial values, so state from one test cannot leak
    // into the next.
    PuertoNoEncontrado = true;
    EstadoImpresora = 0;
    ErrorImpresora = 0;
    TextoEstatus.clear();
    reloj::FijarHoy({});
    // The next test's windows start as the program's do: built before any look.
    qApp->setStyleSheet(QString());
    LimpiarMensajes();
    QLocale::setDefault(localidadAnterior_);
    // The directory is restored last, after everything that might still write files.
    QDir::setCurrent(directorioAnterior_);
}

void FixtureVentas::UsarLocalidad(const QLocale& localidad)
{
    QLocale::setDefault(localidad);
}

void FixtureVentas::CrearFormularios()
{
    // Building the windows twice is a test failure; the flag also makes DestruirFormularios a
    // no-op when nothing was built.
    ASSERT_FALSE(formularios_);
    programa::IniciarVentanas();
    formularios_ = true;
}

void FixtureVentas::DestruirFormularios()
{
    if (!formularios_)
        return;
    programa::DestruirFormularios();
    formularios_ = false;
}

TFMainFactura* FixtureVentas::Ventana() const
{
    return FMainFactura;
}

Emulador::Emulador(const QString& directorio, int puerto,
                   const std::function<void(fpemu::Opciones&)>& ajustar)
{
    registro_ = QDir(directorio).filePath(QStringLiteral("registro.log"));
    diario_ = QDir(directorio).filePath(QStringLiteral("diario.txt"));
    fpemu::Opciones op;
    op.registro = registro_;
    op.diario = diario_;
    // ajustar runs after the log and journal paths are filled in, so it can still override them.
    if (ajustar)
        ajustar(op);
    motor_ = std::make_unique<fpemu::FiscalEngine>(op);
    fpemu::OpcionesServidor os;
    os.directorio = QDir(directorio).filePath(QStringLiteral("puertos"));
    os.puerto = puerto;
    // The server holds the engine by reference; servidor_ is declared after motor_, so it is
    // destroyed first.
    servidor_ = std::make_unique<fpemu::ServidorSerie>(*motor_, os);
    servidor_->iniciar();
    qputenv("FPCTRL_PORTS", QFile::encodeName(os.directorio));
    // Per the header, passing null puts the real printer library in place of the fake, so calls
    // travel through the port to the emulator.
    InstalarFpctrl(nullptr);
}

Emulador::~Emulador()
{
    // The library closes its port before the server stops, and the variable is removed so later
    // tests do not search the port folder.
    Fpctrl().CloseFpctrl();
    servidor_->detener();
    qunsetenv("FPCTRL_PORTS");
}

QList<QByteArray> Emulador::comandos() const
{
    // The trailing newline leaves one empty piece: "x\nb\n" splits into "x", "b" and "" before the
    // last is dropped. A missing log gives [""], which becomes an empty list.
    QList<QByteArray> l = Leer(registro_).split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

}  // namespace kit

int main(int argc, char** argv)
{
    // Tests drive real windows without a screen (test discovery included).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The modules are initialised before the application object exists and finalised after all
    // tests have run.
    programa::InicializarModulos();
    Aplicacion app(argc, argv);
    Aplicacion::FijarCaptura(true);
    // The windows are measured in the fonts the program draws them with.
    fuentes::MapearFamilias();
    ::testing::InitGoogleTest(&argc, argv);
    // The gtest result is returned as the process exit code.
    const int resultado = RUN_ALL_TESTS();
    programa::FinalizarModulos();
    return resultado;
}
