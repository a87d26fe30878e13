#pragma once
// "Cobro.txt": the invoices and credit notes whose payment the till has begun
// and whose amount is not yet in "Totales.txt" on the disk. A record is
// written before the payment that may close its document and goes once the
// posting is saved, so a program that stops anywhere in between (killed, the
// power cut, the printer silent after the closing payment, "Totales.txt" not
// writable) finds it at its next start and settles it exactly once: from the
// printer's answers while the payment was going on, from "Totales.txt" once
// the amount was added to the day totals.
//
// One line a document, each field followed by a TAB:
//   kind ("1" invoice, "2" credit note, as the printer's "S2" numbers them),
//   its number (0 while not known),
//   the amount to post before the 1,12 factor, in hundredths,
//   the number the printer's "S1" shows as the last of its kind once it
//     closes (0 while not known),
// and once its amount went into the day totals, three more:
//   the day record it went into (yyyy-MM-dd),
//   that day's Total1, summed over the day's records of the till's table,
//     before its posting ("-": the table had no record of the day),
//   and after it;
//   both "?" when "Totales.txt" could not be read, so the amount never
//     reached it.
// A line of the first three fields alone is a payment begun, and a summed
// line without the value after its posting was summed, as an older till
// wrote them.
//
// Only what the program writes is read: digits, a date, "-" and "?" where
// the program puts them, numbers in the one form it writes them in. A field
// with anything else (a blank, a NUL, a byte from an editor) makes the whole
// file unreadable, so that no amount is ever read as another.

#include "DocumentoImpresora.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class TTablaTotales;

namespace cobro {

extern const QString Archivo;  // "Cobro.txt"

struct Registro {
    ClaseDocumento clase = ClaseDocumento::Factura;
    qint64 numero = 0;
    qint64 importe = 0;   // hundredths
    qint64 esperado = 0;  // the last number of its kind in "S1" once it closes
    // Set once the amount went into the day totals.
    QDate fecha;
    QString antes;
    QString despues;  // empty on a line an older till wrote

    bool Sumado() const { return fecha.isValid(); }
    // The number "S1" shows as the last of its kind once it has closed.
    qint64 NumeroCierre() const { return numero > 0 ? numero : esperado; }
};

// "factura 00000007", as the cashier reads of it: its number, or the one it
// closes as.
QString Nombre(const Registro& registro);

// A day's Total1 as a record keeps it (nothing: no record of the day).
QString TextoTotal(std::optional<double> total1);
extern const QString TotalIlegible;  // "?"

// What a record's amount adds to the day's Total1: 1,12 times its own.
double Monto(const Registro& registro);

// The record as `monto` goes into the table's record of `fecha` now: the
// day's Total1 before and after, as the table holds them.
Registro Sumar(Registro registro, const QDate& fecha, const TTablaTotales& tabla, double monto);

// Whether "Totales.txt" holds a summed record's amount.
enum class EnArchivo {
    Dentro,       // it does: the record can go
    Fuera,        // it holds the day as it was before: post it
    SinExplicar,  // it holds a value the records cannot explain: keep it, post nothing
};
// For the summed records of a file, in the order they were summed, given the
// day's Total1 the file holds now (summed over its lines; nothing: no line of
// that day). A save writes the whole table, so the file holds the day as it
// was before the first record of a day, or as it was after one of them; the
// records of a day follow one another, each summed on what the one before
// left. A record whose value the file holds is in, with those it follows;
// those after it are not. After a save whose folder could not be flushed
// the file may hold either version, and either reads right.
QList<EnArchivo> Comparar(const QList<Registro>& sumados,
                          const std::function<std::optional<double>(const QDate&)>& totalDelDia);

// What the printer's answers at a start make of a payment begun.
enum class Desenlace {
    Cerrado,      // the printer's counter of its kind reached it: post it
    Abierto,      // still open on the printer: F5 or F6 finishes it
    Perdido,      // neither open nor closed: the printer dropped it
    Desconocido,  // the answers cannot tell
};
// `ultimoS1`: the last number of its kind in the "S1" answer, when it has
// one. An "S2" with the document fields tells whether this document is
// open; one with the amounts alone shows an open document by its amounts,
// but the count decides first: the amounts may be the next document's.
Desenlace Decidir(const Registro& registro, const EstadoS2& s2, std::optional<qint64> ultimoS1);

// The printer's own count of its documents: the last number of each kind
// from its last "S1" answer, and the documents the till saw close since.
// It tells the number a document will close as, which is how a printer that
// fills only the base answer fields still shows that it closed one.
class Contador {
public:
    // An "S1" answer the printer gave now.
    void Anotar(const QString& respuestaS1);
    std::optional<qint64> Ultimo(ClaseDocumento clase) const;
    // The number the next document of the kind will carry (0: not known).
    qint64 Siguiente(ClaseDocumento clase) const;
    // A document the till followed was paid to its end. Only one the printer
    // had open counts: a document key that opened nothing (an empty grid,
    // every row refused) closes nothing on the printer.
    void Cerrado(const TDocumentoImpresora& documento);

private:
    std::optional<qint64>& De(ClaseDocumento clase);
    std::optional<qint64> facturas_;
    std::optional<qint64> notas_;
};

// One line of the file, and back. LeerLinea throws Error saying what in it
// cannot be read.
QString Linea(const Registro& registro);
Registro LeerLinea(const QString& linea);

// The file's records, or nothing while there is no file. Throws Error naming
// the file and what in it cannot be read.
std::optional<QList<Registro>> Leer(const QString& ruta = Archivo);
// Replaces the file whole, for good; no record removes it for good.
void Escribir(const QList<Registro>& registros, const QString& ruta = Archivo);

// The records of the file as this run keeps them, and which one is the
// document being paid now. Every change is on the disk before it returns;
// one that cannot be written throws Error naming the file, and nothing
// changes.
class Pendientes {
public:
    explicit Pendientes(QString ruta = Archivo) : ruta_(std::move(ruta)) {}

