// The payment record "Cobro.txt" without a window: what a line holds, how
// the printer's answers settle a payment begun, whether a summed amount is
// in "Totales.txt", and the file as a run changes it.

#include "CobroPendiente.h"

#include "Kit.h"
#include "MensajeDeError.h"
#include "NumeroTexto.h"
#include "TablaTotales.h"
#include "TextoArchivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using cobro::Desenlace;
using cobro::Registro;

Registro Factura(qint64 numero, qint64 esperado = 0)
{
    Registro r;
    r.clase = ClaseDocumento::Factura;
    r.numero = numero;
    r.importe = 2800;
    r.esperado = esperado;
    return r;
}

EstadoS2 ConDocumento(ClaseDocumento clase, qint64 numero, qint64 subtotal = 2500)
{
    EstadoS2 e;
    e.clase = clase;
    e.numero = numero;
    e.subtotal = clase == ClaseDocumento::Ninguna ? 0 : subtotal;
    return e;
}

EstadoS2 SoloImportes(qint64 subtotal)
{
    EstadoS2 e;
    e.muestraDocumento = false;
    e.subtotal = subtotal;
    return e;
}

}  // namespace

// Each way the answers at a start can settle a payment begun: with the
// document fields, and with the amounts alone, where the count of "S1" says
// whether it closed, before the amounts, which may be the next document's.
TEST(CobroPendiente, TheAnswersSettleAPaymentBegun)
{
    const EstadoS2 nada = ConDocumento(ClaseDocumento::Ninguna, 0);
    const EstadoS2 abierta7 = ConDocumento(ClaseDocumento::Factura, 7);
    struct Caso {
        const char* nombre;
        Registro registro;
        EstadoS2 s2;
        std::optional<qint64> ultimoS1;
        Desenlace desenlace;
    };
    const Caso casos[] = {
        {"fields: still open", Factura(7), abierta7, 6, Desenlace::Abierto},
        {"fields: another kind open", Factura(7), ConDocumento(ClaseDocumento::NotaCredito, 7), 6,
         Desenlace::Perdido},
        {"fields: closed", Factura(7), nada, 7, Desenlace::Cerrado},
        {"fields: closed, and later ones too", Factura(7), nada, 9, Desenlace::Cerrado},
        {"fields: dropped", Factura(7), nada, 6, Desenlace::Perdido},
        {"fields: no number ever shown", Factura(0), nada, 6, Desenlace::Perdido},
        {"fields: S1 without the count", Factura(7), nada, std::nullopt, Desenlace::Desconocido},
        {"fields: open under the number counted", Factura(0, 7), abierta7, 6, Desenlace::Abierto},
        {"amounts: closed by the count", Factura(0, 7), SoloImportes(0), 7, Desenlace::Cerrado},
        {"amounts: closed by the count while the amounts show a document", Factura(0, 7),
         SoloImportes(2500), 7, Desenlace::Cerrado},
        {"amounts: still open", Factura(0, 7), SoloImportes(2500), 6, Desenlace::Abierto},
        {"amounts: neither", Factura(0, 7), SoloImportes(0), 6, Desenlace::Perdido},
        {"amounts: no count known", Factura(0, 0), SoloImportes(0), 6, Desenlace::Desconocido},
        {"amounts: S1 without the count", Factura(0, 7), SoloImportes(0), std::nullopt,
         Desenlace::Desconocido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(cobro::Decidir(c.registro, c.s2, c.ultimoS1), c.desenlace);
    }
}

// The till's count of the printer's documents follows what the printer
// closed: a document key that opened nothing counts nothing, so the number
// the next invoice will close as stays the printer's.
TEST(CobroPendiente, TheCountFollowsWhatThePrinterOpened)
{
    cobro::Contador contador;
    EXPECT_EQ(contador.Siguiente(ClaseDocumento::Factura), 0) << "no S1 read yet";
    TDocumentoImpresora ninguno;
    contador.Cerrado(ninguno);
    EXPECT_FALSE(contador.Ultimo(ClaseDocumento::Factura).has_value());

    contador.Anotar(QStringLiteral("S1") + QString(19, u'0') + QStringLiteral("00000004")
                    + QString(60, u'0'));
    ASSERT_EQ(contador.Ultimo(ClaseDocumento::Factura), 4);
    contador.Cerrado(ninguno);  // an empty F5, or every row refused
    EXPECT_EQ(contador.Siguiente(ClaseDocumento::Factura), 5);

    TDocumentoImpresora abierto;
    abierto.clase = ClaseDocumento::Factura;
    abierto.esperado = contador.Siguiente(ClaseDocumento::Factura);
    contador.Cerrado(abierto);
    EXPECT_EQ(contador.Siguiente(ClaseDocumento::Factura), 6);
    abierto.esperado = 0;  // its number never known: one more all the same
    contador.Cerrado(abierto);
    EXPECT_EQ(contador.Ultimo(ClaseDocumento::Factura), 6);
    EXPECT_EQ(contador.Ultimo(ClaseDocumento::NotaCredito), 0) << "each kind its own count";
}

namespace {

const QDate Dia1(2026, 12, 14);
const QDate Dia2(2026, 12, 15);

// A summed record of `importe` hundredths, with the day's values it keeps.
Registro Sumado(qint64 importe, const char* antes, const char* despues, const QDate& dia = Dia1)
{
    Registro r = Factura(7, 7);
    r.importe = importe;
    r.fecha = dia;
    r.antes = QString::fromLatin1(antes);
    r.despues = QString::fromLatin1(despues);
    return r;
}

}  // namespace

// Which summed records "Totales.txt" holds, from the day's total it holds
// now: a record is in once the file holds its value after, with those it
// follows; those after it are not; a value no record explains keeps them.
TEST(CobroPendiente, TheFileTellsWhichSummedRecordsItHolds)
{
    using E = cobro::EnArchivo;
    const E D = E::Dentro, F = E::Fuera, S = E::SinExplicar;
    struct Caso {
        const char* nombre;
        QList<Registro> registros;
        QMap<QDate, double> archivo;  // a day missing: no line of it
        QList<E> estados;
    };
    // 10 + 1,12 x 10,00 = 21,2; + 1,12 x 10,00 = 32,4.
    const Registro uno = Sumado(1000, "10", "21.2");
    const Registro dos = Sumado(1000, "21.2", "32.4");
    const Registro primero = Sumado(1000, "-", "11.2");
    const Caso casos[] = {
        {"the day as it was", {uno}, {{Dia1, 10}}, {F}},
        {"the day with it", {uno}, {{Dia1, 21.2}}, {D}},
        {"the day edited", {uno}, {{Dia1, 15}}, {S}},
        {"the day gone", {uno}, {}, {S}},
        {"no day before, none now", {primero}, {}, {F}},
        {"no day before, the day with it", {primero}, {{Dia1, 11.2}}, {D}},
        {"the file could not be read", {Sumado(1000, "?", "?")}, {{Dia1, 99}}, {F}},
        {"two lines of a day, summed", {Sumado(1000, "34.43", "45.63")}, {{Dia1, 10 + 24.43}}, {F}},
        {"one after another, none saved", {uno, dos}, {{Dia1, 10}}, {F, F}},
        {"one after another, the first saved", {uno, dos}, {{Dia1, 21.2}}, {D, F}},
        {"one after another, both saved", {uno, dos}, {{Dia1, 32.4}}, {D, D}},
        {"one after another, neither explains", {uno, dos}, {{Dia1, 5}}, {S, S}},
        // A record left unexplained by an earlier start, then one summed on
        // the file as it was: the later one is settled, the first is kept.
        {"after one left unexplained", {uno, Sumado(1000, "15", "26.2")}, {{Dia1, 15}}, {S, F}},
        {"after one left unexplained, saved", {uno, Sumado(1000, "15", "26.2")}, {{Dia1, 26.2}}, {S, D}},
        {"a record not summed on the one it follows", {uno, Sumado(1000, "30", "41.2")}, {{Dia1, 21.2}},
         {D, S}},
        {"two days", {uno, Sumado(1000, "-", "11.2", Dia2)}, {{Dia1, 21.2}}, {D, F}},
        {"an older till's record, as it was", {Sumado(1000, "10", "")}, {{Dia1, 10}}, {F}},
        {"an older till's record, changed", {Sumado(1000, "10", "")}, {{Dia1, 21.2}}, {S}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QList<E> estados = cobro::Comparar(c.registros, [&c](const QDate& dia) -> std::optional<double> {
            if (!c.archivo.contains(dia))
                return std::nullopt;
            return c.archivo.value(dia);
        });
        EXPECT_EQ(estados, c.estados);
    }
}

// The values a record keeps are the till's table's, summed over every line
// of the day, in a form no locale changes; a table that could not be read
// gives "?".
TEST(CobroPendiente, ARecordKeepsTheDaysTotalBeforeAndAfter)
{
    const QLocale antes;
    for (const char* localidad : {"es_VE", "en_US"}) {
        SCOPED_TRACE(localidad);
        QLocale::setDefault(QLocale(QString::fromLatin1(localidad)));
        TTablaTotales tabla;
        tabla.Sumar(Dia1, QStringLiteral("Total1"), 10);
        tabla.Insertar(Dia1);  // a second line of the same day
        tabla.Campo(QStringLiteral("Total1")) = 1234.56;
        const Registro r = cobro::Sumar(Factura(7), Dia1, tabla, 28);
        EXPECT_EQ(r.antes, QStringLiteral("1244.56"));
        EXPECT_EQ(r.despues, QStringLiteral("1272.56"));
        const Registro nuevo = cobro::Sumar(Factura(7), Dia2, tabla, 28);
        EXPECT_EQ(nuevo.antes, QStringLiteral("-"));
        EXPECT_EQ(nuevo.despues, QStringLiteral("28"));
        EXPECT_EQ(cobro::Linea(r), QStringLiteral("1\t7\t2800\t0\t2026-12-14\t1244.56\t1272.56\t"));
    }
    QLocale::setDefault(antes);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Totales.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Totales.txt")));
    TTablaTotales ilegible;
    EXPECT_THROW(ilegible.Cargar(ruta), Error);
    const Registro r = cobro::Sumar(Factura(7), Dia1, ilegible, 28);
    EXPECT_EQ(r.antes, cobro::TotalIlegible);
    EXPECT_EQ(r.despues, cobro::TotalIlegible);
}

// A line and back, and the lines that cannot be read, each named.
TEST(CobroPendiente, ALineGoesAndComesBack)
{
    Registro sumado = Sumado(2800, "1234.56", "1265.92");
    sumado.clase = ClaseDocumento::NotaCredito;
    Registro negativo = Factura(0, 3);
    negativo.importe = -560;
    for (const Registro& r : {Factura(7, 7), negativo, sumado, Sumado(2800, "?", "?"),
                              Sumado(2800, "-", "31.36"), Sumado(2800, "1e+16", "1e+16")}) {
        const QString linea = cobro::Linea(r);
        const Registro l = cobro::LeerLinea(linea);
        EXPECT_EQ(cobro::Linea(l), linea);
        EXPECT_EQ(l.Sumado(), r.Sumado());
    }
    EXPECT_EQ(cobro::Linea(sumado), QStringLiteral("2\t7\t2800\t7\t2026-12-14\t1234.56\t1265.92\t"));
    EXPECT_EQ(cobro::LeerLinea(QStringLiteral("1\t4\t1500\t")).NumeroCierre(), 4)
        << "a line of three fields is a payment begun";
    const QString antigua = QStringLiteral("1\t4\t1500\t4\t2026-12-14\t10\t");
    EXPECT_EQ(cobro::Linea(cobro::LeerLinea(antigua)), antigua) << "an older till's summed line";

    const std::pair<const char*, const char*> malas[] = {
        {"3\t1\t100\t", "«3» no es la clase de un documento (1 o 2)"},
        {"1\tx\t100\t", "«x» no es un número de documento"},
        {"1\t1\t\t", "«» no es un importe en céntimos"},
        {"1\t1\t100\t1\t14/12/2026\t0\t0\t", "«14/12/2026» no es una fecha (aaaa-mm-dd)"},
        {"1\t1\t100\t1\t2026-12-14\t1,5\t2,62\t", "«1,5» no es un total del día"},
        {"1\t1\t100\t1\t2026-12-14\t", "no tiene 3, 4, 6 o 7 campos"},
        {"1\t1\t100\t1\t2026-12-14\t?\t12\t", "no es un par de totales del día"},
        {"1\t1\t100\t1\tx", "«x» sigue al último campo"},
    };
    for (const auto& [linea, mensaje] : malas) {
        SCOPED_TRACE(linea);
        const QString m = mensajeDeError([&] { cobro::LeerLinea(QString::fromUtf8(linea)); });
        EXPECT_TRUE(m.contains(QString::fromUtf8(mensaje))) << m.toStdString();
    }
}

namespace {

class Pendientes : public ::testing::Test {
protected:
    QString Ruta(const char* nombre) const { return dir.filePath(QLatin1String(nombre)); }
    QByteArray Archivo() const { return kit::Leer(Ruta("Cobro.txt")); }
    QTemporaryDir dir;
};

}  // namespace

// The file as a run changes it: a payment begun, its amount summed, the
// amounts saved; a document that goes on while another's amount could not be
// saved keeps both lines.
TEST_F(Pendientes, TheFileFollowsEachPayment)
{
    cobro::Pendientes p(Ruta("Cobro.txt"));
    p.Cargar();
    EXPECT_TRUE(p.Ids().isEmpty());
    p.Cobrando(Factura(1, 1));
    EXPECT_EQ(Archivo(), "1\t1\t2800\t1\t\r\n");
    Registro segundo = Factura(1, 1);
    segundo.importe = 3000;
    p.Cobrando(segundo);  // the same document, paid again
    EXPECT_EQ(Archivo(), "1\t1\t3000\t1\t\r\n");
    p.Sumado(QDate(2026, 12, 14), TTablaTotales(), 33.6);
    EXPECT_EQ(p.Actual(), 0);
    EXPECT_EQ(Archivo(), "1\t1\t3000\t1\t2026-12-14\t-\t33.6\t\r\n");
    // "Totales.txt" was not saved; the next invoice is paid meanwhile.
    p.Cobrando(Factura(2, 2));
    EXPECT_EQ(Archivo(), "1\t1\t3000\t1\t2026-12-14\t-\t33.6\t\r\n1\t2\t2800\t2\t\r\n");
    p.Asentados();
    EXPECT_EQ(Archivo(), "1\t2\t2800\t2\t\r\n");
    p.Quitar(p.Actual());
    EXPECT_FALSE(QFile::exists(Ruta("Cobro.txt")));

    // A start finds what a stopped run left.
    p.Cobrando(Factura(3, 3));
    cobro::Pendientes otra(Ruta("Cobro.txt"));
    otra.Cargar();
    ASSERT_EQ(otra.Ids().size(), 1);
    EXPECT_EQ(otra.De(otra.Ids()[0]).numero, 3);
}

// A record that cannot be written changes nothing and names the file; one
// that cannot be read is moved aside, or, when it cannot be, stays and stops
// every later record.
TEST_F(Pendientes, ARecordThatCannotBeWrittenOrReadIsNeverLost)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Cobro.txt")));
    cobro::Pendientes p(Ruta("Cobro.txt"));
    QString m = mensajeDeError([&] { p.Cargar(); });
    EXPECT_TRUE(m.contains(QStringLiteral("es una carpeta, no un archivo normal. Se deja como está"))) << m.toStdString();
    EXPECT_TRUE(p.Bloqueado());
    for (auto intento : {+[](cobro::Pendientes& q) { q.Comprobar(); },
                         +[](cobro::Pendientes& q) { q.Cobrando(Factura(1, 1)); }}) {
        m = mensajeDeError([&] { intento(p); });
        EXPECT_TRUE(m.contains(Ruta("Cobro.txt"))) << m.toStdString();
    }
    EXPECT_TRUE(p.Ids().isEmpty());
    EXPECT_EQ(p.Actual(), 0);
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Cobro.txt")));
    p.Cargar();
    EXPECT_FALSE(p.Bloqueado()) << "gone, it blocks nothing more";

    kit::Escribir(Ruta("Cobro.txt"), "1\t1\t2800\t1\t\r\nbasura\r\n");
    m = mensajeDeError([&] { p.Cargar(); });
    EXPECT_TRUE(m.contains(QStringLiteral("en \"%1\"").arg(Ruta("Cobro.ilegible-1.txt")))) << m.toStdString();
    EXPECT_EQ(kit::Leer(Ruta("Cobro.ilegible-1.txt")), "1\t1\t2800\t1\t\r\nbasura\r\n");
    EXPECT_NO_THROW(p.Comprobar());
    p.Cobrando(Factura(2, 2));
    EXPECT_EQ(Archivo(), "1\t2\t2800\t2\t\r\n");
    EXPECT_EQ(kit::Leer(Ruta("Cobro.ilegible-1.txt")), "1\t1\t2800\t1\t\r\nbasura\r\n");
}

// A file holding anything the program never writes (a NUL, a blank, a byte
// of another program, a mark of another encoding) is read as no record at
// all: it is moved aside as it stands, and billing goes on.
TEST_F(Pendientes, ARecordWithAByteTheProgramNeverWritesIsMovedAsideAsItStands)
{
    const QList<QByteArray> campos = {"1", "7", "2800", "7", "2026-12-14", "10", "41.36"};
    const std::pair<const char*, std::function<QByteArray(const QByteArray&)>> cambios[] = {
        {"a NUL inside", [](const QByteArray& c) { return c.left(1) + '\0' + c.mid(1); }},
        {"a NUL after it", [](const QByteArray& c) { return c + '\0'; }},
        {"a blank before", [](const QByteArray& c) { return ' ' + c; }},
        {"a blank after", [](const QByteArray& c) { return c + ' '; }},
        {"a no-break space", [](const QByteArray& c) { return c + '\xA0'; }},
        {"a sign", [](const QByteArray& c) { return '+' + c; }},
        {"a leading zero", [](const QByteArray& c) { return '0' + c; }},
    };
    auto archivo = [&campos](int cambiado, const std::function<QByteArray(const QByteArray&)>& cambio) {
        QByteArray linea;
        for (int i = 0; i < campos.size(); ++i)
            linea += (i == cambiado ? cambio(campos[i]) : campos[i]) + '\t';
        return "1\t1\t2800\t1\t\r\n" + linea + "\r\n";
    };
    QList<QByteArray> contenidos = {"\xEF\xBB\xBF" + archivo(-1, {})};
    for (int i = 0; i < campos.size(); ++i)
        for (const auto& [nombre, cambio] : cambios)
            contenidos.append(archivo(i, cambio));
    {
        // Untouched, the same file is two records.
        kit::Escribir(Ruta("Cobro.txt"), archivo(-1, {}));
        cobro::Pendientes p(Ruta("Cobro.txt"));
        p.Cargar();
        ASSERT_EQ(p.Ids().size(), 2);
        EXPECT_EQ(p.De(p.Ids()[1]).despues, QStringLiteral("41.36"));
        QFile::remove(Ruta("Cobro.txt"));
    }
    for (const QByteArray& contenido : contenidos) {
        SCOPED_TRACE(testing::PrintToString(contenido.toStdString()));
        QTemporaryDir otro;
        const QString ruta = otro.filePath(QStringLiteral("Cobro.txt"));
        kit::Escribir(ruta, contenido);
        cobro::Pendientes p(ruta);
        const QString m = mensajeDeError([&] { p.Cargar(); });
        EXPECT_TRUE(m.contains(QStringLiteral("no se puede leer"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("Se guardó aparte"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral(".."))) << m.toStdString();
        EXPECT_TRUE(p.Ids().isEmpty());
        EXPECT_FALSE(p.Bloqueado());
        EXPECT_FALSE(QFile::exists(ruta));
        EXPECT_EQ(kit::Leer(otro.filePath(QStringLiteral("Cobro.ilegible-1.txt"))), contenido);
    }
    const QString m = mensajeDeError([&] {
        kit::Escribir(Ruta("Cobro.txt"), archivo(2, [](const QByteArray& c) { return c.left(2) + '\0' + c.mid(2); }));
        cobro::Pendientes(Ruta("Cobro.txt")).Cargar();
    });
    EXPECT_TRUE(m.contains(QStringLiteral("(línea 2): «28␀00» no es un importe en céntimos."))) << m.toStdString();
}

// A start's settlement against a real table: an amount the file lacks goes
// into its day and its record keeps the table's new values; one the file
// holds goes; one it cannot explain stays. Nothing changes when the record
// cannot be written.
TEST_F(Pendientes, AStartPostsWhatTheFileLacksAndRecordsWhatItPosted)
{
    TTablaTotales tabla;
    tabla.Sumar(Dia1, QStringLiteral("Total1"), 10);
    tabla.Insertar(Dia1);  // a second line of the day
    tabla.Campo(QStringLiteral("Total1")) = 10;
    tabla.Sumar(Dia2, QStringLiteral("Total1"), 5);
    cobro::Escribir({Sumado(1000, "20", "31.2"), Sumado(500, "5", "10.6", Dia2), Sumado(700, "1", "8.84", Dia2)},
                    Ruta("Cobro.txt"));
    const QByteArray antes = Archivo();

    cobro::Pendientes p(Ruta("Cobro.txt"));
    p.Cargar();
    TTablaTotales copia = tabla;
    texto::VigilarDisco([](texto::PasoDisco, const QString&) { return false; });
    EXPECT_THROW(p.AsentarSumados(copia, copia), Error);
    texto::VigilarDisco({});
    EXPECT_EQ(Archivo(), antes);
    EXPECT_EQ(copia.Total1DelDia(Dia1), 20) << "nothing posted";

    // Day 2 holds 10,6: the second record is in; the third, summed on 1,
    // follows nothing the file holds.
    tabla.Campo(QStringLiteral("Total1")) = 10.6;
    const QList<cobro::Pendientes::Asiento> asientos = p.AsentarSumados(tabla, tabla);
    ASSERT_EQ(asientos.size(), 3);
    EXPECT_EQ(asientos[0].estado, cobro::EnArchivo::Fuera);
    EXPECT_EQ(asientos[1].estado, cobro::EnArchivo::Dentro);
    EXPECT_EQ(asientos[2].estado, cobro::EnArchivo::SinExplicar);
    EXPECT_NEAR(tabla.Total1DelDia(Dia1).value_or(0), 31.2, 1e-9);
    EXPECT_NEAR(tabla.Total1DelDia(Dia2).value_or(0), 10.6, 1e-9);
    EXPECT_EQ(Archivo(), "1\t7\t1000\t7\t2026-12-14\t20\t31.2\t\r\n1\t7\t700\t7\t2026-12-15\t1\t8.84\t\r\n");
    p.Asentados();
    EXPECT_EQ(Archivo(), "1\t7\t700\t7\t2026-12-15\t1\t8.84\t\r\n") << "the unexplained one stays";
}
