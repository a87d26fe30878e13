#include "Errores.h"

namespace errores {

Error conversion(const QString& texto)
{
    return Error(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
}

Error conversionEntero(const QString& texto)
{
    return Error(QStringLiteral("'%1' is not a valid integer value").arg(texto));
}

Error abrirArchivo(const QString& ruta, const QString& motivo)
{
    return Error(QStringLiteral("Cannot open file \"%1\". %2").arg(ruta, motivo));
}

Error escribirArchivo(const QString& ruta, const QString& motivo)
{
    return Error(QStringLiteral("Cannot write file \"%1\". %2").arg(ruta, motivo));
}

Error borrarArchivo(const QString& ruta, const QString& motivo)
{
    return Error(QStringLiteral("Cannot delete file \"%1\". %2").arg(ruta, motivo));
}

Error fueraDeRango(const QString& detalle)
{
    return Error(detalle);
}

}  // namespace errores
