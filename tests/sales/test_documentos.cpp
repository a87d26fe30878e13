// Item entry and printing, the invoice and the credit note, the payment loop
// and its posting, the kitchen ticket and the X/Z reports, against a recording
// printer that keeps the amount due of the open document.

#include "test_documentos_comun.h"

#include "Aplicacion.h"
#include "Comandos.h"
#include "Lampara.h"
#include "RejillaTexto.h"
#include "TextoArchivo.h"
#include "UMainMorvalin.h"
#include "Ucliente.h"
#include "Uproductos.h"
#include "ui_UMainMorvalin.h"
#include "ui_Ucliente.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace {

QByteArray Cifras(qint64 v, int ancho)
{
    return QByteArray::number(v).rightJustified(ancho, '0');
}

// An "S2" answer as the printer writes it: the status code, the document's
// kind, lines and number, and the amount due (at 57 in hundredths times
// 100000, at 5 as the subtotal).
QByteArray RespuestaS2(int clase, qint64 debidoCentimos, int lineas, qint64 numero)
{
    const int estado = clase == 1 ? 1 : clase == 2 ? 3 : 0;
    return "S2" + Cifras(estado, 2) + Cifras(debidoCentimos, 13) + Cifras(clase, 1) + Cifras(0, 13)
           + Cifras(0, 13) + Cifras(lineas, 4) + Cifras(numero, 8)
           + Cifras(debidoCentimos * 100000, 13) + "0000" + "\r\n";
}

// An "S2" answer that carries only what the labels show: subtotal at 5,
// tax at 19, total at 57 (and the condition inside it); blanks elsewhere.
QByteArray RespuestaS2Importes(qint64 debidoCentimos)
{
    return "S2  " + Cifras(debidoCentimos, 13) + " " + Cifras(0, 13) + QByteArray(25, ' ')
           + Cifras(debidoCentimos * 100000, 13) + "\r\n";
}

// An "S1" answer with the last invoice and credit note numbers.
QByteArray RespuestaS1(qint64 ultimaFactura, qint64 ultimaNota)
{
    return "S1" "00" + Cifras(0, 17) + Cifras(ultimaFactura, 8) + "0000" + Cifras(0, 5)
           + Cifras(ultimaNota, 8) + Cifras(0, 5) + Cifras(0, 8) + Cifras(0, 5) + "00"
           + "ZPA0000001" + "120000" + "010125" + "\r\n";
}

// The recording printer plus an open document: the first line it takes
// opens an invoice or a credit note, the payment that settles the amount
// due closes it, and while one is open it refuses customer lines. Every
// "S2" shows the amount due, every "S1" the last numbers.
class ImpresoraConSaldo : public kit::ImpresoraFalsa {
public:
    qint64 debido = 0;            // centimos
    bool tomaPagos = true;        // false: payments refused, nothing changes
    qint64 maximoPorPago = -1;    // a printer that takes only this much a payment
    bool escribeS2 = true;        // false: "S2" leaves no answer file
    int s2Validos = -1;           // "S2" answers that still parse; -1: every one
    bool s2SoloImportes = false;  // "S2" carries only the labels' fields
    bool s1SinNotas = false;      // "S1" leaves out the last credit note number
    // Sees every command as it is sent, before the printer acts on it.
    std::function<void(const QByteArray&)> alEnviar;
    int clase = 0;                // the open document: 0 none, 1 invoice, 2 credit note
    int lineas = 0;
    qint64 ultima[3] = {0, 0, 0};  // the last number of each kind
    QSet<QByteArray> sinRespuesta;  // commands the printer leaves unanswered (and undone)
    bool estadosSinRespuesta = false;  // status requests unanswered

    bool SendCmd(int* estado, int* error, const char* comando) override
    {
        const bool r = ImpresoraFalsa::SendCmd(estado, error, comando);
        const QByteArray c(comando ? comando : "");
        if (alEnviar)
            alEnviar(c);
        if (sinRespuesta.contains(c)) {
            *estado = 100;
            *error = 101;
            return false;
        }
        if (!r)
            return false;
        const bool venta = c.size() == 59 && QByteArray("!\"# ").contains(c[0]);
        const bool devolucion = c.size() == 60 && c[0] == 'd';
        if (venta || devolucion) {
            if (clase == 0)
                clase = venta ? 1 : 2;
            ++lineas;
        } else if (c.startsWith('i') && clase != 0) {
            *error = 10;
            return false;
        } else if (c.startsWith("201") && c.size() == 15) {
            if (!tomaPagos)
                return false;
            qint64 pago = std::max<qint64>(0, c.mid(3).toLongLong());
            if (maximoPorPago >= 0)
                pago = std::min(pago, maximoPorPago);
            debido = std::max<qint64>(0, debido - pago);
            if (debido == 0 && clase != 0) {
                ++ultima[clase];
                clase = 0;
                lineas = 0;
            }
        }
        return r;
    }
    bool UploadStatusCmd(int* estado, int* error, const char* comando,
                         const char* archivo) override
    {
        if (estadosSinRespuesta) {
            llamadas.push_back(std::string("Upload:") + comando + "|" + archivo);
            *estado = 100;
            *error = 101;
            return false;
        }
        respuestas["S1"] = RespuestaS1(ultima[1], ultima[2]);
        if (s1SinNotas)
            respuestas["S1"].replace(38, 8, QByteArray(8, ' '));
        if (!escribeS2) {
            respuestas.remove("S2");
        } else if (s2Validos == 0) {
            respuestas["S2"] = "S2 ilegible\r\n";
        } else if (s2SoloImportes) {
            respuestas["S2"] = RespuestaS2Importes(debido);
        } else {
            respuestas["S2"] = RespuestaS2(clase, debido, lineas, clase ? ultima[clase] + 1 : 0);
            if (s2Validos > 0)
                --s2Validos;
        }
        return ImpresoraFalsa::UploadStatusCmd(estado, error, comando, archivo);
    }
};

using namespace documentos;

class Documentos : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        InstalarFpctrl(&impresora_);
        w = Ventana();
        ui = w->ui;
        ui->limp->setText(QStringLiteral("ZPA0000001"));
    }

    // What reached the printer library from now on: "Send:<text>" and
    // "Upload:<status>|<file>".
    void Marcar() { marca_ = impresora_.llamadas.size(); }
    QStringList Llamadas() const
    {
        QStringList l;
        for (size_t i = marca_; i < impresora_.llamadas.size(); ++i)
            l << QString::fromLatin1(impresora_.llamadas[i]);
        return l;
    }
    QList<QByteArray> Enviados() const
    {
        QList<QByteArray> l;
        for (size_t i = marca_; i < impresora_.llamadas.size(); ++i)
            if (impresora_.llamadas[i].rfind("Send:", 0) == 0)
                l << QByteArray::fromStdString(impresora_.llamadas[i].substr(5));
        return l;
    }

    void Fila(const QString& item, const QString& cantidad, const QString& precio,
              const QString& tipo = QStringLiteral("12"))
    {
        TRejilla* g = ui->Items;
        const int r = g->RowCount();
        g->SetRowCount(r + 1);
        g->SetCells(0, r, item);
        g->SetCells(1, r, cantidad);
        g->SetCells(2, r, precio);
        g->SetCells(3, r, tipo);
    }
    QStringList FilaDeRejilla(int r) const
    {
        QStringList l;
        for (int c = 0; c < 4; ++c)
            l << ui->Items->Cells(c, r);
        return l;
    }
    void Producto(int fila, const QString& plu, const QString& desc, const QString& precio,
                  const QString& iva, const QString& existencia)
    {
        TRejilla* g = FProductos->NGPLU();
        g->SetCells(0, fila, plu);
        g->SetCells(1, fila, desc);
        g->SetCells(2, fila, precio);
        g->SetCells(3, fila, iva);
        g->SetCells(4, fila, existencia);
    }
    static QString Existencia(int fila) { return FProductos->NGPLU()->Cells(4, fila); }
    void Entrada(const QString& item, const QString& cantidad, const QString& precio,
                 const QString& impuesto = QStringLiteral("12"))
    {
        ui->edItem->setText(item);
        ui->edCantidad->setText(cantidad);
        ui->edPrecio->setText(precio);
        ui->edImpuesto->setText(impuesto);
    }
    // The window shown and active, for what depends on the focus; its
    // start-up done against the fake printer. `limpiar`: forget what the
    // start-up told the cashier.
    void MostrarVentana(bool limpiar = true)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (limpiar)
            kit::LimpiarMensajes();
        Marcar();
    }
    // The program started again in the same directory, against the same
    // printer: the windows built anew and shown, the module state as at a
    // start; what the start-up told the cashier is kept.
    void Reiniciar()
    {
        DestruirFormularios();
        ReiniciarUMainMorvalin();
        kit::LimpiarMensajes();
        CrearFormularios();
        w = Ventana();
        ui = w->ui;
        MostrarVentana(false);
    }
    // The printer with nothing open and the window knowing of no document,
    // as after a finished one; the grid empty.
    void SinDocumento()
    {
        impresora_.clase = 0;
        impresora_.lineas = 0;
        w->DocumentoEnImpresora.Olvidar();
        ui->Items->SetRowCount(0);
    }
    std::optional<RegistroTotales> Hoy() const
    {
        for (const RegistroTotales& r : w->MDtotales.Registros())
            if (r.Fecha == QDate::currentDate())
                return r;
        return std::nullopt;
    }

    ImpresoraConSaldo impresora_;
    TFMainFactura* w = nullptr;
    Ui::TFMainFactura* ui = nullptr;

