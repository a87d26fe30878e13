// Every sale billed exactly once when the printer stops, refuses or goes
// silent in the middle of a document and comes back: against the emulator
// on a pseudo-terminal, through the real window, with the emulator's fault
// options. Each case reads the journal (what went on paper), the raw log
// (what the printer received) and "Totales.txt" (what was posted).

#include "DocumentosConFallos.h"

#include "NumeroTexto.h"
#include "TablaTotales.h"
#include "Ucliente.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

using namespace documentos;

// Case 1: F7 opened the invoice; F5 goes on with it, prints only what is not
// on it yet, tells once that the customer lines did not go, and pays.
TEST_F(DocumentosConFallos, F7ThenF5BillsTheRowOnce)
{
    ImprimirConF7(QStringLiteral("3"), QStringLiteral("2"));
    ASSERT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();
    ASSERT_EQ(ui->Items->RowCount(), 1);
    ResponderCliente({QStringLiteral("Ana Diaz")});
    QTest::keyClick(ui->Items, Qt::Key_F5);

    Mensajes({SinCliente});
    const QByteArray empanada = comandos::lineaVenta("Empanada de queso", "A", 6.51, 2);
    EXPECT_EQ(Veces(empanada), 1);
    // 13,02 and 1,56 of tax, paid once.
    EXPECT_EQ(Veces("201000000001458"), 1);
    EXPECT_EQ(Invoices(), 1);
    EXPECT_FALSE(Abierto());
    EXPECT_EQ(LineasDelDiario(QStringLiteral("Empanada de queso")), 1);
    EXPECT_TRUE(Diario().contains(QRegularExpression(QStringLiteral("\nTOTAL +14,58\n"))));
    EXPECT_FALSE(Diario().contains(QStringLiteral("Ana Diaz")));
    EXPECT_NEAR(Posteado().value_or(0), 1.12 * 14.58, 1e-9);
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// Under either decimal separator: the amounts shown are read back, and
// the messages name them as the labels show them.
class DocumentosConFallosEnLocalidad : public DocumentosConFallos,
                                       public ::testing::WithParamInterface<const char*> {
protected:
    QLocale Localidad() const override { return QLocale(QString::fromLatin1(GetParam())); }
};

// Case 2: the payment is refused and F4's stop ends the invoice; the printer
// then takes it, and the next F5 finishes that invoice without printing
// into it. Meanwhile F7 and "Cocina" send nothing.
TEST_P(DocumentosConFallosEnLocalidad, ARefusedPaymentLeavesTheInvoiceForTheNextF5ToFinish)
{
    const QString veinticinco = numero::n82(25).trimmed();
    Rechazar("201000000002500");
    VenderDosProductos();
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({QStringLiteral("La impresora no aceptó el pago de ") + veinticinco});
    EXPECT_TRUE(Abierto());
    EXPECT_FALSE(Posteado().has_value());
    EXPECT_EQ(ui->Items->RowCount(), 2);

    const qsizetype antes = Recibidos().size();
    ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
    kit::CerradorDeModales cerrador;
    QTest::mouseClick(ui->btCocina, Qt::LeftButton);
    EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form for the ticket";
    Mensajes({Pendiente, Pendiente});
    EXPECT_EQ(Recibidos().size(), antes) << "nothing sent";
    EXPECT_EQ(ui->Items->RowCount(), 2);

    Rechazar(QByteArray());
    QTest::keyClick(ui->Items, Qt::Key_F5);
    EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form for the finished invoice";
    Mensajes({Terminada + QStringLiteral(": se terminó con el pago de ") + veinticinco});
    EXPECT_EQ(Veces(LineaCafe), 1);
    EXPECT_EQ(Veces(LineaTorta), 1);
    EXPECT_EQ(Invoices(), 1);
    EXPECT_FALSE(Abierto());
    EXPECT_EQ(Diario().count(QRegularExpression(QStringLiteral("\nTOTAL +25,00\n"))), 1);
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(SubtotalVenta, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Localidades, DocumentosConFallosEnLocalidad,
                         ::testing::Values("es_VE", "en_US"));

// Case 3: after F4's stop the cashier starts the next sale; its F5 first
// finishes the invoice left open, then the next F5 bills the new sale alone.
TEST_F(DocumentosConFallos, TheNextSaleIsNotBilledOnTheInvoiceLeftOpen)
{
    Rechazar("201000000002500");
    VenderDosProductos();
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({QStringLiteral("La impresora no aceptó el pago de 25,00")});
    Rechazar(QByteArray());

    QTest::mouseClick(ui->Button8, Qt::LeftButton);  // "Nueva venta"
    QTest::mouseClick(ui->btp1, Qt::LeftButton);
    ASSERT_EQ(ui->Items->RowCount(), 1);
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({Terminada + QStringLiteral(": se terminó con el pago de 25,00")});
    EXPECT_EQ(Invoices(), 1);
    EXPECT_EQ(ui->Items->RowCount(), 1) << "the new sale stays in the grid";
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);

    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});
    EXPECT_EQ(Invoices(), 2);
    EXPECT_EQ(Veces(LineaCafe), 2) << "once in each sale";
    EXPECT_EQ(Veces(LineaTorta), 1);
    EXPECT_EQ(Diario().count(QRegularExpression(QStringLiteral("\nTOTAL +25,00\n"))), 1);
    EXPECT_EQ(Diario().count(QRegularExpression(QStringLiteral("\nTOTAL +14,00\n"))), 1);
    EXPECT_NEAR(Posteado().value_or(0), 28.0 + 1.12 * 14, 1e-9);
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// Case 4: the printer goes away after the first row (switched off, its cable
// pulled) and comes back on its port. While it is away every key says so,
// naming the port; once back it is reached again without a restart or a port
// search. Its invoice holds that row only; it is finished as it stands, and
// the row that never reached it goes on the next invoice.
TEST_F(DocumentosConFallos, APrinterGoneAfterTheFirstRowIsReachedAgainAndBillsEachRowOnce)
{
    VenderDosProductos();
    // Four customer lines, S2, Cafe, S2: then gone until it is brought back.
    const int n = Tras(7);
    CambiarFallos([n](fpemu::FallosTransporte& f) { f.irseTrasN = n; });
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({NoRespondio + QStringLiteral(" a la línea «Torta»")});
    EXPECT_TRUE(Abierto());
    EXPECT_FALSE(Posteado().has_value());
    EXPECT_EQ(ui->Items->RowCount(), 2);

    const QString lejos = QStringLiteral("La impresora de COM1 no está al alcance");
    ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
    QTest::keyClick(ui->Items, Qt::Key_F5);
    QTest::mouseClick(ui->Button11, Qt::LeftButton);  // X
    Mensajes({QStringLiteral("quedó sin terminar"), lejos, lejos});

    Servidor().volver();
    EsperarImpresora();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({Terminada + QStringLiteral(": se terminó con el pago de 14,00")});
    EXPECT_EQ(ui->Items->RowCount(), 1);
    EXPECT_EQ(ui->Items->Cells(0, 0), QStringLiteral("Torta"));
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});

    EXPECT_EQ(Veces(LineaCafe), 1);
    EXPECT_EQ(Veces(LineaTorta), 1);
    EXPECT_EQ(Invoices(), 2);
    EXPECT_EQ(LineasDelDiario(QStringLiteral("Cafe")), 1);
    EXPECT_EQ(LineasDelDiario(QStringLiteral("Torta")), 1);
    EXPECT_NEAR(Posteado().value_or(0), 1.12 * 14 + 1.12 * 11, 1e-9);
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// An F7 line without an answer stays in the sale marked as in doubt; the
// printer's count of lines tells F5 whether it took it, and the invoice
// then holds it once either way.
TEST_F(DocumentosConFallos, AnF7LineWithoutAnswerIsBilledOnceWhetherOrNotItPrinted)
{
    struct Caso {
        const char* nombre;
        bool impresa;  // the printer took the line, its answer was lost
    };
    for (const Caso& c : {Caso{"silent: not taken", false}, Caso{"answer lost: taken", true}}) {
        SCOPED_TRACE(c.nombre);
        const QRegularExpression total25(QStringLiteral("\nTOTAL +25,00\n"));
        const qsizetype tortas = Veces(LineaTorta);
        const qsizetype facturas = Diario().count(total25);
        ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
        ASSERT_TRUE(kit::MensajesCapturados().isEmpty());
        const int n = Tras(1);
        CambiarFallos([&](fpemu::FallosTransporte& f) {
            f.silencioso = !c.impresa;
            f.perderAcuseN = c.impresa ? n : 0;
            f.irseTrasN = c.impresa ? n : 0;
            f.ausenciaMs = 300;
        });
        ImprimirConF7(QStringLiteral("2"), QStringLiteral("1"));
        Mensajes({NoRespondio + QStringLiteral(" a la línea «Torta»")});
        ASSERT_EQ(ui->Items->RowCount(), 2) << "the row stays in the sale";
        EXPECT_EQ(w->Marca(1), TFMainFactura::MarcaFila::Incierta);

        CambiarFallos([](fpemu::FallosTransporte& f) { f = fpemu::FallosTransporte(); });
        if (c.impresa)
            EsperarImpresora();
        ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        Mensajes({SinCliente});
        EXPECT_EQ(Veces(LineaTorta), tortas + 1);
        EXPECT_FALSE(Abierto());
        EXPECT_EQ(Diario().count(total25), facturas + 1);
        EXPECT_EQ(ui->Items->RowCount(), 0);
    }
    EXPECT_EQ(Veces(LineaCafe), 2) << "one sale each";
    EXPECT_EQ(Invoices(), 2);
    EXPECT_NEAR(Posteado().value_or(0), 2 * 28.0, 1e-9);
}

