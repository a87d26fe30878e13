#pragma once
// The fiscal printer's own state machine, without any transport: the emulator's
// serial server feeds it one command text at a time, and tests drive it
// directly. Command texts are windows-1252 bytes exactly as the printer
// receives them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace fpemu {

// What the printer answers to one command: accepted or refused, with the
// printer's status and error codes (0..99, listed in docs/emulator.md).
struct Respuesta {
    bool aceptado = false;
    int estado = 0;
    int error = 0;
    QByteArray texto;  // status requests only: the answer text written to the file
};

struct Opciones {
    QByteArray identificacion = "ZPA0000001";  // 10 characters, S1 position 67
    QByteArray clave = "47291";                // cashier password of the "5" log-on
    QString diario;       // journal file; empty: stdout
    QString registro;     // raw log file (one command per line); empty: stdout
    bool silencioso = false;  // when true and a path is empty, that output is dropped
    // Faults on demand
    QByteArray rechazarTexto;  // refuse this exact command text
    int rechazarN = 0;         // refuse the Nth command executed (1-based), 0: never
    std::function<QDateTime()> reloj;  // injected clock; empty: current local time
    // S1 and S2 fill only the fields the till's labels read (S2: subtotal,
    // tax, amount due; S1: sales, last invoice, invoices of the day,
    // identification, time, date) and blanks elsewhere, as a printer library
    // that leaves the other fields out.
    bool soloCamposBase = false;
};

class FiscalEngine {
public:
    // Throws std::runtime_error naming the file when the journal or the raw
    // log cannot be opened for appending.
    explicit FiscalEngine(Opciones opciones = {});
    ~FiscalEngine();

    // Executes one command text (anything SendCmd carries).
    Respuesta ejecutar(const QByteArray& comando);
    // Answers a status request "S1".."S5" (what UploadStatusCmd carries);
    // any other text is refused.
    Respuesta estado(const QByteArray& comando);

    Opciones& opciones();

    // What tests read back. Amounts in hundredths.
    bool documentoAbierto() const;     // an invoice or a credit note
    bool esNotaCredito() const;
    bool noFiscalAbierto() const;      // a kitchen ticket
    qint64 subtotalCentimos() const;   // open document, before tax
    qint64 impuestoCentimos() const;   // open document
    qint64 porPagarCentimos() const;   // open document: subtotal + tax - paid
    qint64 totalDiaCentimos() const;   // invoices of the day, tax included (S1 position 5)
    int ultimaFactura() const;
    int documentosDelDia() const;      // invoices of the day (S1 position 34)
    qint64 notasCreditoDiaCentimos() const;  // credit notes of the day, tax included
    int ultimaNotaCredito() const;
    int notasCreditoDelDia() const;
    int ultimoNoFiscal() const;        // last kitchen ticket
    int ultimoReporteZ() const;
    int codigoEstado() const;          // the status code every answer carries

private:
    struct Estado;
    std::unique_ptr<Estado> d;
};

}  // namespace fpemu
