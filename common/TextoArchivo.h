#pragma once
// Text files and single-byte text, shared by the printer link and every data
// file of the program. Reading accepts what other programs write (a BOM, bare
// LF or CR); writing always produces windows-1252 with CR LF after every line,
// the last one too, and replaces the old file only once the new one is whole.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace texto {

// The system ANSI code page is windows-1252.
// A character that windows-1252 lacks becomes "?".
QByteArray aAnsi(const QString& s);
QString deAnsi(const QByteArray& b);

// Decodes a whole file's bytes: a leading BOM selects UTF-8, UTF-16LE or
// UTF-16BE, otherwise windows-1252. A NUL character ends the content.
QString decodificar(const QByteArray& contenido);

// Splits at CR LF, a lone CR or a lone LF; the break after the last line adds
// no line, so "a\r\nb\r\n" and "a\nb" both give {"a", "b"}, and "" gives {}.
QStringList partirLineas(const QString& texto);

// Reads a whole file into its lines. Throws Error naming the file when it is
// missing or cannot be read.
QStringList leerLineas(const QString& ruta);

// Reads an answer file as the printer link expects it: the lines joined again
// with CR LF after every line, the last one included.
QString leerTextoUnido(const QString& ruta);

// Writes the lines in windows-1252, each followed by CR LF, to a temporary
// file in the same directory, then renames it over the old one. On any failure
// the old file stays whole and Error is thrown naming the file.
void escribirLineas(const QString& ruta, const QStringList& lineas);

// The same for bytes already encoded (lines joined by the caller).
void escribirBytes(const QString& ruta, const QByteArray& contenido);

// 1-based field of a text: a field that runs past the end is shorter, one that
// starts past it is empty.
QString campo(const QString& texto, int posicion, int ancho);

// Field n (0-based) of a line whose fields each end in a TAB: the text
// before the (n+1)-th TAB, or empty when the line has fewer TABs. Text after
// the last TAB belongs to no field.
QString campoTab(const QString& linea, int n);

}  // namespace texto
