// The printer set-up wizard driven as the operator drives it: choosing a port
// from the box, selecting radio buttons with the mouse, typing the commercial
// message. The recording printer library shows every call and its bytes.

#include "Kit.h"

#include "UasistenteDavad614.h"
#include "ui_UasistenteDavad614.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture that shows the wizard, which the base SetUp builds, and makes it the active window
// before each test.
class Asistente : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        // The wizard's status and error globals start at zero, so a test can see which values the
        // wizard copied into them.
        EstadoAsistente = 0;
        ErrorAsistente = 0;
        w = fAsistenteDavad614;
        ui = w->ui;
        w->show();
        w->activateWindow();
        // Mouse and key events from QTest need an active window; the test aborts if the wizard
        // never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // A click on the radio button's round mark, where the operator clicks.
    void Elegir(QRadioButton* boton)
    {
        // QTest sends both press and release, so the button toggles and emits its signals as it
        // would for a real click.
        QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(8, boton->height() / 2));
    }

    // Opens the port box's list and clicks the entry.
    void ElegirPuerto(const QString& nombre)
    {
        // findText looks for an exact match and returns -1 when the entry is absent. An ASSERT in
        // a void helper only leaves the helper; the test keeps running.
        const int fila = ui->Puertos->findText(nombre);
        ASSERT_GE(fila, 0);
        ui->Puertos->showPopup();
        QAbstractItemView* lista = ui->Puertos->view();
        // The list must be exposed before its item rectangles are valid for the click.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
        const QRect r = lista->visualRect(lista->model()->index(fila, 0));
        // Clicking the row selects it the way the operator does, instead of calling
        // setCurrentIndex.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Types the text key by key, letters outside ASCII included.
    static void Teclear(QWidget* destino, const QString& texto)
    {
        for (const QChar c : texto) {
            // ASCII characters are sent as key clicks; other characters, such as "ñ" or "€", are
            // sent as an unknown key that carries the text, so the edit still inserts them.
            if (c.unicode() < 0x80)
                QTest::keyClick(destino, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Command texts sent since the last call.
    QList<QByteArray> Enviados()
    {
        QList<QByteArray> l;
        const auto todos = impresora.enviados();
        // vistos_ is a cursor into the recorded commands: with 3 recorded, the first call returns
        // all 3; after 5, the next returns only the last 2. Calling it also discards the pending
        // commands.
        for (size_t i = vistos_; i < todos.size(); ++i)
            l.append(todos[i]);
        vistos_ = todos.size();
        return l;
    }

    TfAsistenteDavad614* w = nullptr;
    Ui::TfAsistenteDavad614* ui = nullptr;

private:
    size_t vistos_ = 0;
};

TEST_F(Asistente, EveryControlAtItsPlaceWithItsCaptionAndStartState)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Asistente para Impresora Fiscal Davad614"));
    EXPECT_EQ(w->size(), QSize(885, 599));
    EXPECT_FALSE(w->isModal());

    struct Control {
        const char* nombre;
        const char* clase;
        const char16_t* texto;   // caption or initial text
        // Rows with ancho 0 leave the size unchecked, for controls sized by their caption.
        int x, y, ancho, alto;   // ancho 0: the size is free
        bool visible;
    };
    const Control controles[] = {
        {"Puertos", "QComboBox", u"", 433, 49, 80, 24, true},
        {"PuertoSi", "QLabel", u"", 364, 49, 61, 51, false},
        {"PuertoNo", "QLabel", u"", 364, 49, 61, 51, true},
        {"Noerror", "QLabel", u"", 630, 59, 41, 41, false},
        {"SiError", "QLabel", u"", 630, 59, 41, 41, false},
        {"CheckBox1", "QCheckBox", u"Fecha", 20, 98, 0, 0, true},
        {"DateTimePicker1", "QDateEdit", nullptr, 158, 89, 109, 24, true},
        {"CheckBox2", "QCheckBox", u"Hora", 20, 130, 0, 0, true},
        {"MaskEdit1", "QLineEdit", nullptr, 158, 128, 109, 21, true},
        {"CheckBox3", "QCheckBox", u"Header Factura", 20, 161, 0, 0, true},
        {"CheckBox4", "QCheckBox", u"Usuario", 20, 193, 0, 0, true},
        {"CheckBox5", "QCheckBox", u"Forma de Pago", 20, 224, 0, 0, true},
        {"CheckBox6", "QCheckBox", u"Impuestos", 20, 256, 0, 0, true},
        {"DisplayHoraFecha", "QRadioButton", u"Display Fecha/Hora", 20, 305, 0, 0, true},
        {"DisplayMensaje", "QRadioButton", u"Display Mensaje Comercial", 20, 335, 0, 0, true},
        {"TestPrint", "QRadioButton", u"Test Printer", 20, 364, 0, 0, true},
        {"Arqueo", "QRadioButton", u"Arqueo", 20, 394, 0, 0, true},
        {"Ultima", "QRadioButton", u"Ultima transaction", 20, 423, 0, 0, true},
        {"DisplayMensajecomercial", "QRadioButton", u"Mensaje Comercial", 10, 453, 0, 0, true},
        {"MensajeComercial", "QLineEdit", u"", 167, 453, 435, 21, true},
    };
    for (const Control& c : controles) {
        SCOPED_TRACE(c.nombre);
        QWidget* control = w->findChild<QWidget*>(QString::fromLatin1(c.nombre));
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.clase);
        EXPECT_EQ(control->parentWidget(), w);
        EXPECT_EQ(control->pos(), QPoint(c.x, c.y));
        // Positions are always compared, sizes only for controls with a fixed size.
        if (c.ancho) {
            EXPECT_EQ(control->size(), QSize(c.ancho, c.alto));
        }
        EXPECT_EQ(control->isVisible(), c.visible);
        // A null texto, used for the date and time edits, skips the text check.
        if (c.texto) {
            const QString texto = QString::fromUtf16(c.texto);
            if (auto* b = qobject_cast<QAbstractButton*>(control)) {
                EXPECT_EQ(b->text(), texto);
                // Every checkbox and radio button starts unchecked.
                EXPECT_FALSE(b->isChecked());
            } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
                EXPECT_EQ(e->text(), texto);
            } else if (auto* cb = qobject_cast<QComboBox*>(control)) {
                EXPECT_EQ(cb->currentText(), texto);
            }
        }
    }

    QStringList entradas;
    for (int i = 0; i < ui->Puertos->count(); ++i)
        entradas << ui->Puertos->itemText(i);
    EXPECT_EQ(entradas, (QStringList{"COM1", "COM2", "COM3", "COM4", "COM5"}));
    EXPECT_TRUE(ui->Puertos->isEditable());
    EXPECT_EQ(ui->MensajeComercial->maxLength(), 50);
    // The date edit starts on this fixed date, not on today's date.
    EXPECT_EQ(ui->DateTimePicker1->date(), QDate(2000, 7, 21));
    EXPECT_EQ(ui->MaskEdit1->inputMask(), QStringLiteral("09:99:99;_"));

    // The two port pictures: drawn at their size, and not the same picture.
    const QPixmap si = ui->PuertoSi->pixmap();
    const QPixmap no = ui->PuertoNo->pixmap();
    EXPECT_EQ(si.size(), QSize(61, 51));
    EXPECT_EQ(no.size(), QSize(61, 51));
    // Comparing the images, not just their sizes, shows the two port labels carry different
    // pictures.
    EXPECT_NE(si.toImage(), no.toImage());
    EXPECT_FALSE(ui->Noerror->pixmap().isNull());
    EXPECT_FALSE(ui->SiError->pixmap().isNull());

    ASSERT_NE(w->PopupMenu1, nullptr);
    EXPECT_EQ(w->PopupMenu1->actions(), QList<QAction*>{w->Fecha1});
    EXPECT_EQ(w->Fecha1->text(), QStringLiteral("Fecha"));
}

