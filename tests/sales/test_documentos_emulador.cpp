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

namespace {

using namespace documentos;

TEST_F(DocumentosEmulador, AnInvoiceOfTwoProductsIsPrintedPaidAndPosted)
{
    VenderDosProductos();
    ResponderCliente({QStringLiteral("Ana Diaz"), QStringLiteral("V-12345678"),
                      QStringLiteral("Caracas"), QStringLiteral("0212-5550000")});
    QTest::keyClick(ui->Items, Qt::Key_F5);

    // 22,50 plus 1,50 and 1,00 of tax: 25,00 due, paid whole, then 0.
    EXPECT_EQ(Recibidos(), (QList<QByteArray>{
                               "S2",
                               Cliente(1, "Nombre: Ana Diaz"),
                               Cliente(2, "RIF:V-12345678"),
                               Cliente(3, "Direccion:Caracas"),
                               Cliente(4, "Telefono.:0212-5550000"),
                               "S2", LineaCafe, "S2", LineaTorta, "S2",
                               "3", "201000000002500", "S2",
                               "3", "201000000000000", "S2",
                               "S2"}));
    EXPECT_EQ(Motor([](fpemu::FiscalEngine& m) { return m.ultimaFactura(); }), 1);
    EXPECT_FALSE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    const QString diario = Diario();
    EXPECT_TRUE(diario.contains(QStringLiteral("FACTURA 00000001")));
    EXPECT_TRUE(diario.contains(QRegularExpression(QStringLiteral("\nTOTAL +25,00\n"))));
    EXPECT_TRUE(diario.contains(QStringLiteral("FIN FACTURA 00000001"))) << diario.toStdString();

    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    EXPECT_EQ(kit::Leer(Ruta("Totales.txt")), hoy + "\t28\t0\t\r\n");
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(SubtotalVenta, 0.0);
    EXPECT_EQ(ui->ltotal->text(), QStringLiteral("    0,00"));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(DocumentosEmulador, TheSameSaleAsACreditNoteReturnsTheRowsAndKeepsThem)
{
    VenderDosProductos();
    ResponderCliente({QStringLiteral("Ana Diaz"), QStringLiteral("V-12345678"),
                      QStringLiteral("Caracas"), QStringLiteral("0212-5550000"),
                      QStringLiteral("00000001")});
    QTest::keyClick(ui->Items, Qt::Key_F6);

    EXPECT_EQ(Recibidos(), (QList<QByteArray>{
                               "S2",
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
    EXPECT_EQ(ui->Items->RowCount(), 2);
    const QByteArray hoy = texto::aAnsi(TTablaTotales::TextoFecha(QDate::currentDate()));
    EXPECT_EQ(kit::Leer(Ruta("Totales.txt")), hoy + "\t28\t0\t\r\n");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(DocumentosEmulador, ATypedItemPrintedWithF7LowersTheStockOfTheLookedUpProduct)
{
    ui->edPLU->setFocus();
    QTest::keyClicks(ui->edPLU, QStringLiteral("2"));
    QTest::keyClick(ui->edPLU, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), ui->edCantidad);
    QTest::keyClicks(ui->edCantidad, QStringLiteral("2"));
    QTest::keyClick(ui->edCantidad, Qt::Key_F7);

    // The printer is asked first whether a document is open on it.
    EXPECT_EQ(Recibidos(),
              (QList<QByteArray>{"S2", comandos::lineaVenta("Torta", "B", 10, 2), "S2"}));
    EXPECT_EQ(FProductos->NGPLU()->Cells(4, 1), QStringLiteral("3"));
    EXPECT_EQ(ui->Items->RowCount(), 1);
    EXPECT_EQ(ui->ltotal->text(), QStringLiteral("   22,00"));
    EXPECT_TRUE(Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(DocumentosEmulador, AKitchenTicketAndTheXAndZReportsReachTheJournal)
{
    VenderDosProductos();
    ResponderCliente({QStringLiteral("Mesa 4")});
    QTest::mouseClick(ui->btCocina, Qt::LeftButton);
    QTest::mouseClick(ui->Button11, Qt::LeftButton);
    QTest::mouseClick(ui->Button10, Qt::LeftButton);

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

class DocumentosEmuladorRechazo : public DocumentosEmulador {
protected:
    void SetUp() override
    {
        rechazar_ = LineaTorta;
        DocumentosEmulador::SetUp();
    }
};

TEST_F(DocumentosEmuladorRechazo, ARefusedRowShowsTheMessageAndTheRestPrints)
{
    VenderDosProductos();
    QTest::mouseClick(ui->btp1, Qt::LeftButton);  // Cafe, Torta, Cafe
    ResponderCliente();
    QTest::mouseClick(ui->Button6, Qt::LeftButton);

    EXPECT_EQ(kit::MensajesCapturados(), QStringList{MensajeRechazo});
    const QList<QByteArray> recibidos = Recibidos();
    ASSERT_EQ(recibidos.size(), 18);
    EXPECT_EQ(recibidos.mid(5, 6),
              (QList<QByteArray>{"S2", LineaCafe, "S2", LineaTorta, LineaCafe, "S2"}));
    // Two coffees: 25,00 and 3,00 of tax.
    EXPECT_EQ(recibidos.mid(11, 2), (QList<QByteArray>{"3", "201000000002800"}));
    EXPECT_EQ(Motor([](fpemu::FiscalEngine& m) { return m.ultimaFactura(); }), 1);
    EXPECT_TRUE(Diario().contains(QRegularExpression(QStringLiteral("\nTOTAL +28,00\n"))));
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

}  // namespace
