/*
 * Forms the printer's command texts from sale data without sending anything. Sale and return lines
 * are tax code, price, quantity and description joined in that order. Every digit field goes
 * through campoDigitos, which checks the scaled value's range, truncates it on its decimal text
 * and checks the digit count against the width, so a value that does not fit throws before any
 * command text is returned.
 */
#include "Comandos.h"

#include "Errores.h"
#include "NumeroTexto.h"
#include "TextoArchivo.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace comandos {

namespace {

constexpr int kAnchoDescripcion = 40;
constexpr int kAnchoLineaCliente = 40;
// Line numbers are two digits on the printer.
constexpr int kMaxLineasCliente = 99;

// Tax letter to the code of a sale line and of a return line; any other
// letter goes to the printer as it is.
struct CodigoImpuesto {
    const char* letra;
    const char* venta;
    const char* devolucion;
};
// Looked up by exact text, so a letter of two bytes or an empty one is never found and passes
// through unchanged; " " and "E" share the same codes.
constexpr CodigoImpuesto kCodigosImpuesto[] = {
    {"A", "!", "1"},
    {"B", "\"", "2"},
    {"C", "#", "3"},
    {" ", " ", "0"},
    {"E", " ", "0"},
};

const CodigoImpuesto* buscarCodigo(const QByteArray& letra)
{
    for (const CodigoImpuesto& c : kCodigosImpuesto) {
        if (letra == c.letra)
            return &c;
    }
    return nullptr;
}

// The value times a power of ten, truncated toward zero on the decimal number
// the cashier typed, not on its binary approximation: 33.33 is held as
// 33.3299999..., 2.675 as 2.67499999...; their shortest decimal texts are
// "33.33" and "2.675", which give 3333 and 267 hundredths.
qint64 escaladoDecimal(double valor, int escala)
{
    // Counts the zeros of the scale: 100 gives 2 and 1000 gives 3; the scale is taken to be a
    // power of ten.
    int cifras = 0;
    for (int e = escala; e > 1; e /= 10)
        ++cifras;
    // The shortest text that reads back as the same double, without exponent.
    char texto[400];
    // With no precision, to_chars in fixed format writes the shortest digits that read back as the
    // same double.
    const auto r = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed);
    std::string_view t(texto, size_t(r.ptr - texto));
    const bool negativo = !t.empty() && t.front() == '-';
    if (negativo)
        t.remove_prefix(1);
    const size_t punto = t.find('.');
    const std::string_view entero = t.substr(0, punto);
    const std::string_view fraccion = punto == std::string_view::npos ? std::string_view() : t.substr(punto + 1);
    qint64 v = 0;
    for (char c : entero)
        v = v * 10 + (c - '0');
    // Takes exactly `cifras` fraction digits and pads with zeros: 2.675 at scale 100 gives 2, 26,
    // 267, and 5 gives 5, 50, 500.
    for (int i = 0; i < cifras; ++i)
        v = v * 10 + (size_t(i) < fraccion.size() ? fraccion[size_t(i)] - '0' : 0);
    return negativo ? -v : v;
}

bool esBlancoOControl(char c)
{
    // Any byte up to space counts, including NUL and tab; bytes above 0x7F are kept as text.
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

QByteArray campoDigitos(double valor, int escala, int ancho, const char* nombre)
{
    constexpr long double limite = 9223372036854775808.0L;  // 2^63
    const long double escalado = static_cast<long double>(valor) * escala;
    // The negated test also rejects NaN; it runs before escaladoDecimal so that the digits
    // accumulated there stay inside qint64.
    if (!(escalado > -limite && escalado < limite)) {
        throw Error(QStringLiteral("The %1 %2 is out of range for the printer's %1 field")
                        .arg(QLatin1String(nombre), numero::general(valor)));
    }
    const QByteArray digitos = QByteArray::number(escaladoDecimal(valor, escala));
    // The "-" of a negative counts toward the width, so -5 at scale 100 takes four of the
    // characters.
    if (digitos.size() > ancho) {
        throw Error(QStringLiteral("The %1 %2 is too wide for the printer's %1 field "
                                   "(%3 characters)")
                        .arg(QLatin1String(nombre), numero::general(valor))
                        .arg(ancho));
    }
    return digitos.rightJustified(ancho, '0');
}

QByteArray campoTexto(const QByteArray& texto, int ancho)
{
    return texto.left(ancho).leftJustified(ancho, ' ');
}

QByteArray campoDerecha(const QByteArray& texto, int ancho)
{
    return texto.left(ancho).rightJustified(ancho, ' ');
}

QByteArray codigoVenta(const QByteArray& letra)
{
    const CodigoImpuesto* c = buscarCodigo(letra);
    return c ? QByteArray(c->venta) : letra;
}

QByteArray codigoDevolucion(const QByteArray& letra)
{
    const CodigoImpuesto* c = buscarCodigo(letra);
    return c ? QByteArray(c->devolucion) : letra;
}

QByteArray descripcion(const QByteArray& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && esBlancoOControl(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && esBlancoOControl(texto.at(fin - 1)))
        --fin;
    return campoTexto(texto.mid(inicio, fin - inicio), kAnchoDescripcion);
}

QList<QByteArray> lineasCliente(const QStringList& lineas)
{
    // Checked before any command is formed, so a refused list produces no lines at all.
    if (lineas.isEmpty() || lineas.size() > kMaxLineasCliente) {
        throw errores::fueraDeRango(
            QStringLiteral("The customer data has %1 lines; the printer takes 1 to %2")
                .arg(lineas.size())
                .arg(kMaxLineasCliente));
    }
    QList<QByteArray> comandos;
    comandos.reserve(lineas.size());
    int numero = 0;
    for (const QString& linea : lineas) {
        ++numero;
        // The first line becomes "i01" followed by its 40 padded characters; the number stays two
        // digits because the count is at most 99.
        comandos.append("i" + QByteArray::number(numero).rightJustified(2, '0')
                        + campoTexto(texto::aAnsi(linea), kAnchoLineaCliente));
    }
    return comandos;
}

QByteArray lineaVenta(const QByteArray& desc, const QByteArray& letra, double precio,
                      double cantidad)
{
    return codigoVenta(letra) + campoDigitos(precio, 100, 10, "price")
           + campoDigitos(cantidad, 1000, 8, "quantity") + descripcion(desc);
}

QByteArray lineaDevolucion(const QByteArray& desc, const QByteArray& letra, double precio,
                           double cantidad)
{
    return "d" + codigoDevolucion(letra) + campoDigitos(precio, 100, 10, "price")
           + campoDigitos(std::fabs(cantidad), 100, 8, "return quantity") + descripcion(desc);
}

QByteArray subtotal()
{
    return "3";
}

QByteArray pago(const QByteArray& codigo, double monto)
{
    // A payment code shorter than two characters is sent as it is, without padding.
    return "2" + codigo.left(2) + campoDigitos(monto, 100, 12, "amount");
}

}  // namespace comandos
