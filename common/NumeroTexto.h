#pragma once
// Number texts in the process locale (Qt's default QLocale): parsing what the
// cashier typed or a file holds, and the two output forms of the labels.

#include <QString>

namespace numero {

// Parses a decimal number with the default locale's decimal separator; a
// group separator makes the text no number. Leading and trailing blanks are
// allowed. Throws errores::conversion naming the text when it is not a
// number (an empty text included).
long double leer(const QString& texto);

// Parses a 32-bit whole number: leading blanks, a sign and leading zeros are
// taken; nothing may follow the digits. Throws errores::conversionEntero.
int leerEntero(const QString& texto);

// "%8.2f": two decimals, the locale's decimal separator, no grouping, "-" for
// negatives, right-aligned in at least 8 characters.
QString f82(long double valor);

// "%8.2n": as f82, with the locale's group separator between groups of three.
QString n82(long double valor);

// General form: up to 15 significant digits, no trailing zeros, the locale's
// decimal separator, no grouping ("2.5" / "2,5", "10", "0.1").
QString general(long double valor);

}  // namespace numero
