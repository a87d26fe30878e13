#pragma once
// What the document tests share: the customer form answered as the cashier
// would, and handlers run as an event runs them.

#include "Kit.h"

#include "Aplicacion.h"
#include "Ucliente.h"
#include "ui_Ucliente.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace documentos {

struct DatosCliente {
    QString nombre{};
    QString rif{};
    QString direccion{};
    QString telefono{};
    QString factura{};
};

inline DatosCliente ConFactura(const QString& numero)
{
    DatosCliente d;
    d.factura = numero;
    return d;
}

// Fills the customer form as soon as it shows and presses "Seguir".
inline void ResponderCliente(const DatosCliente& d = {})
{
    kit::AlSiguienteModal([d](QWidget* m) {
        auto* c = qobject_cast<TFcliente*>(m);
        ASSERT_NE(c, nullptr);
        c->ui->edNombre->setText(d.nombre);
        c->ui->edRIF->setText(d.rif);
        c->ui->edDireccion->setText(d.direccion);
        c->ui->edTelefono->setText(d.telefono);
        // The cashier cannot type into a hidden edit.
        if (c->ui->edFactura->isVisible())
            c->ui->edFactura->setText(d.factura);
        QTest::mouseClick(c->ui->Button1, Qt::LeftButton);
    });
}

inline const QString MensajeRechazo = QStringLiteral("La impresora rechazó el dato, Favor revisar");

}  // namespace documentos
