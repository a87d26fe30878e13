#pragma once
// The system form: edits the four departments (names and PLU lists, kept in
// "departamentos.txt") and shows the printer's day counters from the "S1"
// answer. Shown modally by the main window's "Sistema" button; it lives for
// the whole run, so each showing starts from the texts of the last close.

#include <QDialog>
#include <QString>
#include <QStringList>

namespace Ui { class TFsistema; }

class TFsistema : public QDialog {
    Q_OBJECT
public:
    explicit TFsistema(QWidget* parent = nullptr);
    ~TFsistema() override;

    Ui::TFsistema* ui;

public slots:
    // Every showing: the file into the edits, a fresh "S1" answer into the counters.
    void FormShow();
    // Every close: the eight edits into the file. Throws when the file cannot
    // be written, and the form then stays open. Something the show step
    // refuses to read (not a regular file, too large) is not written over:
    // the error is shown and the form closes.
    void FormClose();

    // Escape and any other rejection go through the close step, so the file
    // is written however the form is left.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

extern TFsistema* Fsistema;

// The department file, shared by the system form and the main window.
namespace departamentos {
// "departamentos.txt": four names, then four PLU lists, one a line.
extern const QString Archivo;
constexpr int Lineas = 8;
// Line i (0-based) of the file's lines. Throws Error naming the file and the
// missing line when the file is shorter, so the lines before it can still be
// taken by the caller.
QString Linea(const QStringList& lineas, int i);
}
