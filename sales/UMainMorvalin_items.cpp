// Item entry and item printing.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

void TFMainFactura::edPLUKeyUp(int&, Qt::KeyboardModifiers) {}
void TFMainFactura::edItemKeyUp(int&, Qt::KeyboardModifiers) {}
void TFMainFactura::edCantidadKeyUp(int&, Qt::KeyboardModifiers) {}
void TFMainFactura::edPrecioKeyUp(int&, Qt::KeyboardModifiers) {}
void TFMainFactura::edImpuestoKeyUp(int&, Qt::KeyboardModifiers) {}
void TFMainFactura::precioClick() {}
void TFMainFactura::ImprimirItemActual() {}