private:
    size_t marca_ = 0;
};

// A customer line as the fake records it.
QString LineaCliente(int n, const QString& texto)
{
    return QStringLiteral("Send:i0%1").arg(n) + texto.leftJustified(40, u' ');
}

// ---------------------------------------------------------------- entry line

TEST(LetraImpuesto, ComparesTheWholeRateText)
{
    const std::pair<QString, QByteArray> casos[] = {
        {"12", "A"},  {"10", "B"},   {"0", "E"},   {"", "A"},    {" 12", "A"},
        {"12 ", "A"}, {"12,0", "A"}, {"00", "A"},  {"10,0", "A"}, {" 0", "A"},
        {"8", "A"},   {"E", "A"},
    };
    for (const auto& [tasa, letra] : casos)
        EXPECT_EQ(TFMainFactura::LetraImpuesto(tasa), letra) << '"' << tasa.toStdString() << '"';
}

TEST_F(Documentos, EnterInThePluBoxFillsTheItemFromTheCatalogue)
{
    Producto(4, "5", "Cafe", "12,50", "10", "20");
    MostrarVentana();
    ui->edCantidad->setText(QStringLiteral("3"));
    // Found, with any shift state and either Enter key.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> enters[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const auto& [tecla, estado] : enters) {
        ui->edItem->clear();
        ui->edPLU->setText(QStringLiteral("5"));
        ui->edPLU->setFocus();
        QTest::keyClick(ui->edPLU, tecla, estado);
        EXPECT_EQ(ui->edItem->text(), QStringLiteral("Cafe"));
        EXPECT_EQ(ui->edPrecio->text(), QStringLiteral("12,50"));
        EXPECT_EQ(ui->edImpuesto->text(), QStringLiteral("10"));
        EXPECT_EQ(ui->edCantidad->text(), QStringLiteral("3"));
        EXPECT_EQ(FilaProducto, 4);
        EXPECT_EQ(QApplication::focusWidget(), ui->edCantidad);
        EXPECT_EQ(ui->edCantidad->selectedText(), QStringLiteral("3"));
    }
    // Not found: the exact text, untrimmed; nothing changes.
    for (const QString& plu : {QStringLiteral("155"), QStringLiteral(" 5"), QString()}) {
        ui->edPLU->setText(plu);
        ui->edPLU->setFocus();
        ui->edItem->setText(QStringLiteral("a mano"));
        QTest::keyClick(ui->edPLU, Qt::Key_Return);
        EXPECT_EQ(ui->edItem->text(), QStringLiteral("a mano"));
        EXPECT_EQ(ui->edPrecio->text(), QStringLiteral("12,50"));
        EXPECT_EQ(FilaProducto, 4);
        EXPECT_EQ(QApplication::focusWidget(), ui->edPLU);
    }
    // Another key does nothing.
    ui->edPLU->setText(QStringLiteral("5"));
    QTest::keyClick(ui->edPLU, Qt::Key_Tab);
    EXPECT_EQ(ui->edItem->text(), QStringLiteral("a mano"));
    EXPECT_TRUE(Llamadas().isEmpty());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Documentos, EnterWalksTheEntryLineAndTheNextEnterPrints)
{
    MostrarVentana();
    // What an earlier item left in the boxes: each Enter selects the box it
    // moves to, so what is typed replaces it ("2", not "12").
    Entrada(QString(), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("12"));
    ui->edItem->setFocus();
    QTest::keyClicks(ui->edItem, QStringLiteral("Pan"));
    QTest::keyClick(ui->edItem, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ui->edCantidad);
    QTest::keyClicks(ui->edCantidad, QStringLiteral("2"));
    QTest::keyClick(ui->edCantidad, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui->edPrecio);
    QTest::keyClicks(ui->edPrecio, QStringLiteral("1,5"));
    QTest::keyClick(ui->edPrecio, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), ui->edImpuesto);
    QTest::keyClicks(ui->edImpuesto, QStringLiteral("12"));
    QTest::keyClick(ui->edImpuesto, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ui->precio);
    EXPECT_TRUE(Enviados().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Enviados(), QList<QByteArray>{comandos::lineaVenta("Pan", "A", 1.5, 2)});
    EXPECT_EQ(ui->Items->RowCount(), 1);
}

