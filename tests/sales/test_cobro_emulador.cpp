// Each invoice printed once and posted once wherever the program stops
// between its payment and its posting, against the emulator through the real
// window: a stop at every durable step, "Totales.txt" that cannot be saved, a
// payment record that cannot be written; and what the till says when the
// printer goes away in the middle of a document.

#include "DocumentosConFallos.h"

#include "NumeroTexto.h"
#include "TablaTotales.h"
#include "TextoArchivo.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace documentos;

QString Numero(int n)
{
    return QString::number(n).rightJustified(8, u'0');
}

// Where a stopped program leaves the payment, for a start to settle.
class CobroEnEmulador : public DocumentosConFallos {
protected:
    void TearDown() override
    {
        texto::VigilarDisco({});
        DocumentosConFallos::TearDown();
    }
    QString Cobro() const { return Ruta(QStringLiteral("Cobro.txt")); }
    // The printer printed invoice n once, and nothing is left open.
    void FacturaUnaVez(int n)
    {
        EXPECT_FALSE(Abierto());
        EXPECT_EQ(Invoices(), n);
        EXPECT_EQ(Diario().count(QStringLiteral("FIN FACTURA ") + Numero(n)), 1);
    }
    // Today's Total1 summed over every line of today in "Totales.txt";
    // nothing while it has none.
    std::optional<double> TotalDeHoy() const
    {
        std::optional<double> total;
        const QString hoy = TTablaTotales::TextoFecha(QDate::currentDate());
        for (const QString& l : texto::deAnsi(kit::Leer(Ruta("Totales.txt"))).split(QStringLiteral("\r\n"))) {
            if (l.section(u'\t', 0, 0) == hoy)
                total = total.value_or(0) + QLocale().toDouble(l.section(u'\t', 1, 1));
        }
        return total;
    }
    // "Totales.txt" with these Total1 lines of today (none: no file).
    void TotalesDeHoy(const QList<double>& totales)
    {
        QList<QByteArray> lineas;
        for (double t : totales)
            lineas.append(texto::aAnsi(TTablaTotales::Linea({QDate::currentDate(), t, 0})));
        QFile::remove(Ruta("Totales.txt"));
        if (!lineas.isEmpty())
            kit::Escribir(Ruta("Totales.txt"), kit::Lineas(lineas));
    }
    // F5 on the sale; from the durable step `parar` on (counted from the
    // payment record's first), every step fails, as nothing more reaches
    // the disk once the program is killed or the power is cut. A step
    // `soloEse` fails alone: the program goes on.
    void F5Parando(int parar, bool soloEse = false)
    {
        int paso = 0;
        texto::VigilarDisco([&](texto::PasoDisco, const QString& ruta) {
            if (paso == 0 && QFileInfo(ruta).fileName() != QStringLiteral("Cobro.txt"))
                return true;
            ++paso;
            return soloEse ? paso != parar : paso < parar;
        });
        ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        texto::VigilarDisco({});
    }
};

// The program stops at each durable step from the payment record's write
// to its removal, as a kill or a power cut would stop it: nothing more
// reaches the disk from that step on, and the program goes no further. A
// start in the same folder then settles the invoice, and F5 finishes it when
// the stop left it open on the printer: printed once, posted once.
TEST_F(CobroEnEmulador, AStopAtAnyStepFromTheRecordToItsRemovalPostsOnce)
{
    // The record (data, rename, folder), the record summed (the same three),
    // "Totales.txt" (the same three), the record removed (removal, folder).
    constexpr int Pasos = 11;
    double posteado = 0;
    for (int parar = 1; parar <= Pasos + 1; ++parar) {
        SCOPED_TRACE(testing::Message() << "stopped at step " << parar);
        VenderDosProductos();
        int paso = 0;
        texto::VigilarDisco([&](texto::PasoDisco, const QString& ruta) {
            if (paso == 0 && QFileInfo(ruta).fileName() != QStringLiteral("Cobro.txt"))
                return true;
            return ++paso < parar;
        });
        ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        texto::VigilarDisco({});
        ASSERT_EQ(paso, std::min(parar, Pasos)) << "the steps of one F5 changed";
        kit::LimpiarMensajes();

        Reiniciar(false);
        // Left open on the printer: F5 finishes it as it stands.
        if (Abierto())
            QTest::keyClick(ui->Items, Qt::Key_F5);
        kit::LimpiarMensajes();
        posteado += 28;
        FacturaUnaVez(parar);
        EXPECT_NEAR(Posteado().value_or(0), posteado, 1e-9);
        EXPECT_FALSE(QFile::exists(Cobro()));
    }
    EXPECT_EQ(Veces(LineaCafe), Pasos + 1);
}

