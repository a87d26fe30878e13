// Sale grid, running totals, department and product buttons.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "BotonTexto.h"
#include "Errores.h"
#include "NumeroTexto.h"
#include "RejillaTexto.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"
#include "Uproductos.h"

namespace {
// Columns of the item grid and of the catalogue.
enum ColumnaItems { ColItem = 0, ColCantidad = 1, ColPrecio = 2, ColTipo = 3 };
enum ColumnaCatalogo { CatPLU = 0, CatDescripcion = 1, CatPrecio = 2, CatIVA = 3 };

// Multipliers of the two rates, written out rather than formed as 1 + r so
// that the labels show exactly what the rate buttons name.
struct Tasa {
    long double impuesto;
    long double total;
};
constexpr Tasa Tasa10{0.1L, 1.1L};
constexpr Tasa Tasa12{0.12L, 1.12L};

const QString MensajeFilaImpresa = QStringLiteral(
    "Esta fila ya está en el documento abierto en la impresora, que no puede quitarla: "
    "se cobrará con el documento.");
}  // namespace

// --- running totals ---

void TFMainFactura::MostrarImpuestoVenta(long double impuesto, long double total)
{
    const long double subtotal = SubtotalVenta;
    ui->lIVA->setText(numero::f82(impuesto * subtotal));
    ui->ltotal->setText(numero::f82(total * subtotal));
}

void TFMainFactura::MostrarTotalesVenta12()
{
    ui->lsubtotal->setText(numero::f82(SubtotalVenta));
    MostrarImpuestoVenta(Tasa12.impuesto, Tasa12.total);
}

void TFMainFactura::SumarSubtotalVenta(long double monto)
{
    SubtotalVenta = static_cast<double>(static_cast<long double>(SubtotalVenta) + monto);
}

void TFMainFactura::MostrarTotalesS2()
{
    MostrarRespuestaS2(LeerRespuesta(QStringLiteral("S2.txt")));
}

void TFMainFactura::MostrarRespuestaS2(const QString& respuesta)
{
    // Each label is written as soon as its field is read: a field that does
    // not parse leaves it and the later ones as they were.
    ui->lsubtotal->setText(ImporteDe(respuesta, CamposS2::Subtotal));
    ui->lIVA->setText(ImporteDe(respuesta, CamposS2::Impuesto));
    ui->ltotal->setText(ImporteDe(respuesta, CamposS2::Total));
    ui->lcond->setText(CampoDe(respuesta, CamposS2::Condicion));
}

// --- sale grid ---

void TFMainFactura::btp1Click(TBoton* Sender)
{
    const int fila = FProductos->Encontrar_PLU(QString::number(Sender->Tag()));
    if (fila < 0)
        return;
    const TRejilla* catalogo = FProductos->NGPLU();
    ui->edItem->setText(catalogo->Cells(CatDescripcion, fila));
    ui->edPrecio->setText(catalogo->Cells(CatPrecio, fila));
    ui->edImpuesto->setText(catalogo->Cells(CatIVA, fila));
    // The entry line now shows this product: an F7 takes stock from its row.
    FilaProducto = fila;

    TRejilla* items = ui->Items;
    const int nueva = items->RowCount();
    items->SetRowCount(nueva + 1);
    items->SetCells(ColItem, nueva, ui->edItem->text());
    items->SetCells(ColCantidad, nueva, QStringLiteral("1"));
    items->SetCells(ColPrecio, nueva, ui->edPrecio->text());
    items->SetCells(ColTipo, nueva, ui->edImpuesto->text());

    // A price that does not parse stops here: the row stays, the totals do not move.
    SumarSubtotalVenta(numero::leer(ui->edPrecio->text()));
    MostrarTotalesVenta12();
}

void TFMainFactura::AplicarTasa(const QString& tipo, long double impuesto, long double total)
{
    TRejilla* items = ui->Items;
    // A row already on the printer's document keeps the rate it was billed at.
    for (int fila = 0; fila < items->RowCount(); ++fila)
        if (Marca(fila) == MarcaFila::Ninguna)
            items->SetCells(ColTipo, fila, tipo);
    MostrarImpuestoVenta(impuesto, total);
}

