// The start-up work against the fiscal printer emulator on a pseudo-terminal:
// the search from the port box finds it, the status answers come in order,
// and its identification and totals reach the window.

#include "test_ventas_comun.h"

#include "FiscalEngine.h"
#include "UVav_AvudizeZA.h"

#include <memory>

namespace {

class ArranqueEmulador : public kit::FixtureVentas {
protected:
    bool FormulariosAlInicio() const override { return false; }

    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        if (HasFatalFailure())
            return;
        emulador_ = std::make_unique<kit::Emulador>(
            dir.path(), 3, [](fpemu::Opciones& o) { o.identificacion = "VENTAS0042"; });
        CrearFormularios();
    }
    void TearDown() override
    {
        emulador_.reset();
        kit::FixtureVentas::TearDown();
    }

    std::unique_ptr<kit::Emulador> emulador_;
};

TEST_F(ArranqueEmulador, FindsThePrinterFromCOM0AndShowsItsIdentification)
{
    auto* puerto = Ventana()->findChild<QLineEdit*>("puerto");
    ASSERT_EQ(puerto->text(), "COM0");

    Ventana()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Ventana()));

    EXPECT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
    EXPECT_EQ(puerto->text(), "COM3");
    EXPECT_FALSE(PuertoNoEncontrado);
    EXPECT_EQ(emulador_->comandos(),
              (QList<QByteArray>{"S1", "S3", "S4", "S5", "S2", "S1"}));
    EXPECT_EQ(Ventana()->findChild<QLabel*>("limp")->text(), "VENTAS0042");
    // No document open: the printer's totals are zero.
    for (const char* etiqueta : {"lsubtotal", "lIVA", "ltotal"})
        EXPECT_EQ(Ventana()->findChild<QLabel*>(etiqueta)->text(), "    0,00") << etiqueta;

    // The system form asks the same printer for its counters.
    kit::AlSiguienteModal([](QWidget* forma) {
        EXPECT_EQ(forma->findChild<QLabel*>("lfd")->text(), "00000");
        forma->close();
    });
    QTest::mouseClick(Ventana()->findChild<QPushButton*>("Button9"), Qt::LeftButton);
    EXPECT_EQ(emulador_->comandos().size(), 7);
    EXPECT_EQ(emulador_->comandos().value(6), "S1");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

}  // namespace
