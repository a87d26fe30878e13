#pragma once
// The emulator's serial side: a pseudo-terminal whose slave is reachable as
// "<directorio>/COM<n>", the printer protocol of docs/printer-protocol.md on
// its master, and the transport faults the tests need. Every command text it
// receives goes to the FiscalEngine, which owns the printer's state, the
// journal and the raw log.
//
// The server runs on a thread of its own, so a test can drive libfpctrl
// against it in the same process; fpemu runs it as a program.

#include "FiscalEngine.h"
#include "Trama.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace fpemu {

// Faults of the line, not of the printer (the engine refuses commands on
// demand). Commands are counted from 1 as they first arrive, status requests
// included; a re-sent frame and the enquiry do not count.
struct FallosTransporte {
    bool silencioso = false;  // read everything, answer and execute nothing
    int ocupadoMs = 0;        // signal "busy" this long before each answer
    int perderAcuseN = 0;     // execute the Nth command but send no acknowledgement
    int danarN = 0;           // send the acknowledgement of the Nth command with a bad checksum
    int irseTrasN = 0;        // after the Nth command go away (close the pty, remove the link),
                              // once the client sends again or after 200 ms of quiet
    int ausenciaMs = 0;       // ... and come back after this long (0: stay away)
    int perderEnvioN = 0;     // the first frame of the Nth command is lost on its way in:
                              // neither executed nor answered; its re-send counts as the Nth
};

struct OpcionesServidor {
    QString directorio;      // where the COMn link is made; created when missing
    int puerto = 3;
    int baudios = 0;         // pace both directions at this rate (10 bits a byte); 0: as fast as it goes
    int intervaloOcupadoMs = 50;  // how often "busy" is repeated while the printer works
    FallosTransporte fallos;

    // Called on the server's thread when the printer cannot come back after
    // going away (the fault above), with what failed; it then stays away.
    std::function<void(const QString&)> alFallarVuelta;
    // Called on the server's thread with every whole frame read from the
    // line, before it is served (a frame the line loses on purpose too), so
    // a test can watch what the host sends.
    std::function<void(const fpframe::Trama&)> alLeer;
};

class ServidorSerie {
public:
    ServidorSerie(FiscalEngine& motor, OpcionesServidor opciones);
    ~ServidorSerie();

    ServidorSerie(const ServidorSerie&) = delete;
    ServidorSerie& operator=(const ServidorSerie&) = delete;

    // Takes the port, opens the pseudo-terminal, makes the link and starts
    // serving on the server's thread. The port is taken with a lock, the file
    // "<directorio>/COM<n>.lock" (holding the process number), kept until
    // detener() or the process's end, however it ends. An old link where the
    // link goes is replaced when it names a pseudo-terminal: its emulator is
    // gone, since nobody held the lock. Throws std::runtime_error naming what
    // failed: another emulator holds the port (the lock), something that is
    // no emulator's link stands in the way (left as it is), or the terminal
    // or the link cannot be made.
    void iniciar();
    // Stops serving, closes the pseudo-terminal, removes the link and lets
    // the port go.
    void detener();

    // The link ("<directorio>/COM<n>") and the slave device it points at
    // (empty while away).
    QString enlace() const;
    QString esclavo() const;

    // Goes away: closes the pseudo-terminal, so a client holding the port sees
    // it hang up, and removes the link. Done when the call returns.
    void irse();
    // Comes back on a new pseudo-terminal and makes the link again.
    void volver();

    FallosTransporte fallos() const;
    void cambiarFallos(const FallosTransporte& f);

    int comandosRecibidos() const { return comandos_.load(); }
    qint64 bytesRecibidos() const { return recibidos_.load(); }
    qint64 bytesEnviados() const { return enviados_.load(); }

    // Runs `f` with the engine while no command is being executed.
    void conMotor(const std::function<void(FiscalEngine&)>& f);

private:
    struct Interno;
    std::unique_ptr<Interno> d;
    std::atomic<int> comandos_{0};
    std::atomic<qint64> recibidos_{0};
    std::atomic<qint64> enviados_{0};

    void bucle();
    void enHilo(const std::function<void()>& f);
    void tomarPuerto();
    void soltarPuerto();
    void abrirPty();
    void cerrarPty();
};

}  // namespace fpemu
