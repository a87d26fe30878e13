#pragma once
// Printer set-up wizard: searches the port where the fiscal printer answers and
// sends it, one at a time, the test print, the date/time display, a fixed
// display text and a commercial message. Shown modelessly beside the sales
// window; closing it only hides it.

#include <QDialog>

class QAction;
class QMenu;
namespace Ui { class TfAsistenteDavad614; }

class TfAsistenteDavad614 : public QDialog {
    Q_OBJECT
public:
    explicit TfAsistenteDavad614(QWidget* parent = nullptr);
    ~TfAsistenteDavad614() override;

    Ui::TfAsistenteDavad614* ui;
    QMenu* PopupMenu1;   // attached to no control
    QAction* Fecha1;

public slots:
    // An entry of `Puertos` was chosen: port search from it.
    void PuertosClick();
    // Each runs when its radio button becomes the selected one.
    void TestPrintClick();
    void DisplayHoraFechaClick();
    void DisplayMensajeClick();
    void DisplayMensajecomercialClick();
    void UltimaClick();
};

extern TfAsistenteDavad614* fAsistenteDavad614;

// Status and error codes of the wizard's last command; nothing reads them.
extern int EstadoAsistente;
extern int ErrorAsistente;
