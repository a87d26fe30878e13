#include "UasistenteDavad614.h"
#include "ui_UasistenteDavad614.h"

TfAsistenteDavad614* fAsistenteDavad614 = nullptr;

TfAsistenteDavad614::TfAsistenteDavad614(QWidget* parent)
    : QDialog(parent), ui(new Ui::TfAsistenteDavad614)
{
    ui->setupUi(this);
}

TfAsistenteDavad614::~TfAsistenteDavad614()
{
    delete ui;
}
