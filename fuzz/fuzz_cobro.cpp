// The payment record ("Cobro.txt") as a start reads it. Its amounts are posted
// from it, so whatever is read must be exactly what the program wrote.
//  - A file holding a byte the writer never writes (anything but digits, TAB,
//    "-", ".", "e", "+", "?", CR and LF; a BOM is such bytes) is refused.
//  - A file that is read holds only lines the program writes: each line is
//    its record's line, so no field was read as anything but what it holds.
//  - Its records written back and read again give the same lines, and each
//    line read alone gives itself back.
//  - It reads the same under es_VE and en_US, and refuses only with Error.
// Input: one byte that chooses the locale, then the file's bytes.

#include "Archivos.h"
#include "CobroPendiente.h"
#include "Errores.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <exception>

namespace {

bool delEscritor(char c)
{
    return (c >= '0' && c <= '9') || c == '\t' || c == '-' || c == '.' || c == 'e' || c == '+' || c == '?'
           || c == '\r' || c == '\n';
}

bool soloDelEscritor(const QByteArray& b)
{
    return std::all_of(b.cbegin(), b.cend(), delEscritor);
}

QStringList lineas(const QList<cobro::Registro>& registros)
{
    QStringList l;
    for (const cobro::Registro& r : registros)
        l.append(cobro::Linea(r));
    return l;
}

struct Lectura {
    bool rechazada = false;
    QString porQue;
    std::optional<QList<cobro::Registro>> registros;
};

// A refusal is the program's Error; anything else escaping the reader would
// reach the start-up's handler as something it cannot tell the cashier.
Lectura leer(const QString& ruta, const std::string& contexto)
{
    Lectura l;
    try {
        l.registros = cobro::Leer(ruta);
    } catch (const Error& e) {
        l.rechazada = true;
        l.porQue = e.mensaje();
    } catch (const std::exception& e) {
        fuzz::falla(__FILE__, __LINE__, "only Error is thrown", contexto + " threw " + e.what());
    } catch (...) {
        fuzz::falla(__FILE__, __LINE__, "only Error is thrown", contexto + " threw something else");
    }
    return l;
}

std::string ver(const Lectura& l)
{
    if (l.rechazada)
        return "refused " + fuzz::ver(l.porQue);
    if (!l.registros)
        return "no file";
    return "read " + fuzz::ver(lineas(*l.registros));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    if (largo == 0)
        return 0;
    const QString ruta = fuzz::rutaPropia("Cobro.txt");
    const QByteArray contenido = fuzz::archivoDeEntrada(datos, largo, ruta);
    const std::string entrada = "input " + fuzz::ver(contenido);

    const Lectura primera = leer(ruta, entrada);
    const std::string leido = entrada + " " + ver(primera);

    // The record is written and read by tills that may run under either
    // locale: a change of it must not change an amount.
    fuzz::elegirLocalidad(datos[0] + 1);
    const Lectura otra = leer(ruta, entrada);
    fuzz::elegirLocalidad(datos[0]);
    EXIGIR(otra.rechazada == primera.rechazada && otra.porQue == primera.porQue,
           leido + " other locale " + ver(otra));
    if (!primera.rechazada)
        EXIGIR(otra.registros.has_value() && lineas(*otra.registros) == lineas(*primera.registros),
               leido + " other locale " + ver(otra));

    if (!soloDelEscritor(contenido))
        EXIGIR(primera.rechazada, leido);
    if (primera.rechazada)
        return 0;

    EXIGIR(primera.registros.has_value(), leido);
    const QList<cobro::Registro>& registros = *primera.registros;
    const QStringList escritas = lineas(registros);

    const texto::ArchivoTexto partes = texto::decodificarLineas(contenido);
    EXIGIR(partes.lineas.size() == registros.size(), leido);
    for (qsizetype i = 0; i < registros.size(); ++i) {
        const QString linea = escritas.at(i);
        const QString original = QString::fromLatin1(partes.lineas.at(i).bytes);
        const std::string donde = leido + " line " + std::to_string(i + 1) + " " + fuzz::ver(original)
                                  + " written " + fuzz::ver(linea);
        // An older till wrote a payment begun without the number its kind
        // closes at; the program writes it as 0, not known, which is what
        // reading one gives.
        const bool anterior = original.count(u'\t') == 3 && linea == original + QStringLiteral("0\t");
        EXIGIR(linea == original || anterior, donde);

        cobro::Registro sola;
        try {
            sola = cobro::LeerLinea(linea);
        } catch (const Error& e) {
            fuzz::falla(__FILE__, __LINE__, "a written line is read", donde + " " + fuzz::ver(e.mensaje()));
        }
        EXIGIR(cobro::Linea(sola) == linea, donde + " alone " + fuzz::ver(cobro::Linea(sola)));
    }

    try {
        cobro::Escribir(registros, ruta);
    } catch (const Error& e) {
        fuzz::falla(__FILE__, __LINE__, "the records are written", leido + " " + fuzz::ver(e.mensaje()));
    }
    if (registros.isEmpty()) {
        // No record left: the program keeps no file.
        EXIGIR(!QFileInfo::exists(ruta), leido);
        return 0;
    }
    // What the writer puts in the file is what the reader's rule allows: the
    // lines, each with CR LF, and no other byte.
    const QByteArray escrito = fuzz::leerCrudo(ruta);
    const std::string salida = leido + " written " + fuzz::ver(escrito);
    EXIGIR(escrito == (escritas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(), salida);
    EXIGIR(soloDelEscritor(escrito), salida);

    const Lectura segunda = leer(ruta, salida);
    EXIGIR(!segunda.rechazada && segunda.registros.has_value() && lineas(*segunda.registros) == escritas,
           salida + " read again " + ver(segunda));
    return 0;
}
