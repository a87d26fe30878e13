/*
 * Copies four fixed lists of Spanish number words into the global QByteArray tables, one slot for
 * each index 0..15. Unidades has a literal for every slot. The other three lists have eleven
 * literals each, so their slots 11..15 are set to empty arrays.
 */
#include "UNTS.h"

QByteArray Unidades[PalabrasPorTabla];
QByteArray PrefijosDecenas[PalabrasPorTabla];
QByteArray Centenas[PalabrasPorTabla];
QByteArray Decenas[PalabrasPorTabla];

void LlenarPalabrasNumero()
{
    static const char* const unidades[] = {"",      "un",   "dos",  "tres",  "cuatro", "cinco",
                                           "seis",  "siete", "ocho", "nueve", "diez",   "once",
                                           "doce",  "trece", "catorce", "quince"};
    static const char* const prefijos[] = {"",        "dieci",   "veinti",  "treinti",
                                           "cuarenti", "cincuenti", "sesenti", "setenti",
                                           "ochenti", "noventi", "cien"};
    static const char* const centenas[] = {"Cien",         "ciento",       "doscientos",
                                           "trescientos",  "cuatrocientos", "quinientos",
                                           "seiscientos",  "setecientos",  "ochocientos",
                                           "novecientos",  "mil"};
    static const char* const decenas[] = {"",        "diez",     "veinte",  "treinta",
                                          "cuarenta", "cincuenta", "sesenta", "setenta",
                                          "ochenta", "noventa",  "cien"};
    // Every slot is assigned on each call, so calling it again restores the same contents.
    for (int i = 0; i < PalabrasPorTabla; ++i) {
        Unidades[i] = unidades[i];
        // The i <= 10 test keeps the reads inside the eleven-entry lists: for i = 12, Unidades
        // gets "doce" and the three other tables get an empty array.
        PrefijosDecenas[i] = i <= 10 ? QByteArray(prefijos[i]) : QByteArray();
        Centenas[i] = i <= 10 ? QByteArray(centenas[i]) : QByteArray();
        Decenas[i] = i <= 10 ? QByteArray(decenas[i]) : QByteArray();
    }
}
