// The main roads of a sale against the fiscal printer emulator on a
// pseudo-terminal, through the real window with clicks and keys: an invoice
// and a credit note from the product buttons, a typed item, a kitchen ticket
// with the X and Z reports, and a row the printer refuses.

#include "DocumentosEmulador.h"

#include "Comandos.h"
#include "RejillaTexto.h"
#include "TablaTotales.h"
#include "TextoArchivo.h"
#include "Uproductos.h"

#include <QRegularExpression>

#include <functional>

namespace {

using namespace documentos;

// ResponderCliente only arms a handler for the next modal, so it must run before F5, which opens
// the customer form; called after F5 it would find no form.
TEST_F(DocumentosEmulador, AnInvoiceOfTwoProductsIsPrintedPaidAndPosted)
{
    VenderDosProductos();
    ResponderCliente({QStringLiteral("Ana Diaz"), QStringLiteral("V-12345678"),
                      QStringLiteral("Caracas"), QStringLiteral("0212-5550000")});
    // F5 prints the sale as an invoice. Below, each row and each payment command is followed by an
    // "S2" status query, and the customer lines here end in "Telefono.:".
    QTest::keyClick(ui->Items, Qt::Key_F5);

    // 22,50 plus 1,50 and 1,00 of tax: 25,00 due, paid whole, then 0.
    EXPECT_EQ(Recibidos(), (QList<QByteArray>{
                               Cliente(1, "Nombre: Ana Diaz"),
                               Cliente(2, "RIF:V-12345678"),
                               Cliente(3, "Direccion:Caracas"),
                               Cliente(4, "Telefono.:0212-5550000"),
                               "S2", LineaCafe, "S2", LineaTorta, "S2",
                               "3", "201000000002500", "S2",
                               "3", "201000000000000", "S2",
                               "S2"}));
    // ultimaFactura() is the emulator's last invoice number; 1 means this sale printed the only
    // invoice of the test.
    EXPECT_EQ(Motor([](fpemu::FiscalEngine& m) { return m.ultimaFactura(); }), 1);
    EXPECT_FALSE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    const QString diario = Diario();
    EXPECT_TRUE(diario.contains(QStringLiteral("FACTURA 00000001")));
    // The leading newline keeps a "SUBTOTAL" line from matching, and " +" allows any padding
    // before the amount.
    EXPECT_TRUE(diario.contains(QRegularExpression(QStringLiteral("\nTOTAL +25,00\n"))));
    EXPECT_TRUE(diario.contains(QStringLiteral("FIN FACTURA 00000001"))) << diario.toStdString();

    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    // Posted as 25,00 times 1,12 = 28 in the first column, with 0 in the second.
    EXPECT_EQ(kit::Leer(Ruta("Totales.txt")), hoy + "\t28\t0\t\r\n");
    // After an invoice, the grid is emptied, the running subtotal is reset and the total label
    // goes back to zero, right-aligned to eight characters.
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(SubtotalVenta, 0.0);
    EXPECT_EQ(ui->ltotal->text(), QStringLiteral("    0,00"));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(DocumentosEmulador, TheSameSaleAsACreditNoteReturnsTheRowsAndKeepsThem)
{
    VenderDosProductos();
    // The fifth field reaches the printer only when edFactura is visible; here it becomes the
    // "i05Factura: 00000001" line.
    ResponderCliente({QStringLiteral("Ana Diaz"), QStringLiteral("V-12345678"),
                      QStringLiteral("Caracas"), QStringLiteral("0212-5550000"),
                      QStringLiteral("00000001")});
    QTest::keyClick(ui->Items, Qt::Key_F6);

    // For a credit note the phone line is "Telefono:", not the invoice's "Telefono.:", and the
    // referenced invoice line comes before the rows.
    EXPECT_EQ(Recibidos(), (QList<QByteArray>{
                               Cliente(1, "Nombre: Ana Diaz"),
                               Cliente(2, "RIF:V-12345678"),
                               Cliente(3, "Direccion:Caracas"),
                               Cliente(4, "Telefono:0212-5550000"),
                               "i05Factura: 00000001 Impresora: ZPA0000001 ",
                               "S2", comandos::lineaDevolucion("Cafe", "A", 12.5, -1),
                               "S2", comandos::lineaDevolucion("Torta", "B", 10, -1),
                               "S2", "3", "201000000002500", "S2",
                               "3", "201000000000000", "S2",
                               "S2"}));
    EXPECT_TRUE(Diario().contains(QStringLiteral("NOTA DE CREDITO")));
    EXPECT_FALSE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    // Unlike an invoice, a credit note leaves its two rows in the grid.
    EXPECT_EQ(ui->Items->RowCount(), 2);
    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    // The credit note posts the same 28 to the same column an invoice would.
    EXPECT_EQ(kit::Leer(Ruta("Totales.txt")), hoy + "\t28\t0\t\r\n");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(DocumentosEmulador, ATypedItemPrintedWithF7LowersTheStockOfTheLookedUpProduct)
{
    ui->edPLU->setFocus();
    QTest::keyClicks(ui->edPLU, QStringLiteral("2"));
    // Return after a product code looks the product up and moves the focus to the quantity; the
    // assert stops the test if the keys would go elsewhere.
    QTest::keyClick(ui->edPLU, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), ui->edCantidad);
    QTest::keyClicks(ui->edCantidad, QStringLiteral("2"));
    QTest::keyClick(ui->edCantidad, Qt::Key_F7);

    // F7 prints this one line at once, with its status query, and sends nothing else.
    EXPECT_EQ(Recibidos(), (QList<QByteArray>{comandos::lineaVenta("Torta", "B", 10, 2), "S2"}));
    EXPECT_EQ(FProductos->NGPLU()->Cells(4, 1), QStringLiteral("3"));
    EXPECT_EQ(ui->Items->RowCount(), 1);
    // 2 × 10,00 plus 10 % tax gives 22,00.
    EXPECT_EQ(ui->ltotal->text(), QStringLiteral("   22,00"));
    // F7 leaves the document open on the printer for F5 or F6 to finish.
    EXPECT_TRUE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(DocumentosEmulador, AKitchenTicketAndTheXAndZReportsReachTheJournal)
{
    VenderDosProductos();
    ResponderCliente({QStringLiteral("Mesa 4")});
    // btCocina prints the kitchen ticket; Button11 then Button10 ask for the X and Z reports,
    // which is the order of "I0X" and "I0Z" below.
    QTest::mouseClick(ui->btCocina, Qt::LeftButton);
    QTest::mouseClick(ui->Button11, Qt::LeftButton);
    QTest::mouseClick(ui->Button10, Qt::LeftButton);

    // Each "800-" line pads its text to 32 characters: "Mesa 4" is 6 + 26, "Cafe" is 4 + 28 and
    // "Torta" is 5 + 27. "810" closes the ticket.
    EXPECT_EQ(Recibidos(),
              (QList<QByteArray>{"800-Mesa 4" + QByteArray(26, ' '),
                                 "800-Cafe" + QByteArray(28, ' ') + " 1     12,50      12,5",
                                 "800-Torta" + QByteArray(27, ' ') + " 1        10        10",
                                 "810", "I0X", "I0Z"}));
    const QString diario = Diario();
    EXPECT_TRUE(diario.contains(QStringLiteral("COMPROBANTE NO FISCAL")));
    EXPECT_TRUE(diario.contains(QStringLiteral("FIN COMPROBANTE NO FISCAL")));
    EXPECT_TRUE(diario.contains(QStringLiteral("REPORTE X")));
    EXPECT_TRUE(diario.contains(QStringLiteral("REPORTE Z"))) << diario.toStdString();
    // 1,12 times the running subtotal of 22,50.
    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    EXPECT_EQ(kit::Leer(Ruta("Totales.txt")), hoy + "\t0\t25,2\t\r\n");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

// With the printer answering throughout, each road sends the printer
// exactly the commands of its steps: nothing is asked of it beyond them.
TEST_F(DocumentosEmulador, WithThePrinterAnsweringEachRoadSendsExactlyItsCommands)
{
    EXPECT_EQ(Todos(), (QList<QByteArray>{"S1", "S3", "S4", "S5", "S2", "S1"})) << "start-up";

    // Both finishing roads end with the same payment of 25,00 and the same closing queries.
    const QList<QByteArray> pago = {"3", "201000000002500", "S2", "3", "201000000000000", "S2", "S2"};
    struct Camino {
        const char* nombre;
        std::function<void()> pasos;
        QList<QByteArray> esperado;
        QStringList mensajes;
    };
    // All roads run in turn on one window and one emulator, so each must leave no document open,
    // as the loop checks, for the next to start clean.
    const Camino caminos[] = {
        {"two items with F7, then F5",
         [this] {
             // The arguments are the product code and the quantity: code 1 is "Cafe" and code 2 is
             // "Torta".
             ImprimirConF7(QStringLiteral("1"), QStringLiteral("1"));
             ImprimirConF7(QStringLiteral("2"), QStringLiteral("1"));
             // With empty answers the customer lines still go out, as "Nombre: " and so on, but
             // after the rows.
             ResponderCliente();
             QTest::keyClick(ui->Items, Qt::Key_F5);
         },
         QList<QByteArray>{LineaCafe, "S2", LineaTorta, "S2", Cliente(1, "Nombre: "), Cliente(2, "RIF:"),
                           Cliente(3, "Direccion:"), Cliente(4, "Telefono.:"), "S2"}
             + pago,
         // The printer refuses customer lines once a document is open.
         {QStringLiteral("La factura 00000001 no lleva los datos del cliente")}},
        {"a return with F7, a product, then F6",
         [this] {
             // A quantity of -1 makes the F7 line a return, so the credit note is opened before
             // the form is answered.
             ImprimirConF7(QStringLiteral("2"), QStringLiteral("-1"));
             QTest::mouseClick(ui->btd1, Qt::LeftButton);
             QTest::mouseClick(ui->btp1, Qt::LeftButton);
             ResponderCliente();
             QTest::keyClick(ui->Items, Qt::Key_F6);
         },
         QList<QByteArray>{comandos::lineaDevolucion("Torta", "B", 10, 1), "S2", Cliente(1, "Nombre: "),
                           Cliente(2, "RIF:"), Cliente(3, "Direccion:"), Cliente(4, "Telefono:"),
                           "i05Factura:  Impresora: ZPA0000001" + QByteArray(9, ' '), "S2",
                           comandos::lineaDevolucion("Cafe", "A", 12.5, -1), "S2"}
             + pago,
         {QStringLiteral("La nota de crédito 00000001 no lleva los datos del cliente")}},
        {"Nueva venta", [this] { QTest::mouseClick(ui->Button8, Qt::LeftButton); },
         {"S2"}, {}},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        // Comparing from this point on holds each road to its own commands only.
        const qsizetype antes = Recibidos().size();
        c.pasos();
        EXPECT_EQ(Recibidos().mid(antes), c.esperado);
        const QStringList m = kit::MensajesCapturados();
        // ASSERT, not EXPECT, so the indexed loop below never reads past either list.
        ASSERT_EQ(m.size(), c.mensajes.size()) << m.join('\n').toStdString();
        for (int i = 0; i < m.size(); ++i)
            EXPECT_TRUE(m[i].startsWith(c.mensajes[i])) << m[i].toStdString();
        // Cleared so the next road's message count starts at zero.
        kit::LimpiarMensajes();
        EXPECT_FALSE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    }
}

// The key pressed decides the kind: rows printed with F7 opened a document of
// one kind, the other key prints nothing into it and says which key finishes
// it, and that key bills every row with that document's sign.
TEST_F(DocumentosEmulador, TheOtherKindsKeyPrintsNothingAndTheDocumentsOwnKeyFinishesIt)
{
    struct Caso {
        const char* cantidad;  // the F7 line of "Torta"
        Qt::Key otra;
        Qt::Key propia;
        QString mensaje;
        QString encabezado;
        QString marca;  // how the journal marks a line of this kind
    };
    const Caso casos[] = {
        {"-1", Qt::Key_F5, Qt::Key_F6,
         QStringLiteral("Hay una nota de crédito 00000001 abierta en la impresora con los artículos "
                        "impresos con F7: termínela con F6. No se imprimió nada."),
         QStringLiteral("NOTA DE CREDITO 00000001"), QStringLiteral(" (DEV)")},
        {"1", Qt::Key_F6, Qt::Key_F5,
         QStringLiteral("Hay una factura 00000001 abierta en la impresora con los artículos impresos "
                        "con F7: termínela con F5. No se imprimió nada."),
         QStringLiteral("FACTURA 00000001"), QString()},
    };
    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    // Both cases post to the same day's line, so the first column grows from 28 to 56.
    double posteado = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cantidad);
        // Needed because the first case's credit note leaves its rows in the grid.
        QTest::mouseClick(ui->Button8, Qt::LeftButton);  // "Nueva venta"
        ImprimirConF7(QStringLiteral("2"), QString::fromLatin1(c.cantidad));
        QTest::mouseClick(ui->btd1, Qt::LeftButton);
        QTest::mouseClick(ui->btp1, Qt::LeftButton);  // Cafe
        ASSERT_EQ(ui->Items->RowCount(), 2);

        const qsizetype antes = Recibidos().size();
        {
            // Scoped so the closer is gone before ResponderCliente arms the form for the
            // document's own key; opening no modal proves the wrong key stopped before the
            // customer form.
            kit::CerradorDeModales cerrador;
            QTest::keyClick(ui->Items, c.otra);
            EXPECT_TRUE(cerrador.abiertos.isEmpty()) << "no customer form";
        }
        EXPECT_EQ(kit::MensajesCapturados(), QStringList{c.mensaje});
        kit::LimpiarMensajes();
        EXPECT_EQ(Recibidos().size(), antes) << "nothing sent";
        // Only the F7 row is marked as printed; the coffee added with the buttons is still
        // unmarked.
        EXPECT_EQ(w->Marca(0), TFMainFactura::MarcaFila::Impresa);
        EXPECT_EQ(w->Marca(1), TFMainFactura::MarcaFila::Ninguna);

        ResponderCliente();
        QTest::keyClick(ui->Items, c.propia);
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        // F7 opened the document before any customer data, so its own key still warns that the
        // customer lines are missing.
        EXPECT_TRUE(kit::MensajesCapturados()[0].contains(QStringLiteral("no lleva los datos del cliente")));
        kit::LimpiarMensajes();
        EXPECT_FALSE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
        EXPECT_EQ(Diario().count(c.encabezado), 2) << "the heading and its end";
        EXPECT_EQ(LineasDelDiario(QStringLiteral("Torta") + c.marca), 1);
        EXPECT_EQ(LineasDelDiario(QStringLiteral("Cafe") + c.marca), 1);
        // 10,00 at 10 % and 12,50 at 12 %: 25,00, posted times 1,12.
        posteado += 28;
        EXPECT_EQ(kit::Leer(Ruta("Totales.txt")), hoy + '\t' + QByteArray::number(posteado) + "\t0\t\r\n");
    }
    EXPECT_EQ(LineasDelDiario(QStringLiteral("Cafe")), 1) << "no coffee sold on the credit note";
}

class DocumentosEmuladorRechazo : public DocumentosEmulador {
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp runs, so it is in place for the whole test; the emulator
        // refuses exactly the Torta line.
        rechazar_ = LineaTorta;
        DocumentosEmulador::SetUp();
    }
};

TEST_F(DocumentosEmuladorRechazo, ARefusedRowShowsTheMessageAndTheRestPrints)
{
    VenderDosProductos();
    QTest::mouseClick(ui->btp1, Qt::LeftButton);  // Cafe, Torta, Cafe
    ResponderCliente();
    // Button6 bills the three rows as an invoice, with the customer form already armed.
    QTest::mouseClick(ui->Button6, Qt::LeftButton);

    EXPECT_EQ(kit::MensajesCapturados(), QStringList{MensajeRechazo});
    const QList<QByteArray> recibidos = Recibidos();
    // 4 customer lines, "S2", Cafe and its "S2", the refused Torta, Cafe and its "S2" make 10; the
    // two payments with their queries and the last "S2" make 7 more.
    ASSERT_EQ(recibidos.size(), 17);
    // The refused Torta gets no status query; the next row is sent right after it.
    EXPECT_EQ(recibidos.mid(4, 6),
              (QList<QByteArray>{"S2", LineaCafe, "S2", LineaTorta, LineaCafe, "S2"}));
    // Two coffees: 25,00 and 3,00 of tax.
    EXPECT_EQ(recibidos.mid(10, 2), (QList<QByteArray>{"3", "201000000002800"}));
    EXPECT_EQ(Motor([](fpemu::FiscalEngine& m) { return m.ultimaFactura(); }), 1);
    EXPECT_TRUE(Diario().contains(QRegularExpression(QStringLiteral("\nTOTAL +28,00\n"))));
    // The grid is emptied even though one row never reached the invoice.
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

}  // namespace