// Which line goes out for each document sign and quantity.
TEST_F(Documentos, TheQuantityAndTheDocumentSignChooseSaleOrReturnLine)
{
    struct Caso {
        bool documento;  // ImprimirItemActual under `signo`, else precioClick
        int signo;
        QString cantidad;
        bool venta;
        double pasada;  // quantity handed to the encoder
    };
    const Caso casos[] = {
        {false, 0, "2", true, 2},       {false, -1, "0,5", true, 0.5},
        {false, 0, "0", false, 0},      {false, 0, "-2", false, 2},
        {false, -1, "-2", false, 2},    {true, 1, "3", true, 3},
        {true, 1, "0", false, 0},       {true, 1, "-1", false, 1},
        {true, -1, "3", false, -3},     {true, -1, "0", false, 0},
        {true, -1, "-3", true, -3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.documento ? "document sign " + std::to_string(c.signo) : "F7")
                     + " quantity " + c.cantidad.toStdString());
        SignoDocumento = c.signo;
        Entrada(QStringLiteral("Jugo"), c.cantidad, QStringLiteral("4"), QStringLiteral("10"));
        Marcar();
        if (c.documento)
            w->ImprimirItemActual();
        else
            w->precioClick();
        const QByteArray esperado = c.venta ? comandos::lineaVenta("Jugo", "B", 4, c.pasada)
                                            : comandos::lineaDevolucion("Jugo", "B", 4, c.pasada);
        EXPECT_EQ(Enviados(), QList<QByteArray>{esperado});
        EXPECT_TRUE(Llamadas().contains(QStringLiteral("Upload:S2|S2.txt")));
        EXPECT_FALSE(ui->edlisto->Active());
    }
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(Documentos, F7AddsTheRowAndLowersTheStockOfTheLookedUpProduct)
{
    Producto(2, "3", "Cafe", "12,50", "12", "5");
    MostrarVentana();
    ui->edPLU->setText(QStringLiteral("3"));
    QTest::keyClick(ui->edPLU, Qt::Key_Return);

    // F7 twice with the same boxes: two lines, two rows, the stock lowered twice.
    ui->edCantidad->setText(QStringLiteral("1,5"));
    QTest::keyClick(ui->edCantidad, Qt::Key_F7);
    EXPECT_EQ(Existencia(2), QStringLiteral("3,5"));
    QTest::keyClick(ui->edCantidad, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(Existencia(2), QStringLiteral("2"));
    ASSERT_EQ(ui->Items->RowCount(), 2);
    const QStringList fila{"Cafe", "1,5", "12,50", "12"};
    EXPECT_EQ(FilaDeRejilla(0), fila);
    EXPECT_EQ(FilaDeRejilla(1), fila);
    EXPECT_EQ(Enviados().size(), 2);
    EXPECT_EQ(Enviados()[0], Enviados()[1]);

    // Quantity 0: a return line of 0, a row "0", the stock written back in
    // general form. Quantity -2: the row shows -2, the stock rises by 2.
    ui->edCantidad->setText(QStringLiteral("0"));
    FProductos->NGPLU()->SetCells(4, 2, QStringLiteral("7,50"));
    w->precioClick();
    EXPECT_EQ(Existencia(2), QStringLiteral("7,5"));
    EXPECT_EQ(ui->Items->Cells(1, 2), QStringLiteral("0"));
    ui->edCantidad->setText(QStringLiteral("-2"));
    w->precioClick();
    EXPECT_EQ(Existencia(2), QStringLiteral("9,5"));
    EXPECT_EQ(ui->Items->Cells(1, 3), QStringLiteral("-2"));
    EXPECT_EQ(Enviados().mid(2),
              (QList<QByteArray>{comandos::lineaDevolucion("Cafe", "A", 12.5, 0),
                                 comandos::lineaDevolucion("Cafe", "A", 12.5, 2)}));
    // The entry line is left as it was, and the running subtotal untouched.
    EXPECT_EQ(ui->edItem->text(), QStringLiteral("Cafe"));
    EXPECT_EQ(SubtotalVenta, 0.0);
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// Whose stock F7 lowers: the catalogue row the entry line was last filled
// from, and nobody's when it was filled from a grid row or never filled.
TEST_F(Documentos, F7TakesStockOnlyFromTheProductTheEntryLineCameFrom)
{
    Producto(0, "1", "Agua", "1", "12", "10");
    Producto(5, "6", "Te", "2", "12", "10");
    auto existencias = [] { return QStringList{Existencia(0), Existencia(5)}; };

    // Before any lookup in the run: no stock changes, not even row 0's.
    Entrada(QStringLiteral("A mano"), QStringLiteral("1"), QStringLiteral("3"));
    w->precioClick();
    EXPECT_EQ(existencias(), (QStringList{"10", "10"}));

    // A lookup: that row.
    ui->edPLU->setText(QStringLiteral("6"));
    int enter = Qt::Key_Return;
    w->edPLUKeyUp(enter, Qt::NoModifier);
    ui->edCantidad->setText(QStringLiteral("1"));
    w->precioClick();
    EXPECT_EQ(existencias(), (QStringList{"10", "9"}));

    // A product button: its row.
    ui->btp1->SetTag(1);
    QTest::mouseClick(ui->btp1, Qt::LeftButton);
    ui->edCantidad->setText(QStringLiteral("2"));
    w->precioClick();
    EXPECT_EQ(existencias(), (QStringList{"8", "9"}));

    // Another description or PLU typed over the product: it is no longer
    // what F7 prints, so it gives no stock.
    for (QLineEdit* tecleado : {ui->edItem, ui->edPLU}) {
        QTest::mouseClick(ui->btp1, Qt::LeftButton);
        QTest::keyClicks(tecleado, QStringLiteral("Libre uno"));
        ui->edCantidad->setText(QStringLiteral("1"));
        w->precioClick();
        EXPECT_EQ(existencias(), (QStringList{"8", "9"})) << tecleado->objectName().toStdString();
    }

    // A grid row copied into the entry line: no catalogue row.
    ui->Items->SetRow(0);
    w->ItemsClick();
    EXPECT_EQ(ui->edItem->text(), QStringLiteral("A mano"));
    w->precioClick();
    EXPECT_EQ(existencias(), (QStringList{"8", "9"}));

    // A document's row loop leaves the entry line on a grid row too (the
    // invoice the F7 lines opened goes on with the row not yet printed).
    w->edPLUKeyUp(enter, Qt::NoModifier);
    Fila(QStringLiteral("Suelto"), QStringLiteral("1"), QStringLiteral("1"));
    ResponderCliente();
    w->Button6Click();
    EXPECT_EQ(ui->edItem->text(), QStringLiteral("Suelto"));
    w->precioClick();
    EXPECT_EQ(existencias(), (QStringList{"8", "9"}));
    EXPECT_EQ(kit::MensajesCapturados().size(), 1) << "only that the invoice has no customer data";
}

// Stock and line amounts are written back in the locale's general form: its
// decimal separator, no grouping, no trailing zeros.
TEST_F(Documentos, StockAndTicketAmountsFollowTheLocale)
{
    struct Caso {
        const char* localidad;
        QString precio;
        QString cantidad;
        QString existencia;
        QByteArray filaTicket;
    };
    const Caso casos[] = {
        {"es_VE", "2,50", "0,5", "1999,5", "0,      2,50      1,25"},
        {"en_US", "2.50", "0.5", "1999.5", "0.      2.50      1.25"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.localidad);
        UsarLocalidad(QLocale(QString::fromLatin1(c.localidad)));
        SinDocumento();
        Producto(3, "4", "Pan", c.precio, "12", "2000");
        ui->edPLU->setText(QStringLiteral("4"));
        int enter = Qt::Key_Return;
        w->edPLUKeyUp(enter, Qt::NoModifier);
        ui->edCantidad->setText(c.cantidad);
        Marcar();
        w->precioClick();
        EXPECT_EQ(Enviados(), QList<QByteArray>{comandos::lineaVenta("Pan", "A", 2.5, 0.5)});
        EXPECT_EQ(Existencia(3), c.existencia);

        // The same row on a ticket, with no invoice open, as the printer's
        // last answer shows (a port search asks again).
        SinDocumento();
        w->AbrirPuertoClick();
        Fila(QStringLiteral("Pan"), c.cantidad, c.precio);
        ResponderCliente();
        Marcar();
        w->btCocinaClick();
        ASSERT_EQ(Enviados().size(), 3);
        EXPECT_EQ(Enviados()[1], "800-Pan" + QByteArray(29, ' ') + c.filaTicket);
    }
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(Documentos, ARefusedLineShowsTheMessageAndChangesNothingElse)
{
    Producto(0, "1", "Agua", "1", "12", "10");
    MostrarVentana();
    int enter = Qt::Key_Return;
    ui->edPLU->setText(QStringLiteral("1"));
    w->edPLUKeyUp(enter, Qt::NoModifier);
    ui->edCantidad->setText(QStringLiteral("1"));
    ui->ltotal->setText(QStringLiteral("   14,00"));
    impresora_.respuestasEnvio = {false};
    Marcar();
    w->precioClick();
    EXPECT_EQ(kit::MensajesCapturados(), QStringList{MensajeRechazo});
    // The line alone, and nothing after the refusal.
    EXPECT_EQ(Llamadas(), QStringList{"Send:" + comandos::lineaVenta("Agua", "A", 1, 1)});
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(Existencia(0), QStringLiteral("10"));
    EXPECT_EQ(ui->ltotal->text(), QStringLiteral("   14,00"));
    EXPECT_FALSE(ui->edlisto->Active());
}

// The program's own message box: the exact text, one OK button, no icon,
// titled with the application's title.
TEST_F(Documentos, TheRefusalIsAModalBoxWithOneOkButtonAndNoIcon)
{
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("1"));
    impresora_.respuestasEnvio = {false};
    QString texto, titulo;
    QMessageBox::Icon icono = QMessageBox::Warning;
    QList<QAbstractButton*> botones;
    bool okEstandar = false;
    Aplicacion::FijarCaptura(false);
    kit::AlSiguienteModal([&](QWidget* m) {
        auto* caja = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(caja, nullptr);
        texto = caja->text();
        titulo = caja->windowTitle();
        icono = caja->icon();
        botones = caja->buttons();
        okEstandar = caja->standardButtons() == QMessageBox::Ok;
        // The row printer waits here until the box is closed.
        EXPECT_TRUE(ui->edlisto->Active());
        caja->button(QMessageBox::Ok)->click();
    });
    w->ImprimirItemActual();
    Aplicacion::FijarCaptura(true);
    EXPECT_EQ(texto, MensajeRechazo);
    EXPECT_EQ(titulo, TituloAplicacion);
    EXPECT_EQ(icono, QMessageBox::NoIcon);
    EXPECT_EQ(botones.size(), 1);
    EXPECT_TRUE(okEstandar);
    EXPECT_FALSE(ui->edlisto->Active());
}

TEST_F(Documentos, EntryLineFailuresStopWithTheLampOn)
{
    Producto(0, "1", "Agua", "1", "12", "");
    int enter = Qt::Key_Return;
    ui->edPLU->setText(QStringLiteral("1"));
    w->edPLUKeyUp(enter, Qt::NoModifier);

    // A quantity or price that is not a number: nothing is sent.
    for (const auto& [cantidad, precio] :
         {std::pair{"", "1"}, std::pair{"uno", "1"}, std::pair{"1", ""}, std::pair{"1", "doce"}}) {
        SCOPED_TRACE(std::string(cantidad) + " / " + precio);
        kit::LimpiarMensajes();
        ui->edlisto->SetActive(false);
        Entrada(QStringLiteral("Agua"), cantidad, precio);
        Marcar();
        Atender([&] { w->precioClick(); });
        EXPECT_TRUE(Llamadas().isEmpty());
        EXPECT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_TRUE(ui->edlisto->Active());
    }

    // "S2.txt" missing when F7 asks what the printer holds: nothing is sent.
    kit::LimpiarMensajes();
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("1"));
    FProductos->NGPLU()->SetCells(4, 0, QStringLiteral("4"));
    impresora_.escribeS2 = false;
    Marcar();
    Atender([&] { w->precioClick(); });
    EXPECT_TRUE(Enviados().isEmpty());
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().value(0).contains(QStringLiteral("S2.txt")));
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(Existencia(0), QStringLiteral("4"));

    // No answer to the status request after a line the printer took: the
    // line is on the printer, so its row joins the sale and the stock goes
    // down; then the message, and the old "S2.txt" is not read.
    impresora_.escribeS2 = true;
    w->precioClick();
    ASSERT_EQ(ui->Items->RowCount(), 1);
    kit::LimpiarMensajes();
    ui->ltotal->setText(QStringLiteral("visto"));
    impresora_.estadosSinRespuesta = true;
    Marcar();
    Atender([&] { w->precioClick(); });
    impresora_.estadosSinRespuesta = false;
    EXPECT_EQ(Enviados().size(), 1);
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().value(0).startsWith(
        QStringLiteral("La impresora no respondió a la consulta de estado S2")))
        << kit::MensajesCapturados().value(0).toStdString();
    EXPECT_EQ(ui->ltotal->text(), QStringLiteral("visto"));
    EXPECT_EQ(ui->Items->RowCount(), 2);
    EXPECT_EQ(w->Marca(1), TFMainFactura::MarcaFila::Impresa);
    EXPECT_EQ(Existencia(0), QStringLiteral("2"));
    EXPECT_TRUE(ui->edlisto->Active());

    // A stock that is not a number: the row is there, the cell keeps its text.
    kit::LimpiarMensajes();
    FProductos->NGPLU()->SetCells(4, 0, QStringLiteral("muchos"));
    Atender([&] { w->precioClick(); });
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_EQ(ui->Items->RowCount(), 3);
    EXPECT_EQ(Existencia(0), QStringLiteral("muchos"));
    EXPECT_TRUE(ui->edlisto->Active());
}

