// The text grid: cells by (column, row), the range error, the row count and
// the current row as the sale grid and the catalogue rely on them.

#include "Kit.h"

#include "Errores.h"
#include "RejillaTexto.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class Rejilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        g.AddColumn(QStringLiteral("A"), 100, Qt::AlignLeft | Qt::AlignVCenter);
        g.AddColumn(QStringLiteral("B"), 80, Qt::AlignRight | Qt::AlignVCenter);
        g.resize(400, 300);
    }
    QStringList Columna0() const
    {
        QStringList l;
        for (int r = 0; r < g.RowCount(); ++r)
            l << g.Cells(0, r);
        return l;
    }
    void Llenar(const QStringList& textos)
    {
        for (const QString& t : textos) {
            g.SetRowCount(g.RowCount() + 1);
            g.SetCells(0, g.RowCount() - 1, t);
        }
    }
    TRejilla g;
};

TEST_F(Rejilla, CellsOutsideTheGridRaiseTheRangeError)
{
    g.SetRowCount(2);
    EXPECT_EQ(g.Cells(1, 1), QString());  // never set: empty
    for (auto [c, r] : {std::pair{2, 0}, {-1, 0}, {0, 2}, {0, -1}}) {
        EXPECT_THROW(g.Cells(c, r), Error) << c << "," << r;
        EXPECT_THROW(g.SetCells(c, r, QStringLiteral("x")), Error) << c << "," << r;
    }
    // The text names which index was out of range, its value and what the
    // grid holds.
    g.setObjectName(QStringLiteral("NGPLU"));
    struct Caso {
        int columna, fila;
        const char* texto;
    };
    const Caso casos[] = {
        {0, 5, "Grid index out of range: row 5 does not exist (grid NGPLU has rows 0 to 1)."},
        {2, 0, "Grid index out of range: column 2 does not exist (grid NGPLU has columns 0 to 1)."},
        {0, -1, "Grid index out of range: row -1 does not exist (grid NGPLU has rows 0 to 1)."},
    };
    for (const Caso& c : casos) {
        try {
            g.Cells(c.columna, c.fila);
            ADD_FAILURE() << "no error for " << c.columna << "," << c.fila;
        } catch (const Error& e) {
            EXPECT_EQ(e.mensaje(), QString::fromLatin1(c.texto));
        }
    }
    g.SetRowCount(0);
    try {
        g.SetCells(0, -1, QStringLiteral("x"));
        ADD_FAILURE() << "no error on the empty grid";
    } catch (const Error& e) {
        EXPECT_EQ(e.mensaje(),
                  QStringLiteral("Grid index out of range: row -1 does not exist (grid NGPLU has no rows)."));
    }
    EXPECT_THROW(g.SetRowCount(-1), Error);
}

TEST_F(Rejilla, RowCountAppendsEmptyRowsAndZeroEmpties)
{
    EXPECT_EQ(g.Row(), -1);
    Llenar({"a", "b"});
    EXPECT_EQ(g.Row(), 0);  // the first row appended became current
    g.SetRow(1);
    Llenar({"c"});
    EXPECT_EQ(g.Row(), 1);  // appending leaves the current row where it is
    EXPECT_EQ(Columna0(), (QStringList{"a", "b", "c"}));
    g.SetRowCount(0);
    EXPECT_EQ(g.Row(), -1);
    EXPECT_THROW(g.Cells(0, 0), Error);
    g.SetRowCount(2);
    EXPECT_EQ(Columna0(), (QStringList{"", ""}));
}

TEST_F(Rejilla, DeletingTheCurrentRowKeepsItsIndexOrTheNewLast)
{
    Llenar({"a", "b", "c"});
    g.SetRow(1);
    g.DeleteRow(1);
    EXPECT_EQ(Columna0(), (QStringList{"a", "c"}));
    EXPECT_EQ(g.Row(), 1);
    g.DeleteRow(1);
    EXPECT_EQ(g.Row(), 0);
    g.DeleteRow(0);
    EXPECT_EQ(g.Row(), -1);
    EXPECT_THROW(g.DeleteRow(0), Error);
}

TEST_F(Rejilla, AClickMakesTheRowCurrentBeforeTheClickEvent)
{
    Llenar({"a", "b", "c"});
    g.show();
    int filaAlClic = -2;
    QObject::connect(&g, &TRejilla::Click, &g, [&] { filaAlClic = g.Row(); });
    const QRect celda = g.visualRect(g.model()->index(2, 0));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, celda.center());
    EXPECT_EQ(filaAlClic, 2);

    // A click on an empty grid still raises the event, with no current row.
    g.SetRowCount(0);
    filaAlClic = -2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(filaAlClic, -1);
}

}  // namespace
