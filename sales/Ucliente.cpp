#include "Ucliente.h"
#include "ui_Ucliente.h"

TFcliente* Fcliente = nullptr;

TFcliente::TFcliente(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFcliente)
{
    ui->setupUi(this);
}

TFcliente::~TFcliente()
{
    delete ui;
}
