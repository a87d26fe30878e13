#include "CobroPendiente.h"

#include "Errores.h"
#include "TextoArchivo.h"

#include <QFile>
#include <QFileInfo>

namespace cobro {

const QString Archivo = QStringLiteral("Cobro.txt");

void Escribir(const Registro& registro, const QString& ruta)
{
    const QString clase = registro.clase == ClaseDocumento::NotaCredito ? QStringLiteral("2")
                                                                         : QStringLiteral("1");
    texto::escribirLineas(ruta, {clase + u'\t' + QString::number(registro.numero) + u'\t'
                                 + QString::number(registro.importe) + u'\t'});
}

std::optional<Registro> Leer(const QString& ruta)
{
    if (!QFileInfo::exists(ruta))
        return std::nullopt;
    const QStringList lineas = texto::leerLineas(ruta);
    const QString linea = lineas.value(0);
    auto malo = [&](const QString& por) {
        return Error(QStringLiteral("El archivo \"%1\" no se puede leer: %2. Se deja como está.")
                         .arg(ruta, por));
    };
    if (lineas.size() != 1)
        throw malo(QStringLiteral("debe tener una línea y tiene %1").arg(lineas.size()));
    // Whole numbers without separators, so no locale changes how they read.
    auto entero = [&](int n, const QString& que) {
        const QString t = texto::campoTab(linea, n);
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok)
            throw malo(QStringLiteral("«%1» no es %2").arg(t, que));
        return v;
    };
    Registro r;
    const QString queClase = QStringLiteral("la clase de un documento (1 o 2)");
    const qint64 clase = entero(0, queClase);
    if (clase != 1 && clase != 2)
        throw malo(QStringLiteral("«%1» no es %2").arg(clase).arg(queClase));
    r.clase = clase == 2 ? ClaseDocumento::NotaCredito : ClaseDocumento::Factura;
    r.numero = entero(1, QStringLiteral("un número de documento"));
    r.importe = entero(2, QStringLiteral("un importe en céntimos"));
    return r;
}

void Borrar(const QString& ruta)
{
    QFile::remove(ruta);
}

}  // namespace cobro
