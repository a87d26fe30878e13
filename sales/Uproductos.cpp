#include "Uproductos.h"
#include "ui_Uproductos.h"

#include "Aplicacion.h"
#include "Errores.h"
#include "RejillaTexto.h"
#include "TextoArchivo.h"

#include <QFileInfo>
#include <QHeaderView>

TFProductos* FProductos = nullptr;

namespace {
const QString ArchivoProductos = QStringLiteral("productos.txt");
constexpr int Columnas = 6;
}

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
    for (int r = 0; r < g->RowCount(); ++r)
        g->SetCells(0, r, QString::number(r + 1));

    QStringList lineas;
    if (QFileInfo::exists(ArchivoProductos)) {
        try {
            lineas = texto::leerLineas(ArchivoProductos);
        } catch (...) {
            archivoIlegible_ = true;
            throw;
        }
    }
    // Lines the grid has no row for are kept for the save at exit; loading
    // still stops at the first of them with the grid's range error.
    lineasSobrantes_ = lineas.mid(g->RowCount());

    // A cell with no TAB left for it is empty, and so is the rest of its row.
    for (int i = 0; i < lineas.size(); ++i) {
        for (int c = 0; c < Columnas; ++c)
            g->SetCells(c, i, texto::campoTab(lineas.at(i), c));
    }
}

void TFProductos::FormDestroy()
{
    if (archivoIlegible_)
        throw Error(QStringLiteral("\"%1\" was not saved: it could not be read at start, "
                                   "and writing the catalogue over it would lose its contents.")
                        .arg(ArchivoProductos));
    const TRejilla* g = ui->NGPLU;
    QStringList lineas;
    for (int r = 0; r < g->RowCount(); ++r) {
        QString linea;
        for (int c = 0; c < Columnas; ++c) {
            linea += g->Cells(c, r);
            linea += u'\t';
        }
        lineas.append(linea);
    }
    lineas += lineasSobrantes_;
    texto::escribirLineas(ArchivoProductos, lineas);
}

int TFProductos::Encontrar_PLU(const QString& plu) const
{
    // Always the one catalogue, whichever instance is asked.
    const TRejilla* g = FProductos->NGPLU();
    for (int r = 0; r < Filas; ++r) {
        if (g->Cells(0, r) == plu)
            return r;
    }
    return -1;
}
