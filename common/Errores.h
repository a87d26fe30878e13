#pragma once
// The program's one error type. Every failure that ends an action (a file that
// cannot be read, a number that does not parse, a cell outside a grid, a value
// too wide for a printer field) is thrown as an Error and reaches the
// application-wide handler, which shows its text and lets the program go on.
//
// An error carries two texts. `mensaje()` is what the error box shows as it
// stands, in the framework's English. `enEspanol()` is the same error as one
// Spanish sentence, for the program's own Spanish messages that tell it in
// the middle of theirs (the payment record, the save of the day totals): an
// English reason there would read as a slip.

#include <QString>
#include <stdexcept>

class Error : public std::runtime_error {
public:
    // An error only known in one wording: that wording serves both.
    explicit Error(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje), enEspanol_(mensaje) {}
    Error(const QString& mensaje, const QString& enEspanol)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje), enEspanol_(enEspanol) {}
    const QString& mensaje() const { return mensaje_; }
    const QString& enEspanol() const { return enEspanol_; }

private:
    QString mensaje_;
    QString enEspanol_;
};

// The kinds of error the program raises, each with a text that names the value
// or the file at fault.
namespace errores {

// Why a file operation failed, in both languages. The English is a sentence
// of its own or a system text ("It is a directory, not a regular file.",
// "Input/output error"); the Spanish is the tail of a sentence, in lower
// case and without its full stop ("es una carpeta, no un archivo normal").
struct Motivo {
    QString ingles;
    QString espanol;
};

// A system error code as a reason: the English is the C library's own text;
// the Spanish comes from a table of our own (the system's translations need
// locales a till does not have), "error del sistema <n> (<English>)" for a
// code outside it.
Motivo delSistema(int codigo);

// "'abc' is not a valid floating point value" / "«abc» no es un número válido"
Error conversion(const QString& texto);
// "'abc' is not a valid integer value" / "«abc» no es un número entero válido"
Error conversionEntero(const QString& texto);
// "Cannot open file \"S2.txt\". <reason>"
// / "No se puede abrir el archivo \"S2.txt\": <motivo>."
Error abrirArchivo(const QString& ruta, const Motivo& motivo);
// "Cannot write file \"Totales.txt\". <reason>"
// / "No se puede escribir el archivo \"Totales.txt\": <motivo>."
Error escribirArchivo(const QString& ruta, const Motivo& motivo);
// "Cannot delete file \"Cobro.txt\". <reason>"
// / "No se puede borrar el archivo \"Cobro.txt\": <motivo>."
Error borrarArchivo(const QString& ruta, const Motivo& motivo);
// The same with a reason known in one wording only: it goes into both.
Error abrirArchivo(const QString& ruta, const QString& motivo);
Error escribirArchivo(const QString& ruta, const QString& motivo);
Error borrarArchivo(const QString& ruta, const QString& motivo);
// "List index out of bounds (5)" and the like: a row, column or slot outside
// its range. The detail is both texts.
Error fueraDeRango(const QString& detalle);
}  // namespace errores
