// Sale grid, running totals, department and product buttons.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

void TFMainFactura::btp1Click(TBoton*) {}
void TFMainFactura::bt10Click() {}
void TFMainFactura::bt12Click() {}
void TFMainFactura::bteliminarClick() {}
void TFMainFactura::ItemsClick() {}
void TFMainFactura::Button8Click() {}
void TFMainFactura::MostrarTotalesS2() {}
void TFMainFactura::btd1Click(QPushButton*) {}
void TFMainFactura::AsignarBotonProducto(TBoton*, QString&) {}
