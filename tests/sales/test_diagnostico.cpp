// The diagnostic controls under the item grid, reached as a cashier reaches
// them: the grid covers them, so the Tab key moves the focus there and Space
// presses the button. The recording printer library shows every library
// call; the end-to-end test watches the emulator's raw log.

#include "Kit.h"

#include "Lampara.h"
#include "RejillaTexto.h"
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"
#include "UVav_AvudizeZA.h"
#include "UasistenteDavad614.h"
#include "ui_UasistenteDavad614.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Llamadas = std::vector<std::string>;

// An "S2" answer whose fields all parse, so a port search with its status
// refresh ends without an error.
const QByteArray RespuestaS2(80, '0');

class Diagnostico : public kit::FixtureVentas {
protected:
    bool FormulariosAlInicio() const override { return false; }

    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        // The program's settings live in this test's directory.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           dir.filePath(QStringLiteral("ajustes")));
        impresora.respuestas["S2"] = RespuestaS2;
        Abrir();
    }

    // Builds the windows and shows the main one as the program does; what
    // the start-up work sent is forgotten.
    void Abrir()
    {
        CrearFormularios();
        v = Ventana();
        ui = v->ui;
        v->show();
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        impresora.llamadas.clear();
        kit::LimpiarMensajes();
    }

    void Reabrir()
    {
        DestruirFormularios();
        Abrir();
    }

    // Moves the focus with Tab from the item box until it reaches `destino`.
    // Fails when a whole round of the window does not reach it.
    void IrConTab(QWidget* destino)
    {
        if (!v->isActiveWindow()) {
            v->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        }
        ui->edItem->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 100 && QApplication::focusWidget() != destino; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), destino) << destino->objectName().toStdString();
    }

    void Pulsar(QPushButton* boton)
    {
        IrConTab(boton);
        QTest::keyClick(boton, Qt::Key_Space);
    }

    // Replaces the text of the command box as typed from the keyboard.
    void EscribirComando(const QString& texto)
    {
        IrConTab(ui->Edit1);
        QTest::keyClick(ui->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ui->Edit1, Qt::Key_Delete);
        for (const QChar c : texto) {
            if (c.unicode() < 0x80)
                QTest::keyClick(ui->Edit1, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, ui->Edit1, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // A hidden button's click, run from the event loop as an event handler
    // runs, so that an error reaches the application's handler.
    static void PulsarOculto(QAbstractButton* boton)
    {
        QMetaObject::invokeMethod(boton, &QAbstractButton::click, Qt::QueuedConnection);
        QCoreApplication::processEvents();
    }

    // The library calls made so far, and forgets them.
    Llamadas Tomar()
    {
        Llamadas l = impresora.llamadas;
        impresora.llamadas.clear();
        return l;
    }

    TFMainFactura* v = nullptr;
    Ui::TFMainFactura* ui = nullptr;
};

TEST_F(Diagnostico, ControlsUnderTheGridAreReachedOnlyWithTheTabKey)
{
    const std::vector<QWidget*> enOrden = {ui->Edit1,      ui->Button3,         ui->Estatus,
                                           ui->ChequeaFP,  ui->Button1,         ui->CerrarImpresora,
                                           ui->Button4,    ui->BitBtn1,         ui->btFile,
                                           ui->Ncomando};
    // The mouse meets the grid where each of them lies.
    for (QWidget* w : enOrden) {
        QWidget* bajoElRaton = v->childAt(w->geometry().center());
        EXPECT_TRUE(bajoElRaton == ui->Items || ui->Items->isAncestorOf(bajoElRaton))
            << w->objectName().toStdString();
    }

    // One round of Tab from the item box meets them in this order, and never
    // the demonstration button.
    ui->edItem->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> ronda;
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == ui->edItem)
            break;
        ronda.push_back(QApplication::focusWidget());
    }
    auto posicion = [&](QWidget* w) { return std::find(ronda.begin(), ronda.end(), w) - ronda.begin(); };
    for (size_t i = 0; i < enOrden.size(); ++i) {
        SCOPED_TRACE(enOrden[i]->objectName().toStdString());
        ASSERT_LT(posicion(enOrden[i]), ptrdiff_t(ronda.size()));
        if (i > 0) {
            EXPECT_GT(posicion(enOrden[i]), posicion(enOrden[i - 1]));
        }
    }
    EXPECT_EQ(posicion(ui->Comandos), ptrdiff_t(ronda.size()));
    EXPECT_TRUE(impresora.llamadas.empty());
}

