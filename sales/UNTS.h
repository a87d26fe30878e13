#pragma once
// Spanish number words, 16 slots per table, each at most 20 single-byte
// characters. Filled at start-up; nothing in the program reads them.

#include <QByteArray>

constexpr int PalabrasPorTabla = 16;
extern QByteArray Unidades[PalabrasPorTabla];
extern QByteArray PrefijosDecenas[PalabrasPorTabla];
extern QByteArray Centenas[PalabrasPorTabla];
extern QByteArray Decenas[PalabrasPorTabla];

// Fills slots 0..15 of Unidades and 0..10 of the other three; the rest stay empty.
void LlenarPalabrasNumero();