// ---------------------------------------------------- invoice and credit note

TEST_F(Documentos, AnInvoicePrintsCustomerRowsAndPaymentInOrderAndEmptiesTheGrid)
{
    MostrarVentana();
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Fila(QStringLiteral("Torta"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"));
    SubtotalVenta = 22.5;
    impresora_.debido = 2500;
    ResponderCliente({QStringLiteral("Ana Díaz"), QStringLiteral("V-1234"),
                      QStringLiteral("Caracas"), QStringLiteral("555"), QStringLiteral("99")});
    QTest::keyClick(ui->edItem, Qt::Key_F5);

    const QStringList esperadas = {
        LineaCliente(1, QStringLiteral("Nombre: Ana Díaz")),
        LineaCliente(2, QStringLiteral("RIF:V-1234")),
        LineaCliente(3, QStringLiteral("Direccion:Caracas")),
        LineaCliente(4, QStringLiteral("Telefono.:555")),
        "Upload:S2|S2.txt",
        "Send:" + comandos::lineaVenta("Cafe", "A", 12.5, 1),
        "Upload:S2|S2.txt",
        "Send:" + comandos::lineaVenta("Torta", "B", 10, 1),
        "Upload:S2|S2.txt",
        "Send:3",
        "Send:201000000002500",
        "Upload:S2|S2.txt",
        "Send:3",
        "Send:201000000000000",
        "Upload:S2|S2.txt",
        "Upload:S2|S2.txt",
    };
    EXPECT_EQ(Llamadas().join('\n'), esperadas.join('\n'));

    EXPECT_EQ(NombreCliente, texto::aAnsi(QStringLiteral("Ana Díaz")));
    EXPECT_EQ(RIFCliente, "V-1234");
    EXPECT_EQ(NumeroFactura, "") << "the invoice empties and hides the number";
    EXPECT_FALSE(Fcliente->ui->edFactura->isVisibleTo(Fcliente));
    EXPECT_EQ(SignoDocumento, 1);
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(SubtotalVenta, 0.0);
    EXPECT_EQ(ui->edItem->text(), QStringLiteral("Torta")) << "the last row stays in the entry line";
    EXPECT_FALSE(ui->edlisto->Active());
    EXPECT_FALSE(ui->ledFacturando->Active());
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 28.0);
    EXPECT_EQ(Hoy()->Total2, 0.0);
    EXPECT_TRUE(kit::Leer(Ruta("Totales.txt")).contains("\t28\t0\t\r\n"));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(Documentos, ACreditNoteSendsItsReferenceAndReturnLinesAndKeepsTheRows)
{
    MostrarVentana();
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Fila(QStringLiteral("Vuelto"), QStringLiteral("-1"), QStringLiteral("2"));
    impresora_.debido = 1200;
    ResponderCliente({"Ana", "V-1", "Caracas", "555", "00000042"});
    QTest::keyClick(ui->edItem, Qt::Key_F6);

    const QStringList llamadas = Llamadas();
    ASSERT_GE(llamadas.size(), 7);
    EXPECT_EQ(llamadas[3], LineaCliente(4, QStringLiteral("Telefono:555")));
    EXPECT_EQ(llamadas[4], "Send:i05Factura: 00000042 Impresora: ZPA0000001 ");
    EXPECT_EQ(llamadas[5], "Upload:S2|S2.txt");
    EXPECT_EQ(llamadas[6], "Send:" + comandos::lineaDevolucion("Cafe", "A", 12.5, -1));
    EXPECT_EQ(llamadas[8], "Send:" + comandos::lineaVenta("Vuelto", "A", 2, -1));
    EXPECT_EQ(llamadas.mid(10, 2), (QStringList{"Send:3", "Send:201000000001200"}));
    EXPECT_EQ(llamadas.last(), "Upload:S2|S2.txt");

    EXPECT_EQ(NumeroFactura, "00000042");
    EXPECT_TRUE(Fcliente->ui->edFactura->isVisibleTo(Fcliente));
    EXPECT_EQ(SignoDocumento, -1);
    EXPECT_EQ(ui->Items->RowCount(), 2);
    EXPECT_EQ(ui->Items->Row(), 1);
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 13.44) << "a credit note posts like an invoice";

    // An invoice right after, without "Nueva venta", prints the same rows again.
    impresora_.debido = 1200;
    ResponderCliente();
    Marcar();
    w->Button6Click();
    const QList<QByteArray> enviados = Enviados();
    EXPECT_TRUE(enviados.contains(comandos::lineaVenta("Cafe", "A", 12.5, 1)));
    EXPECT_TRUE(enviados.contains(comandos::lineaDevolucion("Vuelto", "A", 2, 1)));
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// However the customer form is closed, the document goes on with what its
// edits hold.
TEST_F(Documentos, ACustomerFormClosedWithItsCloseBoxStillGivesItsTexts)
{
    kit::AlSiguienteModal([](QWidget* m) {
        auto* c = qobject_cast<TFcliente*>(m);
        ASSERT_NE(c, nullptr);
        QTest::keyClicks(c->ui->edNombre, QStringLiteral("Ana"));
        c->close();
    });
    Marcar();
    w->Button6Click();
    EXPECT_EQ(NombreCliente, "Ana");
    ASSERT_FALSE(Enviados().isEmpty());
    EXPECT_EQ(Enviados()[0], QByteArray("i01Nombre: Ana").leftJustified(43, ' '));
}

TEST_F(Documentos, TheReferenceLineIsPaddedToFortyAndALongerOneGoesWhole)
{
    const std::pair<QString, QByteArray> casos[] = {
        {"", "i05Factura:  Impresora: ZPA0000001" + QByteArray(9, ' ')},
        {"123456789", "i05Factura: 123456789 Impresora: ZPA0000001"},
        {"123456789012345", "i05Factura: 123456789012345 Impresora: ZPA0000001"},
    };
    for (const auto& [numero, linea] : casos) {
        ResponderCliente(ConFactura(numero));
        Marcar();
        w->Button7Click();
        ASSERT_GE(Enviados().size(), 5);
        EXPECT_EQ(Enviados()[4], linea);
        EXPECT_EQ(Enviados()[4].size() - 3, std::max<qsizetype>(40, 31 + numero.size()));
    }
    // Before the identification was read the label's design text goes.
    ui->limp->setText(QStringLiteral("xxxxxxxxxxxx"));
    ResponderCliente(ConFactura("7"));
    Marcar();
    w->Button7Click();
    EXPECT_EQ(Enviados()[4], "i05Factura: 7 Impresora: xxxxxxxxxxxx" + QByteArray(6, ' '));
}

TEST_F(Documentos, ALongNameIsCutWithItsLineAtFortyCharacters)
{
    const QString nombre = QStringLiteral("Inversiones Gastronomicas del Este");  // 34
    ResponderCliente({nombre + "X"});
    Marcar();
    w->Button6Click();
    ASSERT_EQ(nombre.size() + 1, 35);
    EXPECT_EQ(Enviados()[0], "i01Nombre: " + texto::aAnsi(nombre.left(32)));
    EXPECT_EQ(NombreCliente.size(), 35) << "the whole name is kept";
}

TEST_F(Documentos, ARefusedRowShowsTheMessageAndTheRestStillPrints)
{
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Fila(QStringLiteral("Malo"), QStringLiteral("1"), QStringLiteral("3"));
    Fila(QStringLiteral("Te"), QStringLiteral("1"), QStringLiteral("2"));
    impresora_.debido = 1624;
    impresora_.resultadoPorComando[comandos::lineaVenta("Malo", "A", 3, 1)] = false;
    ResponderCliente();
    Marcar();
    w->Button6Click();
    EXPECT_EQ(kit::MensajesCapturados(), QStringList{MensajeRechazo});
    const QStringList llamadas = Llamadas();
    const int malo = llamadas.indexOf("Send:" + comandos::lineaVenta("Malo", "A", 3, 1));
    ASSERT_GT(malo, 0);
    EXPECT_EQ(llamadas[malo + 1], "Send:" + comandos::lineaVenta("Te", "A", 2, 1))
        << "no status request after a refused row";
    EXPECT_TRUE(llamadas.contains("Send:201000000001624"));
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_TRUE(Hoy().has_value());
}

// What the till has to tell while a document is open on the printer waits
// for the document's end, so the printer never waits on a box: the note on
// the customer lines an F7 invoice goes without, and a refused row.
TEST_F(Documentos, NotesInTheMiddleOfADocumentShowOnceItHasEnded)
{
    MostrarVentana();
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("10"));
    w->precioClick();
    Fila(QStringLiteral("Malo"), QStringLiteral("1"), QStringLiteral("3"));
    Fila(QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("2"));
    impresora_.debido = 1344;
    impresora_.resultadoPorComando[comandos::lineaVenta("Malo", "A", 3, 1)] = false;
    QList<qsizetype> mostrados;
    impresora_.alEnviar = [&](const QByteArray&) { mostrados << kit::MensajesCapturados().size(); };
    ResponderCliente();
    QTest::keyClick(ui->edItem, Qt::Key_F5);
    impresora_.alEnviar = nullptr;
    ASSERT_FALSE(mostrados.isEmpty());
    EXPECT_EQ(mostrados.count(0), mostrados.size()) << "a box showed while the printer held the invoice";
    ASSERT_EQ(kit::MensajesCapturados().size(), 2);
    EXPECT_TRUE(kit::MensajesCapturados()[0].startsWith(QStringLiteral("La factura 00000001 no lleva los datos")));
    EXPECT_EQ(kit::MensajesCapturados()[1], MensajeRechazo);
    EXPECT_FALSE(impresora_.clase) << "closed";
}

TEST_F(Documentos, ARowThatDoesNotParseEndsTheDocumentBeforeThePayment)
{
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Fila(QStringLiteral("Roto"), QStringLiteral("uno"), QStringLiteral("3"));
    Fila(QStringLiteral("Te"), QStringLiteral("1"), QStringLiteral("2"));
    impresora_.debido = 1400;
    ResponderCliente();
    Marcar();
    Atender([&] { w->Button6Click(); });
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_FALSE(Llamadas().contains("Send:3"));
    EXPECT_FALSE(Enviados().contains(comandos::lineaVenta("Te", "A", 2, 1)));
    EXPECT_EQ(ui->Items->RowCount(), 3) << "the grid is kept";
    EXPECT_TRUE(ui->edlisto->Active());
    EXPECT_TRUE(ui->ledFacturando->Active());
    EXPECT_FALSE(Hoy().has_value());
}

// A status answer that cannot be read ends the document at the refresh that
// met it: what went out stays sent, the lamps stay as that step left them,
// the grid and the running subtotal are kept and nothing is posted.
TEST_F(Documentos, AStatusRefreshThatFailsEndsTheDocumentAtItsStep)
{
    struct Caso {
        const char* donde;
        bool notaCredito;
        int s2Validos;        // good "S2" answers before the broken one
        QStringList ultimas;  // the last calls the printer library received
        bool edlisto;
        bool ledFacturando;
    };
    const QString cafe = "Send:" + comandos::lineaVenta("Cafe", "A", 12.5, 1);
    const QString s2 = QStringLiteral("Upload:S2|S2.txt");
    const Caso casos[] = {
        {"before anything is sent", false, 0, {s2}, false, false},
        {"after the customer lines", false, 1,
         {LineaCliente(4, QStringLiteral("Telefono.:")), s2}, true, false},
        {"after the reference line", true, 1,
         {"Send:i05Factura:  Impresora: ZPA0000001" + QString(9, u' '), s2}, true, false},
        {"after the first row", false, 2, {s2, cafe, s2}, true, true},
        {"after the first payment", false, 4,
         {s2, "Send:3", "Send:201000000002500", s2}, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.donde);
        SinDocumento();
        Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
        Fila(QStringLiteral("Torta"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"));
        SubtotalVenta = 22.5;
        ui->edlisto->SetActive(false);
        ui->ledFacturando->SetActive(false);
        impresora_.debido = 2500;
        impresora_.s2Validos = c.s2Validos;
        kit::LimpiarMensajes();
        // The customer form shows only after the printer's first answer.
        if (c.s2Validos > 0)
            ResponderCliente();
        Marcar();
        Atender([&] {
            if (c.notaCredito)
                w->Button7Click();
            else
                w->Button6Click();
        });
        const QStringList llamadas = Llamadas();
        ASSERT_GE(llamadas.size(), c.ultimas.size());
        EXPECT_EQ(llamadas.mid(llamadas.size() - c.ultimas.size()), c.ultimas)
            << llamadas.join('\n').toStdString();
        EXPECT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_EQ(ui->edlisto->Active(), c.edlisto);
        EXPECT_EQ(ui->ledFacturando->Active(), c.ledFacturando);
        EXPECT_EQ(ui->Items->RowCount(), 2);
        EXPECT_EQ(SubtotalVenta, 22.5);
        EXPECT_FALSE(Hoy().has_value());
        EXPECT_FALSE(QFile::exists(Ruta("Totales.txt")));
    }
}

// ------------------------------------------------- the printer's document

// A status request that wrote no answer is never read from an old file:
// the document ends with a message that says why, before anything else.
TEST_F(Documentos, AStatusRequestWithoutAnswerSaysWhyAndReadsNoOldFile)
{
    struct Caso {
        const char* nombre;
        bool sinRespuesta;
        int estado;
        int error;
        QString dice;
    };
    const Caso casos[] = {
        {"no answer", true, 100, 101,
         QStringLiteral("La impresora no respondió a la consulta de estado S2: no se sabe en qué "
                        "estado quedó su documento")},
        {"refused", false, 0, 90, QStringLiteral("La impresora rechazó la consulta de estado S2 (error 90)")},
        {"file not written", false, 0, 104,
         QStringLiteral("La respuesta de la impresora a S2 no se pudo guardar en S2.txt")},
    };
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("1"));
    kit::Escribir(Ruta("S2.txt"), RespuestaS2(0, 999999, 0, 0));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        kit::LimpiarMensajes();
        impresora_.estadosSinRespuesta = c.sinRespuesta;
        impresora_.resultadoEstado = false;
        impresora_.estadoDevuelto = c.estado;
        impresora_.errorDevuelto = c.error;
        ui->ltotal->setText(QStringLiteral("antes"));
        Marcar();
        for (const auto& accion : {std::function<void()>([&] { w->Button6Click(); }),
                                   std::function<void()>([&] { w->precioClick(); })})
            Atender(accion);
        EXPECT_EQ(Llamadas(), (QStringList{"Upload:S2|S2.txt", "Upload:S2|S2.txt"}))
            << "F5 and F7 ask and send nothing";
        ASSERT_EQ(kit::MensajesCapturados().size(), 2);
        for (const QString& m : kit::MensajesCapturados())
            EXPECT_TRUE(m.startsWith(c.dice)) << m.toStdString();
        EXPECT_TRUE(kit::MensajesCapturados()[0].endsWith(
            QStringLiteral("No se sumó nada a los totales del día.")));
        EXPECT_EQ(ui->ltotal->text(), QStringLiteral("antes"));
        EXPECT_EQ(ui->Items->RowCount(), 1);
        EXPECT_FALSE(Hoy().has_value());
    }
}

// A printer library that fills only the fields the labels show: the till
// follows the document by its own row marks, asks nothing beyond the road's
// requests and refuses nothing for the missing fields.
TEST_F(Documentos, AnAnswerWithOnlyTheLabelsFieldsBillsByTheRowMarks)
{
    impresora_.s2SoloImportes = true;
    impresora_.debido = 1200;
    MostrarVentana();
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("10"));
    w->precioClick();
    Fila(QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("2"));
    ResponderCliente();
    QTest::keyClick(ui->edItem, Qt::Key_F5);

    const QString s2 = QStringLiteral("Upload:S2|S2.txt");
    const QStringList esperadas = {
        "Send:" + comandos::lineaVenta("Agua", "A", 10, 1), s2,
        LineaCliente(1, QStringLiteral("Nombre: ")), LineaCliente(2, QStringLiteral("RIF:")),
        LineaCliente(3, QStringLiteral("Direccion:")), LineaCliente(4, QStringLiteral("Telefono.:")), s2,
        "Send:" + comandos::lineaVenta("Pan", "A", 2, 1), s2,
        "Send:3", "Send:201000000001200", s2, "Send:3", "Send:201000000000000", s2, s2,
    };
    EXPECT_EQ(Llamadas().join('\n'), esperadas.join('\n'));
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados()[0].startsWith(
        QStringLiteral("La factura 00000001 no lleva los datos del cliente")))
        << kit::MensajesCapturados()[0].toStdString();
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 1.12 * 12);
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// The payment record stands in the working directory from before the
// payment that may close the document until the posting, and names the
// document and the amount to post.
TEST_F(Documentos, ThePaymentRecordStandsFromBeforeThePaymentUntilThePosting)
{
    MostrarVentana();
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("25"));
    impresora_.debido = 2800;
    QList<QByteArray> vistos;
    impresora_.alEnviar = [&](const QByteArray& c) {
        if (c.startsWith("201") || c == "3" || c.startsWith('!'))
            vistos << c + " " + kit::Leer(Ruta(QStringLiteral("Cobro.txt")));
    };
    ResponderCliente();
    QTest::keyClick(ui->edItem, Qt::Key_F5);
    impresora_.alEnviar = nullptr;
    EXPECT_EQ(vistos, (QList<QByteArray>{comandos::lineaVenta("Cafe", "A", 25, 1) + " ",
                                         "3 1\t1\t2800\t1\t\r\n", "201000000002800 1\t1\t2800\t1\t\r\n",
                                         "3 1\t1\t2800\t1\t\r\n", "201000000000000 1\t1\t2800\t1\t\r\n"}));
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("Cobro.txt")))) << "gone with the posting";
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 1.12 * 28);
}

