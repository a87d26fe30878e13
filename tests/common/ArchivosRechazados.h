#pragma once
// What may stand where a data file should be and is refused, neither read nor
// written over: a FIFO, a directory, a file beyond the size bound (sparse, so
// making it writes nothing). Tests make each at a path and check afterwards
// that it is still there as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>

#include <gtest/gtest.h>

struct ArchivoRechazado {
    const char* nombre;
    const char* motivo;  // what the error says about it
};

inline const ArchivoRechazado ArchivosRechazados[] = {
    {"FIFO", "FIFO"},
    {"directory", "directory"},
    {"too large", "larger than 16 MiB"},
};

// Puts the kind at the path, in place of whatever stood there.
inline void CrearRechazado(const ArchivoRechazado& a, const QString& ruta)
{
    QFile::remove(ruta);
    QDir().rmdir(ruta);
    const QString nombre = QString::fromLatin1(a.nombre);
    if (nombre == QLatin1String("FIFO")) {
        ASSERT_EQ(mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
    } else if (nombre == QLatin1String("directory")) {
        ASSERT_TRUE(QDir().mkdir(ruta));
    } else {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(17 * 1024 * 1024));
    }
}

// What stands at the path: kind and size.
inline QString Huella(const QString& ruta)
{
    const QFileInfo i(ruta);
    return QStringLiteral("%1 %2 %3").arg(i.isFile()).arg(i.isDir()).arg(i.size());
}
