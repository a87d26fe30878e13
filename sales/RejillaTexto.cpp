/*
 * A table widget addressed column first, as Cells(column, row), that checks every index and throws
 * an out-of-range Error naming the grid, the index and what the grid holds. It keeps one alignment
 * per column added through AddColumn, and a delegate applies it to drawing and editing. The
 * current cell follows row-count changes and deletions, and a left release inside the viewport
 * emits Click.
 */
#include "RejillaTexto.h"

#include "Errores.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace {
// Applies each column's alignment to what is drawn and edited, so cells typed
// by the user align like cells set by the program.
class DelegadoAlineado : public QStyledItemDelegate {
public:
    explicit DelegadoAlineado(TRejilla* rejilla)
        : QStyledItemDelegate(rejilla), rejilla_(rejilla) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        // This is set after the base fills the option, so the column's alignment overrides any
        // alignment stored on the item.
        opcion->displayAlignment = rejilla_->ColumnAlignment(indice.column());
    }

private:
    TRejilla* rejilla_;
};

// "Grid index out of range: row 150 does not exist (grid NGPLU has rows 0 to
// 149)." and the like: which index, its value, and what the grid holds.
Error FueraDeLaRejilla(const QObject* rejilla, const QString& que, int indice, int cuantos)
{
    // Example: for objectName "NGPLU", row 150 and 150 rows, this builds "Grid index out of range:
    // row 150 does not exist (grid NGPLU has rows 0 to 149)." With no rows, it ends with "has no
    // rows".
    const QString nombre = rejilla->objectName().isEmpty()
                               ? QStringLiteral("the grid")
                               : QStringLiteral("grid %1").arg(rejilla->objectName());
    // Both callers pass "row" or "column", and each forms its plural with an added s.
    const QString plural = que + u's';
    const QString tiene = cuantos > 0
                              ? QStringLiteral("%1 has %2 0 to %3").arg(nombre, plural).arg(cuantos - 1)
                              : QStringLiteral("%1 has no %2").arg(nombre, plural);
    return errores::fueraDeRango(QStringLiteral("Grid index out of range: %1 %2 does not exist (%3).")
                                     .arg(que)
                                     .arg(indice)
                                     .arg(tiene));
}
}  // namespace

TRejilla::TRejilla(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new DelegadoAlineado(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control, as in the rest of the window.
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
}

void TRejilla::AddColumn(const QString& titulo, int ancho, Qt::Alignment alineacion)
{
    const int c = columnCount();
    setColumnCount(c + 1);
    // The alignment list grows in step with the columns, so its index is the column number.
    // Columns added any other way fall back to the default in ColumnAlignment.
    setHorizontalHeaderItem(c, new QTableWidgetItem(titulo));
    setColumnWidth(c, ancho);
    alineaciones_.append(alineacion);
}

Qt::Alignment TRejilla::ColumnAlignment(int columna) const
{
    if (columna < 0 || columna >= alineaciones_.size())
        return Qt::AlignLeft | Qt::AlignVCenter;
    return alineaciones_.at(columna);
}

void TRejilla::Comprobar(int columna, int fila) const
{
    // The column is checked first, so when both indices are out of range the error names the
    // column.
    if (columna < 0 || columna >= columnCount())
        throw FueraDeLaRejilla(this, QStringLiteral("column"), columna, columnCount());
    if (fila < 0 || fila >= rowCount())
        throw FueraDeLaRejilla(this, QStringLiteral("row"), fila, rowCount());
}

QString TRejilla::Cells(int columna, int fila) const
{
    Comprobar(columna, fila);
    const QTableWidgetItem* celda = item(fila, columna);
    // A cell never set has no item and reads as an empty string.
    return celda ? celda->text() : QString();
}

void TRejilla::SetCells(int columna, int fila, const QString& texto)
{
    Comprobar(columna, fila);
    QTableWidgetItem* celda = item(fila, columna);
    if (celda)
        celda->setText(texto);
    else
        setItem(fila, columna, new QTableWidgetItem(texto));
}

void TRejilla::SetRowCount(int filas)
{
    if (filas < 0)
        throw errores::fueraDeRango(
            QStringLiteral("Grid row count out of range: %1 rows cannot be set.").arg(filas));
    const int antes = rowCount();
    if (filas == 0) {
        // Emptying drops the cells too: rows appended later start empty.
        clearContents();
        setRowCount(0);
        setCurrentCell(-1, -1);
        return;
    }
    setRowCount(filas);
    // Filling an empty grid selects the first row, keeping the current column or else column 0.
    // For example, SetRowCount(3) on an empty grid makes (0, 0) current, so Row returns 0, not -1.
    if (antes == 0)
        setCurrentCell(0, currentColumn() < 0 ? 0 : currentColumn());
}

int TRejilla::Row() const
{
    // An empty grid always reports -1, whatever currentRow holds.
    return rowCount() == 0 ? -1 : currentRow();
}

void TRejilla::SetRow(int fila)
{
    // Only the row matters here. Column 0 is checked too, so on a grid with no columns the error
    // names the column.
    Comprobar(0, fila);
    setCurrentCell(fila, currentColumn() < 0 ? 0 : currentColumn());
}

void TRejilla::DeleteRow(int fila)
{
    Comprobar(0, fila);
    // These are read before removeRow, which shifts or clears the current cell.
    const int actual = currentRow();
    const int columna = currentColumn() < 0 ? 0 : currentColumn();
    removeRow(fila);
    if (rowCount() == 0) {
        setCurrentCell(-1, -1);
    } else if (actual == fila) {
        // When the current row is deleted, the row that took its place becomes current, or the new
        // last one. For example, deleting current row 2 of 3 selects row 1.
        setCurrentCell(qMin(fila, rowCount() - 1), columna);
    }
}

void TRejilla::mouseReleaseEvent(QMouseEvent* evento)
{
    QTableWidget::mouseReleaseEvent(evento);
    // A press that is dragged out and released outside the viewport emits nothing.
    if (evento->button() == Qt::LeftButton && viewport()->rect().contains(evento->position().toPoint()))
        emit Click();
}
