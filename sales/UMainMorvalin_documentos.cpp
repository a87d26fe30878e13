// Invoice, credit note, payment and day posting, kitchen ticket and X/Z reports.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "Errores.h"
#include "NumeroTexto.h"
#include "RejillaTexto.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"
#include "Ucliente.h"
#include "ui_Ucliente.h"

#include <QLocale>

namespace {

// Each payment pass pays what the printer still shows as due; a printer that
// keeps showing an amount must not hold the till in the loop for ever.
constexpr int MaximoPasadasPago = 10;

const QString MensajePagoRechazado = QStringLiteral(
    "La impresora no aceptó el pago de %1. El documento sigue abierto en la impresora "
    "y no se sumó a los totales del día.");

// The customer form's texts, taken as single-byte text.
void TomarCliente(bool conFactura)
{
    const Ui::TFcliente* c = Fcliente->ui;
    if (conFactura)
        NumeroFactura = texto::aAnsi(c->edFactura->text());
    NombreCliente = texto::aAnsi(c->edNombre->text());
    DireccionCliente = texto::aAnsi(c->edDireccion->text());
    TelefonoCliente = texto::aAnsi(c->edTelefono->text());
    RIFCliente = texto::aAnsi(c->edRIF->text());
}

// Empties the edits the caller uses; the caller shows the form next.
void VaciarCliente(bool conFactura)
{
    Ui::TFcliente* c = Fcliente->ui;
    c->edNombre->clear();
    c->edDireccion->clear();
    c->edTelefono->clear();
    c->edRIF->clear();
    if (conFactura)
        c->edFactura->clear();
}

}  // namespace

QString TFMainFactura::AjustarCampo(const QString& texto, int ancho, bool izquierda)
{
    const QString cortado = texto.left(ancho);
    return izquierda ? cortado.leftJustified(ancho, u' ') : cortado.rightJustified(ancho, u' ');
}

// --- invoice and credit note ---

void TFMainFactura::Button6Click()
{
    ImprimirDocumento(false);
}

void TFMainFactura::Button7Click()
{
    ImprimirDocumento(true);
}

void TFMainFactura::ImprimirDocumento(bool notaCredito)
{
    SignoDocumento = notaCredito ? -1 : 1;
    VaciarCliente(true);
    // The invoice number matters to a credit note only; the invoice hides it.
    Fcliente->ui->edFactura->setVisible(notaCredito);
    // However the form is closed, the document goes on with what it holds.
    Fcliente->exec();
    TomarCliente(true);

    ui->edlisto->SetActive(true);
    EnviarLineasCliente({QStringLiteral("Nombre: ") + texto::deAnsi(NombreCliente),
                         QStringLiteral("RIF:") + texto::deAnsi(RIFCliente),
                         QStringLiteral("Direccion:") + texto::deAnsi(DireccionCliente),
                         (notaCredito ? QStringLiteral("Telefono:") : QStringLiteral("Telefono.:"))
                             + texto::deAnsi(TelefonoCliente)});
    if (notaCredito) {
        int estado = 0;
        int error = 0;
        EnviarComando(estado, error, QByteArrayLiteral("i05") + LineaReferencia());
    }
    RefrescarS2();
    ui->edlisto->SetActive(false);
    ui->ledFacturando->SetActive(true);

    TRejilla* items = ui->Items;
    const int filas = items->RowCount();
    for (int r = 0; r < filas; ++r) {
        items->SetRow(r);
        ui->edItem->setText(items->Cells(0, r));
        ui->edCantidad->setText(items->Cells(1, r));
        ui->edPrecio->setText(items->Cells(2, r));
        ui->edImpuesto->setText(items->Cells(3, r));
        // The entry line now holds a grid row, not a catalogue product: a
        // later F7 must not take stock from the product looked up before.
        FilaProducto = -1;
        // A refused row shows its message; the next row still prints.
        ImprimirItemActual();
    }

    btTotalizarClick();
    LeerEstatus(QByteArrayLiteral("S2"));
    if (!notaCredito) {
        // The sale is over: the grid and its running subtotal start again.
        items->SetRowCount(0);
        SubtotalVenta = 0.0;
    }
}

QByteArray TFMainFactura::LineaReferencia() const
{
    // At least 40 characters; a longer reference goes whole.
    QByteArray r = "Factura: " + NumeroFactura + " Impresora: " + texto::aAnsi(ui->limp->text());
    if (r.size() < 40)
        r.append(40 - r.size(), ' ');
    return r;
}

// --- payment and day posting ---

long double TFMainFactura::LeerTotalMostrado() const
{
    // The label shows "%8.2n": take the locale's group separator out, so
    // that under a decimal-point locale the point stays a decimal point.
    QString t = ui->ltotal->text();
    t.remove(QLocale().groupSeparator());
    return numero::leer(t);
}

void TFMainFactura::btTotalizarClick()
{
    const long double apertura = LeerTotalMostrado();
    for (int pasada = 1;; ++pasada) {
        Subtotal();
        const QString mostrado = ui->ltotal->text();
        const long double monto = LeerTotalMostrado();
        Pagar(QByteArrayLiteral("01"), static_cast<double>(monto));
        RefrescarS2();
        if (monto <= 0)
            break;
        // A payment that leaves the amount due as it was was not taken.
        if (ui->ltotal->text() == mostrado || pasada >= MaximoPasadasPago) {
            ui->ledFacturando->SetActive(false);
            throw Error(MensajePagoRechazado.arg(numero::n82(monto).trimmed()));
        }
    }
    ui->ledFacturando->SetActive(false);
    AcumularTotalDia(QStringLiteral("Total1"), static_cast<double>(1.12L * apertura));
}

// --- kitchen ticket ---

void TFMainFactura::btCocinaClick()
{
    // The invoice number is neither emptied nor taken here.
    VaciarCliente(false);
    Fcliente->exec();
    TomarCliente(false);
    ui->edlisto->SetActive(true);

    auto enviar = [](const QString& linea) {
        EnviarComando(EstadoImpresora, ErrorImpresora, texto::aAnsi(linea));
    };
    enviar(QStringLiteral("800-") + AjustarCampo(texto::deAnsi(NombreCliente), 32, true));
    const TRejilla* items = ui->Items;
    for (int r = 0; r < items->RowCount(); ++r) {
        // A row that does not parse stops the ticket before "810" and the posting.
        const long double precio = numero::leer(items->Cells(2, r));
        const long double cantidad = numero::leer(items->Cells(1, r));
        enviar(QStringLiteral("800-") + AjustarCampo(items->Cells(0, r), 32, true)
               + AjustarCampo(items->Cells(1, r), 2, false)
               + AjustarCampo(items->Cells(2, r), 10, false)
               + AjustarCampo(numero::general(cantidad * precio), 10, false));
    }
    enviar(QStringLiteral("810"));
    // The lamp stays on: the next printed item or document puts it out.
    AcumularTotalDia(QStringLiteral("Total2"), static_cast<double>(1.12L * SubtotalVenta));
}

// --- X and Z reports ---

void TFMainFactura::Button11Click()
{
    EnviarComando(EstadoImpresora, ErrorImpresora, QByteArrayLiteral("I0X"));
}

void TFMainFactura::Button10Click()
{
    EnviarComando(EstadoImpresora, ErrorImpresora, QByteArrayLiteral("I0Z"));
}
