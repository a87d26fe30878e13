// Department and product buttons: a department press puts the products of
// its PLU list on the sixteen product buttons, one entry per button.

#include "test_ventas_comun.h"

#include "TextoArchivo.h"

namespace {

// PLUs desde, desde + 1, ... for the sixteen buttons.
std::vector<int> Serie(int desde)
{
    std::vector<int> v;
    for (int i = 0; i < 16; ++i)
        v.push_back(desde + i);
    return v;
}

// The system form's default list of a department.
QByteArray ListaPorDefecto(int departamento)
{
    const int desde[] = {1, 17, 33, 49};
    const int hasta[] = {18, 32, 48, 66};
    QStringList plus;
    for (int p = desde[departamento - 1]; p <= hasta[departamento - 1]; ++p)
        plus << QString::number(p);
    return plus.join(',').toLatin1();
}

// The series with some buttons changed.
std::vector<int> Con(std::vector<int> base, std::initializer_list<std::pair<int, int>> cambios)
{
    for (const auto& [boton, tag] : cambios)
        base[boton - 1] = tag;
    return base;
}

class Departamentos : public ventas::VentanaMostrada {
protected:
    void SetUp() override
    {
        ventas::VentanaMostrada::SetUp();
        if (HasFatalFailure())
            return;
        // The catalogue's own numbering 1..150, with a description and a price.
        for (int fila = 0; fila < 70; ++fila)
            Articulo(fila, QString::number(fila + 1), QStringLiteral("P%1").arg(fila + 1),
                     QStringLiteral("%1,00").arg(fila + 1));
    }