TEST_F(Asistente, ARadioButtonSendsOnlyWhenItBecomesSelected)
{
    // Distinct nonzero values show the wizard copies the library's status and error into its
    // globals.
    impresora.estadoDevuelto = 7;
    impresora.errorDevuelto = 3;

    Elegir(ui->TestPrint);
    EXPECT_EQ(Enviados(), QList<QByteArray>{"x"});
    EXPECT_EQ(EstadoAsistente, 7);
    EXPECT_EQ(ErrorAsistente, 3);

    // Clicking a button that is already checked does not toggle it, so nothing is sent.
    Elegir(ui->TestPrint);   // already selected
    EXPECT_TRUE(Enviados().isEmpty());

    // Arqueo sends nothing, but it takes the selection away from TestPrint, so the next click on
    // TestPrint sends again.
    Elegir(ui->Arqueo);
    EXPECT_TRUE(Enviados().isEmpty());
    EXPECT_FALSE(ui->TestPrint->isChecked());
    Elegir(ui->TestPrint);
    EXPECT_EQ(Enviados(), QList<QByteArray>{"x"});

    Elegir(ui->DisplayHoraFecha);
    Elegir(ui->DisplayMensaje);
    Elegir(ui->Ultima);
    // Three choices give only these two commands, in this order.
    EXPECT_EQ(Enviados(), (QList<QByteArray>{"a", "ySTxuh woz            "}));

    // One group: exactly the last one chosen stays selected.
    int marcados = 0;
    // All radio buttons of the wizard are counted, so exactly one checked proves they form one
    // exclusive group.
    for (QRadioButton* b : w->findChildren<QRadioButton*>())
        marcados += b->isChecked();
    EXPECT_EQ(marcados, 1);
    EXPECT_TRUE(ui->Ultima->isChecked());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Asistente, CommercialMessageIsTrimmedPaddedAndFollowedByB)
{
    // 49 and 50 sit on either side of the edit's maxLength of 50.
    const QString a49(49, u'A');
    const QString a50(50, u'A');
    struct Caso {
        const char* nombre;
        QString tecleado;
        QString enLaCaja;      // what the box shows afterwards
        QByteArray mensaje;    // the "PI" command; null: nothing is sent
    };
    const QString puntos40(40, u'.');
    // Each message is padded with dots to 50 characters: "Feliz dia" is 9 characters plus 41 dots,
    // and the code-page text is 12 characters plus 38 dots. Blank or empty text sends nothing, and
    // text typed past 50 is cut off by maxLength.
    const Caso casos[] = {
        {"empty", QString(), QString(), QByteArray()},
        {"blanks only", QStringLiteral("     "), QStringLiteral("     "), QByteArray()},
        {"49 characters", a49, a49 + u'.', "PI" + a49.toLatin1() + "."},
        {"50 characters", a50, a50, "PI" + a50.toLatin1()},
        {"typed past 50", a50 + QStringLiteral("BBBBB"), a50, "PI" + a50.toLatin1()},
        {"blanks around", QStringLiteral("  Feliz dia  "), QStringLiteral("Feliz dia") + puntos40 + u'.',
         "PIFeliz dia" + puntos40.toLatin1() + "."},
        {"code page", QStringLiteral("Año nuevo €5"), QStringLiteral("Año nuevo €5") + QString(38, u'.'),
         "PIA\xF1o nuevo \x80" "5" + QByteArray(38, '.')},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Selecting Arqueo first makes DisplayMensajecomercial newly selected in every round,
        // which is what triggers the send.
        Elegir(ui->Arqueo);
        ui->MensajeComercial->clear();
        Teclear(ui->MensajeComercial, c.tecleado);
        // Discards what the setup steps sent, so the check below sees only the message commands.
        Enviados();

        Elegir(ui->DisplayMensajecomercial);

        EXPECT_EQ(ui->MensajeComercial->text(), c.enLaCaja);
        if (c.mensaje.isNull()) {
            EXPECT_TRUE(Enviados().isEmpty());
        } else {
            EXPECT_EQ(Enviados(), (QList<QByteArray>{c.mensaje, "b"}));
        }
        // A box that needed no dots keeps what was typed, undo history included.
        const bool reescrita = c.enLaCaja != c.tecleado.left(50);
        EXPECT_EQ(ui->MensajeComercial->isUndoAvailable(), !reescrita && !c.tecleado.isEmpty());
    }
}

