#pragma once
// The steps of the program's start and end, shared by the entry Morvalin and
// by the tests, which build the same set of windows.

#include <QString>

namespace programa {

extern const QString EstiloVisual;  // "Sapphire Kamri"

// Runs each module's initialisation, once, before any form exists.
void InicializarModulos();
// Gives the application the named look. When the look cannot be applied a
// message says so and the default look stays. Returns whether it was applied.
bool AplicarEstilo(const QString& nombre);
// Creates the six forms hidden, in order, each in its global reference:
// FMainFactura, fAsistenteDavad614, Fsistema, FregistroInternet,
// FProductos (which loads the catalogue), Fcliente.
void CrearFormularios();
// The windows as the cashier gets them: the stand-in fonts mapped, the six
// forms created, then the "Sapphire Kamri" look applied over them. Morvalin
// and the tests both start this way, so the tests see the fonts and padding
// the cashier sees.
void IniciarVentanas();
// Destroys them (the catalogue writes its file) and empties the references.
void DestruirFormularios();
// Each module's finalisation, in reverse order: releases the module texts.
void FinalizarModulos();

}  // namespace programa
