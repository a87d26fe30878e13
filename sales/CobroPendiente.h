#pragma once
// "Cobro.txt": the invoice or credit note whose payment the till has begun
// and not yet added to the day totals. It is written before the payment that
// may close the document and removed once the amount is in the day totals,
// so a program that stops in between (killed, or the printer silent after
// the closing payment) finds it at its next start and settles it from the
// printer's answers: posted once, finished, or forgotten with a word.
// One line: the kind ("1" invoice, "2" credit note, as the printer's "S2"
// numbers them), the document's number (0 while not known) and the amount
// to post before tax factor, in hundredths; each followed by a TAB.

#include "DocumentoImpresora.h"

#include <QString>

#include <optional>

namespace cobro {

extern const QString Archivo;  // "Cobro.txt"

struct Registro {
    ClaseDocumento clase = ClaseDocumento::Factura;
    qint64 numero = 0;
    qint64 importe = 0;  // hundredths
};

// Replaces the file whole. Throws Error naming the file when it cannot be written.
void Escribir(const Registro& registro, const QString& ruta = Archivo);
// The record, or nothing while there is no file. Throws Error naming the
// file and what in it cannot be read; the file is left as it is.
std::optional<Registro> Leer(const QString& ruta = Archivo);
// Removes the file, if there is one.
void Borrar(const QString& ruta = Archivo);

}  // namespace cobro
