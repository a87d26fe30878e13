// The command texts byte for byte, and what the encoders send through the
// link (nothing at all when a value does not fit its field).

#include "Comandos.h"
#include "Errores.h"
#include "MensajeDeError.h"
#include "NumeroTexto.h"
#include "FpctrlGrabador.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"

#include <QLocale>

#include <cmath>
#include <limits>

#include "QtEnGtest.h"

#include <gtest/gtest.h>

using namespace comandos;

namespace {

QByteArray espacios(int n)
{
    return QByteArray(n, ' ');
}

// The error's text, or an empty text when nothing was thrown.

struct CasoDigitos {
    // valor is multiplied by escala and written in ancho characters; esperado is the exact text.
    double valor;
    int escala;
    int ancho;
    const char* esperado;
};

}  // namespace

TEST(CampoDigitos, TruncaElValorEscritoYPoneElSignoTrasLosCeros)
{
    // The scaled value is truncated toward zero: 0.125 at scale 100 is 12.5, giving "0000000012".
    // A negative value puts its "-" after the padding zeros, so -5 gives -500 and "000000-500".
    const CasoDigitos casos[] = {
        {25, 100, 10, "0000002500"},
        {-5, 100, 10, "000000-500"},
        {0, 100, 10, "0000000000"},
        {0.125, 100, 10, "0000000012"},
        {-0.125, 100, 10, "0000000-12"},
        {-0.001, 100, 10, "0000000000"},  // nothing left of it: no sign either
        {0.0015, 1000, 8, "00000001"},
        {2.674999, 100, 10, "0000000267"},
        {2, 1000, 8, "00002000"},
        {99999999.99, 100, 10, "9999999999"},  // widest price
        {-9999999.99, 100, 10, "-999999999"},  // the "-" counts in the width
        {99999.999, 1000, 8, "99999999"},      // widest sale quantity
        {9999999999.99, 100, 12, "999999999999"},
    };
    for (const CasoDigitos& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(campoDigitos(c.valor, c.escala, c.ancho, "price"), QByteArray(c.esperado));
    }
}

// What the cashier typed, read in the locale as the window reads it, goes
// out as its own digits: a value the double holds only approximately
// (33,33 is 33,3299999...) loses no unit, and nothing is rounded up.
class CampoDigitosTecleado : public ::testing::TestWithParam<const char*> {};

TEST_P(CampoDigitosTecleado, TruncaLoQueSeTecleo)
{
    // The parameter names the locale, which becomes the default so numero::leer reads the decimal
    // separator as the window does.
    const QLocale localidad{QString::fromLatin1(GetParam())};
    QLocale::setDefault(localidad);
    struct Caso {
        const char* tecleado;  // with "," for the locale's decimal separator
        int escala;
        int ancho;
        const char* esperado;
    };
    // "2,675" at scale 100 gives 267 and "1,0005" at scale 1000 gives 1000, so typed fractions
    // beyond the scale are dropped, never rounded.
    const Caso casos[] = {
        {"33,33", 100, 10, "0000003333"},
        {"5,67", 100, 10, "0000000567"},
        {"0,3", 1000, 8, "00000300"},
        {"2,675", 100, 10, "0000000267"},
        {"1,005", 100, 10, "0000000100"},
        {"1,0005", 1000, 8, "00001000"},
        {"-2,675", 100, 10, "000000-267"},
    };
    for (const Caso& c : casos) {
        // Each case is written with "," and converted to the locale's own separator before it is
        // read.
        const QString texto = QString::fromLatin1(c.tecleado).replace(u',', localidad.decimalPoint());
        SCOPED_TRACE(texto.toStdString());
        const double valor = static_cast<double>(numero::leer(texto));
        EXPECT_EQ(campoDigitos(valor, c.escala, c.ancho, "amount"), QByteArray(c.esperado));
    }
    // The C locale is restored so later tests do not inherit this one.
    QLocale::setDefault(QLocale::c());
}

// The suite runs once with es_VE and once with en_US, locales whose decimal separators differ.
INSTANTIATE_TEST_SUITE_P(Localidades, CampoDigitosTecleado, ::testing::Values("es_VE", "en_US"));

TEST(CampoDigitos, RechazaLoQueNoCabeNombrandoValorYCampo)
{
    // Under en_US the value in the message is formatted predictably, as "1e+300" or "-1e+19".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // esperado here is how the rejected value must appear in the message, not field text.
    const CasoDigitos casos[] = {
        {100000000, 100, 10, "100000000"},    // price
        {-10000000, 100, 10, "-10000000"},
        {100000, 1000, 8, "100000"},          // sale quantity
        {1000000, 100, 8, "1000000"},         // return quantity
        {10000000000, 100, 12, "10000000000"},  // amount
        {1e300, 100, 12, "1e+300"},           // beyond 64 bits
        {-1e19, 1000, 8, "-1e+19"},
        {std::numeric_limits<double>::infinity(), 100, 10, "inf"},
        {std::nan(""), 100, 10, "nan"},
    };
    for (const CasoDigitos& c : casos) {
        SCOPED_TRACE(c.esperado);
        const QString msg =
            mensajeDeError([&] { campoDigitos(c.valor, c.escala, c.ancho, "amount"); });
        EXPECT_TRUE(msg.contains(QStringLiteral("amount"))) << msg.toStdString();
        // For infinity and NaN only the field name is checked in the message.
        if (std::isfinite(c.valor)) {
            EXPECT_TRUE(msg.contains(QLatin1String(c.esperado))) << msg.toStdString();
        }
    }
}

