/*
 * Shows the product catalogue in a 150-row, six-column grid. The constructor lays out the grid and
 * calls FormCreate, which numbers the PLU column and then fills rows from the catalogue file. The
 * destructor calls FormDestroy, which writes every row back together with the lines the grid had
 * no room for. A failed read is recorded in rechazo_ so that the save refuses to overwrite the
 * file. Errors from either step go to Aplicacion::MostrarError rather than leaving the constructor
 * or destructor.
 */
#include "Uproductos.h"
#include "ui_Uproductos.h"

#include "Aplicacion.h"
#include "CatalogoArchivo.h"
#include "Errores.h"
#include "RejillaTexto.h"

#include <QFileInfo>
#include <QHeaderView>

TFProductos* FProductos = nullptr;

TFProductos::TFProductos(QWidget* parent) : QDialog(parent), ui(new Ui::TFProductos)
{
    ui->setupUi(this);
    TRejilla* g = ui->NGPLU;
    const Qt::Alignment arriba = Qt::AlignLeft | Qt::AlignTop;
    g->AddColumn(QStringLiteral("PLU"), 80, arriba);
    g->AddColumn(QStringLiteral("Descripción"), 460, arriba);
    g->AddColumn(QStringLiteral("Precio"), 80, arriba);
    g->AddColumn(QStringLiteral("IVA"), 40, arriba);
    g->AddColumn(QStringLiteral("Existencia"), 80, arriba);
    g->AddColumn(QStringLiteral("Departamento"), 80, Qt::AlignLeft | Qt::AlignVCenter);
    QFont celdas = g->font();
    celdas.setPixelSize(15);
    g->setFont(celdas);
    QFont cabecera(QStringLiteral("Tahoma"));
    cabecera.setPixelSize(11);
    g->horizontalHeader()->setFont(cabecera);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The rows must exist before FormCreate, which loops over RowCount.
    g->SetRowCount(Filas);
    // A blank row-header column, 20 pixels wide.
    for (int r = 0; r < Filas; ++r)
        g->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    g->verticalHeader()->setFixedWidth(20);

    try {
        FormCreate();
    } catch (...) {
        Aplicacion::MostrarError(std::current_exception());
    }
}

TFProductos::~TFProductos()
{
    try {
        FormDestroy();
    } catch (...) {
        Aplicacion::MostrarError(std::current_exception());
    }
    delete ui;
}

TRejilla* TFProductos::NGPLU() const
{
    return ui->NGPLU;
}

void TFProductos::FormCreate()
{
    TRejilla* g = ui->NGPLU;
    // The default PLU texts are row numbers, from "1" in row 0 to "150" in row 149; rows read from
    // the file overwrite them.
    for (int r = 0; r < g->RowCount(); ++r)
        g->SetCells(0, r, QString::number(r + 1));

    // With no file, the numbered grid stays as it is, and FormDestroy still writes it out at exit.
    if (!QFileInfo::exists(catalogo::Archivo))
        return;
    catalogo::Contenido contenido;
    try {
        contenido = catalogo::Leer(catalogo::Archivo, g->RowCount());
    } catch (const Error& e) {
        // Recorded before rethrowing, so the save at exit leaves the unreadable file alone.
        rechazo_ = e.mensaje();
        throw;
    }
    // Lines the grid has no row for are kept for the save at exit; loading
    // still stops at the first of them with the grid's range error.
    lineasSobrantes_ = contenido.sobrantes;
    // Rows past the end of the file keep their numbers. Each row read must hold at least Columnas
    // cells.
    for (int i = 0; i < contenido.filas.size(); ++i) {
        for (int c = 0; c < catalogo::Columnas; ++c)
            g->SetCells(c, i, contenido.filas.at(i).at(c));
    }
}

void TFProductos::FormDestroy()
{
    if (!rechazo_.isEmpty())
        throw Error(QStringLiteral("\"%1\" was not saved: it could not be read at start, "
                                   "and writing the catalogue over it would lose its contents. %2")
                        .arg(catalogo::Archivo, rechazo_));
    const TRejilla* g = ui->NGPLU;
    QList<QStringList> filas;
    // Every row is written, including rows never filled from the file.
    for (int r = 0; r < g->RowCount(); ++r) {
        QStringList celdas;
        for (int c = 0; c < catalogo::Columnas; ++c)
            celdas.append(g->Cells(c, r));
        filas.append(celdas);
    }
    catalogo::Escribir(catalogo::Archivo, filas, lineasSobrantes_);
}

int TFProductos::Encontrar_PLU(const QString& plu) const
{
    // Always the one catalogue, whichever instance is asked.
    const TRejilla* g = FProductos->NGPLU();
    // The first match wins, so a duplicated PLU further down is never returned.
    for (int r = 0; r < Filas; ++r) {
        if (g->Cells(0, r) == plu)
            return r;
    }
    return -1;
}
