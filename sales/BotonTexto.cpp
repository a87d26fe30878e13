/*
 * Paints a TBoton: without word wrap the stock push button paints itself; with it, the style draws
 * the frame and the caption is drawn centred and wrapped inside AreaDeTexto.
 */
#include "BotonTexto.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TBoton::TBoton(QWidget* parent) : QPushButton(parent) {}

void TBoton::setWordWrap(bool ajustar)
{
    ajustar_ = ajustar;
    update();
}

void TBoton::paintEvent(QPaintEvent* evento)
{
    if (!ajustar_) {
        QPushButton::paintEvent(evento);
        return;
    }
    // The frame as the style draws it, then the caption wrapped inside it.
    QStylePainter p(this);
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    const QString texto = opcion.text;
    // Emptied so that the style draws no one-line caption under the wrapped one.
    opcion.text.clear();
    p.drawControl(QStyle::CE_PushButton, opcion);
    p.drawItemText(AreaDeTexto(), Qt::AlignCenter | Qt::TextWordWrap, opcion.palette, isEnabled(),
                   texto, QPalette::ButtonText);
}

QRect TBoton::AreaDeTexto() const
{
    QStyleOptionButton opcion;
    initStyleOption(&opcion);
    // Two pixels off each side of the contents.
    return style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, this)
        .adjusted(2, 2, -2, -2);
}
