// Item entry and item printing: the Enter chain of the entry line, the PLU
// lookup, "Imprimir Item (F7)" and the row printer the documents use.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "Aplicacion.h"
#include "Errores.h"
#include "NumeroTexto.h"
#include "RejillaTexto.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"
#include "Uproductos.h"

#include <QLineEdit>

namespace {

const QString MensajeDatoRechazado = QStringLiteral("La impresora rechazó el dato, Favor revisar");

bool EsEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// The designed edits select their whole text when they get the focus, so
// what the cashier types next replaces it; a focus moved by code selects
// nothing by itself.
void Enfocar(QLineEdit* edit)
{
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

}  // namespace

QByteArray TFMainFactura::LetraImpuesto(const QString& tasa)
{
    // The whole text, as typed: " 12", "12,0" or "" all fall to "A".
    if (tasa == QLatin1String("10"))
        return QByteArrayLiteral("B");
    if (tasa == QLatin1String("0"))
        return QByteArrayLiteral("E");
    return QByteArrayLiteral("A");
}

// --- Enter chain ---

void TFMainFactura::edPLUKeyUp(int& Key, Qt::KeyboardModifiers)
{
    if (!EsEnter(Key))
        return;
    const int fila = FProductos->Encontrar_PLU(ui->edPLU->text());
    if (fila < 0)
        return;  // unknown PLU: nothing changes, the focus stays here
    const TRejilla* catalogo = FProductos->NGPLU();
    ui->edItem->setText(catalogo->Cells(1, fila));
    ui->edPrecio->setText(catalogo->Cells(2, fila));
    ui->edImpuesto->setText(catalogo->Cells(3, fila));
    Key = 0;
    FilaProducto = fila;
    Enfocar(ui->edCantidad);
}

void TFMainFactura::edItemKeyUp(int& Key, Qt::KeyboardModifiers)
{
    if (EsEnter(Key))
        Enfocar(ui->edCantidad);
}

void TFMainFactura::edCantidadKeyUp(int& Key, Qt::KeyboardModifiers)
{
    if (EsEnter(Key))
        Enfocar(ui->edPrecio);
}

void TFMainFactura::edPrecioKeyUp(int& Key, Qt::KeyboardModifiers)
{
    if (EsEnter(Key))
        Enfocar(ui->edImpuesto);
}

void TFMainFactura::edImpuestoKeyUp(int& Key, Qt::KeyboardModifiers)
{
    if (!EsEnter(Key))
        return;
    // The next Enter must press the button that now has the focus.
    ui->precio->setAutoDefault(true);
    ui->precio->setFocus();
}

// --- printing ---

ClaseDocumento TFMainFactura::LineaEntrada::Clase() const
{
    // The first sale line opens an invoice, the first return line a credit note.
    return venta ? ClaseDocumento::Factura : ClaseDocumento::NotaCredito;
}

TFMainFactura::LineaEntrada TFMainFactura::LeerLineaEntrada(int signo)
{
    LineaEntrada linea;
    linea.letra = LetraImpuesto(ui->edImpuesto->text());
    ui->edlisto->SetActive(true);
    // A text that is not a number ends the action here, the lamp left on.
    const long double cantidad = numero::leer(ui->edCantidad->text());
    linea.descripcion = texto::aAnsi(ui->edItem->text());
    linea.precio = static_cast<double>(numero::leer(ui->edPrecio->text()));
    // A sale line carries the quantity as typed, a return line its negation
    // (so on a credit note a negative quantity goes out as a sale line).
    linea.venta = cantidad * signo > 0;
    linea.cantidad = static_cast<double>(linea.venta ? cantidad : -cantidad);
    return linea;
}

TFMainFactura::ResultadoLinea TFMainFactura::EnviarLinea(const LineaEntrada& linea)
{
    const bool aceptada =
        linea.venta ? ImprimirItem(linea.descripcion, linea.letra, linea.precio, linea.cantidad)
                    : ImprimirDevolucion(linea.descripcion, linea.letra, linea.precio, linea.cantidad);
    if (aceptada)
        return ResultadoLinea::Aceptada;
    return ImpresoraRespondio() ? ResultadoLinea::Rechazada : ResultadoLinea::SinRespuesta;
}

void TFMainFactura::ImprimirLinea(const LineaEntrada& linea,
                                  const std::function<void(MarcaFila)>& anotar)
{
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    // A line that opens a document: the number it will carry, as the till
    // counts the printer's documents.
    auto abrir = [&, abre = !documento.Conocido()] {
        if (abre)
            documento.esperado = contador_.Siguiente(linea.Clase());
    };
    switch (EnviarLinea(linea)) {
    case ResultadoLinea::Aceptada:
        // The row is on the printer: it is counted and marked before anything
        // else can fail, so that no later document prints it again.
        documento.LineaAceptada(linea.Clase());
        abrir();
        anotar(MarcaFila::Impresa);
        RefrescarS2();
        break;
    case ResultadoLinea::Rechazada:
        Nota(MensajeDatoRechazado);
        break;
    case ResultadoLinea::SinRespuesta:
        // Printed or not, nobody knows: the printer's count of lines tells
        // the next document key, which asks before anything else.
        documento.LineaSinRespuesta(linea.Clase());
        abrir();
        anotar(MarcaFila::Incierta);
        throw SinRespuesta(QStringLiteral("la línea «%1»").arg(texto::deAnsi(linea.descripcion).trimmed()),
                           QStringLiteral("no se sabe si quedó impresa ni en qué estado quedó su "
                                          "documento. La fila queda en la rejilla; cuando la impresora "
                                          "responda, F5 o F6 le preguntará si la imprimió"));
    }
    ui->edlisto->SetActive(false);
}

void TFMainFactura::AgregarFilaEntrada(MarcaFila marca)
{
    TRejilla* items = ui->Items;
    const int fila = items->RowCount();
    items->SetRowCount(fila + 1);
    items->SetCells(0, fila, ui->edItem->text());
    items->SetCells(1, fila, ui->edCantidad->text());
    items->SetCells(2, fila, ui->edPrecio->text());
    items->SetCells(3, fila, ui->edImpuesto->text());
    MarcarFila(fila, marca);
}

void TFMainFactura::DescontarExistencia()
{
    // Only the product the entry line was filled from loses stock; an
    // entry line copied from a grid row names no catalogue row.
    if (FilaProducto < 0)
        return;
    TRejilla* catalogo = FProductos->NGPLU();
    const long double existencia = numero::leer(catalogo->Cells(4, FilaProducto))
                                   - numero::leer(ui->edCantidad->text());
    catalogo->SetCells(4, FilaProducto, numero::general(existencia));
}

void TFMainFactura::precioClick()
{
    EmpezarAccion();
    // A document left open is finished with F5 or F6, never printed into.
    ExigirSinDocumento(false);
    // Outside a document the quantity's own sign chooses the line.
    const LineaEntrada linea = LeerLineaEntrada(1);
    // When the printer's last answers may no longer hold (a request without
    // answer since, a port search, a document open at start-up), it says
    // what it holds first: a document this window does not know of is not
    // printed into. A refusal sends no line, so the lamp goes out again.
    try {
        if (HayQuePreguntar())
            ConsultarAntesDeImprimir();
        // A line that opens a document opens one that can be paid and posted.
        // A record found there now may leave a document open: F5 or F6
        // finishes it first.
        if (!DocumentoEnImpresora.Conocido()) {
            ExigirCobroEscribible();
            ExigirSinDocumento(false);
        }
    } catch (...) {
        ui->edlisto->SetActive(false);
        throw;
    }
    // The item sold joins the sale whether or not the answer came: either
    // it is on the printer's document, or the next document prints it.
    ImprimirLinea(linea, [this](MarcaFila marca) {
        AgregarFilaEntrada(marca);
        DescontarExistencia();
    });
}

void TFMainFactura::ImprimirItemActual(int fila)
{
    ImprimirLinea(LeerLineaEntrada(SignoDocumento), [this, fila](MarcaFila marca) {
        if (fila >= 0)
            MarcarFila(fila, marca);
    });
}