// Each step of the record and of the posting is on the disk before the
// next one relies on it: the record, folder included, before the payment
// that may close the document; then the record says the amount goes in; then
// "Totales.txt"; and only then the record goes, its folder flushed again.
TEST_F(Documentos, TheRecordAndThePostingReachTheDiskInOrder)
{
    MostrarVentana();
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("25"));
    impresora_.debido = 2800;
    QStringList pasos;
    impresora_.alEnviar = [&](const QByteArray& c) {
        if (!pasos.isEmpty())
            pasos << QString::fromLatin1("Send:" + c);
    };
    texto::VigilarDisco([&](texto::PasoDisco paso, const QString& ruta) {
        static const char* const nombres[] = {"datos", "renombrar", "borrar", "carpeta"};
        pasos << QStringLiteral("%1 %2").arg(QLatin1String(nombres[int(paso)]),
                                             paso == texto::PasoDisco::SincronizarCarpeta ? ruta
                                                                                           : QFileInfo(ruta).fileName());
        return true;
    });
    ResponderCliente();
    QTest::keyClick(ui->edItem, Qt::Key_F5);
    texto::VigilarDisco({});
    impresora_.alEnviar = nullptr;
    const QString carpeta = QStringLiteral("carpeta .");
    EXPECT_EQ(pasos.join('\n'), (QStringList{
                                     "datos Cobro.txt", "renombrar Cobro.txt", carpeta,
                                     "Send:3", "Send:201000000002800", "Send:3", "Send:201000000000000",
                                     "datos Cobro.txt", "renombrar Cobro.txt", carpeta,
                                     "datos Totales.txt", "renombrar Totales.txt", carpeta,
                                     "borrar Cobro.txt", carpeta,
                                 }).join('\n'));
    EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("Cobro.txt"))));
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 1.12 * 28);
}

