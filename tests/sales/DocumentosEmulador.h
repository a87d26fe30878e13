#pragma once
// The cashier's window against the fiscal printer emulator on a
// pseudo-terminal, as the document tests drive it: a small catalogue, the
// emulator on COM1, the window shown and its start-up done, and what the
// printer received, printed and counted.

#include "test_documentos_comun.h"

#include "BotonTexto.h"
#include "Comandos.h"
#include "FiscalEngine.h"
#include "RejillaTexto.h"
#include "ServidorSerie.h"
#include "TextoArchivo.h"
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include <QDeadlineTimer>

#include <memory>

namespace documentos {

inline const QByteArray LineaCafe = comandos::lineaVenta("Cafe", "A", 12.5, 1);
inline const QByteArray LineaTorta = comandos::lineaVenta("Torta", "B", 10, 1);

inline QByteArray Cliente(int n, const QByteArray& texto)
{
    return "i0" + QByteArray::number(n) + texto.leftJustified(40, ' ');
}

class DocumentosEmulador : public kit::FixtureVentas {
protected:
    bool FormulariosAlInicio() const override { return false; }

    // A small catalogue and its first department, the emulator on COM1, and
    // the window shown: its start-up work finds the printer.
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        // Prices as the catalogue holds them under the test's locale.
        const QByteArray coma = QLocale().decimalPoint().toLatin1();
        kit::Escribir(Ruta("productos.txt"),
                      kit::Lineas({"1\tCafe\t12" + coma + "50\t12\t20\tComida\t",
                                   "2\tTorta\t10\t10\t5\tComida\t",
                                   "3\tEmpanada de queso\t6" + coma + "51\t12\t30\tComida\t"}));
        kit::Escribir(Ruta("departamentos.txt"),
                      kit::Lineas({"Comida", "Bebidas", "Licores", "Postres", "1,2", "", "", ""}));
        PrepararArchivos();
        emulador_ = std::make_unique<kit::Emulador>(dir.path(), 1, [this](fpemu::Opciones& o) {
            o.rechazarTexto = rechazar_;
            AjustarImpresora(o);
        });
        CrearFormularios();
        Mostrar(ArrancaSinMensajes());
        marca_ = emulador_->comandos().size();
    }
    // A test's own data files, written over the fixture's before the start.
    virtual void PrepararArchivos() {}
    // A test's own printer options, before the emulator starts.
    virtual void AjustarImpresora(fpemu::Opciones&) {}
    virtual bool ArrancaSinMensajes() const { return true; }
    void TearDown() override
    {
        emulador_.reset();
        kit::FixtureVentas::TearDown();
    }

    // `sinMensajes`: the start-up has nothing to tell the cashier.
    void Mostrar(bool sinMensajes = true)
    {
        w = Ventana();
        ui = w->ui;
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_EQ(ui->puerto->text(), QStringLiteral("COM1"));
        ASSERT_EQ(ui->limp->text(), QStringLiteral("ZPA0000001"));
        if (sinMensajes) {
            ASSERT_TRUE(kit::MensajesCapturados().isEmpty())
                << kit::MensajesCapturados().join('\n').toStdString();
        }
    }

    // The program ended and started again in the same directory: every
    // window built anew, the module state as at a start, the printer as it
    // was.
    void Reiniciar(bool sinMensajes = true)
    {
        DestruirFormularios();
        ReiniciarUMainMorvalin();
        CrearFormularios();
        Mostrar(sinMensajes);
    }

    // What the printer received since the window's start-up, from its raw log.
    QList<QByteArray> Recibidos() const { return Todos().mid(marca_); }
    // Everything it received, start-up included.
    QList<QByteArray> Todos() const { return emulador_->comandos(); }
    QString Diario() const { return texto::deAnsi(kit::Leer(emulador_->diario())); }
    // How many lines of the journal read exactly `texto` (after trailing blanks).
    int LineasDelDiario(const QString& texto) const
    {
        int n = 0;
        for (const QString& l : Diario().split(u'\n'))
            n += l.trimmed() == texto ? 1 : 0;
        return n;
    }
    template <typename F>
    auto Motor(F f)
    {
        decltype(f(emulador_->motor())) r{};
        emulador_->servidor().conMotor([&](fpemu::FiscalEngine& m) { r = f(m); });
        return r;
    }
    fpemu::ServidorSerie& Servidor() { return emulador_->servidor(); }
    void CambiarFallos(const std::function<void(fpemu::FallosTransporte&)>& cambio)
    {
        fpemu::FallosTransporte f = Servidor().fallos();
        cambio(f);
        Servidor().cambiarFallos(f);
    }
    // After the printer went away: until it is back on its port.
    void EsperarImpresora()
    {
        const QDeadlineTimer plazo(5000);
        while (Servidor().esclavo().isEmpty() && !plazo.hasExpired())
            QTest::qWait(10);
        ASSERT_FALSE(Servidor().esclavo().isEmpty()) << "the printer did not come back";
    }
    // "Comida", then its first two products: Cafe 12,50 at 12 % and Torta 10 at 10 %.
    void VenderDosProductos()
    {
        QTest::mouseClick(ui->btd1, Qt::LeftButton);
        ASSERT_EQ(ui->btp1->text(), QStringLiteral("Cafe"));
        ASSERT_EQ(ui->btp2->text(), QStringLiteral("Torta"));
        QTest::mouseClick(ui->btp1, Qt::LeftButton);
        QTest::mouseClick(ui->btp2, Qt::LeftButton);
        ASSERT_EQ(ui->Items->RowCount(), 2);
    }
    // A PLU typed into the entry line with its quantity, then F7.
    void ImprimirConF7(const QString& plu, const QString& cantidad)
    {
        // A modal window that just closed may still hold the activation.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ui->edPLU->setFocus();
        ui->edPLU->setText(plu);
        QTest::keyClick(ui->edPLU, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), ui->edCantidad);
        ui->edCantidad->setText(cantidad);
        QTest::keyClick(ui->edCantidad, Qt::Key_F7);
    }

    TFMainFactura* w = nullptr;
    Ui::TFMainFactura* ui = nullptr;
    QByteArray rechazar_;  // a command text the printer refuses, set before SetUp

private:
    std::unique_ptr<kit::Emulador> emulador_;
    qsizetype marca_ = 0;
};

}  // namespace documentos
