#pragma once
// The byte line under the protocol. The protocol code only writes bytes and
// waits for bytes with a time-out, so any serial backend fits behind this.

#include <QByteArray>
#include <QString>
#include <memory>

namespace fpctrl {

class Transporte {
public:
    virtual ~Transporte() = default;

    // Opens the device at `ruta` and sets it to 9600 baud 8N1, raw. Fails at
    // once when the device does not exist or is not a serial line.
    virtual bool abrir(const QString& ruta) = 0;
    virtual void cerrar() = 0;
    virtual bool abierto() const = 0;

    // Writes every byte, waiting at most `esperaMs` for the line to take them.
    // False when the device failed or the bytes could not go out in time.
    virtual bool escribir(const QByteArray& bytes, int esperaMs) = 0;

    // Waits at most `esperaMs` for bytes and appends what is there to
    // `destino` (nothing on a time-out). False when the device failed or hung
    // up.
    virtual bool leer(QByteArray& destino, int esperaMs) = 0;

    // Drops whatever arrived and was not read yet.
    virtual void descartarEntrada() = 0;
};

// POSIX termios backend.
std::unique_ptr<Transporte> crearTransporteSerie();

}  // namespace fpctrl