// The printer dropped the invoice F7 opened (switched off with it open, say):
// F5 says so before anything of the sale goes out again, then prints the
// sale as a new invoice.
TEST_F(Documentos, AnInvoiceThePrinterDroppedIsToldBeforeTheSaleIsPrintedAgain)
{
    MostrarVentana();
    Entrada(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    // The line is taken; its status request goes unanswered.
    impresora_.estadosSinRespuesta = true;
    QTest::keyClick(ui->edCantidad, Qt::Key_F7);
    impresora_.estadosSinRespuesta = false;
    ASSERT_EQ(ui->Items->RowCount(), 1);
    kit::LimpiarMensajes();
    impresora_.clase = 0;
    impresora_.lineas = 0;
    impresora_.debido = 0;

    QStringList dichoAlReimprimir;
    impresora_.alEnviar = [&](const QByteArray& c) {
        if (c.startsWith("i01"))
            dichoAlReimprimir = kit::MensajesCapturados();
    };
    ResponderCliente();
    QTest::keyClick(ui->Items, Qt::Key_F5);
    impresora_.alEnviar = nullptr;
    const QString dicho = QStringLiteral("La factura 00000001 ya no está en la impresora: la descartó sin cerrarla, "
                                         "y no se sumó a los totales del día. Sus filas siguen en la venta y se "
                                         "imprimen de nuevo.");
    EXPECT_EQ(dichoAlReimprimir, QStringList{dicho});
    EXPECT_EQ(kit::MensajesCapturados(), QStringList{dicho});
    EXPECT_EQ(Enviados().count(comandos::lineaVenta("Cafe", "A", 12.5, 1)), 2) << "F7's, then the new invoice's";
    EXPECT_EQ(impresora_.ultima[1], 1);
    EXPECT_EQ(ui->Items->RowCount(), 0);
}

// A payment record left by a stopped program, settled from a printer whose
// "S2" carries the amounts alone: its "S1" count of invoices tells whether
// the invoice closed, the amounts whether a document is still open. A credit
// note without its count in "S1" cannot be told: forgotten, with a word.
TEST_F(Documentos, APaymentRecordIsSettledFromTheAmountsAndTheCountOfS1)
{
    struct Caso {
        const char* nombre;
        QByteArray registro;
        qint64 ultimaFactura;
        qint64 debido;  // what the printer's open document shows
        bool s1SinNotas;
        QString mensaje;
        bool queda;    // the record stays, its document left open
        double posteado;
    };
    const Caso casos[] = {
        {"closed", "1\t0\t1500\t4\t\r\n", 4, 0, false,
         QStringLiteral("La factura 00000004 ya estaba impresa y cerrada en la impresora: se sumó a los "
                        "totales del día y no se imprimió nada."),
         false, 1.12 * 15},
        {"open", "1\t0\t1500\t4\t\r\n", 3, 1500, false,
         QStringLiteral("La factura 00000004 quedó sin terminar cuando el programa se cerró y sigue "
                        "abierta en la impresora; puede que su pago no hubiera empezado. Pulse F5 o F6 "
                        "para terminarla."),
         true, 0},
        {"neither", "1\t0\t1500\t4\t\r\n", 3, 0, false,
         QStringLiteral("La factura 00000004 quedó sin terminar cuando el programa se cerró, y la "
                        "impresora ni la tiene abierta ni la cerró: su importe de 15,00 no se sumó a los "
                        "totales del día."),
         false, 0},
        {"a credit note without its count", "2\t0\t1500\t2\t\r\n", 3, 0, true,
         QStringLiteral("La nota de crédito 00000002 quedó sin terminar cuando el programa se cerró, y la "
                        "impresora no dice si la cerró: su importe de 15,00 no se sumó a los totales del "
                        "día. Revise el diario de la impresora."),
         false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        impresora_.s2SoloImportes = true;
        impresora_.s1SinNotas = c.s1SinNotas;
        impresora_.ultima[1] = c.ultimaFactura;
        impresora_.debido = c.debido;
        kit::Escribir(Ruta(QStringLiteral("Cobro.txt")), c.registro);
        impresora_.llamadas.clear();
        Reiniciar();
        EXPECT_EQ(kit::MensajesCapturados(), QStringList{c.mensaje});
        EXPECT_EQ(QFile::exists(Ruta(QStringLiteral("Cobro.txt"))), c.queda);
        EXPECT_EQ(w->DocumentoEnImpresora.Conocido(), c.queda);
        EXPECT_DOUBLE_EQ(Hoy() ? Hoy()->Total1 : 0, c.posteado);
        EXPECT_EQ(impresora_.estadosPedidos().mid(impresora_.estadosPedidos().size() - 6),
                  (QList<QByteArray>{"S1", "S3", "S4", "S5", "S2", "S1"}))
            << "settled from the start-up's own answers";
        for (const std::string& llamada : impresora_.llamadas)
            EXPECT_NE(llamada.rfind("Send:", 0), 0u) << "nothing printed: " << llamada;
        QFile::remove(Ruta(QStringLiteral("Cobro.txt")));
        QFile::remove(Ruta(QStringLiteral("Totales.txt")));
    }
}

// A row's mark goes with the row: "Eliminar" of a printed row leaves the
// others as they were, and the document prints only the rows not on it.
// What is on the printer cannot be edited in the grid.
TEST_F(Documentos, TheMarkOfAPrintedRowFollowsItsRow)
{
    impresora_.debido = 1400;
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("1"));
    w->precioClick();
    Fila(QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("2"));
    Entrada(QStringLiteral("Te"), QStringLiteral("1"), QStringLiteral("3"));
    w->precioClick();
    Fila(QStringLiteral("Queso"), QStringLiteral("1"), QStringLiteral("4"));
    using M = TFMainFactura::MarcaFila;
    ASSERT_EQ(ui->Items->RowCount(), 4);
    EXPECT_EQ((QList<M>{w->Marca(0), w->Marca(1), w->Marca(2), w->Marca(3)}),
              (QList<M>{M::Impresa, M::Ninguna, M::Impresa, M::Ninguna}));
    EXPECT_FALSE(ui->Items->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(ui->Items->item(1, 1)->flags() & Qt::ItemIsEditable);

    // A row not yet printed goes, and the marks move with their rows.
    ui->Items->SetRow(1);
    w->ItemsClick();
    w->bteliminarClick();
    EXPECT_EQ((QList<M>{w->Marca(0), w->Marca(1), w->Marca(2)}),
              (QList<M>{M::Impresa, M::Impresa, M::Ninguna}));
    EXPECT_EQ(ui->Items->Cells(0, 1), QStringLiteral("Te"));
    // A printed row stays: the printer bills it whatever the grid shows, and
    // a rate button leaves the rate it was billed at.
    ui->Items->SetRow(0);
    w->ItemsClick();
    Atender([&] { w->bteliminarClick(); });
    EXPECT_EQ(ui->Items->RowCount(), 3);
    EXPECT_FALSE(ui->bteliminar->isEnabled());
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados()[0].startsWith(QStringLiteral("Esta fila ya está")));
    QTest::mouseClick(ui->bt10, Qt::LeftButton);
    EXPECT_EQ((QStringList{ui->Items->Cells(3, 0), ui->Items->Cells(3, 1), ui->Items->Cells(3, 2)}),
              (QStringList{"12", "12", "10"}));

    ResponderCliente();
    Marcar();
    w->Button6Click();
    const QList<QByteArray> filas = Enviados().mid(4, 1);
    EXPECT_EQ(filas, QList<QByteArray>{comandos::lineaVenta("Queso", "B", 4, 1)});
    EXPECT_FALSE(Enviados().contains(comandos::lineaVenta("Te", "A", 3, 1)));
    EXPECT_FALSE(Enviados().contains(comandos::lineaVenta("Agua", "A", 1, 1)));
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_TRUE(Hoy().has_value());
}

// After "Nueva venta" the document the F7 lines opened belongs to no sale
// on screen: F7 does not print into it, and F5 finishes it as it stands
// before the new sale, without the customer form.
TEST_F(Documentos, AnF7DocumentWhoseSaleLeftTheGridIsFinishedAlone)
{
    impresora_.debido = 1120;
    Entrada(QStringLiteral("Agua"), QStringLiteral("1"), QStringLiteral("10"));
    w->precioClick();
    w->Button8Click();
    Fila(QStringLiteral("Pan"), QStringLiteral("1"), QStringLiteral("2"));
    Marcar();
    Atender([&] { w->precioClick(); });
    EXPECT_TRUE(Enviados().isEmpty());
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_EQ(kit::MensajesCapturados()[0],
              QStringLiteral("Hay una factura 00000001 abierta en la impresora. Termínela con F5 o F6 "
                             "antes de imprimir otra cosa."));

    kit::LimpiarMensajes();
    kit::CerradorDeModales cerrador;
    w->Button6Click();
    EXPECT_TRUE(cerrador.abiertos.isEmpty());
    EXPECT_EQ(Enviados(), (QList<QByteArray>{"3", "201000000001120", "3", "201000000000000"}));
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_EQ(kit::MensajesCapturados()[0],
              QStringLiteral("La factura 00000001 había quedado abierta en la impresora: se terminó "
                             "con el pago de 11,20 y se sumó a los totales del día. Las filas que "
                             "siguen en la rejilla no están en ella: pulse F5 o F6 para imprimirlas."));
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 1.12 * 11.2);
    EXPECT_EQ(ui->Items->RowCount(), 1);
    EXPECT_EQ(ui->Items->Cells(0, 0), QStringLiteral("Pan"));
}