void TFMainFactura::bt10Click()
{
    AplicarTasa(QStringLiteral("10"), Tasa10.impuesto, Tasa10.total);
}

void TFMainFactura::bt12Click()
{
    AplicarTasa(QStringLiteral("12"), Tasa12.impuesto, Tasa12.total);
}

void TFMainFactura::bteliminarClick()
{
    // The subtotal follows the grid: with no row to remove there is no
    // price to take off, and the button only goes back to disabled.
    const int fila = ui->Items->Row();
    // A fiscal printer takes no line back: the row stays, as it is billed.
    if (fila >= 0 && Marca(fila) != MarcaFila::Ninguna) {
        ui->bteliminar->setEnabled(false);
        throw Error(MensajeFilaImpresa);
    }
    if (fila >= 0) {
        SumarSubtotalVenta(-numero::leer(ui->edPrecio->text()));
        MostrarTotalesVenta12();
        ui->Items->DeleteRow(fila);
    }
    ui->bteliminar->setEnabled(false);
}

void TFMainFactura::ItemsClick()
{
    const TRejilla* items = ui->Items;
    const int fila = items->Row();
    // Read every cell before touching the entry line: an empty grid changes nothing.
    const QString item = items->Cells(ColItem, fila);
    const QString cantidad = items->Cells(ColCantidad, fila);
    const QString precio = items->Cells(ColPrecio, fila);
    const QString tipo = items->Cells(ColTipo, fila);
    ui->edItem->setText(item);
    ui->edCantidad->setText(cantidad);
    ui->edPrecio->setText(precio);
    ui->edImpuesto->setText(tipo);
    // A grid row names no catalogue row: an F7 of it takes no stock.
    FilaProducto = -1;
    ui->bteliminar->setEnabled(true);
}

void TFMainFactura::Button8Click()
{
    LeerEstatus("S2");
    ui->Items->SetRowCount(0);
    // A new sale starts from an empty grid and a zero subtotal.
    SubtotalVenta = 0.0;
}

// --- department and product buttons ---

QByteArray& TFMainFactura::PLUsDepartamento(int numero)
{
    QByteArray* const listas[] = {&PLUsDepartamento1, &PLUsDepartamento2,
                                  &PLUsDepartamento3, &PLUsDepartamento4};
    if (numero < 1 || numero > 4)
        throw errores::fueraDeRango(QStringLiteral("No department %1").arg(numero));
    return *listas[numero - 1];
}

void TFMainFactura::btd1Click(QPushButton* Sender)
{
    // btd1, btD2, btD3, btD4: the department is the last character of the name.
    const int departamento = Sender->objectName().right(1).toInt();
    // A working copy: the stored list gives the same buttons on every press.
    QString lista = texto::deAnsi(PLUsDepartamento(departamento));
    for (int numero = 1; numero <= 16; ++numero)
        AsignarBotonProducto(BotonProducto(numero), lista);
}

void TFMainFactura::AsignarBotonProducto(TBoton* boton, QString& lista)
{
    // One entry per button, found or not, so the k-th entry always lands on
    // the k-th button. Entries are taken as typed, spaces included.
    QString entrada;
    const qsizetype coma = lista.indexOf(u',');
    if (coma >= 0) {
        entrada = lista.left(coma);
        lista.remove(0, coma + 1);
    } else {
        entrada = lista;
        lista.clear();
    }

    const int fila = BuscarPLU(entrada);
    if (fila < 0)
        return;
    const TRejilla* catalogo = FProductos->NGPLU();
    boton->setText(catalogo->Cells(CatDescripcion, fila));
    // "7 " is no integer, so a button that shows it cannot sell "7".
    boton->SetTag(numero::leerEntero(catalogo->Cells(CatPLU, fila)));
}
