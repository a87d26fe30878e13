// The sale grid and its running totals: product presses, the rate buttons,
// selecting and removing a row, a new sale, and the printer's own totals.

#include "test_ventas_comun.h"

#include "Errores.h"
#include "UVav_AvudizeZA.h"

#include <QFile>

namespace {

using ventas::S2;
using ventas::S2Cero;
using Textos = std::vector<QString>;

class Venta : public ventas::VentanaMostrada {
protected:
    void SetUp() override
    {
        ventas::VentanaMostrada::SetUp();
        // If the base setup failed, the window is not touched.
        if (HasFatalFailure())
            return;
        // btp1 carries PLU 1, btp2 PLU 2, btp3 PLU 3.
        for (int n = 1; n <= 3; ++n)
            Producto(n)->SetTag(n);
    }
    // Three catalogue rows: PLU 1 "Cafe" at rate 12, PLU 2 "Jugo" at 0 and PLU 3 "Torta" at 10.
    // Only Cafe's price has no default.
    void Precios(const QString& p1, const QString& p2 = QStringLiteral("2,00"),
                 const QString& p3 = QStringLiteral("4,00"))
    {
        Articulo(0, QStringLiteral("1"), QStringLiteral("Cafe"), p1, QStringLiteral("12"));
        Articulo(1, QStringLiteral("2"), QStringLiteral("Jugo"), p2, QStringLiteral("0"));
        Articulo(2, QStringLiteral("3"), QStringLiteral("Torta"), p3, QStringLiteral("10"));
    }
};

// --- product presses and rate buttons, in both locales ---

struct CasoLocal {
    friend void PrintTo(const CasoLocal& c, std::ostream* os) { *os << c.localidad; }
    const char* localidad;
    const char* precio;         // of "Cafe"
    Textos unaPulsacion;        // labels after one press
    Textos dosPulsaciones;
    Textos tasa10;              // after "10"
    Textos terceraPulsacion;    // a third press: back to 12 %
};

class VentaLocal : public Venta, public ::testing::WithParamInterface<CasoLocal> {
protected:
    // The window parses and formats numbers with the case's locale.
    QLocale Localidad() const override { return QLocale(QString::fromLatin1(GetParam().localidad)); }
};

TEST_P(VentaLocal, PressesAddRowsAndTheRatesRewriteTaxAndTotal)
{
    const CasoLocal& c = GetParam();
    Precios(QString::fromLatin1(c.precio));

    Pulsar("btp1");
    ASSERT_EQ(Items()->RowCount(), 1);
    // The columns are the name, quantity 1, the price as written in the catalogue, and the tax
    // rate.
    EXPECT_EQ(Fila(0), (Textos{"Cafe", "1", c.precio, "12"}));
    EXPECT_EQ(Edit("edItem"), "Cafe");
    EXPECT_EQ(Edit("edPrecio"), c.precio);
    EXPECT_EQ(Edit("edImpuesto"), "12");
    EXPECT_EQ(Edit("edCantidad"), "");
    EXPECT_EQ(FilaProducto, 0) << "F7 would take stock from the pressed product";
    EXPECT_EQ(Items()->Row(), 0);
    // 12,50 at 12 % gives 1,50 tax and a 14,00 total, each right-aligned in eight characters.
    EXPECT_EQ(Etiquetas(), c.unaPulsacion);

    Pulsar("btp1");
    ASSERT_EQ(Items()->RowCount(), 2);
    EXPECT_EQ(Fila(1), Fila(0));
    EXPECT_EQ(Items()->Row(), 0) << "appending leaves the current row where it is";
    EXPECT_EQ(Etiquetas(), c.dosPulsaciones);

    // bt10 rewrites the rate of every row and recomputes from the subtotal: 10 % of 25,00 is 2,50,
    // for a total of 27,50.
    Pulsar("bt10");
    EXPECT_EQ(Items()->Cells(3, 0), "10");
    EXPECT_EQ(Items()->Cells(3, 1), "10");
    EXPECT_EQ(Etiquetas(), c.tasa10);

    Pulsar("btp1");
    EXPECT_EQ(Items()->Cells(3, 2), "12") << "the new row takes its rate from the catalogue";
    EXPECT_EQ(Items()->Cells(3, 0), "10");
    // The third press adds 12,50 and recomputes at its own row's 12 %: 12 % of 37,50 is 4,50. The
    // first two rows still read 10.
    EXPECT_EQ(Etiquetas(), c.terceraPulsacion);

    // Setting every row to 12 leaves the labels unchanged, since they already use 12 %.
    Pulsar("bt12");
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Items()->Cells(3, f), "12");
    EXPECT_EQ(Etiquetas(), c.terceraPulsacion);
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// The same figures, with a comma decimal under es_VE and a point under en_US.
INSTANTIATE_TEST_SUITE_P(
    Locales, VentaLocal,
    ::testing::Values(
        CasoLocal{"es_VE", "12,50",
                  {"   12,50", "    1,50", "   14,00"},
                  {"   25,00", "    3,00", "   28,00"},
                  {"   25,00", "    2,50", "   27,50"},
                  {"   37,50", "    4,50", "   42,00"}},
        CasoLocal{"en_US", "12.50",
                  {"   12.50", "    1.50", "   14.00"},
                  {"   25.00", "    3.00", "   28.00"},
                  {"   25.00", "    2.50", "   27.50"},
                  {"   37.50", "    4.50", "   42.00"}}),
    [](const auto& info) { return std::string(info.param.localidad); });

TEST_F(Venta, RateButtonsOnAnEmptyGridRewriteOnlyTaxAndTotal)
{
    // There is no row, only the stored subtotal: 10 % of 25 is 2,50. The subtotal label keeps its
    // 0,00.
    SubtotalVenta = 25.0;
    Pulsar("bt10");
    EXPECT_EQ(Items()->RowCount(), 0);
    EXPECT_EQ(Etiquetas(), (Textos{"    0,00", "    2,50", "   27,50"}));
    Pulsar("bt12");
    EXPECT_EQ(Etiquetas(), (Textos{"    0,00", "    3,00", "   28,00"}));
}

TEST_F(Venta, ALargeSubtotalIsShownWhole)
{
    Precios(QStringLiteral("1234567,5"));
    Pulsar("btp1");
    // 12 % of 1234567,50 is 148148,10. The figures are wider than eight characters and are neither
    // cut nor padded.
    EXPECT_EQ(Etiquetas(), (Textos{"1234567,50", "148148,10", "1382715,60"}));
}

TEST_F(Venta, PressesThatAddNothing)
{
    Precios(QStringLiteral("12,50"));
    const Textos antes = Etiquetas();

    // A button never filled still has tag 0, and no PLU "0" is in the catalogue.
    Pulsar("btp4");
    EXPECT_EQ(Items()->RowCount(), 0);
    // The unfilled button selects no catalogue row.
    EXPECT_EQ(FilaProducto, -1);
    EXPECT_EQ(Edit("edItem"), "");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());

