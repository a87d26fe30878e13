#pragma once
// What the fuzz targets share: a property that must hold (a broken one aborts,
// and libFuzzer keeps the input that broke it), the two locales the program
// runs under, and a file of the target's own.

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

[[noreturn]] inline void falla(const char* archivo, int linea, const char* condicion,
                               const std::string& detalle)
{
    std::fprintf(stderr, "\n%s:%d: property broken: %s\n%s\n", archivo, linea, condicion,
                 detalle.c_str());
    std::abort();
}

// A readable form of a text or of bytes for the failure report.
inline std::string ver(const QString& t)
{
    QString s;
    for (const QChar c : t) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            s += c;
        else
            s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return "\"" + s.toStdString() + "\"";
}
inline std::string ver(const QByteArray& b)
{
    return "[" + b.toHex(' ').toStdString() + "]";
}
inline std::string ver(const QStringList& l)
{
    std::string s = "{";
    for (const QString& t : l)
        s += ver(t) + " ";
    return s + "}";
}

// The decimal comma with "." grouping, or the decimal point: the first byte
// of the input chooses.
inline void elegirLocalidad(unsigned char b)
{
    static const QLocale es(QStringLiteral("es_VE")), en(QStringLiteral("en_US"));
    QLocale::setDefault(b % 2 ? en : es);
}

// A file path of this process, in a temporary directory removed at exit.
inline QString rutaPropia(const char* nombre)
{
    static QTemporaryDir dir;
    return dir.filePath(QLatin1String(nombre));
}

// Writes the bytes as they are, without the program's writer.
inline void escribirCrudo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        falla(__FILE__, __LINE__, "escribirCrudo", ruta.toStdString());
}

inline QByteArray leerCrudo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        falla(__FILE__, __LINE__, "leerCrudo", ruta.toStdString());
    return f.readAll();
}

}  // namespace fuzz

#define EXIGIR(condicion, detalle)                                           \
    do {                                                                      \
        if (!(condicion))                                                     \
            ::fuzz::falla(__FILE__, __LINE__, #condicion, (detalle));         \
    } while (0)