// The printer's "S1" and "S2" with every field, or with only those the
// labels read (the till then counts the printer's invoices from "S1").
class DocumentosConFallosPorCampos : public DocumentosConFallos,
                                     public ::testing::WithParamInterface<bool> {
protected:
    void AjustarImpresora(fpemu::Opciones& o) override { o.soloCamposBase = GetParam(); }
};

// Case 5: the printer takes the closing payment, then does not answer the
// status request. That is no refusal, and nothing is posted yet; the next
// F5 finds the invoice printed, posts it once and prints nothing.
TEST_P(DocumentosConFallosPorCampos, AClosingPaymentWithoutAnswerIsPostedOnceAsAlreadyPrinted)
{
    VenderDosProductos();
    // Four customer lines, S2, two rows each with its S2, "3", the payment.
    const int n = Tras(11);
    CambiarFallos([n](fpemu::FallosTransporte& f) {
        f.irseTrasN = n;
        f.ausenciaMs = 300;
    });
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({NoRespondio + QStringLiteral(" a la consulta de estado S2")});
    EXPECT_EQ(Invoices(), 1);
    EXPECT_FALSE(Abierto());
    EXPECT_FALSE(Posteado().has_value());
    EXPECT_EQ(ui->Items->RowCount(), 2) << "an invoice keeps its grid";
    EXPECT_TRUE(ui->ledFacturando->Active());

    EsperarImpresora();
    const qsizetype antes = Recibidos().size();
    // Open or closed, the till cannot tell until it asks: F7 prints nothing
    // and says so.
    ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
    Mensajes({QStringLiteral("La factura 00000001 quedó sin terminar y no se sabe si sigue abierta "
                             "en la impresora. Pulse F5 o F6 para terminarla antes de imprimir otra "
                             "cosa.")});
    EXPECT_EQ(Recibidos().size(), antes);
    EXPECT_EQ(ui->Items->RowCount(), 2);
    kit::CerradorDeModales cerrador;
    QTest::keyClick(ui->Items, Qt::Key_F5);
    EXPECT_TRUE(cerrador.abiertos.isEmpty());
    Mensajes({QStringLiteral("La factura 00000001 ") + YaImpresa});
    EXPECT_EQ(Recibidos().mid(antes), (QList<QByteArray>{"S2", "S1"})) << "nothing printed";
    EXPECT_EQ(Invoices(), 1);
    EXPECT_EQ(Veces(LineaCafe), 1);
    EXPECT_EQ(Veces(LineaTorta), 1);
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_FALSE(ui->ledFacturando->Active());
}