// "Totales.txt" cannot be saved while two invoices are paid: each says so,
// their records stay, and the next start, with the file writable again,
// posts both, once.
TEST_F(CobroEnEmulador, PostingsThatCannotBeSavedKeepTheirRecords)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Totales.txt")));
    for (int i = 0; i < 2; ++i) {
        VenderDosProductos();
        ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        Mensajes({QStringLiteral("No se puede escribir el archivo \"Totales.txt\": es una carpeta, no un "
                                 "archivo normal. El importe de 25,00 de la factura 0000000%1 queda anotado en "
                                 "\"Cobro.txt\" y se sumará a los totales del día la próxima vez que se guarde "
                                 "\"Totales.txt\" o que arranque el programa.")
                      .arg(i + 1)});
        EXPECT_EQ(ui->Items->RowCount(), 0) << "the invoice was printed and paid";
    }
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Each summed on what the table held: the second on the first.
    EXPECT_EQ(kit::Leer(Cobro()),
              ("1\t1\t2500\t1\t" + hoy + "\t-\t28\t\r\n1\t2\t2500\t2\t" + hoy + "\t28\t56\t\r\n").toLatin1());

    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Totales.txt")));
    // A start whose save of "Totales.txt" fails keeps both records too.
    texto::VigilarDisco([](texto::PasoDisco, const QString& ruta) {
        return QFileInfo(ruta).fileName() != QStringLiteral("Totales.txt");
    });
    Reiniciar(false);
    texto::VigilarDisco({});
    const QString sumada = QStringLiteral(
        "La factura 00000001 se había cobrado cuando el programa se cerró, y su importe de 25,00 no había "
        "llegado a \"Totales.txt\": se sumó ahora a los totales del día.");
    Mensajes({sumada, QStringLiteral("La factura 00000002 se había cobrado"),
              QStringLiteral("No se puede escribir el archivo \"Totales.txt\": error de entrada/salida. Los "
                             "importes de 25,00 de la factura 00000001, 25,00 de la factura 00000002 quedan "
                             "anotados en \"Cobro.txt\" y se sumarán a los totales del día la próxima vez que "
                             "se guarde \"Totales.txt\" o que arranque el programa.")});
    EXPECT_FALSE(Posteado().has_value());
    Reiniciar(false);
    Mensajes({sumada, QStringLiteral("La factura 00000002 se había cobrado")});
    FacturaUnaVez(2);
    EXPECT_NEAR(Posteado().value_or(0), 2 * 28.0, 1e-9);
    EXPECT_FALSE(QFile::exists(Cobro()));
    Reiniciar();
    EXPECT_NEAR(Posteado().value_or(0), 2 * 28.0, 1e-9) << "never twice";
}

// Durable steps of an F5 from its payment record on: the record (data,
// rename, folder), the record summed (the same three), "Totales.txt" (the
// same three), the record removed (removal, folder).
constexpr int AntesDeGuardarTotales = 7;
constexpr int TrasRenombrarTotales = 9;

// Under either decimal separator, as "Totales.txt" is written under it.
class CobroEnLocalidad : public CobroEnEmulador, public ::testing::WithParamInterface<const char*> {
protected:
    QLocale Localidad() const override { return QLocale(QString::fromLatin1(GetParam())); }
};

