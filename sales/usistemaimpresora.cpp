#include "usistemaimpresora.h"
#include "ui_usistemaimpresora.h"

TFsistema* Fsistema = nullptr;

TFsistema::TFsistema(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFsistema)
{
    ui->setupUi(this);
}

TFsistema::~TFsistema()
{
    delete ui;
}