// Case 6: a printer silent from the start of the invoice. Nothing reaches
// it, so nothing is printed, paid or posted, and the sale stays; once it
// answers, F5 asks what it holds and bills the sale.
TEST_F(DocumentosConFallos, APrinterSilentFromTheStartKeepsTheSale)
{
    VenderDosProductos();
    CambiarFallos([](fpemu::FallosTransporte& f) { f.silencioso = true; });
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({NoRespondio + QStringLiteral(" a los datos del cliente: no se imprimió ninguna fila y "
                                           "la venta sigue en la rejilla; cuando responda, pulse F5 "
                                           "de nuevo")});
    EXPECT_TRUE(Recibidos().isEmpty());
    EXPECT_FALSE(QFile::exists(Ruta("Totales.txt")));
    EXPECT_EQ(ui->Items->RowCount(), 2);
    EXPECT_FALSE(ui->ledFacturando->Active());

    CambiarFallos([](fpemu::FallosTransporte& f) { f.silencioso = false; });
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});
    EXPECT_EQ(Recibidos().value(0), "S2") << "asked first: the last send got no answer";
    EXPECT_EQ(Veces(LineaCafe), 1);
    EXPECT_EQ(Veces(LineaTorta), 1);
    EXPECT_EQ(Invoices(), 1);
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);
}

