/*
 * Maps a port name such as "com3" to a device path, checking the name's shape before it looks at
 * FPCTRL_PORTS.
 */
#include "Puertos.h"

#include <QByteArray>
#include <QDir>

namespace fpctrl {

QString rutaDePuerto(const char* nombre)
{
    if (!nombre)
        return {};
    const QByteArray n(nombre);
    if (n.size() < 4 || n.size() > 10 || n.left(3).toUpper() != "COM")
        return {};
    const QByteArray digitos = n.mid(3);
    for (char c : digitos)
        if (c < '0' || c > '9')
            return {};
    const int numero = digitos.toInt();

    const QByteArray carpeta = qgetenv("FPCTRL_PORTS");
    if (!carpeta.isEmpty())
        return QDir(QString::fromLocal8Bit(carpeta)).filePath(QStringLiteral("COM%1").arg(numero));
    // With FPCTRL_PORTS set, "COM0" still maps to "<dir>/COM0"; only the /dev/ttyS form needs 1 or
    // more, since COM1 is ttyS0.
    if (numero < 1)
        return {};
    return QStringLiteral("/dev/ttyS%1").arg(numero - 1);
}

}  // namespace fpctrl