TEST_F(Diagnostico, CmdSendsTheBoxTextAsItStands)
{
    struct Caso {
        const char* nombre;
        const char* tecleado;   // null: the box as it is ("z")
        bool acepta;
        std::string llamada;
    };
    const Caso casos[] = {
        {"default text", nullptr, true, "Send:z"},
        {"empty box is a null command", "", false, "Send:(null)"},
        {"refused command", "I0X", false, "Send:I0X"},
        {"code page", "Año", true, "Send:A\xF1o"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.tecleado)
            EscribirComando(QString::fromUtf8(c.tecleado));
        ui->Lstatus->setText(QStringLiteral("Lstatus"));
        ui->Lerror->setText(QStringLiteral("Lerror"));
        impresora.respuestasEnvio = {c.acepta};

        Pulsar(ui->Button3);

        EXPECT_EQ(Tomar(), Llamadas{c.llamada});
        EXPECT_EQ(ui->Lstatus->text(), QString());
        EXPECT_EQ(ui->Lerror->text(), QStringLiteral("0"));
    }
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Diagnostico, LogOnPreparesThePasswordCommandThatCmdSends)
{
    struct Caso {
        QVariant ajuste;   // "Cajero/Clave"; invalid: not set
        QByteArray comando;
    };
    const Caso casos[] = {
        {QVariant(), "547291"},
        {QStringLiteral("90210"), "590210"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.comando.toStdString());
        {
            QSettings ajustes(QSettings::IniFormat, QSettings::UserScope,
                              QStringLiteral("davidev"), QStringLiteral("Morvalin"));
            if (c.ajuste.isValid())
                ajustes.setValue(QStringLiteral("Cajero/Clave"), c.ajuste);
            else
                ajustes.remove(QStringLiteral("Cajero/Clave"));
        }
        Reabrir();

        // "Log on" is hidden: only its handler's road is left.
        PulsarOculto(ui->Button5);
        EXPECT_EQ(ui->Edit1->text(), QString::fromLatin1(c.comando));
        const Llamadas busqueda = Tomar();
        EXPECT_TRUE(std::none_of(busqueda.begin(), busqueda.end(),
                                 [](const std::string& l) { return l.rfind("Send:", 0) == 0; }));

        Pulsar(ui->Button3);
        EXPECT_EQ(Tomar(), Llamadas{"Send:" + c.comando.toStdString()});
        EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
    }
}

TEST_F(Diagnostico, LogOnStopsWhenTheTotalsCannotBeRead)
{
    // The start-up work left an "S2.txt"; now the printer writes none.
    impresora.respuestas.remove("S2");
    ASSERT_TRUE(QFile::remove(Ruta(QStringLiteral("S2.txt"))));
    PulsarOculto(ui->Button5);
    EXPECT_EQ(ui->Edit1->text(), QStringLiteral("z"));
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
}

TEST_F(Diagnostico, ChequePrinterShowsTheCheckOnTheLamp)
{
    impresora.puertosQueAbren = {"COM1"};
    impresora.puertosConImpresora = {"COM1"};
    Fpctrl().OpenFpctrl("COM1");
    Tomar();

    struct Paso {
        bool responde;
        bool activa;
    };
    for (const Paso& p : {Paso{true, true}, Paso{true, true}, Paso{false, false}, Paso{false, false}}) {
        if (!p.responde)
            impresora.puertosConImpresora.clear();
        Pulsar(ui->ChequeaFP);
        EXPECT_EQ(Tomar(), Llamadas{"Check"});
        EXPECT_EQ(ui->lsthf->Active(), p.activa);
    }
}

TEST_F(Diagnostico, CerrarImpresoraOnlyClosesThePort)
{
    Pulsar(ui->CerrarImpresora);
    EXPECT_EQ(Tomar(), Llamadas{"Close"});
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Diagnostico, AsistenteShowsTheOneWizardAsItWasLeft)
{
    Pulsar(ui->BitBtn1);
    TfAsistenteDavad614* asistente = fAsistenteDavad614;
    ASSERT_TRUE(asistente->isVisible());
    asistente->ui->MensajeComercial->setText(QStringLiteral("hola"));
    asistente->ui->Arqueo->setChecked(true);

    // Again while it is open, and again after it was closed.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        if (vez == 1)
            asistente->close();
        Pulsar(ui->BitBtn1);
        EXPECT_EQ(fAsistenteDavad614, asistente);
        EXPECT_TRUE(asistente->isVisible());
        int asistentes = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            asistentes += qobject_cast<TfAsistenteDavad614*>(w) != nullptr;
        EXPECT_EQ(asistentes, 1);
        EXPECT_EQ(asistente->ui->MensajeComercial->text(), QStringLiteral("hola"));
        EXPECT_TRUE(asistente->ui->Arqueo->isChecked());
    }
    EXPECT_TRUE(impresora.llamadas.empty());
}

