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
// and once its amount went into the day totals, two more:
//   the day record it went into (yyyy-MM-dd),
//   that day's Total1 as "Totales.txt" held it before ("-": no record of the
//     day; "?": the file could not be read, so the amount never reached it).
// A line of the first three fields alone is a payment begun.

#include "DocumentoImpresora.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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

    bool Sumado() const { return fecha.isValid(); }
    // The number "S1" shows as the last of its kind once it has closed.
    qint64 NumeroCierre() const { return numero > 0 ? numero : esperado; }
};

// A day's Total1 as the record keeps it, from what "Totales.txt" holds
// (nothing: no record of the day); "?" when the file could not be read.
QString TextoAntes(std::optional<double> total1);
extern const QString AntesIlegible;  // "?"

// Whether a summed record's amount is in "Totales.txt", given the day's
// Total1 read from it now: every save after the summing writes the amount,
// and only a save changes the file.
bool EnTotales(const Registro& registro, std::optional<double> total1);

// What the printer's answers at a start make of a payment begun.
enum class Desenlace {
    Cerrado,      // the printer's counter of its kind reached it: post it
    Abierto,      // still open on the printer: F5 or F6 finishes it
    Perdido,      // neither open nor closed: the printer dropped it
    Desconocido,  // the answers cannot tell
};
// `ultimoS1`: the last number of its kind in the "S1" answer, when it has
// one. An "S2" with the document fields tells whether this document is
// open; one with the amounts alone shows an open document by its amounts.
Desenlace Decidir(const Registro& registro, const EstadoS2& s2, std::optional<qint64> ultimoS1);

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

    // The records a stopped program left. A file that cannot be read is
    // moved aside, never written over, and the Error thrown names where it
    // went; one that cannot be moved stays and stops every later record.
    void Cargar();
    // Whether a record could be written now, tried before a document is
    // opened on the printer. Throws Error naming the file and why not.
    void Comprobar() const;

    // Identifiers of the records, in the file's order.
    QList<int> Ids() const;
    const Registro& De(int id) const;
    // The record of the document being paid (0: none).
    int Actual() const { return actual_; }
    void FijarActual(int id) { actual_ = id; }

    // The document being paid: its record, replacing the one it had.
    void Cobrando(const Registro& registro);
    // Its amount goes into the day totals now: to the day record of
    // `fecha`, whose Total1 on the disk is `antes`.
    void Sumado(const QDate& fecha, const QString& antes);
    // A record loaded at the start whose amount goes into the day totals now.
    void EnTabla(int id);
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