// A credit note left open is finished like an invoice, and keeps its rows
// in the grid, no longer marked, as a credit note that ran through does.
TEST_F(Documentos, ACreditNoteLeftOpenIsFinishedAndKeepsItsRows)
{
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    impresora_.debido = 1400;
    impresora_.tomaPagos = false;
    ResponderCliente();
    Atender([&] { w->Button7Click(); });
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados()[0].contains(QStringLiteral("pulse F5 o F6 para terminarlo")));
    EXPECT_EQ(w->Marca(0), TFMainFactura::MarcaFila::Impresa);
    EXPECT_EQ(impresora_.clase, 2);

    kit::LimpiarMensajes();
    impresora_.tomaPagos = true;
    Marcar();
    w->Button6Click();  // either key finishes it
    EXPECT_FALSE(Enviados().contains(comandos::lineaDevolucion("Cafe", "A", 12.5, -1)));
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados()[0].startsWith(
        QStringLiteral("La nota de crédito 00000001 había quedado abierta")))
        << kit::MensajesCapturados()[0].toStdString();
    EXPECT_EQ(impresora_.clase, 0);
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 1.12 * 14);
    ASSERT_EQ(ui->Items->RowCount(), 1);
    EXPECT_EQ(w->Marca(0), TFMainFactura::MarcaFila::Ninguna);
    EXPECT_TRUE(ui->Items->item(0, 0)->flags() & Qt::ItemIsEditable);
}

// ---------------------------------------------------------------- payment

// The shown total is read back in the locale it was written in, so a
// decimal point stays a decimal point.
TEST_F(Documentos, ThePaymentPaysTheShownTotalUnderEitherLocale)
{
    struct Caso {
        const char* localidad;
        QString mostrado;
        qint64 centimos;
        QByteArray pago;
        double total1;
    };
    const Caso casos[] = {
        {"es_VE", "1.234,56", 123456, "201000000123456", 1382.7072},
        {"en_US", "1,234.56", 123456, "201000000123456", 1382.7072},
        {"en_US", "   12.34", 1234, "201000000001234", 13.8208},
        {"es_VE", "   12,34", 1234, "201000000001234", 13.8208},
        {"en_US", "1,234,567.89", 123456789, "201000123456789", 1382716.0368},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.localidad) + " " + c.mostrado.toStdString());
        UsarLocalidad(QLocale(QString::fromLatin1(c.localidad)));
        w->MDtotales.Vaciar();
        ui->ltotal->setText(c.mostrado);
        impresora_.debido = c.centimos;
        Marcar();
        w->btTotalizarClick();
        EXPECT_EQ(Llamadas(), (QStringList{"Send:3", "Send:" + c.pago, "Upload:S2|S2.txt",
                                           "Send:3", "Send:201000000000000",
                                           "Upload:S2|S2.txt"}));
        ASSERT_TRUE(Hoy().has_value());
        EXPECT_NEAR(Hoy()->Total1, c.total1, 1e-9);
    }
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();
}

TEST_F(Documentos, AZeroOrNegativeTotalPaysOnceAndStillPosts)
{
    for (const auto& [mostrado, pago, total1] :
         {std::tuple{"    0,00", comandos::pago("01", 0), 0.0},
          std::tuple{"   -5,00", comandos::pago("01", -5), -5.6}}) {
        SCOPED_TRACE(mostrado);
        w->MDtotales.Vaciar();
        ui->ltotal->setText(QString::fromLatin1(mostrado));
        Marcar();
        w->btTotalizarClick();
        EXPECT_EQ(Llamadas(), (QStringList{"Send:3", "Send:" + pago, "Upload:S2|S2.txt"}));
        ASSERT_TRUE(Hoy().has_value()) << "today's record is created even for 0";
        EXPECT_NEAR(Hoy()->Total1, total1, 1e-12);
        EXPECT_EQ(Hoy()->Total2, 0.0);
    }
}

