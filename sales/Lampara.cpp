/*
 * A timer drives the lamp: SetActive starts or stops it, and each tick flips the on state,
 * repaints and emits Cambio with the new state. paintEvent draws a shaded circle in the current
 * colour, so stopping leaves whatever colour the last tick set.
 */
#include "Lampara.h"

#include <QPainter>

TLampara::TLampara(QWidget* parent) : QWidget(parent)
{
    reloj_.setInterval(1000);
    connect(&reloj_, &QTimer::timeout, this, &TLampara::Alternar);
}

void TLampara::SetActive(bool activa)
{
    // An unchanged state returns early, so a repeated SetActive(true) does not restart the timer
    // and delay the next flip.
    if (activa == activa_)
        return;
    activa_ = activa;
    if (activa_)
        reloj_.start();
    else
        reloj_.stop();
}

void TLampara::SetInterval(int milisegundos)
{
    reloj_.setInterval(milisegundos);
}

QColor TLampara::Color() const
{
    return encendida_ ? QColor(0, 200, 0) : QColor(220, 0, 0);
}

void TLampara::Alternar()
{
    encendida_ = !encendida_;
    update();
    emit Cambio(encendida_);
}

void TLampara::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QRadialGradient brillo(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.4);
    brillo.setColorAt(0, Color().lighter(170));
    brillo.setColorAt(1, Color());
    p.setPen(QPen(Color().darker(220), 1));
    p.setBrush(brillo);
    p.drawEllipse(r);
}