// Whether "Totales.txt" holds a summed amount is read from the day's total
// over every line of the day, whatever the file went through between a stop
// and the next start: each case is an F5 stopped at a step, then a start.
TEST_P(CobroEnLocalidad, AStartFindsThePostingInTotalesOverEveryLineOfTheDay)
{
    const QString hoy = TTablaTotales::TextoFecha(QDate::currentDate());
    const QString revisar = QStringLiteral(
        "se sumó a los totales del día %1, pero \"Totales.txt\" tiene para ese día %2, que lo anotado en "
        "\"Cobro.txt\" no explica: no se sumó de nuevo. Revise el total de documentos del día %1 en "
        "\"Totales.txt\"; el cobro sigue anotado en \"Cobro.txt\" hasta entonces.");
    struct Caso {
        const char* nombre;
        QList<double> antes;    // today's lines before the F5
        int parar;
        std::optional<QList<double>> entre;  // today's lines put there between the stop and the start
        std::optional<double> total;  // today's total after the start
        QString mensaje;        // what the start says; empty: nothing
    };
    const Caso casos[] = {
        {"two lines of the day, stopped once the posting reached the file", {10, 10}, TrasRenombrarTotales,
         {}, 20 + 28.0, {}},
        {"two lines of the day, stopped before the save", {10, 20}, AntesDeGuardarTotales, {}, 30 + 28.0,
         QStringLiteral("no había llegado a \"Totales.txt\": se sumó ahora")},
        {"no line of the day, stopped before the save, and none at the start", {}, AntesDeGuardarTotales,
         {}, 28.0, QStringLiteral("se sumó ahora")},
        {"the file edited between the stop and the start", {10}, AntesDeGuardarTotales,
         QList<double>{99}, 99.0,
         revisar.arg(hoy, QStringLiteral("un total de documentos de ") + numero::n82(99).trimmed())},
        {"the file removed between the stop and the start", {10}, AntesDeGuardarTotales,
         QList<double>{}, std::nullopt, revisar.arg(hoy, QStringLiteral("ningún total"))},
    };
    int facturas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(Cobro());
        TotalesDeHoy(c.antes);
        Reiniciar();
        VenderDosProductos();
        F5Parando(c.parar);
        FacturaUnaVez(++facturas);
        kit::LimpiarMensajes();
        if (c.entre)
            TotalesDeHoy(*c.entre);
        Reiniciar(false);
        Mensajes(c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_EQ(TotalDeHoy().has_value(), c.total.has_value());
        EXPECT_NEAR(TotalDeHoy().value_or(0), c.total.value_or(0), 1e-9);
        // A value no record explains keeps the record for someone to look at.
        EXPECT_EQ(QFile::exists(Cobro()), c.mensaje.contains(QStringLiteral("Revise")));
        Reiniciar(false);
        Mensajes(c.mensaje.contains(QStringLiteral("Revise")) ? QStringList{c.mensaje} : QStringList());
        EXPECT_NEAR(TotalDeHoy().value_or(0), c.total.value_or(0), 1e-9) << "never twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Localidades, CobroEnLocalidad, ::testing::Values("es_VE", "en_US"));

// A save of "Totales.txt" whose folder could not be flushed: the file may
// hold it or not after a power cut. The next invoice is stopped before its
// own save; a start settles both either way, each posted once.
TEST_F(CobroEnEmulador, AFolderFlushThatFailedLeavesEitherVersionToSettle)
{
    int facturas = 0;
    for (const bool deshecho : {false, true}) {
        SCOPED_TRACE(deshecho ? "the power cut undid the first save" : "the first save stayed");
        QFile::remove(Cobro());
        TotalesDeHoy({10});
        const QByteArray antes = kit::Leer(Ruta("Totales.txt"));
        Reiniciar();
        VenderDosProductos();
        F5Parando(TrasRenombrarTotales, true);
        Mensajes({QStringLiteral("No se puede escribir el archivo \"Totales.txt\": el cambio se hizo, pero su "
                                 "carpeta no se pudo asegurar en el disco")});
        VenderDosProductos();
        F5Parando(AntesDeGuardarTotales);
        facturas += 2;
        FacturaUnaVez(facturas);
        kit::LimpiarMensajes();
        if (deshecho)
            kit::Escribir(Ruta("Totales.txt"), antes);
        Reiniciar(false);
        Mensajes(deshecho ? QStringList{QStringLiteral("se sumó ahora"), QStringLiteral("se sumó ahora")}
                          : QStringList{QStringLiteral("se sumó ahora")});
        EXPECT_NEAR(TotalDeHoy().value_or(0), 10 + 2 * 28.0, 1e-9);
        EXPECT_FALSE(QFile::exists(Cobro()));
    }
}

// A "Cobro.txt" that the start-up could neither read nor move aside (here a
// folder) blocks billing only while it stands there: gone, the next F5
// bills; replaced by a readable record, that record is settled as at a
// start, then the sale is billed.
TEST_F(CobroEnEmulador, ARecordThatBlockedBillingIsLookedAtAgain)
{
    struct Caso {
        const char* nombre;
        QByteArray despues;  // what stands there then; empty: nothing
        QString mensaje;
        double total;
    };
    const QByteArray hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    const Caso casos[] = {
        {"removed", {}, {}, 28.0},
        {"a readable record put there", "1\t9\t1000\t9\t" + hoy + "\t-\t11.2\t\r\n",
         QStringLiteral("La factura 00000009 se había cobrado cuando el programa se cerró, y su importe de "
                        "10,00 no había llegado a \"Totales.txt\": se sumó ahora a los totales del día."),
         11.2 + 28.0},
    };
    int facturas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TotalesDeHoy({});
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Cobro.txt")));
        Reiniciar(false);
        Mensajes({QStringLiteral("No se puede abrir el archivo \"Cobro.txt\": es una carpeta, no un archivo "
                                 "normal. Se deja como está, y mientras siga ahí no se imprime ninguna factura "
                                 "ni nota de crédito; F5 y F6 lo vuelven a mirar antes de imprimir.")});
        VenderDosProductos();
        {
            kit::CerradorDeModales cerrador;
            QTest::keyClick(ui->Items, Qt::Key_F5);
            EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form";
        }
        Mensajes({QStringLiteral("El cobro no se podría anotar en \"Cobro.txt\" hasta que se sume a los "
                                 "totales del día: No se puede abrir el archivo \"Cobro.txt\": es una carpeta")});
        ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Cobro.txt")));
        if (!c.despues.isEmpty())
            kit::Escribir(Cobro(), c.despues);
        ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        Mensajes(c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        FacturaUnaVez(++facturas);
        EXPECT_NEAR(TotalDeHoy().value_or(0), c.total, 1e-9);
        EXPECT_FALSE(QFile::exists(Cobro()));
        EXPECT_EQ(ui->Items->RowCount(), 0);
    }
}

// A start that cannot rewrite the record says what that means for billing,
// changes nothing, and the next start settles it.
TEST_F(CobroEnEmulador, AStartThatCannotRewriteTheRecordSaysWhatThatMeans)
{
    TotalesDeHoy({11.2});
    const QByteArray hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    const QByteArray registro = "1\t9\t1000\t9\t" + hoy + "\t-\t11.2\t\r\n";
    kit::Escribir(Cobro(), registro);
    texto::VigilarDisco([](texto::PasoDisco paso, const QString&) { return paso != texto::PasoDisco::Borrar; });
    Reiniciar(false);
    texto::VigilarDisco({});
    Mensajes({QStringLiteral("No se puede borrar el archivo \"Cobro.txt\": error de entrada/salida. Ningún "
                             "cobro anotado se sumó a los totales del día ni se quitó: se revisan de nuevo al "
                             "próximo arranque. Mientras \"Cobro.txt\" no se pueda escribir, F5 y F6 no "
                             "imprimen nada.")});
    EXPECT_EQ(kit::Leer(Cobro()), registro);
    Reiniciar();
    EXPECT_FALSE(QFile::exists(Cobro()));
    EXPECT_NEAR(TotalDeHoy().value_or(0), 11.2, 1e-9);
}

// A payment record that could not be written: F5 and F7 print nothing and
// say which file and why, and the sale stays; once the file can be
// written, the sale is billed.
TEST_F(CobroEnEmulador, NothingIsOpenedThatCouldNotBePaid)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Cobro.txt")));
    VenderDosProductos();
    const qsizetype antes = Recibidos().size();
    {
        kit::CerradorDeModales cerrador;
        QTest::keyClick(ui->Items, Qt::Key_F5);
        EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form";
    }
    const QString porQue = QStringLiteral(
        "El cobro no se podría anotar en \"Cobro.txt\" hasta que se sume a los totales del día: No se "
        "puede escribir el archivo \"Cobro.txt\": es una carpeta, no un archivo normal. No se imprimió "
        "nada y la venta sigue en la rejilla.");
    Mensajes({porQue});
    ImprimirConF7(QStringLiteral("3"), QStringLiteral("1"));
    Mensajes({porQue});
    EXPECT_EQ(Recibidos().size(), antes);
    EXPECT_EQ(ui->Items->RowCount(), 2);
    EXPECT_FALSE(ui->edlisto->Active());

    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Cobro.txt")));
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});
    FacturaUnaVez(1);
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);
}

