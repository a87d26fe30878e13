// Start-up and end of the program: the six windows in order, the empty
// working directory, the exit order of the data files, the style, the
// module tables.

#include "Kit.h"

#include "Aplicacion.h"
#include "Programa.h"
#include "UMainMorvalin.h"
#include "UNTS.h"
#include "URRMain.h"
#include "UasistenteDavad614.h"
#include "Ucliente.h"
#include "Uproductos.h"
#include "usistemaimpresora.h"
#include "RejillaTexto.h"
#include "Errores.h"
#include "UVav_AvudizeZA.h"

#include <QDir>
#include <QSignalSpy>

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Keeps the base fixture's start, so each test here finds the six windows already created, unlike
// the catalogue tests, which turn that start off.
class Arranque : public kit::FixtureVentas {};

TEST_F(Arranque, CreatesTheSixWindowsHiddenWithTheirCaptions)
{
    // An empty caption means that window's title is not checked; every window is still required to
    // exist and to be hidden.
    const std::vector<std::pair<QWidget*, QString>> formas = {
        {FMainFactura, QStringLiteral("Facturación fiscal")},
        {fAsistenteDavad614, QString()},
        {Fsistema, QStringLiteral("Sistema")},
        {FregistroInternet, QString()},
        {FProductos, QStringLiteral("Productos")},
        {Fcliente, QString()},
    };
    for (const auto& [forma, titulo] : formas) {
        ASSERT_NE(forma, nullptr);
        EXPECT_FALSE(forma->isVisible());
        if (!titulo.isEmpty()) {
            EXPECT_EQ(forma->windowTitle(), titulo);
        }
    }
    // The two sizes are checked exactly, so any change to the main or catalogue window's default
    // geometry fails here.
    EXPECT_EQ(FMainFactura->size(), QSize(1006, 723));
    EXPECT_EQ(FProductos->size(), QSize(1025, 735));
    // Creating the windows must not report anything, not even for the absent data files.
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Arranque, AnEmptyDirectoryStartsCleanly)
{
    // Cells takes column first, then row. Without a file the 150 rows are numbered 1 to 150, so
    // cell (0, 149) holds "150".
    EXPECT_EQ(FProductos->NGPLU()->RowCount(), 150);
    EXPECT_EQ(FProductos->NGPLU()->Cells(0, 0), QStringLiteral("1"));
    EXPECT_EQ(FProductos->NGPLU()->Cells(0, 149), QStringLiteral("150"));
    // With no totals file, loading leaves MDtotales empty and raises no message.
    FMainFactura->CargarTotales();
    EXPECT_TRUE(FMainFactura->MDtotales.Vacia());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
    // Nothing but the catalogue is read while the windows are created, and
    // nothing is written.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// Closing the main window writes the day totals; destroying the windows at
// the end writes the catalogue, after them.
TEST_F(Arranque, TheEndWritesTotalesThenProductos)
{
    // The window is shown first so that close() runs its close path, which must emit Cerrada
    // exactly once.
    FMainFactura->show();
    QSignalSpy cerrada(FMainFactura, &TFMainFactura::Cerrada);
    EXPECT_TRUE(FMainFactura->close());
    EXPECT_EQ(cerrada.count(), 1);
    // Only the totals are written at close; the catalogue is written later, when the windows are
    // destroyed.
    EXPECT_TRUE(QFileInfo::exists(Ruta(QStringLiteral("Totales.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("productos.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("departamentos.txt"))));
    // Destroying writes productos.txt and sets the global window pointers to null.
    // departamentos.txt is never written in either step.
    DestruirFormularios();
    EXPECT_TRUE(QFileInfo::exists(Ruta(QStringLiteral("productos.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("departamentos.txt"))));
    EXPECT_EQ(FMainFactura, nullptr);
    EXPECT_EQ(FProductos, nullptr);
}

TEST_F(Arranque, FinalisationReleasesTheModuleTexts)
{
    // Each module text is given a value first, so that the clearing by FinalizarModulos can be
    // seen.
    NombreCliente = "Rita";
    PLUsDepartamento3 = "1,2";
    TextoEstatus = QStringLiteral("S1");
    RespuestaPing = QStringLiteral("OK");
    programa::FinalizarModulos();
    EXPECT_TRUE(NombreCliente.isEmpty());
    EXPECT_TRUE(PLUsDepartamento3.isEmpty());
    EXPECT_TRUE(TextoEstatus.isEmpty());
    EXPECT_TRUE(RespuestaPing.isEmpty());
}

// This is a plain test with no fixture: InicializarModulos alone must fill the tables. Each table
// has 16 entries, and in three of them entries 11 to 15 stay empty.
TEST(NumeroPalabras, TheFourTablesHoldTheirWords)
{
    programa::InicializarModulos();
    EXPECT_EQ(Unidades[0], QByteArray());
    EXPECT_EQ(Unidades[1], "un");
    EXPECT_EQ(Unidades[15], "quince");
    EXPECT_EQ(PrefijosDecenas[0], QByteArray());
    EXPECT_EQ(PrefijosDecenas[2], "veinti");
    EXPECT_EQ(PrefijosDecenas[10], "cien");
    EXPECT_EQ(Centenas[0], "Cien");
    EXPECT_EQ(Centenas[5], "quinientos");
    EXPECT_EQ(Centenas[10], "mil");
    EXPECT_EQ(Decenas[0], QByteArray());
    EXPECT_EQ(Decenas[1], "diez");
    EXPECT_EQ(Decenas[10], "cien");
    for (int i = 11; i < 16; ++i) {
        EXPECT_TRUE(PrefijosDecenas[i].isEmpty());
        EXPECT_TRUE(Centenas[i].isEmpty());
        EXPECT_TRUE(Decenas[i].isEmpty());
    }
    // Each array decays to a pointer to its first entry; no entry may be longer than 20 bytes.
    for (const QByteArray* tabla : {Unidades, PrefijosDecenas, Centenas, Decenas})
        for (int i = 0; i < 16; ++i)
            EXPECT_LE(tabla[i].size(), 20);
}

// --- the error handler ---

class ManejadorDeErrores : public kit::FixtureVentas {};

// A throw inside a connected slot ends that slot, so despues stays 0. The handler records the
// message and the button keeps working; a std::runtime_error is shown with its what() text
// unchanged.
TEST_F(ManejadorDeErrores, AnErrorInAHandlerEndsItAndIsShownAndTheProgramGoesOn)
{
    QPushButton boton;
    int despues = 0;
    Conectar(&boton, &QPushButton::clicked, &boton, [&] {
        throw errores::abrirArchivo(QStringLiteral("S2.txt"), QStringLiteral("No existe."));
        ++despues;
    });
    boton.show();
    QTest::mouseClick(&boton, Qt::LeftButton);
    // Dropping the first slot makes the second click run only the new one, which gives exactly one
    // more message.
    QObject::disconnect(&boton, nullptr, nullptr, nullptr);
    Conectar(&boton, &QPushButton::clicked, &boton, [&] { throw std::runtime_error("otro fallo"); });
    QTest::mouseClick(&boton, Qt::LeftButton);
    EXPECT_EQ(despues, 0);
    ASSERT_EQ(kit::MensajesCapturados().size(), 2);
    EXPECT_TRUE(kit::MensajesCapturados()[0].contains(QStringLiteral("S2.txt")));
    EXPECT_EQ(kit::MensajesCapturados()[1], QStringLiteral("otro fallo"));
}

// With capture off, errors appear in a real QMessageBox. The cerrador closes it and reads its
// title, text, buttons and icon.
TEST_F(ManejadorDeErrores, OutsideCaptureTheMessageBoxCarriesTheApplicationTitle)
{
    Aplicacion::FijarCaptura(false);
    QString titulo, texto;
    {
        kit::CerradorDeModales cerrador([&](QWidget* w) {
            titulo = w->windowTitle();
            if (auto* caja = qobject_cast<QMessageBox*>(w)) {
                texto = caja->text();
                EXPECT_EQ(caja->standardButtons(), QMessageBox::Ok);
                EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
            }
        });
        QPushButton boton;
        Conectar(&boton, &QPushButton::clicked, &boton,
                 [] { throw Error(QStringLiteral("'abc' is not a valid floating point value")); });
        boton.show();
        QTest::mouseClick(&boton, Qt::LeftButton);
    }
    Aplicacion::FijarCaptura(true);
    EXPECT_EQ(titulo, QStringLiteral("Facturación davidev Impresora Fiscal"));
    EXPECT_EQ(texto, QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

}  // namespace
