// The function keys of the main window: F5, F6 and F7 act when released,
// whatever control has the focus and whatever the shift state, once per
// press; every other key, and the keys of other windows, pass.

#include "Kit.h"

#include "Aplicacion.h"
#include "RejillaTexto.h"
#include "UMainMorvalin.h"
#include "UasistenteDavad614.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class TeclasDeFuncion : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        // An item the entry line can print.
        Control<QLineEdit>("edItem")->setText(QStringLiteral("Cafe"));
        Control<QLineEdit>("edCantidad")->setText(QStringLiteral("1"));
        Control<QLineEdit>("edPrecio")->setText(QStringLiteral("10"));
        Control<QLineEdit>("edImpuesto")->setText(QStringLiteral("12"));
        // A printer with nothing open: the document keys and F7 ask it first.
        impresora.respuestas["S2"] = kit::S2SinDocumento();
    }

    // The sale line that F7 sends for the entry line of SetUp.
    static QByteArray EnviadoPorF7()
    {
        return "!" + QByteArray("0000001000") + "00001000" + QByteArray("Cafe").leftJustified(40, ' ');
    }

    // What a key release did: the documents started (customer form shown,
    // with the document sign of that moment) and the commands sent.
    struct Efecto {
        QList<int> signos;
        size_t enviados = 0;
    };
    template <typename Accion>
    Efecto Observar(Accion accion)
    {
        Efecto e;
        const size_t antes = impresora.enviados().size();
        {
            kit::CerradorDeModales cerrador([&e](QWidget*) { e.signos << SignoDocumento; });
            accion();
        }
        e.enviados = impresora.enviados().size() - antes;
        return e;
    }
};

TEST_F(TeclasDeFuncion, F5F6F7ActOnReleaseWhateverTheShiftStateAndFocus)
{
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers estado;
        const char* foco;
        int signo;  // document started with this sign; 0: the item printed
    };
    const Caso casos[] = {
        {Qt::Key_F5, Qt::NoModifier, "edPLU", 1},
        {Qt::Key_F5, Qt::ShiftModifier, "Button8", 1},
        {Qt::Key_F6, Qt::ControlModifier, "edItem", -1},
        {Qt::Key_F6, Qt::AltModifier, "Items", -1},
        {Qt::Key_F7, Qt::ShiftModifier | Qt::ControlModifier, "edCantidad", 0},
        {Qt::Key_F7, Qt::AltModifier, "Button9", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.foco);
        QWidget* foco = Control<QWidget>(c.foco);
        // Pressing does nothing yet.
        Efecto alPulsar = Observar([&] { QTest::keyPress(foco, c.tecla, c.estado); });
        EXPECT_TRUE(alPulsar.signos.isEmpty());
        EXPECT_EQ(alPulsar.enviados, 0u);
        Efecto alSoltar = Observar([&] { QTest::keyRelease(foco, c.tecla, c.estado); });
        if (c.signo != 0) {
            EXPECT_EQ(alSoltar.signos, QList<int>{c.signo});
        } else {
            EXPECT_TRUE(alSoltar.signos.isEmpty());
            EXPECT_EQ(alSoltar.enviados, 1u);  // one item line
        }
        kit::LimpiarMensajes();
    }
}

TEST_F(TeclasDeFuncion, AHeldKeyActsOnceWhenReleased)
{
    QWidget* foco = Control<QWidget>("edPrecio");
    Efecto e = Observar([&] {
        QTest::keyPress(foco, Qt::Key_F7);
        for (int i = 0; i < 5; ++i) {
            // What the platform sends while a key is held: release and press
            // pairs marked as auto-repeat.
            QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_F7, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(foco, &suelta);
            QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(foco, &pulsa);
        }
    });
    EXPECT_EQ(e.enviados, 0u);
    e = Observar([&] { QTest::keyRelease(foco, Qt::Key_F7); });
    EXPECT_EQ(e.enviados, 1u);
}

// The cashier edits a grid cell and presses a function key there: the window
// that the key opens (the customer form, or the box of a refused line) takes
// the focus, and the cell editor that received the key closes and is gone
// before the key's handler returns.
TEST_F(TeclasDeFuncion, AKeyReleasedInAGridCellEditorOutlivesTheEditor)
{
    // Totals of zero: each document's payment ends at once.
    impresora.respuestas["S2"] = "S200" + QByteArray(69, '0') + "\r\n";
    auto* items = Control<TRejilla>("Items");
    Ventana()->show();
    kit::LimpiarMensajes();
    // The refusal box must really open, as at the counter.
    Aplicacion::FijarCaptura(false);
    for (Qt::Key tecla : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) {
        SCOPED_TRACE(tecla);
        // The modal window of the key before took the activation away.
        Ventana()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Ventana()));
        items->SetRowCount(1);
        items->SetCells(0, 0, QStringLiteral("Cafe"));
        items->SetCells(1, 0, QStringLiteral("1"));
        items->SetCells(2, 0, QStringLiteral("10"));
        items->SetCells(3, 0, QStringLiteral("12"));
        const QPoint celda = items->visualRect(items->model()->index(0, 1)).center();
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, celda);
        QTest::mouseDClick(items->viewport(), Qt::LeftButton, {}, celda);
        QPointer<QWidget> editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && qobject_cast<QLineEdit*>(editor) && items->isAncestorOf(editor))
            << (editor ? editor->metaObject()->className() : "no focus")
            << " editors " << items->findChildren<QLineEdit*>().size() << " active " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        // The printer refuses F7's line.
        impresora.resultadoPorComando.clear();
        if (tecla == Qt::Key_F7)
            impresora.resultadoPorComando[EnviadoPorF7()] = false;

        QStringList abiertos;
        {
            kit::CerradorDeModales cerrador;
            QTest::keyPress(editor, tecla);
            QTest::keyRelease(editor, tecla);
            abiertos = cerrador.abiertos;
        }
        EXPECT_EQ(abiertos.size(), 1);
        // The window goes on: the next key still works.
        EXPECT_TRUE(Ventana()->isVisible());
    }
    Aplicacion::FijarCaptura(true);
}

TEST_F(TeclasDeFuncion, OtherKeysAndOtherWindowsDoNothing)
{
    const Qt::Key otras[] = {Qt::Key_F8, Qt::Key_F4, Qt::Key_F1, Qt::Key_A, Qt::Key_Return};
    for (Qt::Key tecla : otras) {
        Efecto e = Observar([&] { QTest::keyClick(Control<QWidget>("Button8"), tecla); });
        EXPECT_TRUE(e.signos.isEmpty()) << tecla;
        EXPECT_EQ(e.enviados, 0u) << tecla;
    }
    // F5 in the wizard's window is not the main window's.
    Efecto e = Observar([&] { QTest::keyClick(fAsistenteDavad614, Qt::Key_F5); });
    EXPECT_TRUE(e.signos.isEmpty());
    EXPECT_EQ(e.enviados, 0u);
}

}  // namespace
