// The printer's engine alone: which command texts it takes, the documents it
// keeps, the answers S1/S2 as the link reads them, its journal and raw log.

#include "FiscalEngine.h"
#include "NumeroTexto.h"
#include "TextoArchivo.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using fpemu::FiscalEngine;
using fpemu::Opciones;
using fpemu::Respuesta;

// PrintTo is declared inside Qt's namespace so that argument-dependent lookup finds it for
// QString, and gtest then prints a failing QString comparison as quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
// Readable failures for the texts compared below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Writes v in decimal and pads it on the left with zeros to ancho characters. rightJustified does
// not truncate here, so a wider value keeps all its digits. For example, digitos(2500, 10) gives
// "0000002500".
QByteArray digitos(qint64 v, int ancho)
{
    return QByteArray::number(v).rightJustified(ancho, '0');
}

// Pads with spaces to exactly 40 bytes. The truncate flag cuts anything longer, so every
// description field the helpers build has the same width.
QByteArray texto40(const QByteArray& t) { return t.leftJustified(40, ' ', true); }

// Lines as the link forms them.
QByteArray cliente(int n, const QByteArray& t) { return "i" + digitos(n, 2) + texto40(t); }
// Builds a sale line: the tax code byte, a 10-digit price in cents, an 8-digit quantity in
// thousandths, then the 40-byte description, for 59 bytes in all. For example, venta('!', 1500,
// 2000) is 15,00 times 2,000, which the journal shows as "2,000 x 15,00".
QByteArray venta(char codigo, qint64 precioCent, qint64 cantMil, const QByteArray& d = "Item")
{
    return codigo + digitos(precioCent, 10) + digitos(cantMil, 8) + texto40(d);
}
// Builds a return line: 'd', then the code byte, the 10-digit price and an 8-digit quantity. Here
// the quantity is in hundredths, not thousandths: devolucion('1', 1000, 200) is 10,00 times 2,00,
// giving 20,00.
QByteArray devolucion(char codigo, qint64 precioCent, qint64 cantCent, const QByteArray& d = "Item")
{
    return QByteArray("d") + codigo + digitos(precioCent, 10) + digitos(cantCent, 8) + texto40(d);
}
// Builds a payment line: '2', the payment code as given, then 12 digits of cents. A one-character
// code therefore gives a 15-byte line instead of 16.
QByteArray pago(qint64 cent, const QByteArray& codigo = "01") { return "2" + codigo + digitos(cent, 12); }

// The engine's clock is fixed at this instant, so the journal timestamps and the S1 time and date
// fields can be compared literally ("102205", "140325").
const QDateTime kAhora(QDate(2025, 3, 14), QTime(10, 22, 5));

