// The answer files and their fields, as the printer link reads "S1.txt" and
// "S2.txt" under both locales.
//  - The answer text holds no NUL, its lines each end in CR LF, and reading
//    it again from a file that holds just that text gives the same text.
//  - Every field is the text at its 1-based position, shorter or empty past
//    the end.
//  - An amount field either gives a "%8.2n" text or raises the program's
//    Error; thirteen digits always give the amount they stand for.
// Input: one byte that chooses the locale, then the answer file's bytes.

#include "Errores.h"
#include "Archivos.h"
#include "UVav_AvudizeZA.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {

const CampoRespuesta Campos[] = {CamposS2::Subtotal, CamposS2::Impuesto, CamposS2::Total,
                                 CamposS2::Condicion, CamposS1::VentasDia,
                                 CamposS1::UltimaFactura, CamposS1::FacturasDia,
                                 CamposS1::Impresora, CamposS1::Hora, CamposS1::Fecha};
const CampoRespuesta Importes[] = {CamposS2::Subtotal, CamposS2::Impuesto, CamposS2::Total};

bool soloDigitos(const QString& t)
{
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !t.isEmpty();
}

// A "%8.2n" text: blanks, then an optional "-", digits in groups, the
// decimal separator and two digits.
bool formaN82(const QString& t)
{
    const QLocale loc;
    if (t.size() < 8)
        return false;
    if (t.at(t.size() - 3) != loc.decimalPoint().at(0) || !t.at(t.size() - 1).isDigit()
        || !t.at(t.size() - 2).isDigit())
        return false;
    const QString entero = t.left(t.size() - 3).trimmed();
    return !entero.isEmpty() && (entero.at(entero.size() - 1).isDigit());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    if (largo == 0)
        return 0;
    const QString ruta = fuzz::rutaPropia("S2.txt");
    const QByteArray contenido = fuzz::archivoDeEntrada(datos, largo, ruta);
    const std::string entrada = "input " + fuzz::ver(contenido);

    const QString texto = LeerRespuesta(ruta);
    const std::string leido = entrada + " text " + fuzz::ver(texto);
    EXIGIR(!texto.contains(QChar(u'\0')), leido);
    EXIGIR(texto.isEmpty() || texto.endsWith(QStringLiteral("\r\n")), leido);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i) == u'\r')
            EXIGIR(i + 1 < texto.size() && texto.at(i + 1) == u'\n', leido);
        if (texto.at(i) == u'\n')
            EXIGIR(i > 0 && texto.at(i - 1) == u'\r', leido);
    }

    // The text in UTF-16 after its BOM, which holds every character.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : texto)
        utf16.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    fuzz::escribirCrudo(ruta, utf16);
    EXIGIR(LeerRespuesta(ruta) == texto, leido + " read again " + fuzz::ver(LeerRespuesta(ruta)));

    for (const CampoRespuesta& c : Campos) {
        const QString f = CampoDe(texto, c);
        const QString esperado = c.posicion <= texto.size() ? texto.mid(c.posicion - 1, c.ancho) : QString();
        EXIGIR(f == esperado, leido + " field at " + std::to_string(c.posicion));
    }

    for (const CampoRespuesta& c : Importes) {
        const QString f = CampoDe(texto, c);
        const std::string donde = leido + " amount at " + std::to_string(c.posicion) + " "
                                  + fuzz::ver(f);
        QString importe;
        try {
            importe = ImporteDe(texto, c);
        } catch (const Error&) {
            EXIGIR(!(soloDigitos(f) && f.size() == c.ancho), donde);
            continue;
        }
        EXIGIR(formaN82(importe), donde + " shown " + fuzz::ver(importe));
        if (soloDigitos(f)) {
            const QLocale loc;
            QString sinGrupos = importe.trimmed();
            sinGrupos.remove(loc.groupSeparator());
            bool ok = false;
            const double mostrado = loc.toDouble(sinGrupos, &ok);
            const long double valor = f.toLongLong() / c.divisor;
            EXIGIR(ok && std::fabs(static_cast<long double>(mostrado) - valor) <= 0.0051L,
                   donde + " shown " + fuzz::ver(importe));
        }
    }
    return 0;
}
