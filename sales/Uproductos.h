#pragma once
// The product catalogue: 150 rows of six text cells in the grid NGPLU, loaded
// from "productos.txt" when the form is created and written back when it is
// destroyed at exit. Every other window reads and writes the cells directly.

#include "TextoArchivo.h"

#include <QDialog>
#include <QString>

class TRejilla;
namespace Ui { class TFProductos; }

class TFProductos : public QDialog {
    Q_OBJECT
public:
    explicit TFProductos(QWidget* parent = nullptr);
    ~TFProductos() override;

    // The grid of the catalogue: columns PLU, Descripción, Precio, IVA,
    // Existencia, Departamento; rows 0..149.
    TRejilla* NGPLU() const;

    // The first row 0..149 of FProductos whose PLU cell equals the text
    // exactly, or -1.
    int Encontrar_PLU(const QString& plu) const;

    void FormCreate();
    void FormDestroy();

    static constexpr int Filas = 150;

private:
    Ui::TFProductos* ui;
    // What the catalogue did not load, so that the save at exit loses
    // nothing: lines after the 150th, kept byte for byte, and why the file
    // could not be read (then it is not written over).
    texto::LineasGuardadas lineasSobrantes_;
    QString rechazo_;
};

extern TFProductos* FProductos;
