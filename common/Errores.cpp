/*
 * Builds the program's errors in English and Spanish. A system error code becomes a Motivo by
 * pairing the C library's English text with a fixed Spanish table. A reason known only in English
 * is reshaped by comoMotivo to sit inside the Spanish sentence. Every file error goes through
 * archivo, which fills the same path and reason into an English template and a Spanish one.
 */
#include "Errores.h"

#include <cerrno>
#include <cstring>

namespace errores {

namespace {

// The codes a file operation of the program can meet, told as the cashier
// reads the rest of its messages. glibc's own translations would need a
// generated locale, which a till does not have.
struct CodigoEnEspanol {
    int codigo;
    const char* texto;
};
// Searched in order and the first match wins. A code not listed here gets the generic Spanish text
// built in delSistema.
const CodigoEnEspanol CodigosEnEspanol[] = {
    {EIO, "error de entrada/salida"},
    {EPERM, "operación no permitida"},
    {EACCES, "permiso denegado"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "se agotó la cuota de disco"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {ENOENT, "no existe el archivo o la carpeta"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EISDIR, "es una carpeta"},
    {EEXIST, "ya existe"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
    {ELOOP, "hay demasiados enlaces simbólicos seguidos"},
    {EBUSY, "el dispositivo o el recurso está ocupado"},
    {ETXTBSY, "el archivo está en uso por un programa"},
    {EMFILE, "el programa tiene demasiados archivos abiertos"},
    {ENFILE, "el sistema tiene demasiados archivos abiertos"},
    {EFBIG, "el archivo es demasiado grande"},
    {EXDEV, "no se puede mover a otro sistema de archivos"},
    {EINVAL, "argumento no válido"},
    {ENOTEMPTY, "la carpeta no está vacía"},
    {ENOMEM, "no queda memoria"},
    {ENXIO, "no existe el dispositivo o la dirección"},
    {ENODEV, "no existe el dispositivo"},
    {EAGAIN, "el recurso no está disponible por ahora"},
    {ESTALE, "el archivo ya no está disponible en el servidor"},
};

// A reason known in one wording, fitted into the Spanish sentence: its
// closing stops go (the sentence brings its own), and a capital that only
// began a sentence becomes small; one that starts an acronym ("FIFO") stays.
QString comoMotivo(const QString& motivo)
{
    // Example: "Is a directory." is trimmed, its stop is dropped, and 'I' followed by lower-case
    // 's' becomes small, giving "is a directory". "FIFO full" keeps its capital because its second
    // letter is upper case. Texts shorter than two characters only lose their stops.
    QString m = motivo.trimmed();
    // A loop rather than a single chop, so "Failed..." loses all three stops.
    while (m.endsWith(u'.'))
        m.chop(1);
    if (m.size() >= 2 && m.at(0).isUpper() && m.at(1).isLower())
        m[0] = m.at(0).toLower();
    return m;
}

Error archivo(const QString& ingles, const QString& espanol, const QString& ruta, const Motivo& motivo)
{
    // The two-argument arg fills %1 with the path and %2 with the reason in one pass, so a '%'
    // inside the path is not read as a placeholder.
    return Error(ingles.arg(ruta, motivo.ingles), espanol.arg(ruta, motivo.espanol));
}

}  // namespace

Motivo delSistema(int codigo)
{
    // Read before the table lookup because both the listed and the unlisted case carry this
    // English text.
    const QString ingles = QString::fromLocal8Bit(std::strerror(codigo));
    for (const CodigoEnEspanol& c : CodigosEnEspanol)
        if (c.codigo == codigo)
            return {ingles, QString::fromUtf8(c.texto)};
    // For example, an unlisted code 999 gives "error del sistema 999 (<English text>)".
    return {ingles, QStringLiteral("error del sistema %1 (%2)").arg(codigo).arg(ingles)};
}

Error conversion(const QString& texto)
{
    return Error(QStringLiteral("'%1' is not a valid floating point value").arg(texto),
                 QStringLiteral("«%1» no es un número válido").arg(texto));
}

Error conversionEntero(const QString& texto)
{
    return Error(QStringLiteral("'%1' is not a valid integer value").arg(texto),
                 QStringLiteral("«%1» no es un número entero válido").arg(texto));
}

Error abrirArchivo(const QString& ruta, const Motivo& motivo)
{
    return archivo(QStringLiteral("Cannot open file \"%1\". %2"),
                   QStringLiteral("No se puede abrir el archivo \"%1\": %2."), ruta, motivo);
}

Error escribirArchivo(const QString& ruta, const Motivo& motivo)
{
    return archivo(QStringLiteral("Cannot write file \"%1\". %2"),
                   QStringLiteral("No se puede escribir el archivo \"%1\": %2."), ruta, motivo);
}

Error borrarArchivo(const QString& ruta, const Motivo& motivo)
{
    return archivo(QStringLiteral("Cannot delete file \"%1\". %2"),
                   QStringLiteral("No se puede borrar el archivo \"%1\": %2."), ruta, motivo);
}

Error abrirArchivo(const QString& ruta, const QString& motivo)
{
    // The English message keeps the reason exactly as given; only the Spanish one gets the
    // comoMotivo form.
    return abrirArchivo(ruta, Motivo{motivo, comoMotivo(motivo)});
}

Error escribirArchivo(const QString& ruta, const QString& motivo)
{
    return escribirArchivo(ruta, Motivo{motivo, comoMotivo(motivo)});
}

Error borrarArchivo(const QString& ruta, const QString& motivo)
{
    return borrarArchivo(ruta, Motivo{motivo, comoMotivo(motivo)});
}

Error fueraDeRango(const QString& detalle)
{
    // The one-text constructor makes the Spanish text repeat the detail.
    return Error(detalle);
}

}  // namespace errores
