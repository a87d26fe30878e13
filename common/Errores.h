#pragma once
// The program's one error type. Every failure that ends an action (a file that
// cannot be read, a number that does not parse, a cell outside a grid, a value
// too wide for a printer field) is thrown as an Error and reaches the
// application-wide handler, which shows its text and lets the program go on.

#include <QString>
#include <stdexcept>

class Error : public std::runtime_error {
public:
    explicit Error(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
    const QString& mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// The kinds of error the program raises, each with a text that names the value
// or the file at fault.
namespace errores {
// "'abc' is not a valid floating point value"
Error conversion(const QString& texto);
// "'abc' is not a valid integer value"
Error conversionEntero(const QString& texto);
// "Cannot open file \"S2.txt\". <reason>"
Error abrirArchivo(const QString& ruta, const QString& motivo);
// "Cannot write file \"Totales.txt\". <reason>"
Error escribirArchivo(const QString& ruta, const QString& motivo);
// "Cannot delete file \"Cobro.txt\". <reason>"
Error borrarArchivo(const QString& ruta, const QString& motivo);
// "List index out of bounds (5)" and the like: a row, column or slot outside its range
Error fueraDeRango(const QString& detalle);
}
