// Item entry and item printing: the Enter chain of the entry line, the PLU
// lookup, "Imprimir Item (F7)" and the row printer the documents use.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "Aplicacion.h"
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

void TFMainFactura::RefrescarS2()
{
    LeerEstatus(QByteArrayLiteral("S2"));
    MostrarTotalesS2();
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

bool TFMainFactura::EnviarLineaEntrada(int signo)
{
    const QByteArray letra = LetraImpuesto(ui->edImpuesto->text());
    ui->edlisto->SetActive(true);
    // A text that is not a number ends the action here, the lamp left on.
    const long double cantidad = numero::leer(ui->edCantidad->text());
    const QByteArray descripcion = texto::aAnsi(ui->edItem->text());
    const double precio = static_cast<double>(numero::leer(ui->edPrecio->text()));
    // A sale line carries the quantity as typed, a return line its negation
    // (so on a credit note a negative quantity goes out as a sale line).
    if (cantidad * signo > 0)
        return ImprimirItem(descripcion, letra, precio, static_cast<double>(cantidad));
    return ImprimirDevolucion(descripcion, letra, precio, static_cast<double>(-cantidad));
}

void TFMainFactura::precioClick()
{
    // Outside a document the quantity's own sign chooses the line.
    if (EnviarLineaEntrada(1)) {
        RefrescarS2();
        TRejilla* items = ui->Items;
        const int fila = items->RowCount();
        items->SetRowCount(fila + 1);
        items->SetCells(0, fila, ui->edItem->text());
        items->SetCells(1, fila, ui->edCantidad->text());
        items->SetCells(2, fila, ui->edPrecio->text());
        items->SetCells(3, fila, ui->edImpuesto->text());
        // Only the product the entry line was filled from loses stock; an
        // entry line copied from a grid row names no catalogue row.
        if (FilaProducto >= 0) {
            TRejilla* catalogo = FProductos->NGPLU();
            const long double existencia = numero::leer(catalogo->Cells(4, FilaProducto))
                                           - numero::leer(ui->edCantidad->text());
            catalogo->SetCells(4, FilaProducto, numero::general(existencia));
        }
    } else {
        Aplicacion::MostrarMensaje(MensajeDatoRechazado);
    }
    ui->edlisto->SetActive(false);
}

void TFMainFactura::ImprimirItemActual()
{
    if (EnviarLineaEntrada(SignoDocumento))
        RefrescarS2();
    else
        Aplicacion::MostrarMensaje(MensajeDatoRechazado);
    ui->edlisto->SetActive(false);
}
