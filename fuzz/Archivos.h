#pragma once
// What the targets over the program's files share: the input as a file under
// a locale, and what an encoding keeps of a text.

#include "Propiedad.h"
#include "TextoArchivo.h"

#include <QStringDecoder>

#include <cstdint>

namespace fuzz {

// The input's first byte chooses the locale; the rest is the file's content,
// written to the target's own file of that name. Returns the content.
inline QByteArray archivoDeEntrada(const uint8_t* datos, size_t largo, const QString& ruta)
{
    elegirLocalidad(datos[0]);
    const QByteArray contenido(reinterpret_cast<const char*>(datos + 1),
                               static_cast<qsizetype>(largo - 1));
    escribirCrudo(ruta, contenido);
    return contenido;
}

// A text after a trip through the encoding: windows-1252 lacks most
// characters; UTF-8 lacks lone surrogates; UTF-16 holds everything.
inline QString queQueda(texto::Codificacion c, const QString& t)
{
    switch (c) {
    case texto::Codificacion::Ansi:
        return texto::deAnsi(texto::aAnsi(t));
    case texto::Codificacion::Utf8: {
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return utf8(t.toUtf8());
    }
    case texto::Codificacion::Utf16LE:
    case texto::Codificacion::Utf16BE:
        break;
    }
    return t;
}

// The same for texts without line breaks, through the encoding at once: the
// windows-1252 codec is slow to start.
inline QStringList queQueda(texto::Codificacion c, const QStringList& textos)
{
    if (textos.isEmpty())
        return {};
    return queQueda(c, textos.join(u'\n')).split(u'\n');
}

}  // namespace fuzz
