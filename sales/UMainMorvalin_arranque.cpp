// Start-up work, the port search and the "Sistema" button.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

void TFMainFactura::FormShow() {}
void TFMainFactura::AbrirPuertoClick() {}
void TFMainFactura::Button9Click() {}
