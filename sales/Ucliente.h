#pragma once
// Placeholder until the window is built: caption and client size only.

#include <QDialog>

namespace Ui { class TFcliente; }

class TFcliente : public QDialog {
    Q_OBJECT
public:
    explicit TFcliente(QWidget* parent = nullptr);
    ~TFcliente() override;

private:
    Ui::TFcliente* ui;
};

extern TFcliente* Fcliente;