// Fixture: each test gets a fresh temporary directory and an engine whose journal and raw log are
// written into it.
class Motor : public ::testing::Test {
protected:
    // The ASSERT ends the test before any engine is built when the temporary directory could not
    // be created.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        motor = std::make_unique<FiscalEngine>(opciones());
    }

    // Builds the options anew on each call, so tests can replace the engine and keep writing to
    // the same two files.
    Opciones opciones() const
    {
        Opciones o;
        o.identificacion = "ZPA0001234";
        o.diario = dir.filePath("diario.txt");
        o.registro = dir.filePath("registro.txt");
        o.reloj = [] { return kAhora; };
        return o;
    }

    // Returns an empty array when the file is missing or cannot be opened, so a size read before
    // anything was written counts as zero.
    QByteArray leer(const QString& nombre) const
    {
        QFile f(dir.filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the journal's bytes through texto::deAnsi to get a QString that the text searches below
    // work on.
    QString diario() const { return texto::deAnsi(leer("diario.txt")); }

    // This ASSERT only leaves this helper. Callers that must stop at a refusal wrap the call, as
    // aceptaTodos does.
    void acepta(const QByteArray& c)
    {
        const Respuesta r = motor->ejecutar(c);
        // The failure message names the refused command and its error code.
        ASSERT_TRUE(r.aceptado) << "refused: [" << c.toStdString() << "] error " << r.error;
    }
    void aceptaTodos(const QList<QByteArray>& cs)
    {
        // ASSERT_NO_FATAL_FAILURE stops sending the list at the first refused command, so later
        // commands never run against an unexpected state.
        for (const QByteArray& c : cs)
            ASSERT_NO_FATAL_FAILURE(acepta(c));
    }

    // The answer text written to a file and read back by the link's rules
    // (lines joined with CR LF, 1-based positions).
    QString respuesta(const QByteArray& s)
    {
        // EXPECT rather than ASSERT, so a refused request is reported and the method still returns
        // whatever is read back from the file.
        const Respuesta r = motor->estado(s);
        EXPECT_TRUE(r.aceptado);
        // Each request gets its own file named after it, for example "S2.txt" in the test
        // directory.
        const QString ruta = dir.filePath(QString::fromLatin1(s) + ".txt");
        texto::escribirBytes(ruta, r.texto);
        return texto::leerTextoUnido(ruta);
    }
    // long double holds the parsed figures. The exact comparisons below (41.25L, 2500) rely on the
    // values numero::leer yields.
    struct S2 {
        long double subtotal, impuesto, total;
    };
    // Reads three 13-character fields at 1-based positions 5, 19 and 57. Subtotal and tax are
    // cents, so they are divided by 100; the total carries seven decimals, so it is divided by
    // 10^7. For example, "0028000000000" becomes 28000000000 / 10000000 = 2800.
    S2 leerS2()
    {
        const QString t = respuesta("S2");
        return {numero::leer(texto::campo(t, 5, 13)) / 100, numero::leer(texto::campo(t, 19, 13)) / 100,
                numero::leer(texto::campo(t, 57, 13)) / 10000000};
    }

    // Declared before motor, so it is destroyed after it: the engine goes away before the
    // directory holding its files is removed.
    QTemporaryDir dir;
    std::unique_ptr<FiscalEngine> motor;
};

// --- accepted and refused commands --------------------------------------

struct Caso {
    // Shown through SCOPED_TRACE when a case fails.
    const char* nombre;
    QList<QByteArray> antes;  // brings the printer into the state of the case
    // The single command whose answer the case checks.
    QByteArray comando;
    int error;  // 0: accepted
};

// Preset states. kFactura opens an invoice with one 10,00 sale. kNota opens a credit note with one
// 10,00 return. kEnPago adds a 5,00 payment against a total of 11,20 (10,00 plus 12 %), which
// leaves the invoice open in payment. kCocina opens a kitchen ticket with a blank 32-character
// name.
const QList<QByteArray> kFactura{venta('!', 1000, 1000)};
const QList<QByteArray> kNota{devolucion('1', 1000, 100)};
const QList<QByteArray> kEnPago{venta('!', 1000, 1000), pago(500)};
const QList<QByteArray> kCocina{"800-" + QByteArray(32, ' ')};

// Each case starts from a new engine. Boundary pairs sit side by side: a kitchen line with 32
// spaces is accepted and one with 33 is refused; a message with 50 dots is accepted and one with
// 49 is refused; a price of 9999999999 cents is refused with 3, while the S2 test below accepts
// 99999999. The error number per state is what the engine must return, for example 10 for most
// commands while an invoice is open and 12 while a kitchen ticket is open.
const Caso kCasos[] = {
    // idle printer
    {"cliente", {}, cliente(1, "Nombre: Ana"), 0},
    {"cliente 99", {}, cliente(99, ""), 0},
    {"referencia larga", {}, "i05Factura: 123456789012345 Impresora: ZPA0001234", 0},
    {"venta A", {}, venta('!', 2500, 2000), 0},
    {"venta B", {}, venta('"', 2500, 2000), 0},
    {"venta C", {}, venta('#', 2500, 2000), 0},
    {"venta exenta", {}, venta(' ', 2500, 2000), 0},
    {"devolucion A", {}, devolucion('1', 2500, 200), 0},
    {"devolucion B", {}, devolucion('2', 2500, 200), 0},
    {"devolucion C", {}, devolucion('3', 2500, 200), 0},
    {"devolucion exenta", {}, devolucion('0', 2500, 200), 0},
    {"precio cero", {}, venta('!', 0, 1000), 0},
    {"reporte X", {}, "I0X", 0},
    {"reporte Z", {}, "I0Z", 0},
    {"prueba", {}, "x", 0},
    {"visor fecha", {}, "a", 0},
    {"visor texto", {}, "ySTxuh woz" + QByteArray(12, ' '), 0},
    {"mensaje", {}, "PI" + QByteArray(50, '.'), 0},
    {"imprimir mensaje", {"PI" + QByteArray(50, '.')}, "b", 0},
    {"cajero", {}, "547291", 0},
    {"cocina nombre", {}, "800-" + QByteArray(32, ' '), 0},
    {"cocina fila", {}, "800-" + QByteArray(32, 'x') + " 1" + QByteArray(10, ' ') + QByteArray(10, ' '), 0},
    {"vacio", {}, "", 1},
    {"desconocido", {}, "z", 1},
    {"reporte desconocido", {}, "I0Y", 1},
    {"sin codigo de impuesto", {}, digitos(2500, 10) + digitos(1000, 8) + texto40("x"), 1},
    {"cliente 00", {}, cliente(0, "x"), 2},
    {"cliente corto", {}, "i01abc", 2},
    {"cliente largo no 05", {}, "i06" + QByteArray(41, 'x'), 2},
    {"cliente numero no digito", {}, "i0a" + QByteArray(40, 'x'), 2},
    {"venta corta", {}, venta('!', 2500, 1000).chopped(1), 2},
    {"venta precio no numerico", {}, "!00000025x0" + digitos(1000, 8) + texto40("x"), 2},
    {"venta cantidad con signo", {}, "!" + digitos(2500, 10) + "0000-100" + texto40("x"), 2},
    {"venta control en descripcion", {}, venta('!', 2500, 1000, "a\nb"), 2},
    {"devolucion codigo malo", {}, devolucion('4', 2500, 100), 2},
    {"subtotal con resto", {}, "3x", 2},
    {"pago largo", {}, "2001" + digitos(100, 12), 2},
    {"pago codigo no numerico", {}, "2AB" + digitos(100, 12), 2},
    {"prueba con resto", {}, "x1", 2},
    {"visor demasiado largo", {}, "y" + QByteArray(41, 'x'), 2},
    {"mensaje corto", {}, "PI" + QByteArray(49, '.'), 2},
    {"cajero 4 digitos", {}, "54729", 2},
    {"cocina largo malo", {}, "800-" + QByteArray(33, ' '), 2},
    {"cantidad cero", {}, venta('!', 2500, 0), 3},
    {"documento negativo", {}, "!000000-500" + digitos(1000, 8) + texto40("x"), 3},
    {"documento demasiado grande", {}, venta('!', 9999999999, 1000), 3},
    {"subtotal sin documento", {}, "3", 11},
    {"pago sin documento", {}, pago(0), 11},
    {"fin cocina sin ticket", {}, "810", 13},
    {"mensaje sin programar", {}, "b", 17},
    {"clave incorrecta", {}, "512345", 20},
    // invoice open
    {"factura: otra venta", kFactura, venta('#', 100, 1000), 0},
    {"factura: precio negativo", kFactura, "!000000-500" + digitos(1000, 8) + texto40("x"), 0},
    {"factura: baja de mas", kFactura, "!00000-1100" + digitos(1000, 8) + texto40("x"), 3},
    {"factura: subtotal", kFactura, "3", 0},
    {"factura: visor", kFactura, "a", 0},
    {"factura: devolucion", kFactura, devolucion('1', 100, 100), 15},
    {"factura: cliente", kFactura, cliente(1, "x"), 10},
    {"factura: cocina", kFactura, "800-" + QByteArray(32, ' '), 10},
    {"factura: fin cocina", kFactura, "810", 10},
    {"factura: X", kFactura, "I0X", 10},
    {"factura: Z", kFactura, "I0Z", 10},
    {"factura: prueba", kFactura, "x", 10},
    {"factura: mensaje", kFactura, "PI" + QByteArray(50, '.'), 10},
    {"factura: cajero", kFactura, "547291", 10},
    {"factura: pago negativo", kFactura, "201" + QByteArray("00000000-100"), 3},
    {"pago parcial: otra venta", kEnPago, venta('!', 100, 1000), 16},
    {"pago parcial: subtotal", kEnPago, "3", 0},
    {"pago parcial: pago", kEnPago, pago(100), 0},
    // credit note open
    {"nota: otra devolucion", kNota, devolucion('3', 100, 100), 0},
    {"nota: venta", kNota, venta('!', 100, 1000), 14},
    // kitchen ticket open
    {"cocina: fila", kCocina, "800-" + QByteArray(54, 'x'), 0},
    {"cocina: visor", kCocina, "y hola", 0},
    {"cocina: venta", kCocina, venta('!', 100, 1000), 12},
    {"cocina: devolucion", kCocina, devolucion('1', 100, 100), 12},
    {"cocina: cliente", kCocina, cliente(1, "x"), 12},
    {"cocina: subtotal", kCocina, "3", 12},
    {"cocina: pago", kCocina, pago(100), 12},
    {"cocina: X", kCocina, "I0X", 12},
    {"cocina: prueba", kCocina, "x", 12},
};

// For each case, the test replays the setup commands, snapshots S1, S2, S4, S5 and the journal
// size, then runs the command under test.
TEST_F(Motor, TablaDeComandosAceptadosYRechazados)
{
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        // A new engine per case keeps state from leaking between cases. The files are shared,
        // which is why the journal size is taken after the setup commands rather than assumed to
        // be zero.
        motor = std::make_unique<FiscalEngine>(opciones());
        aceptaTodos(caso.antes);
        const QString s1 = respuesta("S1"), s2 = respuesta("S2"), s4 = respuesta("S4"), s5 = respuesta("S5");
        // Comparing sizes is enough to catch any line a refused command would have printed, since
        // the journal only grows.
        const qsizetype papel = leer("diario.txt").size();

        const Respuesta r = motor->ejecutar(caso.comando);
        // A command counts as accepted exactly when its expected error is 0. The state in the
        // answer must equal the engine's state after the command.
        EXPECT_EQ(r.aceptado, caso.error == 0);
        EXPECT_EQ(r.error, caso.error);
        EXPECT_EQ(r.estado, motor->codigoEstado());
        // Only refusals carry the "nothing changed" check. Accepted commands are expected to move
        // the figures or print.
        if (caso.error != 0) {
            // A refusal changes nothing: not the figures, not the paper.
            EXPECT_EQ(respuesta("S1"), s1);
            EXPECT_EQ(respuesta("S2"), s2);
            EXPECT_EQ(respuesta("S4"), s4);
            EXPECT_EQ(respuesta("S5"), s5);
            EXPECT_EQ(leer("diario.txt").size(), papel);
        }
    }
}

