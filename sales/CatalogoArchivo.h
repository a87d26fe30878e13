#pragma once
// "productos.txt" apart from the catalogue's grid: the cells each line gives,
// the lines the grid has no row for, and the file written from the rows.
// One line per row, six cells each followed by a TAB, no header, no quoting.

#include "TextoArchivo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace catalogo {

constexpr int Columnas = 6;
extern const QString Archivo;  // "productos.txt"

struct Contenido {
    // The six cells of every line of the file, in order.
    QList<QStringList> filas;
    // The lines from the first one the table has no row for, kept byte for
    // byte to be written back after the rows.
    texto::LineasGuardadas sobrantes;
};

// The six cells of a line: the text before each of its first six TABs. When
// no TAB is left for a cell, that cell and the rest of the row are empty, and
// text after the last TAB belongs to no cell.
QStringList Celdas(const QString& linea);
// The file's line for a row: each cell followed by a TAB.
QString Linea(const QStringList& celdas);

// The file's bytes as the catalogue loads them, for a table of `filasTabla` rows.
Contenido Interpretar(const QByteArray& bytes, int filasTabla);
// Reads the file. Throws Error naming the file and why when it cannot be read
// (missing, not a regular file, too large).
Contenido Leer(const QString& ruta, int filasTabla);

// The bytes written for these rows and the kept lines (texto::codificarLineas).
QByteArray Codificar(const QList<QStringList>& filas, const texto::LineasGuardadas& sobrantes);
// Replaces the file with them; the old file stays whole when that fails.
void Escribir(const QString& ruta, const QList<QStringList>& filas,
              const texto::LineasGuardadas& sobrantes);

}  // namespace catalogo
