#pragma once
// An editable grid of text cells with titled columns, used for the sale's item
// grid and the product catalogue. The program addresses cells by (column, row)
// as the rest of the code does; a cell outside the grid raises an out-of-range
// Error. A cell never set reads as the empty text.
//
// Row count: growing it appends empty rows at the end, 0 empties the grid.
// Current row: -1 while the grid is empty; the first row appended to an empty
// grid becomes current; deleting the current row leaves the same index current
// (or the new last row, or none). A mouse click makes the clicked row current
// before Click() is emitted.

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVector>

class TRejilla : public QTableWidget {
    Q_OBJECT
public:
    explicit TRejilla(QWidget* parent = nullptr);

    // Adds a column at the right with its title, width in pixels and the
    // alignment of its cells (horizontal and vertical flags).
    void AddColumn(const QString& titulo, int ancho, Qt::Alignment alineacion);
    Qt::Alignment ColumnAlignment(int columna) const;

    QString Cells(int columna, int fila) const;
    void SetCells(int columna, int fila, const QString& texto);

    int RowCount() const { return rowCount(); }
    void SetRowCount(int filas);

    // The current row, or -1.
    int Row() const;
    void SetRow(int fila);

    void DeleteRow(int fila);

signals:
    // A click on the grid, after the clicked row became current.
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void Comprobar(int columna, int fila) const;

    QVector<Qt::Alignment> alineaciones_;
};