// Only the exact texts S1 to S5 are status requests, and each answer begins with the request
// itself.
TEST_F(Motor, EstadoSoloContestaS1aS5)
{
    // Each const char* in the list is converted into a QByteArray copy for the loop body.
    for (const QByteArray s : {"S1", "S2", "S3", "S4", "S5"}) {
        const Respuesta r = motor->estado(s);
        EXPECT_TRUE(r.aceptado) << s.toStdString();
        EXPECT_TRUE(r.texto.startsWith(s));
    }
    // Lowercase, a trailing space, an out-of-range digit and an ordinary command are all refused
    // with error 1 and an empty text.
    for (const QByteArray s : {"S0", "S6", "S", "s1", "S1 ", "I0X"}) {
        const Respuesta r = motor->estado(s);
        EXPECT_FALSE(r.aceptado) << s.toStdString();
        EXPECT_EQ(r.error, 1);
        EXPECT_TRUE(r.texto.isEmpty());
    }
}

// --- documents ----------------------------------------------------------

TEST_F(Motor, FacturaConClientesDosLineasSubtotalYPagoQueCierra)
{
    // Customer lines alone do not open a document, as the check that follows confirms. They are
    // held for the invoice that the first sale opens.
    aceptaTodos({cliente(1, "Nombre: Ana Diaz"), cliente(2, "RIF:V-12345678"), cliente(3, "Direccion:Calle 1"),
                 cliente(4, "Telefono.:0212-5551234")});
    EXPECT_FALSE(motor->documentoAbierto());
    // 15,00 x 2,000 = 30,00; tax code '!' is 12 %, giving 3,60. The engine state becomes 1,
    // document open.
    acepta(venta('!', 1500, 2000, "Cafe con leche"));  // 30,00 + 3,60
    EXPECT_TRUE(motor->documentoAbierto());
    EXPECT_EQ(motor->codigoEstado(), 1);
    // 7,50 x 1,500 = 11,25 at 10 % gives 1,125, rounded half up to 1,13. Totals: subtotal 3000 +
    // 1125 = 4125, tax 360 + 113 = 473, total 4598.
    acepta(venta('"', 750, 1500, "Torta"));  // 11,25 + 1,125 -> 1,13
    EXPECT_EQ(motor->subtotalCentimos(), 4125);
    EXPECT_EQ(motor->impuestoCentimos(), 473);
    acepta("3");

    // The same S2 text must yield the same figures whether the default locale uses a decimal comma
    // or a decimal point.
    for (const char* loc : {"es_VE", "en_US"}) {
        SCOPED_TRACE(loc);
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        const S2 s2 = leerS2();
        EXPECT_EQ(s2.subtotal, 41.25L);
        EXPECT_NEAR(double(s2.impuesto), 4.73, 1e-9);
        EXPECT_NEAR(double(s2.total), 45.98, 1e-9);
    }

    // Paying exactly 45,98 closes the invoice. State returns to 0, the invoice gets number 1, and
    // the day's total counts the amount including tax.
    const Respuesta r = motor->ejecutar(pago(4598));
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(r.estado, 0);
    EXPECT_FALSE(motor->documentoAbierto());
    EXPECT_EQ(motor->ultimaFactura(), 1);
    EXPECT_EQ(motor->documentosDelDia(), 1);
    EXPECT_EQ(motor->totalDiaCentimos(), 4598);
    // With no document open, all three S2 fields read zero.
    const S2 cero = leerS2();
    EXPECT_EQ(cero.subtotal, 0);
    EXPECT_EQ(cero.impuesto, 0);
    EXPECT_EQ(cero.total, 0);

    // The payment loop of the till pays the zero it then reads: refused,
    // nothing booked twice.
    EXPECT_FALSE(motor->ejecutar("3").aceptado);
    EXPECT_FALSE(motor->ejecutar(pago(0)).aceptado);
    EXPECT_EQ(motor->ultimaFactura(), 1);

    // The journal must show the header with number, the customer lines, each item with its tax
    // letter, the totals, the payment, the footer, the clock time and the identification.
    const QString papel = diario();
    for (const char* t : {"FACTURA 00000001", "Nombre: Ana Diaz", "Telefono.:0212-5551234", "Cafe con leche",
                          "2,000 x 15,00", "30,00 A", "11,25 B", "SUBTOTAL", "45,98", "PAGO 01",
                          "FIN FACTURA 00000001", "14/03/2025 10:22:05", "ZPA0001234"})
        EXPECT_TRUE(papel.contains(QLatin1String(t))) << t << "\n" << papel.toStdString();
    // Customer lines come before the items on paper.
    EXPECT_LT(papel.indexOf(QLatin1String("Nombre: Ana")), papel.indexOf(QLatin1String("Cafe con leche")));
}