    // A price that does not parse: the row stays, the totals do not move.
    Articulo(0, QStringLiteral("1"), QStringLiteral("Sin precio"), QString());
    Pulsar("btp1");
    ASSERT_EQ(Items()->RowCount(), 1);
    // The row is still added, with an empty price cell.
    EXPECT_EQ(Fila(0), (Textos{"Sin precio", "1", "", "12"}));
    EXPECT_EQ(Edit("edItem"), "Sin precio");
    EXPECT_EQ(SubtotalVenta, 0.0);
    // The price does not parse, so neither the subtotal nor the labels change.
    EXPECT_EQ(Etiquetas(), antes);
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_EQ(kit::MensajesCapturados().at(0), "'' is not a valid floating point value");
}

// --- selecting and removing a row ---

struct CasoEliminar {
    friend void PrintTo(const CasoEliminar& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    int filaElegida;
    bool cantidadTres;      // the chosen row's quantity edited to "3" first
    bool nuevaVentaAntes;   // "Nueva venta" between the selection and "Eliminar"
    double subtotal;        // afterwards
    int filas;
    int filaActual;
    Textos etiquetas;
};

class Eliminar : public Venta, public ::testing::WithParamInterface<CasoEliminar> {};

TEST_P(Eliminar, TakesTheSelectedRowAndItsPriceOff)
{
    const CasoEliminar& c = GetParam();
    // The prices are 1,00, 2,00 and 4,00, so three presses make a subtotal of 7.
    Precios(QStringLiteral("1,00"));
    Pulsar("btp1");
    Pulsar("btp2");
    Pulsar("btp3");
    ASSERT_EQ(SubtotalVenta, 7.0);
    // Column 1 holds the quantity.
    if (c.cantidadTres)
        Items()->SetCells(1, c.filaElegida, QStringLiteral("3"));

    // Selecting a row copies its four cells into the entry edits and enables Eliminar.
    ClicFila(c.filaElegida);
    EXPECT_EQ(Items()->Row(), c.filaElegida);
    const Textos elegida = Fila(c.filaElegida);
    EXPECT_EQ((Textos{Edit("edItem"), Edit("edCantidad"), Edit("edPrecio"), Edit("edImpuesto")}),
              elegida);
    EXPECT_TRUE(Control<QAbstractButton>("bteliminar")->isEnabled());
    EXPECT_EQ(FilaProducto, -1) << "a grid row names no catalogue row";

    const Textos etiquetasAntes = Etiquetas();
    if (c.nuevaVentaAntes)
        Pulsar("Button8");
    Pulsar("bteliminar");

    EXPECT_DOUBLE_EQ(SubtotalVenta, c.subtotal);
    EXPECT_EQ(Items()->RowCount(), c.filas);
    EXPECT_EQ(Items()->Row(), c.filaActual);
    // An empty expectation means the labels must be unchanged from before Eliminar.
    EXPECT_EQ(Etiquetas(), c.etiquetas.empty() ? etiquetasAntes : c.etiquetas);
    // In every case Eliminar disables itself after use.
    EXPECT_FALSE(Control<QAbstractButton>("bteliminar")->isEnabled());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// SecondOfThree: 7 − 2 = 5, with 12 % tax of 0,60. LastRow: 7 − 4 = 3, with tax of 0,36, and the
// new last row becomes current.
INSTANTIATE_TEST_SUITE_P(
    Casos, Eliminar,
    ::testing::Values(
        // The row that was third becomes current at index 1.
        CasoEliminar{"SecondOfThree", 1, false, false, 5.0, 2, 1,
                     {"    5,00", "    0,60", "    5,60"}},
        CasoEliminar{"LastRow", 2, false, false, 3.0, 2, 1, {"    3,00", "    0,36", "    3,36"}},
        // The price is taken off once, whatever the quantity.
        CasoEliminar{"QuantityThree", 1, true, false, 5.0, 2, 1,
                     {"    5,00", "    0,60", "    5,60"}},
        // The grid is empty and the subtotal already back to 0: nothing to
        // take off, the button only disables itself.
        CasoEliminar{"AfterNuevaVenta", 1, false, true, 0.0, 0, -1, {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Venta, EliminarWithAPriceThatDoesNotParseChangesNothing)
{
    Precios(QStringLiteral("1,00"));
    Pulsar("btp1");
    Pulsar("btp2");
    ClicFila(0);
    const Textos etiquetas = Etiquetas();
    Control<QLineEdit>("edPrecio")->setText(QStringLiteral("uno"));

    // Eliminar reads the price from edPrecio, so "uno" fails to parse and no row is removed.
    Pulsar("bteliminar");
    EXPECT_EQ(Items()->RowCount(), 2);
    EXPECT_EQ(SubtotalVenta, 3.0);
    EXPECT_EQ(Etiquetas(), etiquetas);
    // The button stays enabled after the failed attempt.
    EXPECT_TRUE(Control<QAbstractButton>("bteliminar")->isEnabled());
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("uno"));
}

TEST_F(Venta, EliminarCanTakeOffMoreThanThePressesAdded)
{
    // A row typed on the entry line never added to the subtotal.
    Items()->SetRowCount(1);
    for (int c = 0; c < 4; ++c)
        Items()->SetCells(c, 0, QStringList{"Tecleado", "1", "5,00", "12"}.at(c));
    ClicFila(0);
    Pulsar("bteliminar");
    // 0 − 5,00 leaves the subtotal negative, shown as -5,00.
    EXPECT_EQ(SubtotalVenta, -5.0);
    EXPECT_EQ(Texto("lsubtotal"), "   -5,00");
    EXPECT_EQ(Items()->RowCount(), 0);
}

TEST_F(Venta, AClickOnTheEmptyGridShowsTheIndexErrorAndNothingElse)
{
    Control<QLineEdit>("edItem")->setText(QStringLiteral("queda"));
    // Row -1 stands for a click on a grid that has no rows.
    ClicFila(-1);
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("row -1 does not exist"))
        << kit::MensajesCapturados().at(0).toStdString();
    // The entry edits keep their text and Eliminar stays disabled.
    EXPECT_EQ(Edit("edItem"), "queda");
    EXPECT_FALSE(Control<QAbstractButton>("bteliminar")->isEnabled());
}

TEST_F(Venta, NuevaVentaEmptiesTheGridAndStartsTheSubtotalAgain)
{
    Precios(QStringLiteral("12,50"));
    Pulsar("btp1");
    Pulsar("btp2");
    ClicFila(1);
    const Textos etiquetas = Etiquetas();
    const int pedidos = impresora.estadosPedidos().size();

    // Button8 is "Nueva venta", and it sends one S2 request.
    Pulsar("Button8");
    EXPECT_EQ(impresora.estadosPedidos().mid(pedidos), QList<QByteArray>{"S2"});
    EXPECT_EQ(Items()->RowCount(), 0);
    EXPECT_EQ(Items()->Row(), -1);
    EXPECT_EQ(SubtotalVenta, 0.0);
    // The labels, the entry line and "Eliminar" stay as they were.
    EXPECT_EQ(Etiquetas(), etiquetas);
    EXPECT_EQ(Edit("edItem"), "Jugo");
    EXPECT_TRUE(Control<QAbstractButton>("bteliminar")->isEnabled());

    // The next sale's labels speak of that sale only.
    Pulsar("btp1");
    // The labels start again from zero: 12,50, 1,50 and 14,00.
    EXPECT_EQ(Etiquetas(), (Textos{"   12,50", "    1,50", "   14,00"}));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// --- the printer's totals ---

struct CasoS2 {
    friend void PrintTo(const CasoS2& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    const char* localidad;
    QByteArray respuesta;   // "S2.txt"; null: no file
    Textos etiquetas;       // lsubtotal, lIVA, ltotal, lcond afterwards
    bool error;
};

class TotalesS2 : public Venta, public ::testing::WithParamInterface<CasoS2> {};

TEST_P(TotalesS2, FillTheLabelsInOrderUpToAFieldThatDoesNotParse)
{
    const CasoS2& c = GetParam();
    UsarLocalidad(QLocale(QString::fromLatin1(c.localidad)));
    // The labels are seeded with "antes" so the check shows which ones were written.
    for (const char* e : {"lsubtotal", "lIVA", "ltotal", "lcond"})
        Control<QLabel>(e)->setText(QStringLiteral("antes"));
    QFile::remove(QStringLiteral("S2.txt"));
    // A null respuesta leaves no S2.txt at all.
    if (!c.respuesta.isNull())
        kit::Escribir(QStringLiteral("S2.txt"), c.respuesta);

    // The error goes to the caller, whose action it ends.
    if (c.error)
        EXPECT_THROW(Ventana()->MostrarTotalesS2(), Error);
    else
        EXPECT_NO_THROW(Ventana()->MostrarTotalesS2());
    EXPECT_EQ((Textos{Texto("lsubtotal"), Texto("lIVA"), Texto("ltotal"), Texto("lcond")}),
              c.etiquetas);
}

// The first field is read in hundredths, so 0000000234567 shows as 2.345,67. In TaxDoesNotParse
// only the subtotal is written before the throw, and in NoFile no label is written at all.
INSTANTIATE_TEST_SUITE_P(
    Casos, TotalesS2,
    ::testing::Values(
        CasoS2{"Fields_esVE", "es_VE", S2("0000000234567", "0000000028148", "0000023456780"),
               {"2.345,67", "  281,48", "    2,35", "8"}, false},
        CasoS2{"Fields_enUS", "en_US", S2("0000000250000", "0000000002250", "0000002520000"),
               {"2,500.00", "   22.50", "    0.25", "0"}, false},
        // A lone LF counts as the two characters of CR LF in the positions.
        CasoS2{"LoneLF", "es_VE",
               QByteArray("S2\n") + S2("1234567890123", "0000000028148", "0000023456780").mid(4),
               {"12.345.678.901,23", "  281,48", "    2,35", "8"}, false},
        CasoS2{"TaxDoesNotParse", "es_VE", S2("0000000001000", "00000000x1000", "0000000000000"),
               {"   10,00", "antes", "antes", "antes"}, true},
        // A short answer: the condition character is empty.
        CasoS2{"ShortText", "es_VE", S2Cero().left(60), {"    0,00", "    0,00", "    0,00", ""},
               false},
        CasoS2{"NoFile", "es_VE", QByteArray(), {"antes", "antes", "antes", "antes"}, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
