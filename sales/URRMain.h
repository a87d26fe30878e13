#pragma once
// Placeholder until the window is built: caption and client size only.

#include <QDialog>

namespace Ui { class TFregistroInternet; }

class TFregistroInternet : public QDialog {
    Q_OBJECT
public:
    explicit TFregistroInternet(QWidget* parent = nullptr);
    ~TFregistroInternet() override;

private:
    Ui::TFregistroInternet* ui;
};

extern TFregistroInternet* FregistroInternet;
