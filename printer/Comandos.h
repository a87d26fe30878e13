#pragma once
// The printer's command texts, formed without sending anything, so that the
// exact bytes can be checked away from a printer. Every text is windows-1252.
// A value that does not fit its field throws Error naming the value and the
// field: the printer must never receive a shifted line.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace comandos {

// Digit field: the value times the scale (a power of ten), truncated toward
// zero on the value's shortest decimal text, so 33.33 gives 3333 hundredths
// and 2.675 gives 267; in decimal with "-" for negatives, padded on
// the left with "0" to the width ("000000-500" for -5 at scale 100, width 10).
// `nombre` names the field in the error.
QByteArray campoDigitos(double valor, int escala, int ancho, const char* nombre);

// Text field: cut to the width keeping the first characters, then padded
// with spaces on the right.
QByteArray campoTexto(const QByteArray& texto, int ancho);

// Right-aligned field: cut to the width, then padded with spaces on the left.
QByteArray campoDerecha(const QByteArray& texto, int ancho);

// Tax code of a sale line / a return line for the item's tax letter.
QByteArray codigoVenta(const QByteArray& letra);
QByteArray codigoDevolucion(const QByteArray& letra);

// The description as the printer gets it: without leading and trailing
// spaces and control characters, as a text field of 40.
QByteArray descripcion(const QByteArray& texto);

// "i" + line number (2 digits) + line (40). The list holds 1 to 99 lines.
QList<QByteArray> lineasCliente(const QStringList& lineas);
// tax code + price (10, x100) + quantity (8, x1000) + description (40)
QByteArray lineaVenta(const QByteArray& descripcion, const QByteArray& letra,
                      double precio, double cantidad);
// "d" + tax code + price (10, x100) + |quantity| (8, x100) + description (40)
QByteArray lineaDevolucion(const QByteArray& descripcion, const QByteArray& letra,
                           double precio, double cantidad);
// "3"
QByteArray subtotal();
// "2" + first two characters of the payment code + amount (12, x100)
QByteArray pago(const QByteArray& codigo, double monto);

}  // namespace comandos
