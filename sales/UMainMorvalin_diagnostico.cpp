// Diagnostic controls under the item grid, and the hidden "Personalizar".
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

void TFMainFactura::Button3Click() {}
void TFMainFactura::Button5Click() {}
void TFMainFactura::ChequeaFPClick() {}
void TFMainFactura::CerrarImpresoraClick() {}
void TFMainFactura::BitBtn1Click() {}
void TFMainFactura::ComandosClick() {}
void TFMainFactura::EstatusClick() {}
void TFMainFactura::Button1Click() {}
void TFMainFactura::Button4Click() {}
void TFMainFactura::btFileClick() {}
void TFMainFactura::NcomandoClick() {}
void TFMainFactura::Button12Click() {}