// Each line's amount is first rounded to the cent. The tax is then computed on that rounded amount
// and rounded to the cent with halves going up. The second case shows a tax below half a cent
// dropping to zero.
TEST_F(Motor, ImpuestoPorLineaRedondeadoAlCentimoMitadHaciaArriba)
{
    // Each entry gives the command line and the subtotal and tax in cents expected after it alone.
    struct {
        QByteArray linea;
        qint64 subtotal, impuesto;
    } casos[] = {
        {venta('"', 25, 1000), 25, 3},      // 0,25 * 10 % = 0,025 -> 0,03
        {venta('!', 4, 1000), 4, 0},        // 0,0048 -> 0,00
        {venta('#', 1, 500), 1, 0},         // 0,01 * 0,5 = 0,005 -> 0,01; 8 % of it -> 0
        {venta('!', 333, 333), 111, 13},    // 3,33 * 0,333 = 1,10889 -> 1,11; 0,1332 -> 0,13
        {devolucion('2', 5, 50), 3, 0},     // 0,05 * 0,50 = 0,025 -> 0,03
        {venta(' ', 99999, 1000), 99999, 0},
    };
    // A fresh engine per line, so each expectation covers exactly one line.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea.toStdString());
        motor = std::make_unique<FiscalEngine>(opciones());
        acepta(c.linea);
        EXPECT_EQ(motor->subtotalCentimos(), c.subtotal);
        EXPECT_EQ(motor->impuestoCentimos(), c.impuesto);
    }
}

// 100,00 plus 12 % gives 112,00. After paying 50,00, 62,00 is still due, the state is 2, and the
// S2 total field shows the amount still due rather than the document total.
TEST_F(Motor, PagoParcialYLuegoElResto)
{
    acepta(venta('!', 10000, 1000));  // 100,00 + 12,00
    acepta(pago(5000, "01"));
    EXPECT_TRUE(motor->documentoAbierto());
    EXPECT_EQ(motor->codigoEstado(), 2);
    EXPECT_EQ(motor->porPagarCentimos(), 6200);
    QLocale::setDefault(QLocale(QStringLiteral("es_VE")));
    EXPECT_NEAR(double(leerS2().total), 62.0, 1e-9);
    // Once a payment has been taken, further sales are refused with 16.
    EXPECT_EQ(motor->ejecutar(venta('!', 100, 1000)).error, 16);

    acepta(pago(2000, "2"));  // a one-character code, as the link may send it
    EXPECT_EQ(motor->porPagarCentimos(), 4200);
    // Paying 50,00 against the 42,00 due closes the invoice with 8,00 change. The day's total
    // stays 112,00, the document total, not the 120,00 tendered.
    acepta(pago(5000, "03"));  // more than is due: change
    EXPECT_FALSE(motor->documentoAbierto());
    EXPECT_EQ(motor->totalDiaCentimos(), 11200);
    const QString papel = diario();
    EXPECT_TRUE(papel.contains(QLatin1String("RESTA"))) << papel.toStdString();
    EXPECT_TRUE(papel.contains(QRegularExpression(QStringLiteral("CAMBIO +8,00")))) << papel.toStdString();
}