// The printer goes away once the customer lines, both rows and "3" are on
// it: the cashier reads that the invoice's state on the printer is not
// known and that F5 or F6 finishes it, not that nothing was printed; once
// the printer is back, F5 finishes it, once.
TEST_F(CobroEnEmulador, APrinterLostInTheMiddleOfAnInvoiceIsToldAsSuch)
{
    VenderDosProductos();
    // Four customer lines, S2, Cafe, S2, Torta, S2, "3": the payment finds no printer.
    const int n = Tras(10);
    CambiarFallos([n](fpemu::FallosTransporte& f) {
        f.irseTrasN = n;
        f.ausenciaMs = 1500;
    });
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({QStringLiteral("La impresora de COM1 dejó de estar al alcance en medio de la factura 00000001: "
                             "se apagó o se desconectó. No se sabe en qué estado quedó en la impresora; en "
                             "cuanto vuelva, pulse F5 o F6 para terminarla. No se sumó nada a los totales "
                             "del día.")});
    EXPECT_TRUE(Abierto());
    EXPECT_EQ(LineasDelDiario(QStringLiteral("Cafe")), 1);

    EsperarImpresora();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({Terminada});
    FacturaUnaVez(1);
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);
}

// A printer whose "S1" and "S2" carry only the fields the labels read: the
// till counts the printer's invoices from "S1" and knows no count of its
// credit notes. A document cut short after its closing payment, after an
// F5 on an empty grid that opened nothing on the printer.
struct Corte {
    const char* nombre;
    bool notaCredito;
    bool reiniciar;  // the program started again; else its key once the printer is back
    QString mensaje;
    double posteado;
};