    // The records a stopped program left (this run's are dropped). A file
    // that cannot be read is moved aside, never written over, and the Error
    // thrown names where it went; one that cannot be moved stays and blocks
    // every later record until a later Cargar finds it gone or readable.
    void Cargar();
    bool Bloqueado() const { return !bloqueo_.isEmpty(); }
    // Whether a record could be written now, tried before a document is
    // opened on the printer. Throws Error naming the file and why not.
    void Comprobar() const;

    // Identifiers of the records, in the file's order.
    QList<int> Ids() const;
    const Registro& De(int id) const;
    // The payments begun (not summed), in the file's order.
    QList<int> Comenzados() const;
    // The record of the document being paid (0: none).
    int Actual() const { return actual_; }
    void FijarActual(int id) { actual_ = id; }

    // The document being paid: its record, replacing the one it had.
    void Cobrando(const Registro& registro);
    // Its amount `monto` goes into the table's record of `fecha` now; the
    // record says so, with the day's values, before the table changes.
    void Sumado(const QDate& fecha, const TTablaTotales& tabla, double monto);

    // The start's settlement of the summed records, before anything saves
    // "Totales.txt" again. `archivo`: the day totals as the file holds them
    // now; `tabla`: the table the amounts not in it go into, each to the
    // day it was summed to (the same table at a start). Those in the file
    // go; those not in it are summed again on the table's values and wait
    // for its save; those the file cannot explain stay as they are. The
    // file is rewritten once, before the table changes; when it cannot be,
    // Error is thrown and nothing changes. While `archivo` could not be read
    // they all wait.
    struct Asiento {
        Registro registro;
        EnArchivo estado;
    };
    QList<Asiento> AsentarSumados(const TTablaTotales& archivo, TTablaTotales& tabla);
    // What the start-up's answers make of each payment begun, in the file's
    // order, up to the first one still open on the printer (F5 or F6
    // finishes it; the ones after it wait).
    QList<std::pair<int, Desenlace>> DecidirComenzados(const EstadoS2& s2, const Contador& contador) const;

    // A record that needs no more: its document was forgotten, or its
    // amount is in "Totales.txt".
    void Quitar(int id);
    // "Totales.txt" was saved: every amount added to the table is in it.
    void Asentados();

private:
    struct Entrada {
        int id = 0;
        Registro registro;
        bool enTabla = false;  // its amount is in this run's day totals table
    };
    void Guardar(const QList<Entrada>& entradas);
    // Moves a file that cannot be read aside; what the cashier is told of it.
    QString Apartar(const QString& porQue);

    QString ruta_;
    QList<Entrada> entradas_;
    int actual_ = 0;
    int siguiente_ = 1;
    // Why no record may be written: an unreadable file that stayed in place.
    QString bloqueo_;
};

}  // namespace cobro
