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

#include <QFileInfo>

namespace {

class Arranque : public kit::FixtureVentas {};

TEST_F(Arranque, CreatesTheSixWindowsHiddenWithTheirCaptions)
{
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
        if (!titulo.isEmpty())
            EXPECT_EQ(forma->windowTitle(), titulo);
    }
    EXPECT_EQ(FMainFactura->size(), QSize(1006, 723));
    EXPECT_EQ(FProductos->size(), QSize(1025, 735));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

}  // namespace