// A credit note is numbered and totalled apart from invoices. The earlier 11,20 invoice must stay
// untouched by it.
TEST_F(Motor, NotaDeCreditoConSuContadorAparte)
{
    // One invoice first, so the credit note's figures stay apart from it.
    aceptaTodos({venta('!', 1000, 1000), pago(1120)});

    const QByteArray referencia = "i05Factura: 123456789012345 Impresora: ZPA0001234";
    aceptaTodos({cliente(1, "Nombre: Ana"), cliente(2, "RIF:"), cliente(3, "Direccion:"), cliente(4, "Telefono:"),
                 referencia});
    // 10,00 x 2,00 = 20,00 plus 12 % gives 2,40. The engine state becomes 3 and esNotaCredito
    // turns true.
    acepta(devolucion('1', 1000, 200, "Cafe"));  // 20,00 + 2,40
    EXPECT_TRUE(motor->esNotaCredito());
    EXPECT_EQ(motor->codigoEstado(), 3);
    // 5,50 x 1,00 exempt brings the subtotal to 25,50 and the total to 27,90. A sale inside the
    // credit note is then refused with 14.
    acepta(devolucion('0', 550, 100, "Agua"));  // 5,50 exempt
    EXPECT_EQ(motor->ejecutar(venta('!', 100, 1000)).error, 14);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    const S2 s2 = leerS2();
    EXPECT_EQ(s2.subtotal, 25.5L);
    EXPECT_NEAR(double(s2.impuesto), 2.40, 1e-9);
    EXPECT_NEAR(double(s2.total), 27.90, 1e-9);

    acepta("3");
    acepta(pago(2790));
    EXPECT_FALSE(motor->documentoAbierto());
    EXPECT_EQ(motor->ultimaNotaCredito(), 1);
    EXPECT_EQ(motor->notasCreditoDelDia(), 1);
    EXPECT_EQ(motor->notasCreditoDiaCentimos(), 2790);
    // The invoice counters keep the values from the first invoice: number 1 and a day total of
    // 1120.
    EXPECT_EQ(motor->ultimaFactura(), 1);
    EXPECT_EQ(motor->documentosDelDia(), 1);
    EXPECT_EQ(motor->totalDiaCentimos(), 1120);

    const QString papel = diario();
    EXPECT_TRUE(papel.contains(QLatin1String("NOTA DE CREDITO 00000001")));
    // The reference appears on paper without its "i05" prefix.
    EXPECT_TRUE(papel.contains(QString::fromLatin1(referencia.mid(3))));
    EXPECT_TRUE(papel.contains(QLatin1String("Cafe (DEV)")));
    EXPECT_TRUE(papel.contains(QLatin1String("FIN NOTA DE CREDITO 00000001")));
}

TEST_F(Motor, LineasDeClienteSoloEncabezanElDocumentoSiguiente)
{
    // Lines left by a document that never opened are dropped by the next
    // header's line 01.
    aceptaTodos({cliente(1, "Viejo"), cliente(5, "Referencia vieja")});
    aceptaTodos({cliente(1, "Nuevo"), venta('!', 100, 1000), pago(112)});
    aceptaTodos({venta('!', 100, 1000), pago(112)});
    const QString papel = diario();
    EXPECT_FALSE(papel.contains(QLatin1String("Viejo")));
    EXPECT_FALSE(papel.contains(QLatin1String("Referencia vieja")));
    EXPECT_EQ(papel.count(QLatin1String("Nuevo")), 1);
}

TEST_F(Motor, TicketDeCocinaYDocumentoFiscalNoSeMezclan)
{
    acepta(venta('!', 100, 1000));
    // A kitchen ticket cannot start while an invoice is open (error 10). The invoice is paid off
    // before the ticket begins.
    EXPECT_EQ(motor->ejecutar("800-" + QByteArray(32, ' ')).error, 10);
    acepta(pago(112));

    // The name line, then an item row: a 32-character description, " 1", and two 10-character
    // right-justified fields. The journal check below expects the row printed as sent, minus the
    // "800-" prefix.
    aceptaTodos({"800-" + QByteArray("Ana").leftJustified(32),
                 "800-" + QByteArray("Cafe").leftJustified(32) + " 1" + QByteArray("12,50").rightJustified(10)
                     + QByteArray("12,5").rightJustified(10)});
    EXPECT_TRUE(motor->noFiscalAbierto());
    // State 5 marks an open kitchen ticket. Fiscal commands, customer lines included, are refused
    // with 12.
    EXPECT_EQ(motor->codigoEstado(), 5);
    EXPECT_EQ(motor->ejecutar(venta('!', 100, 1000)).error, 12);
    EXPECT_EQ(motor->ejecutar(cliente(1, "x")).error, 12);
    // "810" closes the ticket as non-fiscal document 1, while the invoice number stays 1. A sale
    // is accepted again right after.
    acepta("810");
    EXPECT_FALSE(motor->noFiscalAbierto());
    EXPECT_EQ(motor->ultimoNoFiscal(), 1);
    EXPECT_EQ(motor->ultimaFactura(), 1);
    acepta(venta('!', 100, 1000));

    const QString papel = diario();
    EXPECT_TRUE(papel.contains(QLatin1String("COMPROBANTE NO FISCAL 00000001")));
    EXPECT_TRUE(papel.contains(QLatin1String("Cafe                             1     12,50      12,5")));
    EXPECT_TRUE(papel.contains(QLatin1String("FIN COMPROBANTE NO FISCAL 00000001")));
}

