#include "Ucliente.h"
#include "ui_Ucliente.h"

#include "Aplicacion.h"

#include <QKeyEvent>

TFcliente* Fcliente = nullptr;

TFcliente::TFcliente(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFcliente)
{
    ui->setupUi(this);
    Conectar(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TFcliente::~TFcliente()
{
    delete ui;
}

void TFcliente::FormShow()
{
    ui->edNombre->setFocus(Qt::OtherFocusReason);
}

void TFcliente::Button1Click()
{
    // The close box ends the showing the same way; no caller looks at the result.
    close();
}

void TFcliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Atender([this] { FormShow(); });
}

void TFcliente::keyPressEvent(QKeyEvent* e)
{
    // "Seguir" is neither default nor cancel button: Enter and Escape typed
    // in an edit must not end the form before the cashier presses it.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
