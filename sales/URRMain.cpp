#include "URRMain.h"
#include "ui_URRMain.h"

TFregistroInternet* FregistroInternet = nullptr;

TFregistroInternet::TFregistroInternet(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFregistroInternet)
{
    ui->setupUi(this);
}

TFregistroInternet::~TFregistroInternet()
{
    delete ui;
}
