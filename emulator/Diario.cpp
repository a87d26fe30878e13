/*
 * Opens a Salida's destination once, at construction: a file for appending, unbuffered standard
 * output, or nothing. Each later call turns its lines into one buffer, with the prefix and a
 * trailing LF on every line, and flushes it.
 */
#include "Diario.h"

#include <cstdio>

namespace fpemu {

Salida::Salida(const QString& ruta, bool silencioso, QByteArray prefijoConsola)
{
    if (ruta.isEmpty()) {
        // Silent with no path: activa_ stays false and fallo_ empty, so every later line is
        // dropped without an error.
        if (silencioso)
            return;
        prefijo_ = std::move(prefijoConsola);
        activa_ = archivo_.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
        return;
    }
    archivo_.setFileName(ruta);
    activa_ = archivo_.open(QIODevice::WriteOnly | QIODevice::Append);
    if (!activa_)
        fallo_ = QStringLiteral("Cannot open \"%1\": %2").arg(ruta, archivo_.errorString());
}

void Salida::linea(const QByteArray& bytes)
{
    lineas({bytes});
}

void Salida::lineas(const QList<QByteArray>& bytes)
{
    if (!activa_)
        return;
    // The whole batch is built first and handed over in one write, so a multi-line block of the
    // journal is never split across calls.
    QByteArray todo;
    for (const QByteArray& b : bytes) {
        todo += prefijo_;
        todo += b;
        todo += '\n';
    }
    archivo_.write(todo);
    archivo_.flush();
}

}  // namespace fpemu
