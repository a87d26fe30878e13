#pragma once
// What the till knows of the fiscal document (invoice or credit note) open on
// the printer, so that every grid row is billed once: the rows already on
// it, a document that ended before its posting, a line whose fate no answer
// told. Only logic lives here; the main window keeps one of these, and its
// rows carry their own marks in the grid.

#include <QString>
#include <QtGlobal>

#include <optional>

enum class ClaseDocumento { Ninguna, Factura, NotaCredito };

// "factura" / "nota de crédito", for the cashier's messages.
QString NombreDocumento(ClaseDocumento clase);
// The key that prints a document of that kind: "F5" or "F6".
QString TeclaDocumento(ClaseDocumento clase);

// The printer's open document as an "S2" answer shows it.
struct EstadoS2 {
    // Whether the answer carries the document fields at all. A printer
    // library that fills only subtotal, tax, total and condition leaves the
    // till to follow the document by its own row marks.
    bool muestraDocumento = true;
    ClaseDocumento clase = ClaseDocumento::Ninguna;
    int lineas = 0;
    qint64 numero = 0;   // the number the document carries
    qint64 subtotal = 0;  // hundredths
    qint64 impuesto = 0;  // hundredths

    bool Abierto() const { return clase != ClaseDocumento::Ninguna; }
    // Whether the answer shows a document open: by its fields, or, without
    // them, by amounts that only an open document has.
    bool MuestraAbierto() const { return muestraDocumento ? Abierto() : Total() != 0; }
    // The document's whole amount, whatever was paid of it.
    qint64 Total() const { return subtotal + impuesto; }

    // Reads the answer text of "S2". The document fields are read only when
    // all of them are there, in digits, with a kind it knows. Throws Error
    // when the subtotal or the tax is not a number, as the labels would.
    static EstadoS2 Leer(const QString& respuesta);
};

// The last number the printer gave to a kind of document, from an "S1"
// answer; nothing when the answer does not carry it.
std::optional<qint64> UltimoNumeroS1(const QString& respuesta, ClaseDocumento clase);

class TDocumentoImpresora {
public:
    // Nothing known: no document of this till is open on the printer.
    bool Conocido() const { return clase != ClaseDocumento::Ninguna; }

    ClaseDocumento clase = ClaseDocumento::Ninguna;
    // Left open: the document ended before its posting, or was found open on
    // the printer without this sale's rows having opened it. It is finished
    // as it stands; nothing more is printed into it.
    bool dejado = false;
    qint64 numero = 0;   // the number it carries; 0 while not known
    // The number the printer's "S1" will show as the last of its kind once
    // it closes, as the till counts them (0 while not known): a printer
    // whose "S2" lacks the document fields still tells by it that it closed.
    qint64 esperado = 0;
    // Its payment may have begun: its record was written, and a payment that
    // closes it may have reached the printer.
    bool cobrando = false;
    int lineas = 0;      // lines known to be on it
    bool incierta = false;  // one more line went out and no answer came
    qint64 total = 0;    // hundredths, as the printer last showed it

    // What to do with the printer's document when a document key is pressed.
    enum class Caso {
        Nuevo,      // nothing open: print a new document
        Seguir,     // this sale's own document: go on printing into it
        Terminar,   // a document left open (ours, or found there): pay it, post it
        Consultar,  // ours is no longer open: ask S1 whether it was closed
        Perdido,    // ours is no longer open and cannot have been closed: forget it
        Cerrado,    // after Consultar: ours was closed meanwhile
        Desconocido,  // ours may have been closed, and nothing the printer says tells
    };
    // `ventaPresente`: the grid still holds a row that went onto the document
    // (printed or without answer); without one the document belongs to no
    // sale on screen any more and is finished like one left open. An answer
    // without the document fields contradicts nothing the till knows.
    Caso Decidir(const EstadoS2& impresora, bool ventaPresente) const;
    // After Consultar: whether the printer's counter of its kind reached it.
    bool CerradoSegun(qint64 ultimoNumero) const;
    // Its number, or the one "S1" will show once it closes.
    qint64 NumeroCierre() const { return numero > 0 ? numero : esperado; }
    // Whether the answer shows what the till knows: its document open, or
    // none when it knows none (an answer without document fields always does).
    bool Coincide(const EstadoS2& impresora) const;

    // Takes over a document found open on the printer, as left open.
    void Adoptar(const EstadoS2& impresora);
    // A line the printer took, or one it did not answer.
    void LineaAceptada(ClaseDocumento deLaLinea);
    void LineaSinRespuesta(ClaseDocumento deLaLinea);
    // Whether the line without answer is on the printer after all: the
    // printer holds more lines than were known. Clears the doubt.
    bool ResolverIncierta(const EstadoS2& impresora);
    // The figures of a fresh "S2" answer, while it shows this document.
    void Actualizar(const EstadoS2& impresora);
    void Olvidar() { *this = TDocumentoImpresora(); }

    // "factura 00000001", or only the kind while its number is not known.
    QString Nombre() const;
    // The key that finishes it: its own kind's, or either for one left open.
    QString Tecla() const;

private:
    bool EsEste(const EstadoS2& impresora) const;
};