// A program started again while its invoice is open on the printer: the
// new window knows nothing of it, asks, and finishes it before the sale on
// screen, which then goes on an invoice of its own.
TEST_F(DocumentosConFallos, ARestartedProgramFinishesTheInvoiceItFindsOpen)
{
    ImprimirConF7(QStringLiteral("2"), QStringLiteral("1"));
    ASSERT_TRUE(Abierto());
    Reiniciar();
    // Its start-up saw a document open, so F7 asks first, and prints nothing
    // into it; only the question went out, so the sending lamp is out.
    const qsizetype antes = Recibidos().size();
    ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
    Mensajes({QStringLiteral("Hay una factura 00000001 abierta en la impresora. Termínela con F5 o F6 "
                             "antes de imprimir otra cosa.")});
    EXPECT_EQ(Recibidos().mid(antes), QList<QByteArray>{"S2"});
    EXPECT_FALSE(ui->edlisto->Active());
    QTest::mouseClick(ui->btd1, Qt::LeftButton);
    QTest::mouseClick(ui->btp1, Qt::LeftButton);
    {
        kit::CerradorDeModales cerrador;
        QTest::keyClick(ui->Items, Qt::Key_F5);
        EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form";
    }
    Mensajes({QStringLiteral("La factura 00000001 ") + Terminada});
    EXPECT_EQ(ui->Items->RowCount(), 1);
    EXPECT_EQ(Invoices(), 1);
    EXPECT_NEAR(Posteado().value_or(0), 1.12 * 11, 1e-9);

    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});
    EXPECT_EQ(Invoices(), 2);
    EXPECT_EQ(Veces(LineaTorta), 1);
    EXPECT_EQ(Veces(LineaCafe), 1);
    EXPECT_EQ(Diario().count(QRegularExpression(QStringLiteral("\nTOTAL +11,00\n"))), 1);
    EXPECT_EQ(Diario().count(QRegularExpression(QStringLiteral("\nTOTAL +14,00\n"))), 1);
    EXPECT_NEAR(Posteado().value_or(0), 1.12 * 11 + 1.12 * 14, 1e-9);
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// A kitchen ticket while an invoice F7 opened is on the printer, this
// sale's or one the start-up's answer found open after a restart: the
// printer would refuse it, so nothing is sent or posted until F5 ends it.
TEST_F(DocumentosConFallos, AKitchenTicketWaitsForTheInvoiceF7Opened)
{
    struct Caso {
        const char* nombre;
        bool reiniciar;
        QString tecla;     // what the message says finishes it
        QString alFinal;   // what F5 then says
    };
    const Caso casos[] = {
        {"this sale's invoice", false, QStringLiteral("F5"), SinCliente},
        {"found open by the start-up", true, QStringLiteral("F5 o F6"), Terminada},
    };
    int tickets = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
        if (c.reiniciar)
            Reiniciar();
        const qsizetype antes = Recibidos().size();
        {
            kit::CerradorDeModales cerrador;
            QTest::mouseClick(ui->btCocina, Qt::LeftButton);
            EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form";
        }
        Mensajes({QStringLiteral("Hay una factura %1 abierta en la impresora. Termínela con %2 antes de "
                                 "imprimir otra cosa.")
                      .arg(QString::number(Invoices() + 1).rightJustified(8, u'0'), c.tecla)});
        EXPECT_EQ(Recibidos().size(), antes);

        // This sale's invoice takes the customer form; one left open does not.
        if (!c.reiniciar)
            ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        Mensajes({c.alFinal});
        QTest::mouseClick(ui->btd1, Qt::LeftButton);
        QTest::mouseClick(ui->btp1, Qt::LeftButton);  // a new sale after the invoice
        ResponderCliente();
        QTest::mouseClick(ui->btCocina, Qt::LeftButton);
        Mensajes({});
        EXPECT_EQ(Veces("800-Cafe" + QByteArray(28, ' ') + " 1     12,50      12,5"), ++tickets);
        EXPECT_EQ(Veces("810"), tickets);
        ui->Items->SetRowCount(0);
    }
}