void PrintTo(const Corte& c, std::ostream* os)
{
    *os << c.nombre;
}

class CobroConCamposBase : public CobroEnEmulador, public ::testing::WithParamInterface<Corte> {
protected:
    void AjustarImpresora(fpemu::Opciones& o) override { o.soloCamposBase = true; }
};

TEST_P(CobroConCamposBase, ADocumentCutShortAfterItsClosingPaymentIsSettledOnce)
{
    const Corte& c = GetParam();
    const Qt::Key tecla = c.notaCredito ? Qt::Key_F6 : Qt::Key_F5;
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});
    ASSERT_EQ(Invoices(), 0) << "an empty grid opens nothing";

    VenderDosProductos();
    // Customer lines (a credit note's reference too), S2, two rows each with
    // its S2, "3", the closing payment: then the printer is gone a while.
    const int n = Tras(c.notaCredito ? 12 : 11);
    CambiarFallos([n](fpemu::FallosTransporte& f) {
        f.irseTrasN = n;
        f.ausenciaMs = 300;
    });
    ResponderCliente();
    QTest::keyClick(ui->Items, tecla);
    Mensajes({NoRespondio + QStringLiteral(" a la consulta de estado S2")});
    EXPECT_FALSE(Abierto()) << "the printer closed it";
    EsperarImpresora();
    CambiarFallos([](fpemu::FallosTransporte& f) { f = fpemu::FallosTransporte(); });

    const qsizetype antes = Recibidos().size();
    if (c.reiniciar)
        Reiniciar(false);
    else
        QTest::keyClick(ui->Items, tecla);
    Mensajes({c.mensaje});
    // Only questions went to the printer: nothing printed again, no payment.
    for (const QByteArray& comando : Recibidos().mid(antes))
        EXPECT_TRUE(comando.startsWith('S')) << comando.constData();
    EXPECT_NEAR(Posteado().value_or(0), c.posteado, 1e-9);
    EXPECT_FALSE(QFile::exists(Cobro()));
    if (!c.notaCredito)
        FacturaUnaVez(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cortes, CobroConCamposBase,
    ::testing::Values(
        Corte{"InvoiceAtARestart", false, true,
              QStringLiteral("La factura 00000001 ya estaba impresa y cerrada en la impresora: se sumó a los "
                             "totales del día y no se imprimió nada."),
              28.0},
        Corte{"InvoiceByF5", false, false,
              QStringLiteral("La factura 00000001 ya estaba impresa y cerrada en la impresora: se sumó a los "
                             "totales del día y no se imprimió nada."),
              28.0},
        Corte{"CreditNoteAtARestart", true, true,
              QStringLiteral("La nota de crédito quedó sin terminar cuando el programa se cerró, y la "
                             "impresora no dice si la cerró: su importe de 25,00 no se sumó a los totales del "
                             "día. Revise el diario de la impresora."),
              0.0},
        Corte{"CreditNoteByF6", true, false,
              QStringLiteral("La nota de crédito quedó sin terminar, y la impresora no dice si la cerró: su "
                             "importe de 25,00 no se sumó a los totales del día. Revise el diario de la "
                             "impresora. No se imprimió nada. Sus filas siguen en la rejilla: si el diario la "
                             "muestra cerrada, no las imprima de nuevo."),
              0.0}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