TEST_F(Diagnostico, ButtonsWithoutEffectSendAndChangeNothing)
{
    auto estado = [this] {
        return QStringList{ui->Edit1->text(),     ui->Lstatus->text(),  ui->Lerror->text(),
                           ui->Archivo->text(),   ui->lsubtotal->text(), ui->lIVA->text(),
                           ui->ltotal->text(),    QString::number(ui->ListBox1->count()),
                           QString::number(ui->Errores_lb->count()),
                           QString::number(ui->Items->RowCount())};
    };
    const QStringList antes = estado();
    for (QPushButton* b : {ui->Estatus, ui->Button1, ui->btFile, ui->Button4, ui->Ncomando}) {
        SCOPED_TRACE(b->objectName().toStdString());
        Pulsar(b);
        EXPECT_TRUE(impresora.llamadas.empty());
        EXPECT_EQ(estado(), antes);
    }
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Diagnostico, ComandosRunsTheDemonstrationSequence)
{
    // Nothing opens: both searches try every name.
    auto busqueda = [](const char* primero) {
        Llamadas l{"Close", std::string("Open:") + primero};
        for (int k = 1; k <= 19; ++k)
            l.push_back("Open:COM" + std::to_string(k));
        return l;
    };
    auto linea = [](const char* inicio, const std::string& texto) {
        std::string s = texto;
        s.resize(40, ' ');
        return "Send:" + std::string(inicio) + s;
    };
    Llamadas esperado = busqueda("(null)");
    const Llamadas segunda = busqueda("COM19");
    esperado.insert(esperado.end(), segunda.begin(), segunda.end());
    for (const std::string& l : {linea("i01", "Cliente "), linea("i02", "Nombre.....Rita Gil "),
                                 linea("i03", "Direccion..Sta Rosalia"),
                                 linea("i04", "Telefono...512 34 678"),
                                 linea("!000000150000001000", "Coca Gil"),
                                 linea("!000000150000002000", "Coca Gil2"),
                                 linea("!000000070000001000", "Helados"),
                                 std::string("Send:3"), std::string("Send:201000000200000"),
                                 std::string("Close")})
        esperado.push_back(l);

    ui->Comandos->click();

    EXPECT_EQ(Tomar(), esperado);
    EXPECT_EQ(ui->Items->RowCount(), 0);
    EXPECT_EQ(SignoDocumento, 0);
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// Against the emulator: the raw log holds every text the printer received.
TEST_F(Diagnostico, EmulatorClosedPortTakesNoCommandsUntilTheNextSearch)
{
    kit::Emulador emulador(dir.path(), 1);
    auto buscar = [] {
        fAsistenteDavad614->ui->Puertos->setEditText(QStringLiteral("COM1"));
        fAsistenteDavad614->PuertosClick();
        ASSERT_EQ(fAsistenteDavad614->ui->Puertos->currentText(), QStringLiteral("COM1"));
    };
    auto comandos = [&] {
        // The status requests of a port search are not at stake here.
        QList<QByteArray> l;
        for (const QByteArray& c : emulador.comandos()) {
            if (!(c.size() == 2 && c.startsWith('S')))
                l.append(c);
        }
        return l;
    };

    buscar();
    Pulsar(ui->Button3);
    Pulsar(ui->ChequeaFP);
    EXPECT_TRUE(ui->lsthf->Active());
    EXPECT_EQ(comandos(), QList<QByteArray>{"z"});

    for (QPushButton* b : {ui->Estatus, ui->Button1, ui->btFile, ui->Button4, ui->Ncomando})
        Pulsar(b);
    EXPECT_EQ(comandos(), QList<QByteArray>{"z"});

    Pulsar(ui->CerrarImpresora);
    Pulsar(ui->Button3);
    fAsistenteDavad614->TestPrintClick();
    Pulsar(ui->ChequeaFP);
    EXPECT_FALSE(ui->lsthf->Active());
    EXPECT_EQ(comandos(), QList<QByteArray>{"z"});

    buscar();
    PulsarOculto(ui->Button5);   // "Log on": the search again, then the password command
    Pulsar(ui->Button3);
    Pulsar(ui->ChequeaFP);
    EXPECT_TRUE(ui->lsthf->Active());
    EXPECT_EQ(comandos(), (QList<QByteArray>{"z", "547291"}));
}

}  // namespace