TEST_F(Asistente, BIsSentEvenWhenTheMessageIsRefused)
{
    // Only this exact command text is refused; every other command keeps the base result.
    impresora.resultadoPorComando["PI" + QByteArray(49, 'z') + "."] = false;
    // No prior Arqueo is needed here because no radio button is selected at the start.
    QTest::keyClicks(ui->MensajeComercial, QString(49, u'z'));
    Elegir(ui->DisplayMensajecomercial);
    EXPECT_EQ(Enviados(), (QList<QByteArray>{"PI" + QByteArray(49, 'z') + ".", "b"}));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Asistente, PortBoxShowsWhereThePrinterAnsweredOrKeepsTheChoice)
{
    EXPECT_TRUE(ui->PuertoSi->isHidden());
    EXPECT_FALSE(ui->PuertoNo->isHidden());
    EXPECT_TRUE(ui->Puertos->currentText().isEmpty());

    // "COM3" opens but nothing answers there; the printer is on "COM1".
    impresora.puertosQueAbren = {"COM1", "COM3"};
    impresora.puertosConImpresora = {"COM1"};
    ElegirPuerto(QStringLiteral("COM3"));
    EXPECT_EQ(impresora.llamadas,
              (std::vector<std::string>{"Close", "Open:COM3", "Check", "Open:COM1", "Check"}));
    EXPECT_EQ(ui->Puertos->currentText(), QStringLiteral("COM1"));
    EXPECT_FALSE(ui->PuertoSi->isHidden());
    EXPECT_TRUE(ui->PuertoNo->isHidden());

    // Leaving the box is no new choice.
    impresora.llamadas.clear();
    ui->Puertos->setFocus();
    ui->MensajeComercial->setFocus();
    // Focus moving away from the box starts no new search.
    EXPECT_TRUE(impresora.llamadas.empty());

    // No printer anywhere: twenty names tried, the box keeps the choice.
    impresora.llamadas.clear();
    impresora.puertosConImpresora.clear();
    ElegirPuerto(QStringLiteral("COM2"));
    // rfind at position 0 tests for the "Open:" prefix, so only port-open attempts are counted.
    EXPECT_EQ(std::count_if(impresora.llamadas.begin(), impresora.llamadas.end(),
                            [](const std::string& l) { return l.rfind("Open:", 0) == 0; }),
              20);
    EXPECT_EQ(ui->Puertos->currentText(), QStringLiteral("COM2"));
    EXPECT_TRUE(ui->PuertoSi->isHidden());
    EXPECT_FALSE(ui->PuertoNo->isHidden());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Asistente, FunctionKeysInTheWizardDoNothing)
{
    ui->MensajeComercial->setFocus();
    // F5 and F7 on the message edit reach no printer call and raise no message.
    QTest::keyClick(ui->MensajeComercial, Qt::Key_F5);
    QTest::keyClick(ui->MensajeComercial, Qt::Key_F7);
    EXPECT_TRUE(impresora.llamadas.empty());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// The same choices against the emulator: the bytes that reach the printer.
TEST_F(Asistente, EmulatorReceivesTheWizardsCommands)
{
    // Port 1 puts the emulator's link at COM1, so choosing COM3 must lead the search to COM1.
    kit::Emulador emulador(dir.path(), 1);

    ElegirPuerto(QStringLiteral("COM3"));
    EXPECT_EQ(ui->Puertos->currentText(), QStringLiteral("COM1"));
    EXPECT_FALSE(ui->PuertoSi->isHidden());

    Elegir(ui->TestPrint);
    // The repeated click on TestPrint sends nothing; only the first click and the click after
    // Arqueo each send "x".
    Elegir(ui->TestPrint);
    Elegir(ui->Arqueo);
    Elegir(ui->TestPrint);
    QTest::keyClicks(ui->MensajeComercial, QStringLiteral("  Gracias por su compra  "));
    Elegir(ui->DisplayMensajecomercial);

    // 21 characters plus 29 dots make the 50 that follow "PI"; the surrounding blanks were
    // trimmed.
    const QByteArray mensaje = "Gracias por su compra" + QByteArray(29, '.');
    EXPECT_EQ(emulador.comandos(), (QList<QByteArray>{"x", "x", "PI" + mensaje, "b"}));
    EXPECT_EQ(ui->MensajeComercial->text(), QString::fromLatin1(mensaje));
}

TEST_F(Asistente, EmulatorNowhereLeavesTheChoiceAndSendsNothing)
{
    kit::Emulador emulador(dir.path(), 1);
    emulador.servidor();   // running, but the search below never reaches it
    // FPCTRL_PORTS is pointed away from the server's folder after the constructor set it; the
    // destructor removes the variable in any case.
    qputenv("FPCTRL_PORTS", QFile::encodeName(dir.filePath(QStringLiteral("vacio"))));

    ElegirPuerto(QStringLiteral("COM3"));
    EXPECT_EQ(ui->Puertos->currentText(), QStringLiteral("COM3"));
    EXPECT_TRUE(ui->PuertoSi->isHidden());
    EXPECT_FALSE(ui->PuertoNo->isHidden());

    Elegir(ui->TestPrint);   // goes to no port
    // Nothing reached the emulator, so the log holds no commands and comandos() is empty.
    EXPECT_TRUE(emulador.comandos().isEmpty());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

}  // namespace