// The program stops (here: the printer goes away, then the program is
// started again) at each step around the closing payment. The restarted
// program settles the payment record from its start-up's answers, with no
// request of its own: the invoice is printed and posted exactly once.
TEST_P(DocumentosConFallosPorCampos, APaymentCutShortByARestartIsPostedOnce)
{
    struct Caso {
        const char* nombre;
        int tras;  // the F5's commands the printer takes before it goes away
        QString alArrancar;  // %1: the invoice's number
        bool pagaTrasArrancar;
    };
    // Four customer lines, S2, Cafe, S2, Torta, S2, "3", the payment, S2, ...
    const Caso casos[] = {
        {"before the payment reaches the printer", 10,
         QStringLiteral("La factura %1 quedó sin terminar cuando el programa se cerró y sigue abierta "
                        "en la impresora; puede que su pago no hubiera empezado. Pulse F5 o F6 para "
                        "terminarla."),
         true},
        {"after the closing payment", 11, QStringLiteral("La factura %1 ") + YaImpresa, false},
        {"after the status request that followed it", 12, QStringLiteral("La factura %1 ") + YaImpresa,
         false},
    };
    double posteado = 0;
    int facturas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VenderDosProductos();
        const int n = Tras(c.tras);
        CambiarFallos([n](fpemu::FallosTransporte& f) {
            f.irseTrasN = n;
            f.ausenciaMs = 300;
        });
        ResponderCliente();
        QTest::keyClick(ui->Items, Qt::Key_F5);
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        kit::LimpiarMensajes();
        EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("Cobro.txt"))));
        EXPECT_EQ(Posteado().value_or(0), posteado) << "nothing posted yet";

        EsperarImpresora();
        Reiniciar(false);
        const qsizetype arrancado = Recibidos().size();
        Mensajes({c.alArrancar.arg(QString::number(facturas + 1).rightJustified(8, u'0'))});
        EXPECT_EQ(Todos().mid(Todos().size() - 6),
                  (QList<QByteArray>{"S1", "S3", "S4", "S5", "S2", "S1"}));
        EXPECT_EQ(Recibidos().size(), arrancado);
        if (c.pagaTrasArrancar) {
            QTest::keyClick(ui->Items, Qt::Key_F5);
            Mensajes({Terminada});
        }
        ++facturas;
        posteado += 28;
        EXPECT_FALSE(Abierto());
        EXPECT_EQ(Invoices(), facturas);
        EXPECT_EQ(Diario().count(QStringLiteral("FIN FACTURA 0000000%1").arg(facturas)), 1);
        EXPECT_NEAR(Posteado().value_or(0), posteado, 1e-9);
        EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("Cobro.txt"))));
        CambiarFallos([](fpemu::FallosTransporte& f) { f = fpemu::FallosTransporte(); });
    }
    EXPECT_EQ(Veces(LineaCafe), 3);
    EXPECT_EQ(Veces(LineaTorta), 3);
}