TEST_F(Motor, ReporteZEmpiezaOtroDiaYLaNumeracionSigue)
{
    // The day holds an 11,20 invoice, a 5,00 exempt invoice, a 1,00 exempt credit note and one
    // kitchen ticket. Only the two invoices count in documentosDelDia.
    aceptaTodos({venta('!', 1000, 1000), pago(1120), venta(' ', 500, 1000), pago(500), devolucion('0', 100, 100),
                 pago(100), "800-" + QByteArray(32, ' '), "810"});
    acepta("I0X");
    EXPECT_EQ(motor->documentosDelDia(), 2);  // X changes nothing
    // Z clears the day's counts and totals and numbers itself. Invoice and credit-note numbers
    // carry on from 2 and 1.
    acepta("I0Z");
    EXPECT_EQ(motor->ultimoReporteZ(), 1);
    EXPECT_EQ(motor->documentosDelDia(), 0);
    EXPECT_EQ(motor->totalDiaCentimos(), 0);
    EXPECT_EQ(motor->notasCreditoDelDia(), 0);
    EXPECT_EQ(motor->notasCreditoDiaCentimos(), 0);
    EXPECT_EQ(motor->ultimaFactura(), 2);
    EXPECT_EQ(motor->ultimaNotaCredito(), 1);

    // 20,00 plus 12 % is 22,40, booked as invoice 3, the first of the new day.
    aceptaTodos({venta('!', 2000, 1000), pago(2240)});
    EXPECT_EQ(motor->ultimaFactura(), 3);
    EXPECT_EQ(motor->documentosDelDia(), 1);
    const QString s1 = respuesta("S1");
    // Position 22 holds the last invoice number. Position 34 holds the day's invoice count: 1
    // here, and 2 in the S1 test below.
    EXPECT_EQ(texto::campo(s1, 22, 8), QLatin1String("00000003"));
    EXPECT_EQ(texto::campo(s1, 34, 5), QLatin1String("00001"));

    const QString papel = diario();
    const qsizetype x = papel.indexOf(QLatin1String("REPORTE X"));
    const qsizetype z = papel.indexOf(QLatin1String("REPORTE Z 0001"));
    ASSERT_GE(x, 0);
    ASSERT_GT(z, x);
    // Both reports carry the day's figures: two invoices, 16,20 of sales.
    for (qsizetype desde : {x, z}) {
        // The 2000 characters from each report's heading contain that report's lines. Each report
        // must show the whole day, 11,20 + 5,00 = 16,20.
        const QString informe = papel.mid(desde, 2000);
        EXPECT_TRUE(informe.contains(QRegularExpression(QStringLiteral("Facturas del dia +2\n"))));
        EXPECT_TRUE(informe.contains(QRegularExpression(QStringLiteral("Total ventas +16,20\n"))));
        EXPECT_TRUE(informe.contains(QRegularExpression(QStringLiteral("Notas de credito del dia +1\n"))));
        EXPECT_TRUE(informe.contains(QRegularExpression(QStringLiteral("Comprobantes no fiscales +1\n"))));
    }
}

// --- status answers -----------------------------------------------------

TEST_F(Motor, CamposDeS1EnSusPosiciones)
{
    // 1234,56 at 12 % gives 148,1472, which rounds to 148,15, for a total of 1382,71. Then 10,00 x
    // 3,000 at 8 % gives 32,40. The day's total is 1415,11.
    aceptaTodos({venta('!', 123456, 1000), pago(138271), venta('#', 1000, 3000), pago(3240)});
    const QString s1 = respuesta("S1");
    EXPECT_FALSE(s1.chopped(2).contains(QLatin1Char('\n'))) << "one line";
    // S1 is a single 88-character line followed by CR LF.
    EXPECT_EQ(s1.size(), 88 + 2);
    EXPECT_EQ(texto::campo(s1, 67, 10), QLatin1String("ZPA0001234"));
    // The time (hhmmss) and date (ddmmyy) come from the fixed clock.
    EXPECT_EQ(texto::campo(s1, 77, 6), QLatin1String("102205"));
    EXPECT_EQ(texto::campo(s1, 83, 6), QLatin1String("140325"));
    EXPECT_EQ(texto::campo(s1, 22, 8), QLatin1String("00000002"));
    EXPECT_EQ(texto::campo(s1, 34, 5), QLatin1String("00002"));
    // The sales total is the 17 digits ending where the invoice number
    // begins; its last 15 digits stand from position 7.
    EXPECT_EQ(texto::campo(s1, 5, 17), QLatin1String("00000000000141511"));
    EXPECT_EQ(texto::campo(s1, 7, 15).toLongLong(), motor->totalDiaCentimos());
    QLocale::setDefault(QLocale(QStringLiteral("es_VE")));
    EXPECT_NEAR(double(numero::leer(texto::campo(s1, 5, 17)) / 100), 1415.11, 1e-9);

    // The identification is cut or padded to its 10 characters.
    motor->opciones().identificacion = "ABC";
    EXPECT_EQ(texto::campo(respuesta("S1"), 67, 10), QLatin1String("ABC       "));
}

