#pragma once
// Text files and single-byte text, shared by the printer link and every data
// file of the program. Reading accepts what other programs write (a BOM, bare
// LF or CR); writing produces windows-1252 with CR LF after every line, the
// last one too, and replaces the old file only once the new one is whole.
//
// Two kinds of file are read here:
//  - answer files ("S1.txt", "S2.txt"): the printer library writes them, and
//    a NUL ends their content;
//  - data files ("productos.txt", "departamentos.txt", "Totales.txt"): the
//    program's own store, where a NUL, a U+FEFF or a byte that is not valid
//    in the file's encoding is a character like any other. Each line is kept
//    with its bytes, so a line the program did not load can be written back
//    exactly as it was read.
// Only a regular file of at most TamanoMaximo bytes is read: a FIFO, a device
// or a directory where the file should be is refused at once with an error
// naming the file and why, and is never written over.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace texto {

// The largest file the program reads. Its data files are a few kilobytes; a
// bigger one is not one of them, or not any more.
constexpr qint64 TamanoMaximo = 16 * 1024 * 1024;

// The system ANSI code page is windows-1252. Every byte maps to one
// character and back, so ANSI text keeps its bytes.
// A character that windows-1252 lacks becomes "?".
QByteArray aAnsi(const QString& s);
QString deAnsi(const QByteArray& b);

// How a file's bytes are read: a leading BOM selects UTF-8, UTF-16LE or
// UTF-16BE; without one the file is windows-1252.
enum class Codificacion { Ansi, Utf8, Utf16LE, Utf16BE };

// One line of a data file: its text, and its bytes as the file holds them in
// its encoding (without the BOM and without the line break).
struct Linea {
    QString texto;
    QByteArray bytes;
};

struct ArchivoTexto {
    Codificacion codificacion = Codificacion::Ansi;
    QList<Linea> lineas;

    QStringList textos() const;
};

// Lines a reader did not load, to be written back as they were read: their
// bytes in the encoding of the file they came from.
struct LineasGuardadas {
    Codificacion codificacion = Codificacion::Ansi;
    QList<QByteArray> lineas;
};

// Decodes an answer file's bytes (BOM as above). A NUL character ends the
// content: that is how the printer library's answers end.
QString decodificar(const QByteArray& contenido);

// Splits at CR LF, a lone CR or a lone LF; the break after the last line adds
// no line, so "a\r\nb\r\n" and "a\nb" both give {"a", "b"}, and "" gives {}.
QStringList partirLineas(const QString& texto);

// Splits a data file's bytes into lines (breaks as partirLineas, counted in
// the file's encoding) and decodes each one. Nothing is dropped: NUL, U+FEFF
// and invalid bytes stay in the line's bytes (and as characters, an invalid
// one as U+FFFD, in its text).
ArchivoTexto decodificarLineas(const QByteArray& contenido);

// Why a file at this path would be refused (not a regular file, larger than
// TamanoMaximo), in the English the error box shows, or empty when it is a regular file of a size that can be
// read, or when nothing is there. Links are followed.
QString motivoRechazo(const QString& ruta);

// Reads a whole data file. Throws Error naming the file and why when it is
// missing, refused (see motivoRechazo) or cannot be read. A FIFO is refused
// without waiting for a writer.
ArchivoTexto leerArchivo(const QString& ruta);

// The texts of leerArchivo's lines.
QStringList leerLineas(const QString& ruta);

// Reads an answer file as the printer link expects it: the lines joined again
// with CR LF after every line, the last one included.
QString leerTextoUnido(const QString& ruta);

// The bytes of a data file: the lines, each followed by CR LF, then the kept
// lines exactly as they were read. Normally windows-1252 without a BOM. Two
// cases write a BOM and another encoding instead, so that the next read gives
// back every line:
//  - kept lines from a file read with a BOM: the file is written in that
//    encoding, with that BOM, so their bytes stay as they were;
//  - windows-1252 bytes that would begin like a BOM (a first line such as
//    "ÿþ" or "ï»¿"): the file is written in UTF-8 with its BOM, because a
//    reader would take those bytes for one.
QByteArray codificarLineas(const QStringList& lineas, const LineasGuardadas& guardadas = {});

// Writes codificarLineas's bytes through escribirBytes.
void escribirLineas(const QString& ruta, const QStringList& lineas,
                    const LineasGuardadas& guardadas = {});

// What a finished write promises beyond the replace in one step.
enum class Durabilidad {
    // On the disk before the rename: a power cut leaves the old file or the
    // new one whole. The program's data files.
    EnDisco,
    // Only the replace: a reader never sees part of a file, but the bytes
    // reach the disk when the system gets to them. Status answers, rewritten
    // at every request and read at once, where a flush each would cost more
    // than the answer.
    SoloReemplazo,
};

// Writes the bytes to a temporary file in the same directory ("<name>.tmp-"
// and six letters or digits), flushes it to the disk when `durabilidad` asks
// for it, then renames it over the old one, and then, for EnDisco, flushes the
// folder: until then the rename itself may not outlast a power cut. A link is
// followed: its target is what gets replaced. On any failure before the
// rename the old file stays whole, the temporary goes, and Error is thrown
// naming the file; a folder that cannot be flushed throws too, the file
// replaced but perhaps not for good. Something that is not a regular file
// where the file should be (a FIFO, a device, a directory) is refused and
// left as it is. Temporaries of the same file that a killed program left
// behind are removed first; one whose write is still going on stays.
void escribirBytes(const QString& ruta, const QByteArray& contenido,
                   Durabilidad durabilidad = Durabilidad::EnDisco);

// Removes a data file for good: the removal, then its folder flushed to the
// disk. Nothing there is nothing to do. Throws Error naming the file when it
// cannot be removed, or when it is no regular file (left as it is).
void borrarArchivo(const QString& ruta);

// Moves a file out of the way under a name nobody uses yet, beside it:
// "<base>.<marca>-1.<extension>", or -2, -3... It never replaces another file.
// The move is flushed like a save. Returns the new path; throws Error naming
// the file when it cannot be moved.
QString apartarArchivo(const QString& ruta, const QString& marca);

// Whether escribirBytes could replace the file now, tried without changing
// it: what stands there must be a regular file that may be replaced (not
// immutable, not append-only), and its folder must take a new file. Throws
// Error naming the file and why when not.
void comprobarEscritura(const QString& ruta);

// The steps that make a change of a data file outlast a power cut, in the
// order a save takes them.
enum class PasoDisco {
    SincronizarDatos,    // the new bytes on the disk (the temporary's)
    Renombrar,           // the temporary over the file, or a file moved aside
    Borrar,              // the file removed
    SincronizarCarpeta,  // the folder's entries on the disk
};
// A seam for tests over the steps of every durable change (EnDisco writes,
// borrarArchivo, apartarArchivo): called before each step with the file it
// concerns (the folder for SincronizarCarpeta). Returning false makes that
// step fail as a failing disk would (EIO), so a test can record the order of
// the steps, or stop the program at one of them. Empty: no seam.
using VigiaDisco = std::function<bool(PasoDisco paso, const QString& ruta)>;
void VigilarDisco(VigiaDisco vigia);

// 1-based field of a text: a field that runs past the end is shorter, one that
// starts past it is empty.
QString campo(const QString& texto, int posicion, int ancho);

// Field n (0-based) of a line whose fields each end in a TAB: the text
// before the (n+1)-th TAB, or empty when the line has fewer TABs. Text after
// the last TAB belongs to no field.
QString campoTab(const QString& linea, int n);

}  // namespace texto
