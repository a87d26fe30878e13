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
// whether it closed.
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

// A summed amount is in "Totales.txt" once the day's Total1 there is no
// longer what it was before, whatever the locale wrote it with; an amount
// summed while the file could not be read never is.
TEST(CobroPendiente, ASummedAmountIsInTheFileOnceItsDayChanged)
{
    // A total whose binary value has more digits than the file keeps.
    const double viejo = 0.1 + 0.2 + 1234.56;
    const QLocale antes;
    for (const char* localidad : {"es_VE", "en_US"}) {
        SCOPED_TRACE(localidad);
        QLocale::setDefault(QLocale(QString::fromLatin1(localidad)));
        const double leido = static_cast<double>(numero::leer(numero::general(viejo)));
        Registro r = Factura(7);
        r.fecha = QDate(2026, 12, 14);
        r.antes = cobro::TextoAntes(viejo);
        EXPECT_FALSE(cobro::EnTotales(r, leido)) << "the file as it was";
        EXPECT_TRUE(cobro::EnTotales(r, leido + 31.36));
        EXPECT_TRUE(cobro::EnTotales(r, std::nullopt)) << "a day that went away changed too";
        r.antes = cobro::TextoAntes(std::nullopt);
        EXPECT_FALSE(cobro::EnTotales(r, std::nullopt)) << "still no record of the day";
        EXPECT_TRUE(cobro::EnTotales(r, 31.36));
        r.antes = cobro::AntesIlegible;
        EXPECT_FALSE(cobro::EnTotales(r, 31.36));
    }
    QLocale::setDefault(antes);
}

// A line and back, and the lines that cannot be read, each named.
TEST(CobroPendiente, ALineGoesAndComesBack)
{
    Registro sumado = Factura(7, 7);
    sumado.clase = ClaseDocumento::NotaCredito;
    sumado.fecha = QDate(2026, 12, 14);
    sumado.antes = QStringLiteral("1234.56");
    for (const Registro& r : {Factura(7, 7), Factura(0, 3), sumado}) {
        const QString linea = cobro::Linea(r);
        const Registro l = cobro::LeerLinea(linea);
        EXPECT_EQ(cobro::Linea(l), linea);
        EXPECT_EQ(l.Sumado(), r.Sumado());
    }
    EXPECT_EQ(cobro::Linea(sumado), QStringLiteral("2\t7\t2800\t7\t2026-12-14\t1234.56\t"));
    EXPECT_EQ(cobro::LeerLinea(QStringLiteral("1\t4\t1500\t")).NumeroCierre(), 4)
        << "a line of three fields is a payment begun";

    const std::pair<const char*, const char*> malas[] = {
        {"3\t1\t100\t", "«3» no es la clase de un documento (1 o 2)"},
        {"1\tx\t100\t", "«x» no es un número de documento"},
        {"1\t1\t\t", "«» no es un importe en céntimos"},
        {"1\t1\t100\t1\t14/12/2026\t0\t", "«14/12/2026» no es una fecha (aaaa-mm-dd)"},
        {"1\t1\t100\t1\t2026-12-14\t1,5\t", "«1,5» no es un total del día"},
        {"1\t1\t100\t1\t2026-12-14\t", "no tiene 3, 4 o 6 campos"},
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
    p.Sumado(QDate(2026, 12, 14), QStringLiteral("-"));
    EXPECT_EQ(p.Actual(), 0);
    EXPECT_EQ(Archivo(), "1\t1\t3000\t1\t2026-12-14\t-\t\r\n");
    // "Totales.txt" was not saved; the next invoice is paid meanwhile.
    p.Cobrando(Factura(2, 2));
    EXPECT_EQ(Archivo(), "1\t1\t3000\t1\t2026-12-14\t-\t\r\n1\t2\t2800\t2\t\r\n");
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
    EXPECT_TRUE(m.contains(QStringLiteral("It is a directory"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("Se deja como está"))) << m.toStdString();
    for (auto intento : {+[](cobro::Pendientes& q) { q.Comprobar(); },
                         +[](cobro::Pendientes& q) { q.Cobrando(Factura(1, 1)); }}) {
        m = mensajeDeError([&] { intento(p); });
        EXPECT_TRUE(m.contains(Ruta("Cobro.txt"))) << m.toStdString();
    }
    EXPECT_TRUE(p.Ids().isEmpty());
    EXPECT_EQ(p.Actual(), 0);
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Cobro.txt")));

    kit::Escribir(Ruta("Cobro.txt"), "1\t1\t2800\t1\t\r\nbasura\r\n");
    m = mensajeDeError([&] { p.Cargar(); });
    EXPECT_TRUE(m.contains(QStringLiteral("en \"%1\"").arg(Ruta("Cobro.ilegible-1.txt")))) << m.toStdString();
    EXPECT_EQ(kit::Leer(Ruta("Cobro.ilegible-1.txt")), "1\t1\t2800\t1\t\r\nbasura\r\n");
    EXPECT_NO_THROW(p.Comprobar());
    p.Cobrando(Factura(2, 2));
    EXPECT_EQ(Archivo(), "1\t2\t2800\t2\t\r\n");
    EXPECT_EQ(kit::Leer(Ruta("Cobro.ilegible-1.txt")), "1\t1\t2800\t1\t\r\nbasura\r\n");
}
