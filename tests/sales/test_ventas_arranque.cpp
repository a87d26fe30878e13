// The main window's start-up work: day totals, the port search with its
// status requests, the printer's identification and the department set,
// stopping at the first error; and the port box of the search.

#include "test_ventas_comun.h"

#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"

namespace {

using ventas::S1;
using ventas::S2;
using ventas::S2Cero;
using ventas::Lineas;

const QStringList Disenio = {"Comida", "Bebida", "Licores", "Postres", "", "", "", ""};
const QStringList Propios = {"Pollo", "Jugos", "Rones", "Dulces", "1,2", "3,4", "5", "6"};

const QList<QByteArray> Busqueda = {"S1", "S3", "S4", "S5", "S2"};
const QList<QByteArray> Completa = Busqueda + QList<QByteArray>{"S1"};

struct CasoArranque {
    friend void PrintTo(const CasoArranque& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    QByteArray totales;        // "Totales.txt"; null: no file
    QByteArray s1;             // the printer's answers; null: it writes no file
    QByteArray s2;
    QByteArray departamentos;  // null: no file
    bool impresora;            // a printer answers on COM3
    // What the window shows afterwards.
    int errores;
    QList<QByteArray> pedidos;
    QString puerto;
    QString limp;
    QString subtotal;
    QStringList principal;     // department captions, then the four lists
};

class Inicio : public ventas::VentanaMostrada {
protected:
    // The window is shown by each test, once its files are in place.
    void SetUp() override { kit::FixtureVentas::SetUp(); }

    int Aperturas() const
    {
        int n = 0;
        for (const std::string& l : impresora.llamadas)
            n += l.rfind("Open:", 0) == 0;
        return n;
    }
    void Mostrar()
    {
        Ventana()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Ventana()));
    }
};

class ArranqueConArchivos : public Inicio, public ::testing::WithParamInterface<CasoArranque> {};

