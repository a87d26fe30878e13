// The customer form: its rows and tab order, the focus on the name at every
// showing, Enter and Escape that leave it open, and the close box that ends
// it like "Seguir".

#include "Kit.h"

#include "Ucliente.h"
#include "ui_Ucliente.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture for the customer form, which the base SetUp builds.
class Cliente : public kit::FixtureVentas {
protected:
    // Shows the form modally and runs `mientras` inside the showing, once
    // the form is active; `mientras` must end the showing itself.
    void Mostrar(const std::function<void()>& mientras)
    {
        bool corrio = false;
        // The watcher is armed before exec, because exec blocks; the polling timer fires inside
        // exec's own loop, so the captured locals stay alive.
        kit::AlSiguienteModal([&](QWidget* w) {
            EXPECT_EQ(w, Fcliente);
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            mientras();
            corrio = true;
        });
        Fcliente->exec();
        // Both checks run after exec returns: mientras must have run, and it must have ended the
        // showing.
        EXPECT_TRUE(corrio);
        EXPECT_FALSE(Fcliente->isVisible());
    }
    static void Teclear(Qt::Key tecla)
    {
        // Keys go to whichever widget holds focus, as they do from a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), tecla);
    }
};

TEST_F(Cliente, HasItsFiveRowsAndSeguirBesideTheLast)
{
    EXPECT_EQ(Fcliente->windowTitle(), QStringLiteral("Fcliente"));
    EXPECT_EQ(Fcliente->size(), QSize(503, 226));
    EXPECT_EQ(Fcliente->font().family(), QStringLiteral("Tahoma"));

    struct Fila {
        const char* etiqueta;
        const char* edit;
        QString texto;
        QString inicial;
        int ancho;
    };
    const Ui::TFcliente* ui = Fcliente->ui;
    const Fila filas[] = {
        {"Label1", "edNombre", "Nombre:", QStringLiteral("Público"), 307},
        {"Label2", "edRIF", "RIF:", "0000000000", 306},
        {"Label3", "edDireccion", "Dirección:", "Caracas", 306},
        {"Label4", "edTelefono", "Teléfono:", "0000000", 306},
        {"Label5", "edFactura", "Factura:", "", 306},
    };
    // Starting at -1 lets the first row sit at any y; each later edit must lie below the one
    // before it.
    int arriba = -1;
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.edit);
        auto* etiqueta = Fcliente->findChild<QLabel*>(f.etiqueta);
        auto* edit = Fcliente->findChild<QLineEdit*>(f.edit);
        ASSERT_NE(etiqueta, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(etiqueta->text(), f.texto);
        EXPECT_EQ(edit->text(), f.inicial);
        EXPECT_EQ(edit->width(), f.ancho);
        EXPECT_GT(edit->y(), arriba) << "rows go top to bottom";
        EXPECT_LT(etiqueta->x(), edit->x());
        arriba = edit->y();
    }
    const QPushButton* seguir = ui->Button1;
    EXPECT_EQ(seguir->text(), QStringLiteral("Seguir"));
    EXPECT_EQ(seguir->size(), QSize(75, 25));
    // Seguir must be to the right of the Factura edit and overlap its row band, which is what
    // "beside the last" means here.
    EXPECT_GT(seguir->x(), ui->edFactura->geometry().right());
    EXPECT_TRUE(seguir->geometry().intersects(
        QRect(0, ui->edFactura->y(), 503, ui->edFactura->height())));
    // Seguir is neither default nor auto-default, so Enter in an edit does not press it.
    EXPECT_FALSE(seguir->isDefault());
    EXPECT_FALSE(seguir->autoDefault());
    EXPECT_TRUE(QRect(QPoint(0, 0), Fcliente->size()).contains(seguir->geometry()));
}

TEST_F(Cliente, EveryShowingStartsOnTheNameAndTabFollowsTheFormOrder)
{
    const Ui::TFcliente* ui = Fcliente->ui;
    Mostrar([&] {
        EXPECT_EQ(QApplication::focusWidget(), ui->edNombre);
        Teclear(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ui->Button1);
        Teclear(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ui->edFactura);
        // The rest of the tab order: address, telephone, RIF, name.
        for (QLineEdit* siguiente : {ui->edDireccion, ui->edTelefono, ui->edRIF, ui->edNombre}) {
            Teclear(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), siguiente);
        }
        // Closing with the focus away from the name checks that the next showing resets the focus.
        ui->edDireccion->setFocus();
        Fcliente->close();
    });
    // Closed with the focus on the address: the next showing is on the name again.
    Mostrar([&] {
        EXPECT_EQ(QApplication::focusWidget(), ui->edNombre);
        QTest::mouseClick(ui->Button1, Qt::LeftButton);
    });
}

TEST_F(Cliente, EnterAndEscapeInAnEditLeaveItOpen)
{
    const Ui::TFcliente* ui = Fcliente->ui;
    for (QLineEdit* edit : {ui->edNombre, ui->edRIF, ui->edDireccion, ui->edTelefono,
                            ui->edFactura}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        Mostrar([&] {
            edit->setFocus();
            for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                Teclear(tecla);
                // processEvents lets any queued close take effect before visibility is checked.
                QApplication::processEvents();
                EXPECT_TRUE(Fcliente->isVisible()) << "key " << tecla;
            }
            // Shift+Escape also leaves the form open; the Seguir click is what ends the showing.
            QTest::keyClick(edit, Qt::Key_Escape, Qt::ShiftModifier);
            EXPECT_TRUE(Fcliente->isVisible());
            QTest::mouseClick(ui->Button1, Qt::LeftButton);
        });
    }
}

TEST_F(Cliente, TheCloseBoxEndsTheShowingWithWhatTheEditsHold)
{
    const Ui::TFcliente* ui = Fcliente->ui;
    Mostrar([&] {
        ui->edNombre->clear();
        QTest::keyClicks(ui->edNombre, QStringLiteral("Ana Diaz"));
        Fcliente->close();  // what the close box does
    });
    // Closing keeps the typed text, so the caller reads what the edits hold, just as it does after
    // Seguir.
    EXPECT_EQ(ui->edNombre->text(), QStringLiteral("Ana Diaz"));
}

}  // namespace
