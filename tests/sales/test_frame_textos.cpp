// The designed texts fit their boxes in the fonts this machine draws them
// with: the printer's identification, the longest port name the search
// leaves, and every word of the sample catalogue on a product button, in the
// windows started as the program starts them, so with the "Sapphire Kamri"
// look, its padding and the fonts the controls really get under it.

#include "test_ventas_comun.h"

#include "Fuentes.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>

namespace {

// A line edit keeps this many pixels inside its text margins on each side.
constexpr int MargenInternoEdit = 2;

int AnchoParaTexto(const QLineEdit* e)
{
    const QMargins m = e->textMargins();
    return e->contentsRect().width() - m.left() - m.right() - 2 * MargenInternoEdit;
}

int AnchoParaTexto(const QLabel* l)
{
    return l->contentsRect().width() - 2 * l->margin();
}

class TextosDisenados : public kit::FixtureVentas {
protected:
    bool FormulariosAlInicio() const override { return false; }

    // The program as a cashier starts it: the sample data, the windows, the
    // main window shown and its start-up work done.
    void Arrancar()
    {
        for (const char* archivo : {"productos.txt", "departamentos.txt"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(FUENTES_DIR "/samples/") + QLatin1String(archivo),
                                    Ruta(QLatin1String(archivo))));
        CrearFormularios();
        Ventana()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Ventana()));
    }
};

TEST_F(TextosDisenados, EachDesignedFamilyIsDrawnInItselfOrItsClosestStandIn)
{
    for (const fuentes::Sustituto& s : fuentes::Sustitutos()) {
        SCOPED_TRACE(s.disenada.toStdString());
        QFont f(s.disenada);
        f.setPixelSize(15);
        fuentes::AjustarCara(f);
        const QFontInfo dibujada(f);
        // Never the machine's default face: setup.sh installs the stand-ins.
        EXPECT_TRUE(dibujada.family() == s.disenada || dibujada.family() == s.libres.first())
            << dibujada.family().toStdString();
        EXPECT_EQ(f.family(), s.disenada);
        EXPECT_FALSE(f.bold());
        // A weight carried in the designed name is drawn by the stand-in too.
        if (!s.cara.isEmpty() && dibujada.family() != s.disenada) {
            EXPECT_EQ(dibujada.styleName(), s.cara);
        }
    }
}

TEST_F(TextosDisenados, WithoutAPrinterTheLastPortTriedStandsWholeInThePortBox)
{
    // No port opens: the search ends on the last name it tries.
    Arrancar();
    auto* puerto = Control<QLineEdit>("puerto");
    ASSERT_EQ(puerto->text(), QStringLiteral("COM19"));
    EXPECT_LE(QFontMetrics(puerto->font()).horizontalAdvance(puerto->text()),
              AnchoParaTexto(puerto));
    EXPECT_EQ(puerto->geometry(), QRect(363, 696, 44, 18));
}

TEST_F(TextosDisenados, TheIdentificationAndEverySampleProductFitTheirBoxes)
{
    impresora.puertosQueAbren = {"COM3"};
    impresora.puertosConImpresora = {"COM3"};
    impresora.respuestas["S1"] = ventas::S1("ZPA0000001");
    impresora.respuestas["S2"] = ventas::S2Cero();
    Arrancar();
    ASSERT_TRUE(kit::MensajesCapturados().isEmpty()) << kit::MensajesCapturados().join('\n').toStdString();

    auto* limp = Control<QLabel>("limp");
    ASSERT_EQ(limp->text(), QStringLiteral("ZPA0000001"));
    const QFontMetrics medidaLimp(limp->font());
    EXPECT_LE(medidaLimp.horizontalAdvance(limp->text()), AnchoParaTexto(limp));
    EXPECT_LE(medidaLimp.height(), limp->contentsRect().height());

    // Every department of the samples, every caption it puts on a button.
    QSet<QString> vistos;
    for (int d = 1; d <= 4; ++d) {
        QTest::mouseClick(Ventana()->BotonDepartamento(d), Qt::LeftButton);
        for (int n = 1; n <= 16; ++n) {
            TBoton* boton = Ventana()->BotonProducto(n);
            const QString caption = boton->text();
            if (boton->Tag() == 0 || vistos.contains(caption))
                continue;
            vistos.insert(caption);
            SCOPED_TRACE(caption.toStdString());
            const QRect area = boton->AreaDeTexto();
            const QFontMetrics medida(boton->font());
            // A word wider than the text area is cut at both ends; a caption
            // of too many lines loses its first and last ones.
            for (const QString& palabra : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_LE(medida.horizontalAdvance(palabra), area.width())
                    << palabra.toStdString() << " on btp" << n;
            EXPECT_LE(medida.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, caption).height(),
                      area.height())
                << "btp" << n;
        }
    }

    // Each named product of the sample catalogue was among them.
    QStringList nombres;
    for (const QString& linea :
         texto::leerLineas(QStringLiteral(FUENTES_DIR "/samples/productos.txt")))
        if (!texto::campoTab(linea, 1).isEmpty())
            nombres << texto::campoTab(linea, 1);
    ASSERT_FALSE(nombres.isEmpty());
    for (const QString& nombre : nombres)
        EXPECT_TRUE(vistos.contains(nombre)) << nombre.toStdString() << " is on no product button";
}

}  // namespace
