// fpemu: the fiscal printer emulator as a program. Serves one printer on a
// pseudo-terminal until SIGINT or SIGTERM, then removes its port link. With
// --counts, SIGUSR1 has it say how many bytes crossed the line so far. Ends
// with status 1 when it cannot start (another emulator serves the port, or
// something that is no emulator's link stands where its link goes), and when
// it went away on purpose and could not come back.

#include "FiscalEngine.h"
#include "ServidorSerie.h"
#include "TextoArchivo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <pthread.h>
#include <unistd.h>

namespace {

int entero(const QCommandLineParser& p, const QString& opcion, bool& ok)
{
    if (!p.isSet(opcion))
        return 0;
    bool bien = false;
    const int v = p.value(opcion).toInt(&bien);
    if (!bien || v < 0) {
        std::fprintf(stderr, "fpemu: --%s needs a whole number of 0 or more, not \"%s\"\n",
                     qPrintable(opcion), qPrintable(p.value(opcion)));
        ok = false;
    }
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    // Signals are taken by sigwait below, never by the server's thread.
    // SIGUSR1 is given back its default (the end) without --counts.
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGINT);
    sigaddset(&senales, SIGTERM);
    sigaddset(&senales, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fpemu"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Fiscal printer emulator: serves the printer protocol on a pseudo-terminal\n"
        "linked as <dir>/COM<port>. Talk to it through libfpctrl with FPCTRL_PORTS=<dir>."));
    p.addHelpOption();
    p.addOptions({
        {"dir", "Directory for the port link, one for each emulator (default: ./ports).", "dir", "ports"},
        {"port", "Port number n of COMn (default: 3).", "n", "3"},
        {"id", "Printer identification, 10 characters.", "id"},
        {"password", "Cashier password of the \"5\" log-on, 5 digits.", "digits"},
        {"journal", "Journal file (default: standard output).", "file"},
        {"log", "Raw log file, one command per line (default: standard output).", "file"},
        {"baud", "Pace the line at this baud rate (default: unpaced).", "rate"},
        {"refuse-text", "Refuse this exact command text.", "text"},
        {"refuse-nth", "Refuse the Nth command.", "n"},
        {"silent", "Answer nothing at all."},
        {"busy-ms", "Signal busy this long before each answer.", "ms"},
        {"drop-ack", "Execute the Nth command but lose its acknowledgement.", "n"},
        {"garble", "Send the acknowledgement of the Nth command damaged.", "n"},
        {"away-after", "Go away (close the port, remove the link) after the Nth command.", "n"},
        {"away-ms", "Come back this long after going away (default: stay away).", "ms"},
        {"counts", "On SIGUSR1, print the bytes received and sent on the line so far."},
    });
    p.process(app);

    bool ok = true;
    fpemu::Opciones motor;
    if (p.isSet("id")) {
        const QByteArray id = texto::aAnsi(p.value("id"));
        if (id.size() != 10) {
            std::fprintf(stderr, "fpemu: --id needs exactly 10 characters, not \"%s\"\n", id.constData());
            ok = false;
        }
        motor.identificacion = id;
    }
    if (p.isSet("password")) {
        const QByteArray clave = p.value("password").toLatin1();
        bool digitos = clave.size() == 5;
        for (char c : clave)
            digitos = digitos && c >= '0' && c <= '9';
        if (!digitos) {
            std::fprintf(stderr, "fpemu: --password needs exactly 5 digits, not \"%s\"\n", clave.constData());
            ok = false;
        }
        motor.clave = clave;
    }
    motor.diario = p.value("journal");
    motor.registro = p.value("log");
    motor.rechazarTexto = texto::aAnsi(p.value("refuse-text"));
    motor.rechazarN = entero(p, "refuse-nth", ok);

    fpemu::OpcionesServidor servidor;
    servidor.directorio = QDir(p.value("dir")).absolutePath();
    bool puertoBien = false;
    servidor.puerto = p.value("port").toInt(&puertoBien);
    if (!puertoBien || servidor.puerto < 1) {
        std::fprintf(stderr, "fpemu: --port needs a number of 1 or more, not \"%s\"\n", qPrintable(p.value("port")));
        ok = false;
    }
    servidor.baudios = entero(p, "baud", ok);
    servidor.fallos.silencioso = p.isSet("silent");
    servidor.fallos.ocupadoMs = entero(p, "busy-ms", ok);
    servidor.fallos.perderAcuseN = entero(p, "drop-ack", ok);
    servidor.fallos.danarN = entero(p, "garble", ok);
    servidor.fallos.irseTrasN = entero(p, "away-after", ok);
    servidor.fallos.ausenciaMs = entero(p, "away-ms", ok);
    if (!ok)
        return 2;
    if (!p.isSet("counts")) {
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr);
        sigdelset(&senales, SIGUSR1);
    }

    // A printer that went away on purpose and cannot come back has nothing
    // left to serve: it says why and the program ends with a failure.
    static std::atomic<bool> sinVuelta{false};
    servidor.alFallarVuelta = [puerto = servidor.puerto](const QString& que) {
        std::fprintf(stderr, "fpemu: cannot come back on COM%d: %s\n", puerto, qPrintable(que));
        sinVuelta = true;
        ::kill(::getpid(), SIGTERM);
    };

    try {
        fpemu::FiscalEngine engine(motor);
        fpemu::ServidorSerie serie(engine, servidor);
        serie.iniciar();
        std::printf("fpemu: fiscal printer on COM%d: %s -> %s\n"
                    "fpemu: talk to it with FPCTRL_PORTS=%s and the port name \"COM%d\"\n"
                    "fpemu: Ctrl+C stops it\n",
                    servidor.puerto, qPrintable(serie.enlace()), qPrintable(serie.esclavo()),
                    qPrintable(servidor.directorio), servidor.puerto);
        std::fflush(stdout);
        // A benchmark asks before and after what it times: the difference is
        // what crossed the line meanwhile, both ways, frames as sent.
        int senal = 0;
        while (sigwait(&senales, &senal) == 0 && senal == SIGUSR1) {
            std::printf("fpemu: bytes received %lld sent %lld\n",
                        static_cast<long long>(serie.bytesRecibidos()),
                        static_cast<long long>(serie.bytesEnviados()));
            std::fflush(stdout);
        }
        serie.detener();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fpemu: %s\n", e.what());
        return 1;
    }
    return sinVuelta ? 1 : 0;
}
