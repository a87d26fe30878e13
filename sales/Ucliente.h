#pragma once
// Customer data asked before a document goes to the printer: name, RIF,
// address, telephone and the invoice a credit note refers to. The form only
// collects text; its callers empty the edits, show it modally and take the
// texts when it closes, however it was closed.

#include <QDialog>

namespace Ui { class TFcliente; }

class TFcliente : public QDialog {
    Q_OBJECT
public:
    explicit TFcliente(QWidget* parent = nullptr);
    ~TFcliente() override;

    // The callers set and read the edits and the visibility of edFactura.
    Ui::TFcliente* ui;

public slots:
    // Every showing starts on the name, wherever the focus was left last time.
    void FormShow();
    // "Seguir": closes the form, ending its modal showing.
    void Button1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TFcliente* Fcliente;
