#pragma once
// Where the printer's two outputs go: the paper journal (what a person would
// read off the roll) and the raw log of command texts. Each is a file opened
// for appending, standard output, or nothing; every line is flushed at once so
// that whoever watches the file sees each command as soon as it has run.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace fpemu {

class Salida {
public:
    // ruta empty: standard output, unless silencioso, then nothing.
    // Lines that go to standard output start with prefijoConsola, so that the
    // journal and the raw log can share a terminal and still be told apart.
    Salida(const QString& ruta, bool silencioso, QByteArray prefijoConsola = {});

    // Writes the bytes as they are, then LF.
    void linea(const QByteArray& bytes);
    void lineas(const QList<QByteArray>& bytes);
    bool activa() const { return activa_; }
    // Why the file could not be opened; empty when it was.
    const QString& fallo() const { return fallo_; }

private:
    QFile archivo_;
    QByteArray prefijo_;
    bool activa_ = false;
    QString fallo_;
};

}  // namespace fpemu
