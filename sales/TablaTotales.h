#pragma once
// The day totals: an in-memory table of one record per date, with a cursor,
// and its file "Totales.txt". The order rules decide the file's line order:
//  1. a new record goes in before the record under the cursor (into an empty
//     table as the only record), and the cursor rests on it;
//  2. a search tests the record under the cursor first, then the records from
//     the first to the last; without a match the cursor stays where it was;
//  3. a change is made in place;
//  4. a save walks first to last and leaves the cursor on the last record.

#include "TextoArchivo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// "Totales.txt", in the working directory.
extern const QString ArchivoTotales;

struct RegistroTotales {
    QDate Fecha;
    double Total1 = 0.0;
    double Total2 = 0.0;
};

class TTablaTotales {
public:
    bool Vacia() const { return registros_.isEmpty(); }
    int Cantidad() const { return registros_.size(); }
    const QVector<RegistroTotales>& Registros() const { return registros_; }
    // Index of the record under the cursor, -1 while empty.
    int Cursor() const { return cursor_; }

    // Rule 1, with both totals 0; the cursor rests on the new record.
    void Insertar(const QDate& fecha);
    // Rule 2. Returns whether a record holds that date.
    bool Buscar(const QDate& fecha);
    void Primero();
    void Ultimo();

    // A field of the record under the cursor by name, "Fecha" excluded;
    // names match without regard to case. Throws Error for another name or
    // an empty table.
    double& Campo(const QString& nombre);

    // Appends the file's lines (rule 1 for each). A missing file leaves the
    // table as it is. At the first line that does not parse the load stops
    // with Error naming the file and the line; that line and every later one
    // are kept byte for byte as they were read and written back, unchanged,
    // after the records at every later save. A file that cannot be read at
    // all (not a regular file, too large, unreadable) stops the load with
    // Error, and from then on the table is never saved over it.
    void Cargar(const QString& ruta);
    // Writes every record, first to last, then the lines kept from a failed
    // load, replacing the file whole (the old one stays when writing fails).
    // Throws Error, writing nothing, while the file could not be read.
    void Guardar(const QString& ruta);

    // A day's Total1 summed over every record of that date: the file may
    // hold two lines for one day, and a posting goes into one of them.
    // Nothing while the table holds no record of that day.
    std::optional<double> Total1DelDia(const QDate& fecha) const;
    // Finds the day's record (rule 2), inserts it with both totals 0 when
    // there is none (rule 1), and adds the amount to one of its totals.
    void Sumar(const QDate& fecha, const QString& campo, double monto);

    const texto::LineasGuardadas& LineasNoLeidas() const { return noLeidas_; }
    // Why the file was not read, when it could not be: the saves then refuse
    // to write over it. Empty otherwise.
    const QString& Rechazo() const { return rechazo_; }
    void Vaciar();

    // The texts of the file: the date in the locale's short date format with
    // a four-digit year; numbers in general form (up to 15 significant
    // digits, the locale's decimal separator).
    static QString TextoFecha(const QDate& fecha);
    static QDate LeerFecha(const QString& texto);
    static QString Linea(const RegistroTotales& r);

private:
    QVector<RegistroTotales> registros_;
    int cursor_ = -1;
    texto::LineasGuardadas noLeidas_;
    QString rechazo_;
    QString rechazoEs_;
};

// Today's local date. Tests put a clock of their own in place.
namespace reloj {
QDate Hoy();
void FijarHoy(std::function<QDate()> hoy);  // empty: the system clock again
}