    // Tags of btp1..btp16, with each caption checked against its tag.
    std::vector<int> Tags()
    {
        std::vector<int> tags;
        for (int n = 1; n <= 16; ++n) {
            TBoton* b = Producto(n);
            tags.push_back(b->Tag());
            if (b->Tag() != 0) {
                EXPECT_EQ(b->text(), QStringLiteral("P%1").arg(b->Tag())) << "btp" << n;
            }
        }
        return tags;
    }
};

TEST_F(Departamentos, TheDefaultListsFillTheButtonsInReadingOrder)
{
    const std::vector<std::pair<const char*, int>> casos = {
        {"btd1", 1}, {"btD2", 17}, {"btD3", 33}, {"btD4", 49}};
    PLUsDepartamento1 = ListaPorDefecto(1);
    PLUsDepartamento2 = ListaPorDefecto(2);
    PLUsDepartamento3 = ListaPorDefecto(3);
    PLUsDepartamento4 = ListaPorDefecto(4);
    for (const auto& [boton, primero] : casos) {
        Pulsar(boton);
        EXPECT_EQ(Tags(), Serie(primero)) << boton;
    }
    // The stored list is not used up: the same press gives the same buttons.
    Pulsar("btd1");
    EXPECT_EQ(Tags(), Serie(1));
    EXPECT_EQ(PLUsDepartamento1, ListaPorDefecto(1));
    // The press changed only the buttons.
    EXPECT_EQ(Items()->RowCount(), 0);
    EXPECT_EQ(SubtotalVenta, 0.0);
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

struct CasoLista {
    friend void PrintTo(const CasoLista& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    QByteArray lista;           // of department 4, pressed after department 1
    std::vector<int> tags;      // btp1..btp16 afterwards
};

class Lista : public Departamentos, public ::testing::WithParamInterface<CasoLista> {};

TEST_P(Lista, EachEntryGoesToItsButtonFoundOrNot)
{
    PLUsDepartamento1 = ListaPorDefecto(1);
    PLUsDepartamento4 = GetParam().lista;
    Pulsar("btd1");
    Pulsar("btD4");
    EXPECT_EQ(Tags(), GetParam().tags);
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Lista,
    ::testing::Values(
        CasoLista{"TwoEntries", "5,7", Con(Serie(1), {{1, 5}, {2, 7}})},
        CasoLista{"TrailingComma", "5,7,", Con(Serie(1), {{1, 5}, {2, 7}})},
        CasoLista{"EmptyEntry", "5,,7", Con(Serie(1), {{1, 5}, {3, 7}})},
        CasoLista{"SpaceNotTrimmed", "5, 7", Con(Serie(1), {{1, 5}})},
        CasoLista{"UnknownPLU", "5,200,7", Con(Serie(1), {{1, 5}, {3, 7}})},
        CasoLista{"Empty", "", Serie(1)},
        CasoLista{"ShortList", "49,50", Con(Serie(1), {{1, 49}, {2, 50}})},
        CasoLista{"EntriesAfterTheSixteenthUnused", ListaPorDefecto(1).replace("1,2,", "20,2,"),
                  Con(Serie(1), {{1, 20}})}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Departamentos, ButtonsLeftFromAnEarlierDepartmentStillSell)
{
    PLUsDepartamento1 = ListaPorDefecto(1);
    PLUsDepartamento4 = "49,50";
    Pulsar("btd1");
    Pulsar("btD4");
    Pulsar("btp3");
    ASSERT_EQ(Items()->RowCount(), 1);
    EXPECT_EQ(Items()->Cells(0, 0), "P3");
    EXPECT_EQ(Texto("lsubtotal"), "    3,00");
}

TEST_F(Departamentos, APLUWithLeadingZerosGivesItsNumberAsTag)
{
    Articulo(99, QStringLiteral("007"), QStringLiteral("Siete"), QStringLiteral("9,00"));
    PLUsDepartamento2 = "007";
    Pulsar("btD2");
    EXPECT_EQ(Producto(1)->text(), "Siete");
    EXPECT_EQ(Producto(1)->Tag(), 7);
    // The press looks the tag up as "7": the catalogue's row of PLU 7.
    Pulsar("btp1");
    ASSERT_EQ(Items()->RowCount(), 1);
    EXPECT_EQ(Items()->Cells(0, 0), "P7");
}

TEST_F(Departamentos, AnEmptyDescriptionGivesAnEmptyCaption)
{
    Articulo(4, QStringLiteral("5"), QString(), QStringLiteral("5,00"));
    PLUsDepartamento3 = "5";
    Pulsar("btD3");
    EXPECT_EQ(Producto(1)->text(), "");
    EXPECT_EQ(Producto(1)->Tag(), 5);
}

TEST_F(Departamentos, ListsAreSingleByteText)
{
    Articulo(0, QStringLiteral("Ñ1"), QStringLiteral("Ñame"));
    Articulo(1, QStringLiteral("2"), QStringLiteral("P2"));
    // "Ñ1,2" in windows-1252: the entry is found, and its PLU is no number.
    PLUsDepartamento1 = texto::aAnsi(QStringLiteral("Ñ1,2"));
    Pulsar("btd1");
    EXPECT_EQ(Producto(1)->text(), "Ñame");
    EXPECT_EQ(kit::MensajesCapturados(), QStringList{"'Ñ1' is not a valid integer value"});
}

struct CasoNoEntero {
    friend void PrintTo(const CasoNoEntero& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    QString pluMalo;         // put on catalogue row 100
    QByteArray lista;
    int boton;               // the button that shows the caption and keeps its old tag
};

class NoEntero : public Departamentos, public ::testing::WithParamInterface<CasoNoEntero> {};

TEST_P(NoEntero, EndsThePressAfterTheCaption)
{
    const CasoNoEntero& c = GetParam();
    Articulo(100, c.pluMalo, QStringLiteral("Malo"));
    PLUsDepartamento1 = ListaPorDefecto(1);
    PLUsDepartamento2 = c.lista;
    Pulsar("btd1");
    Pulsar("btD2");

    std::vector<int> tags;
    for (int n = 1; n <= 16; ++n)
        tags.push_back(Producto(n)->Tag());
    // Buttons before it took their new products; it keeps its tag; the
    // later ones do not change.
    EXPECT_EQ(tags, Con(Serie(1), {{1, 20}}));
    EXPECT_EQ(Producto(c.boton)->text(), "Malo");
    EXPECT_EQ(Producto(c.boton + 1)->text(), QStringLiteral("P%1").arg(c.boton + 1));
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_EQ(kit::MensajesCapturados().at(0),
              QStringLiteral("'%1' is not a valid integer value").arg(c.pluMalo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NoEntero,
    ::testing::Values(CasoNoEntero{"Letters", QStringLiteral("A1"), "20,A1,22", 2},
                      // Once the list is used up every entry is empty, and an
                      // empty PLU cell matches it.
                      CasoNoEntero{"EmptyPLU", QString(), "20", 2},
                      // No group separators in a PLU number.
                      CasoNoEntero{"Grouped", QStringLiteral("1.000"), "20,1.000,22", 2},
                      // A blank after the digits: the button would show one
                      // product and sell another ("7 " and "7").
                      CasoNoEntero{"TrailingBlank", QStringLiteral("7 "), "20,7 ,22", 2}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
