#pragma once
// Placeholder until the window is built: caption and client size only.

#include <QDialog>

namespace Ui { class TfAsistenteDavad614; }

class TfAsistenteDavad614 : public QDialog {
    Q_OBJECT
public:
    explicit TfAsistenteDavad614(QWidget* parent = nullptr);
    ~TfAsistenteDavad614() override;

private:
    Ui::TfAsistenteDavad614* ui;
};

extern TfAsistenteDavad614* fAsistenteDavad614;
