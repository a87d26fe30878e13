#pragma once
// An indicator lamp: while active it alternates between green and red once
// per interval; made inactive it stops in the colour it shows at that moment.
// It starts inactive and green.

#include <QColor>
#include <QTimer>
#include <QWidget>

class TLampara : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
public:
    explicit TLampara(QWidget* parent = nullptr);

    bool Active() const { return activa_; }
    void SetActive(bool activa);
    int Interval() const { return reloj_.interval(); }
    void SetInterval(int milisegundos);

    // True while the lamp shows its on colour (green).
    bool Encendida() const { return encendida_; }
    QColor Color() const;

signals:
    void Cambio(bool encendida);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void Alternar();

    QTimer reloj_;
    bool activa_ = false;
    bool encendida_ = true;
};
