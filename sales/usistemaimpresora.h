#pragma once
// Placeholder until the window is built: caption and client size only.

#include <QDialog>

namespace Ui { class TFsistema; }

class TFsistema : public QDialog {
    Q_OBJECT
public:
    explicit TFsistema(QWidget* parent = nullptr);
    ~TFsistema() override;

private:
    Ui::TFsistema* ui;
};

extern TFsistema* Fsistema;
