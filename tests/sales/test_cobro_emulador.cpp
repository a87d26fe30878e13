// Each invoice printed once and posted once wherever the program stops
// between its payment and its posting, against the emulator through the real
// window: a stop at every durable step, "Totales.txt" that cannot be saved, a
// payment record that cannot be written; and what the till says when the
// printer goes away in the middle of a document.

#include "DocumentosConFallos.h"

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
    Reiniciar(false);
    Mensajes({QStringLiteral("La factura 00000001 se había cobrado cuando el programa se cerró, y su importe "
                             "de 25,00 no había llegado a \"Totales.txt\": se sumó ahora a los totales del "
                             "día."),
              QStringLiteral("La factura 00000002 se había cobrado")});
    FacturaUnaVez(2);
    EXPECT_NEAR(Posteado().value_or(0), 2 * 28.0, 1e-9);
    EXPECT_FALSE(QFile::exists(Cobro()));
    Reiniciar();
    EXPECT_NEAR(Posteado().value_or(0), 2 * 28.0, 1e-9) << "never twice";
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

}  // namespace
