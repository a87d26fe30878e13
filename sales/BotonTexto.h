#pragma once
// A push button whose caption can wrap over several lines (product buttons,
// "Eliminar", "Imprimir Item (F7)"). Without word wrap it is a plain button.

#include <QPushButton>

class TBoton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    explicit TBoton(QWidget* parent = nullptr);

    bool wordWrap() const { return ajustar_; }
    void setWordWrap(bool ajustar);

    // An integer the program keeps on the button (a product button's PLU).
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // Where a wrapped caption is drawn: the style's contents of the button,
    // less a small margin. A word wider than this is cut.
    QRect AreaDeTexto() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool ajustar_ = false;
    int tag_ = 0;
};