INSTANTIATE_TEST_SUITE_P(Respuestas, DocumentosConFallosPorCampos, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "BaseFieldsOnly" : "EveryField";
                         });

// A payment record the printer's answers do not bear out, or one that
// cannot be read: the start-up tells the cashier and goes on; a record it
// could read is settled, one it could not is moved aside as it stands, under
// a name of its own, and billing goes on without writing over it.
TEST_F(DocumentosConFallos, AStartUpTellsWhatItMakesOfAPaymentRecord)
{
    struct Caso {
        QByteArray registro;
        QString mensaje;
        QString aparte;  // where an unreadable record went
    };
    const Caso casos[] = {
        {"1\t7\t1000\t\r\n",
         QStringLiteral("La factura 00000007 quedó sin terminar cuando el programa se cerró, y la "
                        "impresora ni la tiene abierta ni la cerró: su importe de 10,00 no se sumó a "
                        "los totales del día."),
         {}},
        {"2\t1\t1000\t\r\n", QStringLiteral("La nota de crédito 00000001 quedó sin terminar"), {}},
        {"3\t1\t1000\t\r\n",
         QStringLiteral("El archivo \"Cobro.txt\" no se puede leer (línea 1): «3» no es la clase de un documento "
                        "(1 o 2). Se guardó aparte, tal como estaba, en \"Cobro.ilegible-1.txt\" para que "
                        "se revise: si anotaba un cobro, su importe no se sumó a los totales del día."),
         QStringLiteral("Cobro.ilegible-1.txt")},
        {"1\t1\t\t\r\n",
         QStringLiteral("El archivo \"Cobro.txt\" no se puede leer (línea 1): «» no es un importe en céntimos. Se "
                        "guardó aparte, tal como estaba, en \"Cobro.ilegible-2.txt\""),
         QStringLiteral("Cobro.ilegible-2.txt")},
        // A document of amount 0 changes no total: settled without a word.
        {"1\t7\t0\t\r\n", {}, {}},
        {"1\t7\t0\t7\t" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "\t-\t0\t\r\n",
         {}, {}},
    };
    int facturas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro.constData());
        kit::Escribir(Ruta(QStringLiteral("Cobro.txt")), c.registro);
        Reiniciar(false);
        Mensajes(c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("Cobro.txt"))));
        if (!c.aparte.isEmpty())
            EXPECT_EQ(kit::Leer(Ruta(c.aparte)), c.registro);
        EXPECT_EQ(ui->btd1->text(), QStringLiteral("Comida")) << "the start-up went on";
        EXPECT_FALSE(Posteado().has_value());
    }
    // Billing goes on, and what was moved aside stays as it was.
    VenderDosProductos();
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    Mensajes({});
    EXPECT_EQ(Invoices(), ++facturas);
    EXPECT_NEAR(Posteado().value_or(0), 28.0, 1e-9);
    EXPECT_EQ(kit::Leer(Ruta(QStringLiteral("Cobro.ilegible-1.txt"))), casos[2].registro);
    EXPECT_EQ(kit::Leer(Ruta(QStringLiteral("Cobro.ilegible-2.txt"))), casos[3].registro);
}