TEST_P(ArranqueConArchivos, StopsAtTheFirstErrorAndTheWindowIsShown)
{
    const CasoArranque& c = GetParam();
    if (!c.totales.isNull())
        kit::Escribir(QStringLiteral("Totales.txt"), c.totales);
    if (!c.departamentos.isNull())
        kit::Escribir(QStringLiteral("departamentos.txt"), c.departamentos);
    if (!c.s1.isNull())
        impresora.respuestas["S1"] = c.s1;
    if (!c.s2.isNull())
        impresora.respuestas["S2"] = c.s2;
    if (c.impresora) {
        impresora.puertosQueAbren = {"COM3"};
        impresora.puertosConImpresora = {"COM3"};
    }

    Mostrar();
    EXPECT_TRUE(Ventana()->isVisible());
    EXPECT_EQ(kit::MensajesCapturados().size(), c.errores)
        << kit::MensajesCapturados().join('\n').toStdString();
    EXPECT_EQ(impresora.estadosPedidos(), c.pedidos);
    EXPECT_EQ(Control<QLineEdit>("puerto")->text(), c.puerto);
    EXPECT_EQ(Texto("limp"), c.limp);
    EXPECT_EQ(Texto("lsubtotal"), c.subtotal);
    EXPECT_EQ(Principal(), c.principal);
    if (c.pedidos.isEmpty()) {
        EXPECT_EQ(Aperturas(), 0) << "the port is not searched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ArranqueConArchivos,
    ::testing::Values(
        CasoArranque{"Everything", QByteArray(), S1(), S2("0000000001250", "0", "0"),
                     Lineas(Propios), true, 0, Completa, "COM3", "ZPA0000001", "   12,50",
                     Propios},
        // First start: no files and no printer; one error, from the S2 refresh.
        CasoArranque{"FirstStart", QByteArray(), QByteArray(), QByteArray(), QByteArray(), false,
                     1, Busqueda, "COM19", "xxxxxxxxxxxx", "000", Disenio},
        CasoArranque{"EmptyTotales", "", S1(), S2Cero(), Lineas(Propios), true, 0, Completa,
                     "COM3", "ZPA0000001", "    0,00", Propios},
        // The day totals' error is told and the start-up goes on.
        CasoArranque{"TotalesDoesNotParse", "basura\t\r\n", S1(), S2Cero(), Lineas(Propios),
                     true, 1, Completa, "COM3", "ZPA0000001", "    0,00", Propios},
        CasoArranque{"NoS2", QByteArray(), S1(), QByteArray(), Lineas(Propios), true, 1,
                     Busqueda, "COM3", "xxxxxxxxxxxx", "000", Disenio},
        CasoArranque{"S2FieldDoesNotParse", QByteArray(), S1(), S2("000000000x000", "0", "0"),
                     Lineas(Propios), true, 1, Busqueda, "COM3", "xxxxxxxxxxxx", "000", Disenio},
        CasoArranque{"NoS1", QByteArray(), QByteArray(), S2Cero(), Lineas(Propios), true, 1,
                     Completa, "COM3", "xxxxxxxxxxxx", "    0,00", Disenio},
        // Fewer than 67 characters: no identification.
        CasoArranque{"ShortS1", QByteArray(), "S1 corto", S2Cero(), Lineas(Propios), true, 0,
                     Completa, "COM3", "", "    0,00", Propios},
        CasoArranque{"NoDepartments", QByteArray(), S1(), S2Cero(), QByteArray(), true, 0,
                     Completa, "COM3", "ZPA0000001", "    0,00", Disenio},
        CasoArranque{"SixLines", QByteArray(), S1(), S2Cero(), Lineas(Propios.mid(0, 6)), true,
                     1, Completa, "COM3", "ZPA0000001", "    0,00",
                     Propios.mid(0, 6) + QStringList{"", ""}},
        CasoArranque{"TenLines", QByteArray(), S1(), S2Cero(),
                     Lineas(Propios + QStringList{"noveno", "decimo"}), true, 0, Completa, "COM3",
                     "ZPA0000001", "    0,00", Propios}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Inicio, AfterAFirstStartTheSystemFormMakesTheDepartmentsWork)
{
    Mostrar();
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("S2.txt"));
    // No list yet: a department press fills nothing.
    Pulsar("btd1");
    EXPECT_EQ(Producto(1)->text(), " ");
    EXPECT_EQ(Producto(1)->Tag(), 0);

    kit::LimpiarMensajes();
    kit::AlSiguienteModal([](QWidget* w) { w->close(); });
    Pulsar("Button9");
    Pulsar("btd1");
    // The catalogue's numbered rows, descriptions still empty.
    EXPECT_EQ(Producto(1)->Tag(), 1);
    EXPECT_EQ(Producto(16)->Tag(), 16);
    EXPECT_EQ(Producto(16)->text(), "");
}

struct CasoPuerto {
    friend void PrintTo(const CasoPuerto& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    QString caja;              // the port box before the search
    QByteArray conImpresora;   // where a printer answers; empty: nowhere
    std::string primera;       // the first name opened
    QString despues;           // the box afterwards
};

class Puerto : public Inicio, public ::testing::WithParamInterface<CasoPuerto> {};

TEST_P(Puerto, TheSearchStartsAtTheBoxAsTyped)
{
    const CasoPuerto& c = GetParam();
    impresora.respuestas["S2"] = S2Cero();
    if (!c.conImpresora.isEmpty()) {
        impresora.puertosQueAbren = {c.conImpresora};
        impresora.puertosConImpresora = {c.conImpresora};
    }
    Control<QLineEdit>("puerto")->setText(c.caja);
    Mostrar();
    ASSERT_GE(impresora.llamadas.size(), 2u);
    EXPECT_EQ(impresora.llamadas.at(0), "Close");
    EXPECT_EQ(impresora.llamadas.at(1), "Open:" + c.primera);
    EXPECT_EQ(Control<QLineEdit>("puerto")->text(), c.despues);
    EXPECT_EQ(impresora.estadosPedidos().mid(0, 5), Busqueda);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Puerto,
    ::testing::Values(CasoPuerto{"Default", QStringLiteral("COM0"), "COM3", "COM0", "COM3"},
                      CasoPuerto{"Empty", QString(), "COM2", "COM2", "COM2"},
                      CasoPuerto{"Blanks", QStringLiteral("   "), "COM2", "COM2", "COM2"},
                      CasoPuerto{"ControlCharacters", QStringLiteral(" \t\x01"), "COM2", "COM2",
                                 "COM2"},
                      // Not trimmed: the blanks are part of the first name tried.
                      CasoPuerto{"BlanksAround", QStringLiteral(" COM3"), "COM3", " COM3", "COM3"},
                      CasoPuerto{"NoPrinter", QStringLiteral("COM5"), "", "COM5", "COM19"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