TEST(CampoTexto, CortaYRellenaAlLadoQueToca)
{
    // campoTexto keeps the left of the text and pads on the right; campoDerecha pads on the left
    // but also keeps the leftmost characters when it cuts.
    EXPECT_EQ(campoTexto("abc", 5), "abc  ");
    EXPECT_EQ(campoTexto("abcdefg", 5), "abcde");
    EXPECT_EQ(campoTexto("", 3), "   ");
    EXPECT_EQ(campoDerecha("12", 5), "   12");
    EXPECT_EQ(campoDerecha("1234567", 5), "12345");
}

TEST(CodigoImpuesto, ColumnaDeVentaYDeDevolucion)
{
    struct Caso {
        const char* letra;
        const char* venta;
        const char* devolucion;
    };
    // A, B and C become "!", "\"" and "#" on sales and 1, 2, 3 on returns; a blank or E becomes "
    // " or "0". Any other letter, empty text or longer text passes through unchanged.
    const Caso casos[] = {
        {"A", "!", "1"}, {"B", "\"", "2"}, {"C", "#", "3"}, {" ", " ", "0"},
        {"E", " ", "0"}, {"", "", ""},     {"X", "X", "X"}, {"a", "a", "a"},
        {"AB", "AB", "AB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.letra);
        EXPECT_EQ(codigoVenta(c.letra), QByteArray(c.venta));
        EXPECT_EQ(codigoDevolucion(c.letra), QByteArray(c.devolucion));
    }
}

TEST(Descripcion, SinBlancosNiControlesEnLosBordesYCortadaA40)
{
    const QByteArray largo = "0123456789012345678901234567890123456789XYZ";
    struct Caso {
        QByteArray entrada;
        QByteArray esperado;
    };
    // Blanks and control bytes are removed from both ends while bytes of 0x80 and above stay. The
    // result is cut to 40 after trimming and then padded to 40.
    const Caso casos[] = {
        {"Pollo", "Pollo"},
        {"   Pollo asado  ", "Pollo asado"},
        {"\t\x01Pollo\r\n\x1f", "Pollo"},
        {"\xD1" "and\xFA", "\xD1" "and\xFA"},  // windows-1252 letters stay
        {"  " + largo, largo.left(40)},
        {"", ""},
        {" \t ", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada.toStdString());
        EXPECT_EQ(descripcion(c.entrada), c.esperado.leftJustified(40, ' '));
    }
}

TEST(LineaVenta, CodigoPrecioCantidadYDescripcion)
{
    struct Caso {
        QByteArray desc;
        QByteArray letra;
        double precio;
        double cantidad;
        QByteArray esperado;
    };
    // A line is the sale code, the price at scale 100 in ten digits, the quantity at scale 1000 in
    // eight, then the forty-character description. An empty letter drops the code, so that line
    // starts with the price and is one character shorter.
    const Caso casos[] = {
        {"Pollo", "A", 25, 2, "!000000250000002000Pollo" + espacios(35)},
        {"  Jugo", "B", 33.33, 0.3, "\"000000333300000300Jugo" + espacios(36)},
        {"Agua", "E", 5.67, 1, " 000000056700001000Agua" + espacios(36)},
        {"Agua", "", 5.67, 1, "000000056700001000Agua" + espacios(36)},  // begins with the price
        {"Vale", "C", -5, 1, "#000000-50000001000Vale" + espacios(36)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(lineaVenta(c.desc, c.letra, c.precio, c.cantidad), c.esperado);
    }
    // 1 code + 10 price + 8 quantity + 40 description = 59.
    EXPECT_EQ(lineaVenta("x", "A", 1, 1).size(), 59);
}

TEST(LineaDevolucion, CantidadAbsolutaEnCentesimas)
{
    struct Caso {
        QByteArray letra;
        double precio;
        double cantidad;
        QByteArray esperado;
    };
    // After "d" and the return code comes the price in ten digits and the absolute quantity at
    // scale 100 in eight: -0.3 becomes 30, written "00000030". A positive quantity is accepted as
    // well.
    const Caso casos[] = {
        {"A", 25, -2, "d1000000250000000200Pollo" + espacios(35)},
        {"E", 25, 2, "d0000000250000000200Pollo" + espacios(35)},
        {"C", 33.33, -0.3, "d3000000333300000030Pollo" + espacios(35)},
        {"B", 1, -999999.99, "d2000000010099999999Pollo" + espacios(35)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(lineaDevolucion(" Pollo ", c.letra, c.precio, c.cantidad), c.esperado);
        // 1 "d" + 1 code + 10 + 8 + 40 = 60.
        EXPECT_EQ(c.esperado.size(), 60);
    }
}

TEST(LineasCliente, NumeradasDe01YCadaLineaDe40)
{
    const QString cincuenta = QStringLiteral("12345678901234567890123456789012345678901234567890");
    // Each line is "i", a two-digit number from 01, and the text cut or padded to forty single
    // bytes. ñ becomes \xF1, € becomes \x80, and a character with no byte becomes "?"; an empty
    // entry becomes forty blanks.
    const QList<QByteArray> l = lineasCliente(
        {QStringLiteral("  Señor Peña "), cincuenta, QString(), QStringLiteral("Tel €5 漢")});
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], "i01  Se\xF1or Pe\xF1" "a " + espacios(27));  // not trimmed
    EXPECT_EQ(l[1], "i02" + texto::aAnsi(cincuenta).left(40));
    EXPECT_EQ(l[2], "i03" + espacios(40));
    EXPECT_EQ(l[3], "i04Tel \x80" "5 ?" + espacios(32));
    for (const QByteArray& c : l)
        EXPECT_EQ(c.size(), 43);
}

TEST(LineasCliente, De1A99Lineas)
{
    // 99 lines is the limit, numbered up to "i99"; 100 lines and an empty list both throw.
    EXPECT_EQ(lineasCliente(QStringList(99, QStringLiteral("x"))).last(),
              "i99x" + espacios(39));
    EXPECT_EQ(lineasCliente({QStringLiteral("x")}).size(), 1);
    const QString cien =
        mensajeDeError([] { lineasCliente(QStringList(100, QStringLiteral("x"))); });
    EXPECT_TRUE(cien.contains(QStringLiteral("100"))) << cien.toStdString();
    const QString ninguna = mensajeDeError([] { lineasCliente({}); });
    EXPECT_TRUE(ninguna.contains(QStringLiteral("customer"))) << ninguna.toStdString();
}

TEST(PagoYSubtotal, CodigoDeDosCaracteresYMontoDe12)
{
    // "2" and the code cut to two characters but never padded, then the amount at scale 100 in
    // twelve digits: 2000 becomes "000000200000".
    EXPECT_EQ(pago("01", 2000), "201000000200000");
    EXPECT_EQ(pago("1", 5), "21000000000500");  // 14 characters
    EXPECT_EQ(pago("012", 33.33), "201000000003333");
    EXPECT_EQ(pago("", 1), "2000000000100");
    EXPECT_EQ(subtotal(), "3");
}

// What the link's operations put on the wire.

TEST(Encoders, EnvianExactamenteElTextoFormado)
{
    // Creating the recorder installs it as the backend for the encoders below, and its destructor
    // uninstalls it. Send answers are handed out in order, and each encoder returns the answer its
    // own send got.
    FpctrlGrabador fp;
    fp.respuestasEnvio = {true, false, true, true, false};
    EXPECT_TRUE(ImprimirItem("Pollo", "A", 25, 2));
    EXPECT_FALSE(ImprimirDevolucion("Pollo", "A", 25, -2));
    EXPECT_TRUE(Subtotal());
    Pagar("01", 2000);
    EXPECT_EQ(fp.enviados(),
              (std::vector<QByteArray>{lineaVenta("Pollo", "A", 25, 2),
                                       lineaDevolucion("Pollo", "A", 25, -2), "3",
                                       "201000000200000"}));
}

TEST(Encoders, LineasClienteDevuelvenElResultadoDeLaUltima)
{
    FpctrlGrabador fp;
    // The first call's four sends get false, false, false, true and the call returns true; the
    // second gets true, true, true, false and returns false. Every line is still sent after a
    // failure.
    fp.respuestasEnvio = {false, false, false, true, true, true, true, false};
    const QStringList cuatro{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                             QStringLiteral("d")};
    EXPECT_TRUE(EnviarLineasCliente(cuatro));
    EXPECT_FALSE(EnviarLineasCliente(cuatro));
    EXPECT_EQ(fp.enviados().size(), 8u);
    EXPECT_EQ(fp.enviados()[3], "i04d" + espacios(39));
}

TEST(Encoders, UnValorQueNoCabeNoEnviaNada)
{
    FpctrlGrabador fp;
    EXPECT_THROW(ImprimirItem("Pollo", "A", 100000000, 1), Error);
    EXPECT_THROW(ImprimirItem("Pollo", "A", 1, 100000), Error);
    EXPECT_THROW(ImprimirDevolucion("Pollo", "A", 1, -1000000), Error);
    EXPECT_THROW(Pagar("01", 1e10), Error);
    EXPECT_THROW(EnviarLineasCliente(QStringList(100, QStringLiteral("x"))), Error);
    EXPECT_THROW(EnviarLineasCliente({}), Error);
    // An empty call log shows each encoder threw before calling the library at all, so no port was
    // even opened.
    EXPECT_TRUE(fp.llamadas.empty());
}
