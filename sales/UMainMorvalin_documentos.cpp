// Invoice, credit note, payment, kitchen ticket and X/Z reports.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

void TFMainFactura::Button6Click() {}
void TFMainFactura::Button7Click() {}
void TFMainFactura::btTotalizarClick() {}
void TFMainFactura::btCocinaClick() {}
void TFMainFactura::Button11Click() {}
void TFMainFactura::Button10Click() {}
QString TFMainFactura::AjustarCampo(const QString& texto, int, bool) { return texto; }