TEST_F(Motor, CamposDeS2EnSusPosicionesYCondicionEnLa68)
{
    // With no document open, S2 is 73 characters plus CR LF, and all three figures are zeros.
    const QString vacio = respuesta("S2");
    EXPECT_EQ(vacio.size(), 73 + 2);
    EXPECT_EQ(texto::campo(vacio, 5, 13), QLatin1String("0000000000000"));
    EXPECT_EQ(texto::campo(vacio, 19, 13), QLatin1String("0000000000000"));
    EXPECT_EQ(texto::campo(vacio, 57, 13), QLatin1String("0000000000000"));

    // 2500,00 at 12 % gives 300,00. The total 2800,00 with seven decimals is 28000000000, written
    // into 13 digits.
    acepta(venta('!', 250000, 1000));  // 2.500,00 + 300,00
    const QString t = respuesta("S2");
    EXPECT_EQ(texto::campo(t, 5, 13), QLatin1String("0000000250000"));
    EXPECT_EQ(texto::campo(t, 19, 13), QLatin1String("0000000030000"));
    EXPECT_EQ(texto::campo(t, 57, 13), QLatin1String("0028000000000"));
    EXPECT_EQ(texto::campo(t, 68, 1), QLatin1String("0"));
    for (const char* loc : {"es_VE", "en_US"}) {
        SCOPED_TRACE(loc);
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        const S2 s2 = leerS2();
        EXPECT_EQ(s2.subtotal, 2500);
        EXPECT_EQ(s2.impuesto, 300);
        EXPECT_EQ(s2.total, 2800);
        // numero::n82 formats with the default locale's separators, as the two expected texts
        // show.
        EXPECT_EQ(numero::n82(s2.total), loc == QByteArray("es_VE") ? QLatin1String("2.800,00")
                                                                   : QLatin1String("2,800.00"));
    }

    // The largest document the printer takes still fits the total's field.
    motor = std::make_unique<FiscalEngine>(opciones());
    // 999999,99 exempt fills the total field as 9999999900000. Adding one more cent would pass the
    // limit and is refused with 3.
    acepta(venta(' ', 99999999, 1000));
    EXPECT_EQ(texto::campo(respuesta("S2"), 57, 13), QLatin1String("9999999900000"));
    EXPECT_EQ(motor->ejecutar(venta(' ', 1, 1000)).error, 3);
}

// A printer that fills only the fields the till's labels read: those stand
// where they always do, every other one is blanks, and the answers keep their
// length.
TEST_F(Motor, SoloCamposBaseDejaEnBlancoLosDemas)
{
    acepta(venta('!', 250000, 1000));
    const QString s1Completa = respuesta("S1");
    const QString s2Completa = respuesta("S2");
    motor->opciones().soloCamposBase = true;
    const QString s1 = respuesta("S1");
    const QString s2 = respuesta("S2");
    ASSERT_EQ(s1.size(), s1Completa.size());
    ASSERT_EQ(s2.size(), s2Completa.size());
    // 1-based inclusive ranges of S1 and S2. queda marks the ranges that must match the full
    // answer; the rest must be blanks.
    struct Tramo {
        const QString* base;
        const QString* completa;
        int desde;
        int hasta;
        bool queda;
    };
    const Tramo tramos[] = {
        {&s1, &s1Completa, 1, 2, true},   {&s1, &s1Completa, 3, 4, false},  {&s1, &s1Completa, 5, 29, true},
        {&s1, &s1Completa, 30, 33, false}, {&s1, &s1Completa, 34, 38, true}, {&s1, &s1Completa, 39, 66, false},
        {&s1, &s1Completa, 67, 90, true},  {&s2, &s2Completa, 1, 2, true},   {&s2, &s2Completa, 3, 4, false},
        {&s2, &s2Completa, 5, 17, true},   {&s2, &s2Completa, 18, 18, false}, {&s2, &s2Completa, 19, 31, true},
        {&s2, &s2Completa, 32, 56, false}, {&s2, &s2Completa, 57, 69, true}, {&s2, &s2Completa, 70, 73, false},
    };
    for (const Tramo& t : tramos) {
        SCOPED_TRACE(testing::Message() << (t.base == &s1 ? "S1 " : "S2 ") << t.desde << ".." << t.hasta);
        // For example, positions 30..33 give a width of 4.
        const int ancho = t.hasta - t.desde + 1;
        EXPECT_EQ(texto::campo(*t.base, t.desde, ancho),
                  t.queda ? texto::campo(*t.completa, t.desde, ancho) : QString(ancho, u' '));
    }
}

TEST_F(Motor, RespuestasS3aS5)
{
    // The cashier login, the message padded to 50 with dots, and a 10,00 sale at 10 % paid with
    // 11,00.
    aceptaTodos({"547291", "PI" + QByteArray("Gracias por su compra").leftJustified(50, '.'), venta('"', 1000, 1000),
                 pago(1100)});
    const QString s3 = respuesta("S3");
    // S3 carries the rate for code A as 1200 and for code E as 0000, one per CR LF line.
    EXPECT_TRUE(s3.contains(QLatin1String("TASAA1200\r\n")));
    EXPECT_TRUE(s3.contains(QLatin1String("TASAE0000\r\n")));
    const QString s4 = respuesta("S4");
    // The tax-B base 10,00 and its tax 1,00 appear in cents, padded to 17 digits.
    EXPECT_TRUE(s4.contains(QLatin1String("FBB00000000000001000\r\n")));
    EXPECT_TRUE(s4.contains(QLatin1String("FIB00000000000000100\r\n")));
    const QString s5 = respuesta("S5");
    EXPECT_TRUE(s5.contains(QLatin1String("ID ZPA0001234\r\n")));
    // The cashier login "547291" shows up as CAJ01 in S5, and as "CAJERO 01" on paper in the
    // journal test below.
    EXPECT_TRUE(s5.contains(QLatin1String("CAJ01\r\n")));
    EXPECT_TRUE(s5.contains(QLatin1String("MSGGracias por su compra....")));
}