TEST_F(Documentos, AShownTotalThatDoesNotParseStopsBeforeAnythingIsSent)
{
    ui->ledFacturando->SetActive(true);
    ui->ltotal->setText(QStringLiteral("total"));
    Marcar();
    Atender([&] { w->btTotalizarClick(); });
    EXPECT_TRUE(Llamadas().isEmpty());
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(ui->ledFacturando->Active());
    EXPECT_FALSE(Hoy().has_value());
}

TEST_F(Documentos, APartialPaymentIsFollowedByAPaymentOfWhatIsLeft)
{
    ui->ltotal->setText(QStringLiteral("   30,00"));
    impresora_.debido = 3000;
    impresora_.maximoPorPago = 2000;
    Marcar();
    w->btTotalizarClick();
    EXPECT_EQ(Enviados(), (QList<QByteArray>{"3", "201000000003000", "3", "201000000001000", "3",
                                             "201000000000000"}));
    EXPECT_DOUBLE_EQ(Hoy()->Total1, 33.6);
}

// A printer that does not take the payment must not hold the till in the
// loop: the cashier is told, the document stays open, nothing is posted.
TEST_F(Documentos, APaymentThePrinterDoesNotTakeEndsTheDocumentWithAMessage)
{
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("25"));
    impresora_.debido = 2800;
    impresora_.tomaPagos = false;
    ResponderCliente();
    Marcar();
    Atender([&] { w->Button6Click(); });
    const QStringList llamadas = Llamadas();
    EXPECT_EQ(llamadas.count("Send:3"), 1);
    EXPECT_EQ(llamadas.last(), "Upload:S2|S2.txt");
    EXPECT_EQ(llamadas[llamadas.size() - 2], "Send:201000000002800");
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    const QString m = kit::MensajesCapturados()[0];
    EXPECT_TRUE(m.contains(QStringLiteral("no aceptó el pago de 28,00"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("sigue abierto en la impresora"))) << m.toStdString();
    EXPECT_FALSE(ui->ledFacturando->Active());
    EXPECT_FALSE(Hoy().has_value());
    EXPECT_FALSE(QFile::exists(Ruta("Totales.txt")));
    EXPECT_EQ(ui->Items->RowCount(), 1) << "the invoice is not over: the grid stays";

    // A printer that takes a cent at a time: ten passes, then the same stop.
    kit::LimpiarMensajes();
    impresora_.tomaPagos = true;
    impresora_.maximoPorPago = 1;
    ui->ltotal->setText(QStringLiteral("   28,00"));
    Marcar();
    Atender([&] { w->btTotalizarClick(); });
    EXPECT_EQ(Enviados().count("3"), 10);
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_FALSE(ui->ledFacturando->Active());
    EXPECT_FALSE(Hoy().has_value());
}

// ---------------------------------------------------------- kitchen ticket

TEST_F(Documentos, TheKitchenTicketFitsEveryFieldAndPostsTheRunningSubtotal)
{
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Fila(QStringLiteral("Arepa"), QStringLiteral("100"), QStringLiteral("2,5"));
    Fila(QStringLiteral("Devuelto"), QStringLiteral("-1"), QStringLiteral("3"));
    Fila(QStringLiteral("Pabellon criollo con tajadas y queso extra"), QStringLiteral("3"),
         QStringLiteral("1234567,891"));
    SubtotalVenta = 25;
    ResponderCliente({QStringLiteral("Mesa 4"), "J-1", "Centro", "0212"});
    Marcar();
    w->btCocinaClick();
    const QList<QByteArray> esperados = {
        "800-Mesa 4" + QByteArray(26, ' '),
        "800-Cafe" + QByteArray(28, ' ') + " 1" + "     12,50" + "      12,5",
        "800-Arepa" + QByteArray(27, ' ') + "10" + "       2,5" + "       250",
        "800-Devuelto" + QByteArray(24, ' ') + "-1" + "         3" + "        -3",
        QByteArray("800-Pabellon criollo con tajadas y q") + " 3" + "1234567,89" + "3703703,67",
        "810",
    };
    EXPECT_EQ(Enviados(), esperados);
    for (const QByteArray& linea : Enviados().mid(1, 4))
        EXPECT_EQ(linea.size(), 58);
    EXPECT_EQ(NombreCliente, "Mesa 4");
    EXPECT_EQ(RIFCliente, "J-1");
    EXPECT_EQ(DireccionCliente, "Centro");
    EXPECT_EQ(TelefonoCliente, "0212");
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_DOUBLE_EQ(Hoy()->Total2, 28.0);
    EXPECT_EQ(Hoy()->Total1, 0.0);
    // The lamp stays on; the grid, the subtotal and the labels are left alone.
    EXPECT_TRUE(ui->edlisto->Active());
    EXPECT_EQ(ui->Items->RowCount(), 4);
    EXPECT_EQ(SubtotalVenta, 25.0);
    EXPECT_TRUE(impresora_.estadosPedidos().isEmpty());
}

TEST_F(Documentos, AnEmptyTicketSendsTheNameLineAndTheEnd)
{
    ResponderCliente();
    Marcar();
    w->btCocinaClick();
    EXPECT_EQ(Enviados(), (QList<QByteArray>{"800-" + QByteArray(32, ' '), "810"}));
    ASSERT_TRUE(Hoy().has_value());
    EXPECT_EQ(Hoy()->Total2, 0.0);
}

TEST_F(Documentos, ARowThatDoesNotParseStopsTheTicketBeforeItsEnd)
{
    Fila(QStringLiteral("Cafe"), QStringLiteral("1"), QStringLiteral("12,50"));
    Fila(QStringLiteral("Roto"), QStringLiteral("1"), QString());
    Fila(QStringLiteral("Te"), QStringLiteral("1"), QStringLiteral("2"));
    SubtotalVenta = 10;
    ResponderCliente();
    Marcar();
    Atender([&] { w->btCocinaClick(); });
    EXPECT_EQ(Enviados().size(), 2);
    EXPECT_FALSE(Enviados().contains("810"));
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_FALSE(Hoy().has_value());
    EXPECT_FALSE(QFile::exists(Ruta("Totales.txt")));
    EXPECT_TRUE(ui->edlisto->Active());
}

// The customer form as the ticket shows it after a credit note: the number
// typed for the credit note stands visible and is not taken.
TEST_F(Documentos, TheTicketLeavesTheInvoiceNumberAsTheCreditNoteLeftIt)
{
    ResponderCliente(ConFactura("555"));
    w->Button7Click();
    QString visto;
    bool visible = false;
    kit::AlSiguienteModal([&](QWidget* m) {
        auto* c = qobject_cast<TFcliente*>(m);
        ASSERT_NE(c, nullptr);
        visto = c->ui->edFactura->text();
        visible = c->ui->edFactura->isVisible();
        c->ui->edFactura->setText(QStringLiteral("999"));
        c->close();
    });
    w->btCocinaClick();
    EXPECT_EQ(visto, QStringLiteral("555"));
    EXPECT_TRUE(visible);
    EXPECT_EQ(NumeroFactura, "555");
}

TEST_F(Documentos, XAndZSendTheirReportAndNothingElse)
{
    MostrarVentana();
    QTest::mouseClick(ui->Button11, Qt::LeftButton);
    EXPECT_EQ(Llamadas(), QStringList{"Send:I0X"});
    Marcar();
    QTest::mouseClick(ui->Button10, Qt::LeftButton);
    QTest::mouseClick(ui->Button10, Qt::LeftButton);
    EXPECT_EQ(Llamadas(), (QStringList{"Send:I0Z", "Send:I0Z"}));
    // A refused report shows nothing.
    impresora_.resultadoPorComando["I0X"] = false;
    w->Button11Click();
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
    EXPECT_FALSE(ui->edlisto->Active());
    EXPECT_FALSE(Hoy().has_value());
}

TEST(AjustarCampo, CutsThenPadsOnTheChosenSide)
{
    EXPECT_EQ(TFMainFactura::AjustarCampo("Cafe", 6, true), "Cafe  ");
    EXPECT_EQ(TFMainFactura::AjustarCampo("Cafe", 6, false), "  Cafe");
    EXPECT_EQ(TFMainFactura::AjustarCampo("Cafetera", 4, true), "Cafe");
    EXPECT_EQ(TFMainFactura::AjustarCampo("Cafetera", 4, false), "Cafe");
    EXPECT_EQ(TFMainFactura::AjustarCampo("", 3, false), "   ");
    EXPECT_EQ(TFMainFactura::AjustarCampo(QStringLiteral("Año"), 4, true), QStringLiteral("Año "));
}

}  // namespace
