// The text-file reader and writer: what a data file's bytes give as lines,
// and what the writer makes of those lines, read again.
//  - Kept lines (the ones a reader did not load) come back with the same
//    bytes, in the same encoding; only when windows-1252 bytes would begin
//    like a BOM is the file written in UTF-8 instead, and then their text
//    comes back whole.
//  - Lines written as text come back as the encoding written can hold them
//    (windows-1252 lacks most characters), and the file the writer makes from
//    them is the one it makes again after reading it.
//  - Answer files: a NUL ends the text, and before it the lines are those a
//    data file gives.
// Input: one byte that chooses how many lines are written as text, then the
// file's bytes.

#include "Archivos.h"

#include <cstdint>

using namespace texto;

namespace {

QList<QByteArray> bytesDe(const ArchivoTexto& a, qsizetype desde)
{
    QList<QByteArray> b;
    for (qsizetype i = desde; i < a.lineas.size(); ++i)
        b.append(a.lineas.at(i).bytes);
    return b;
}

// Writes the first k lines as text and keeps the rest, reads the result, and
// checks every line.
QByteArray idaYVuelta(const ArchivoTexto& a, qsizetype k)
{
    const QStringList textos = a.textos().mid(0, k);
    const LineasGuardadas guardadas{a.codificacion, bytesDe(a, k)};
    const QByteArray escrito = codificarLineas(textos, guardadas);
    const ArchivoTexto b = decodificarLineas(escrito);
    // Failure texts are built only when a property breaks.
    auto donde = [&] { return "written " + fuzz::ver(escrito); };

    EXIGIR(b.lineas.size() == a.lineas.size(), donde());
    // Another encoding only to keep bytes of a BOM file, or in UTF-8 when
    // windows-1252 would begin like a BOM.
    EXIGIR(b.codificacion == Codificacion::Ansi || b.codificacion == Codificacion::Utf8
               || (b.codificacion == a.codificacion && !guardadas.lineas.isEmpty()),
           donde());
    const QStringList esperados = fuzz::queQueda(b.codificacion, textos);
    for (qsizetype i = 0; i < a.lineas.size(); ++i) {
        const Linea& antes = a.lineas.at(i);
        const Linea& ahora = b.lineas.at(i);
        auto linea = [&] {
            return donde() + " line " + std::to_string(i + 1) + " was " + fuzz::ver(antes.texto)
                   + " now " + fuzz::ver(ahora.texto);
        };
        if (i < k) {
            EXIGIR(ahora.texto == esperados.at(i), linea());
        } else if (b.codificacion == a.codificacion) {
            EXIGIR(ahora.bytes == antes.bytes, linea());
        } else {
            EXIGIR(a.codificacion == Codificacion::Ansi && b.codificacion == Codificacion::Utf8, linea());
            EXIGIR(ahora.texto == antes.texto, linea());
        }
    }
    // What was written is what the writer writes again after reading it.
    const QByteArray otraVez =
        codificarLineas(b.textos().mid(0, k), LineasGuardadas{b.codificacion, bytesDe(b, k)});
    EXIGIR(otraVez == escrito, donde() + " then " + fuzz::ver(otraVez));
    return escrito;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    if (largo == 0)
        return 0;
    const QByteArray contenido(reinterpret_cast<const char*>(datos + 1),
                               static_cast<qsizetype>(largo - 1));
    const ArchivoTexto a = decodificarLineas(contenido);
    auto entrada = [&] { return "input " + fuzz::ver(contenido); };

    for (const Linea& l : a.lineas)
        EXIGIR(!l.texto.contains(u'\r') && !l.texto.contains(u'\n'), entrada());

    // All kept, all as text, and split where the first byte says.
    idaYVuelta(a, 0);
    idaYVuelta(a, a.lineas.size());
    idaYVuelta(a, datos[0] % (a.lineas.size() + 1));

    // The answer reading: the same lines, up to the first NUL. UTF-8 is left
    // out: a broken sequence before a line break may give another number of
    // replacement characters when the text is decoded whole.
    const QString respuesta = decodificar(contenido);
    EXIGIR(!respuesta.contains(QChar(u'\0')), entrada());
    if (a.codificacion != Codificacion::Utf8) {
        QString unidas;
        for (const QString& l : a.textos())
            unidas += l + u'\n';
        const qsizetype nul = unidas.indexOf(QChar(u'\0'));
        if (nul >= 0)
            unidas.truncate(nul);
        EXIGIR(partirLineas(respuesta) == partirLineas(unidas),
               entrada() + " answer " + fuzz::ver(respuesta));
    }
    return 0;
}