// --- journal and raw log ------------------------------------------------

TEST_F(Motor, RegistroGuardaCadaTextoRecibidoByteAByte)
{
    // High bytes with no ASCII meaning must reach the raw log and the journal byte for byte.
    const QByteArray conAcentos = venta('!', 100, 1000, "Caf\xE9 \xD1" "and\xFA \x80");
    // Refused commands ("z", the empty text) and status requests are logged too, one line each, in
    // the order received.
    const QList<QByteArray> comandos{cliente(1, "Nombre: Mar\xED" "a"), conAcentos, "z", "", "S2", "3", pago(112)};
    motor->ejecutar(comandos[0]);
    motor->ejecutar(comandos[1]);
    motor->ejecutar(comandos[2]);
    motor->ejecutar(comandos[3]);
    motor->estado(comandos[4]);
    motor->ejecutar(comandos[5]);
    motor->ejecutar(comandos[6]);
    motor->ejecutar("a\r\nb");  // a control byte cannot break the one-line-per-command rule
    // The CR LF inside "a\r\nb" is logged as the escapes \x0D\x0A, so the command stays on one
    // line.
    EXPECT_EQ(leer("registro.txt"), comandos.join('\n') + "\na\\x0D\\x0Ab\n");
    // Its bytes reach the paper unchanged too.
    EXPECT_TRUE(leer("diario.txt").contains("Caf\xE9 \xD1" "and\xFA \x80"));
}

TEST_F(Motor, DiarioMuestraPruebaVisorYMensaje)
{
    // A print test, date on the display, display text, message set and printed, and the cashier
    // login. Each must leave its line in the journal.
    aceptaTodos({"x", "a", "ySTxuh woz" + QByteArray(12, ' '), "PI" + QByteArray("Hola").leftJustified(50, '.'), "b",
                 "547291"});
    const QString papel = diario();
    for (const char* t : {"PRUEBA DE IMPRESION", "[VISOR] Fecha y hora: 14/03/25 10:22:05", "[VISOR] STxuh woz",
                          "MENSAJE COMERCIAL", "Hola....", "CAJERO 01 CONECTADO"})
        EXPECT_TRUE(papel.contains(QLatin1String(t))) << t << "\n" << papel.toStdString();
}

TEST_F(Motor, SalidaQueNoSePuedeAbrirSeNombra)
{
    Opciones o = opciones();
    // A directory cannot be opened as the journal file, so constructing the engine must throw
    // std::runtime_error with that path in its message.
    o.diario = dir.path();  // a directory
    try {
        FiscalEngine e(o);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(dir.path().toStdString()), std::string::npos) << e.what();
    }
}

TEST_F(Motor, SinRutasVaAlaSalidaEstandarSalvoEnSilencio)
{
    // With no journal or log paths set, both go to standard output.
    Opciones o;
    o.reloj = [] { return kAhora; };
    testing::internal::CaptureStdout();
    {
        FiscalEngine e(o);
        e.ejecutar("x");
    }
    const std::string salida = testing::internal::GetCapturedStdout();
    // The raw log's lines are told apart from the paper's by their prefix.
    EXPECT_EQ(salida.rfind("> x\n", 0), 0u) << salida;
    EXPECT_NE(salida.find("PRUEBA DE IMPRESION"), std::string::npos) << salida;

    // Silent mode prints nothing, yet the command is still carried out and accepted.
    o.silencioso = true;
    testing::internal::CaptureStdout();
    {
        FiscalEngine e(o);
        EXPECT_TRUE(e.ejecutar("x").aceptado);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// --- faults -------------------------------------------------------------

TEST_F(Motor, RechazaElTextoIndicadoSinCambiarNada)
{
    // The configured text is refused with 90 and the engine state stays 1. The refused subtotal
    // prints nothing, the same text given as a status request is refused too, and clearing the
    // setting restores normal answers.
    motor->opciones().rechazarTexto = "3";
    acepta(venta('!', 1000, 1000));
    const Respuesta r = motor->ejecutar("3");
    EXPECT_FALSE(r.aceptado);
    EXPECT_EQ(r.error, 90);
    EXPECT_EQ(r.estado, 1);
    EXPECT_FALSE(diario().contains(QLatin1String("SUBTOTAL")));
    motor->opciones().rechazarTexto = "S2";
    EXPECT_FALSE(motor->estado("S2").aceptado);
    motor->opciones().rechazarTexto.clear();
    acepta("3");
    EXPECT_TRUE(motor->estado("S2").aceptado);
}

TEST_F(Motor, RechazaElComandoEnesimo)
{
    // The third ejecutar call is refused with 91; estado calls are not counted. The subtotal
    // therefore stays at two sales (2000), and the fourth sale brings it to 3000. All four sale
    // texts still reach the raw log.
    motor->opciones().rechazarN = 3;
    acepta(venta('!', 1000, 1000));
    motor->estado("S2");  // status requests do not count
    acepta(venta('!', 1000, 1000));
    const Respuesta r = motor->ejecutar(venta('!', 1000, 1000));
    EXPECT_EQ(r.error, 91);
    EXPECT_EQ(motor->subtotalCentimos(), 2000);
    acepta(venta('!', 1000, 1000));  // the fourth goes through
    EXPECT_EQ(motor->subtotalCentimos(), 3000);
    // Refused commands are still in the raw log.
    EXPECT_EQ(leer("registro.txt").count(venta('!', 1000, 1000)), 4);
}

}  // namespace