// No printer on any port from the start: every key that prints says that no
// printer port is open and how to look for one, not that a printer did not
// answer; nothing is posted.
class SinImpresora : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("puertos"));
        qputenv("FPCTRL_PORTS", QFile::encodeName(Ruta(QStringLiteral("puertos"))));
        InstalarFpctrl(nullptr);
    }
    void TearDown() override
    {
        kit::FixtureVentas::TearDown();
        qunsetenv("FPCTRL_PORTS");
    }
};

// A start that cannot reach the printer settles what needs no printer (an
// amount summed before the stop) and says which payments wait for it.
TEST_F(SinImpresora, AStartWithoutPrinterSaysWhichPaymentsWaitForIt)
{
    const QByteArray hoy = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    kit::Escribir(Ruta(QStringLiteral("Cobro.txt")),
                  "1\t0\t1500\t4\t\r\n1\t3\t1000\t3\t" + hoy + "\t-\t11.2\t\r\n");
    TFMainFactura* w = Ventana();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QStringList m = kit::MensajesCapturados();
    ASSERT_EQ(m.size(), 3) << m.join('\n').toStdString();
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("La factura 00000003 se había cobrado"))) << m[0].toStdString();
    EXPECT_TRUE(m[1].contains(QStringLiteral("S2.txt"))) << m[1].toStdString();
    EXPECT_EQ(m[2], QStringLiteral("La factura 00000004 quedó sin terminar cuando el programa se cerró, y la "
                                   "impresora no respondió al arrancar: su cobro sigue anotado en \"Cobro.txt\" "
                                   "hasta que responda. Entonces pulse F5 o F6 para terminarla."));
    EXPECT_EQ(kit::Leer(Ruta(QStringLiteral("Cobro.txt"))), "1\t0\t1500\t4\t\r\n");
    EXPECT_TRUE(w->DocumentoEnImpresora.Conocido()) << "left open, for F5 or F6";
}

TEST_F(SinImpresora, EveryPrintingKeySaysNoPrinterPortIsOpen)
{
    TFMainFactura* w = Ventana();
    Ui::TFMainFactura* ui = w->ui;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The first start's one error: no answer file from any printer.
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados()[0].contains(QStringLiteral("S2.txt")));
    kit::LimpiarMensajes();

    ui->edItem->setText(QStringLiteral("Cafe"));
    ui->edCantidad->setText(QStringLiteral("1"));
    ui->edPrecio->setText(QStringLiteral("12,50"));
    QTest::keyClick(ui->edCantidad, Qt::Key_F7);
    EXPECT_FALSE(ui->edlisto->Active());
    QTest::keyClick(ui->edCantidad, Qt::Key_F5);
    QTest::keyClick(ui->edCantidad, Qt::Key_F6);
    ResponderCliente();
    QTest::mouseClick(ui->btCocina, Qt::LeftButton);
    QTest::mouseClick(ui->Button11, Qt::LeftButton);
    QTest::mouseClick(ui->Button10, Qt::LeftButton);
    const QStringList m = kit::MensajesCapturados();
    ASSERT_EQ(m.size(), 6) << m.join('\n').toStdString();
    for (const QString& t : m) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("No hay ningún puerto de impresora abierto: no se "
                                                "encontró la impresora al arrancar")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("cierre y abra el programa o búsquela con el asistente")));
    }
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("Totales.txt"))));
}

// A data file with a line the program cannot read at start-up: the cashier
// is told which file, which line and why, the start-up still finds the
// printer, and a sale is billed and posted; the line is kept as it was.
struct ArchivoMalo {
    const char* nombre;
    const char* archivo;
    QByteArray contenido;  // empty: a folder where the file should be
    QString dice;
    // A day totals file refused whole is never written over: each posting
    // then says so, as the close does.
    bool totalesGuardados = true;
};

void PrintTo(const ArchivoMalo& c, std::ostream* os)
{
    *os << c.nombre;
}

class DocumentosConArchivoMalo : public DocumentosEmulador,
                                 public ::testing::WithParamInterface<ArchivoMalo> {
protected:
    void PrepararArchivos() override
    {
        const QString ruta = Ruta(QString::fromLatin1(GetParam().archivo));
        QFile::remove(ruta);
        if (GetParam().contenido.isEmpty())
            QDir(dir.path()).mkdir(QString::fromLatin1(GetParam().archivo));
        else
            kit::Escribir(ruta, GetParam().contenido);
    }
    bool ArrancaSinMensajes() const override { return false; }
};

TEST_P(DocumentosConArchivoMalo, TheErrorIsToldAndTheSaleIsBilledAndPosted)
{
    const ArchivoMalo& c = GetParam();
    ASSERT_EQ(kit::MensajesCapturados().size(), 1) << kit::MensajesCapturados().join('\n').toStdString();
    EXPECT_TRUE(kit::MensajesCapturados()[0].contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.archivo))));
    EXPECT_TRUE(kit::MensajesCapturados()[0].contains(c.dice)) << kit::MensajesCapturados()[0].toStdString();
    kit::LimpiarMensajes();
    EXPECT_EQ(Todos(), (QList<QByteArray>{"S1", "S3", "S4", "S5", "S2", "S1"})) << "the printer was asked";

    // An item typed by hand, printed with F7, and the invoice.
    ui->edItem->setText(QStringLiteral("Cafe"));
    ui->edCantidad->setText(QStringLiteral("1"));
    ui->edPrecio->setText(QStringLiteral("12,50"));
    ui->edImpuesto->setText(QStringLiteral("12"));
    QTest::keyClick(ui->edCantidad, Qt::Key_F7);
    ResponderCliente();
    QTest::keyClick(ui->edCantidad, Qt::Key_F5);
    EXPECT_EQ(Motor([](fpemu::FiscalEngine& m) { return m.ultimaFactura(); }), 1);
    EXPECT_FALSE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    // The invoice F7 opened has no customer data.
    ASSERT_EQ(kit::MensajesCapturados().size(), c.totalesGuardados ? 1 : 2);
    if (!c.totalesGuardados) {
        // In the cashier's words: the amount waits in its record.
        EXPECT_TRUE(kit::MensajesCapturados()[1].startsWith(QStringLiteral("No se escribió \"Totales.txt\": no se pudo "
                                                                           "leer al arrancar")))
            << kit::MensajesCapturados()[1].toStdString();
        EXPECT_TRUE(kit::MensajesCapturados()[1].endsWith(
            QStringLiteral("El importe de 14,00 de la factura 00000001 queda anotado en \"Cobro.txt\" y se sumará a "
                           "los totales del día la próxima vez que se guarde \"Totales.txt\" o que arranque el "
                           "programa.")))
            << kit::MensajesCapturados()[1].toStdString();
        return;
    }
    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    EXPECT_TRUE(kit::Leer(Ruta("Totales.txt")).startsWith(hoy + "\t15,68\t0\t\r\n"))
        << kit::Leer(Ruta("Totales.txt")).toStdString();
    if (QLatin1String(c.archivo) == QLatin1String("Totales.txt"))
        EXPECT_TRUE(kit::Leer(Ruta("Totales.txt")).endsWith(c.contenido.mid(c.contenido.indexOf('\n') + 1)));
}

INSTANTIATE_TEST_SUITE_P(
    Archivos, DocumentosConArchivoMalo,
    ::testing::Values(
        ArchivoMalo{"Totales", "Totales.txt",
                    QByteArray("01/12/2025\t33,6\t0\t\r\n02/12/2025\t1") + '\0' + "0\t2,5\t\r\n",
                    QStringLiteral("line 2")},
        ArchivoMalo{"TotalesFolder", "Totales.txt", QByteArray(), QStringLiteral("not a regular file"), false},
        ArchivoMalo{"Departments", "departamentos.txt",
                    kit::Lineas({"Comida", "Bebidas", "Licores", "Postres", "1,2"}),
                    QStringLiteral("line 6 is missing")},
        ArchivoMalo{"CatalogueFolder", "productos.txt", QByteArray(), QStringLiteral("not a regular file")}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
