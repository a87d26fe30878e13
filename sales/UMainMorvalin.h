#pragma once
// The cashier's window. Its operations are split over several source files by
// subject (UMainMorvalin*.cpp); this header declares all of them and the
// module state they share. Controls are reached as ui->edPLU etc.

#include "Aplicacion.h"
#include "CobroPendiente.h"
#include "DocumentoImpresora.h"
#include "TablaTotales.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Error;
class QKeyEvent;
class QPushButton;
class TBoton;

namespace Ui { class TFMainFactura; }

class TFMainFactura : public QWidget, public VistaPreviaTeclado {
    Q_OBJECT
public:
    explicit TFMainFactura(QWidget* parent = nullptr);
    ~TFMainFactura() override;

    Ui::TFMainFactura* ui;

    // The day totals table, open from creation.
    TTablaTotales MDtotales;
    // The invoice or credit note this window has open on the printer, as far
    // as it knows; a new window (a restarted program) knows none.
    TDocumentoImpresora DocumentoEnImpresora;

    // The sixteen product buttons btp1..btp16 in fill order, and the four
    // department buttons btd1, btD2, btD3, btD4.
    TBoton* BotonProducto(int numero) const;   // 1..16
    QPushButton* BotonDepartamento(int numero) const;  // 1..4

    // Module-level field fitting: the first `ancho` characters, padded with
    // spaces on the right (izquierda) or on the left.
    static QString AjustarCampo(const QString& texto, int ancho, bool izquierda);

public slots:
    // --- window events ---
    void FormShow();
    // Key-up with key preview: sees every key released in the window before
    // the control that has the focus. Key is the Qt key code; a handler that
    // sets it to 0 has handled the key.
    void FormKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    // Throws when "Totales.txt" cannot be written; the window then stays open.
    // A file that could not be read at start is not written: the error is
    // shown here and the window closes.
    void FormClose();

    // --- day totals and catalogue ---
    void CargarTotales();
    void GuardarTotales();
    void AcumularTotalDia(const QString& campo, double monto);
    // The same, into the record of a given day.
    void AcumularTotalEnFecha(const QDate& fecha, const QString& campo, double monto);
    void Button14Click();
    int BuscarPLU(const QString& PLU);
    void btProductosClick();

    // --- sale grid, department and product buttons, start-up work ---
    void btp1Click(TBoton* Sender);
    void bt10Click();
    void bt12Click();
    void bteliminarClick();
    void ItemsClick();
    void Button8Click();
    void MostrarTotalesS2();
    void btd1Click(QPushButton* Sender);
    void AsignarBotonProducto(TBoton* boton, QString& lista);
    void AbrirPuertoClick();
    void Button9Click();

    // --- item entry, documents, kitchen ticket, reports ---
    void edPLUKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void edItemKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void edCantidadKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void edPrecioKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void edImpuestoKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void precioClick();
    // `fila`: the grid row the entry line was copied from, which an accepted
    // line marks as printed (-1: none).
    void ImprimirItemActual(int fila = -1);
    void Button6Click();
    void Button7Click();
    void btTotalizarClick();
    void btCocinaClick();
    void Button11Click();
    void Button10Click();

    // --- diagnostic controls ---
    void Button3Click();
    void Button5Click();
    void ChequeaFPClick();
    void CerrarImpresoraClick();
    void BitBtn1Click();
    void ComandosClick();
    void EstatusClick();
    void Button1Click();
    void Button4Click();
    void btFileClick();
    void NcomandoClick();
    void Button12Click();

signals:
    // The window closed: the program ends.
    void Cerrada();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void ConectarControles();
    void AplicarFuentes();
    void PrepararRejillaItems();
    void TeclaSoltada(QObject* receptor, QKeyEvent* evento) override;

    // --- ventas ---
    // Adds the amount (negative to take it off) to SubtotalVenta at
    // extended precision.
    void SumarSubtotalVenta(long double monto);
    // "Showing the labels at 12 %": lsubtotal, then tax and total, from
    // SubtotalVenta.
    void MostrarTotalesVenta12();
    // lIVA and ltotal from SubtotalVenta with a rate's two multipliers.
    void MostrarImpuestoVenta(long double impuesto, long double total);
    // The rate text into every row's "Tipo", then tax and total at that rate.
    void AplicarTasa(const QString& tipo, long double impuesto, long double total);
    // "departamentos.txt", when it exists, onto the department captions and
    // the PLU lists, line by line.
    void CargarDepartamentos();
    // PLUsDepartamento1..4 by number.
    static QByteArray& PLUsDepartamento(int numero);

    // --- documentos ---
public:
    // The printer's tax letter for a rate text, compared whole: "12" A,
    // "10" B, "0" E, any other text A.
    static QByteArray LetraImpuesto(const QString& tasa);

    // Where a grid row stands with the printer's open document.
    enum class MarcaFila { Ninguna, Impresa, Incierta };
    MarcaFila Marca(int fila) const;

private:
    // LeerEstatus("S2"), then the printer's figures onto the labels. A
    // request the printer did not answer throws: an old "S2.txt" is never
    // taken for the printer's state.
    void RefrescarS2();
    // LeerEstatus("S2") and its answer read (onto the labels with `mostrar`).
    EstadoS2 PedirS2(bool mostrar = false);
    // The "S2" answer text onto the labels, field by field.
    void MostrarRespuestaS2(const QString& respuesta);
    // The entry line's item as the printer gets it: a sale line when quantity
    // x signo is above zero, else a return line.
    struct LineaEntrada {
        QByteArray descripcion;
        QByteArray letra;
        double precio = 0;
        double cantidad = 0;
        bool venta = true;
        ClaseDocumento Clase() const;
    };
    enum class ResultadoLinea { Aceptada, Rechazada, SinRespuesta };
    // Reads the entry line (the lamp goes on first); throws when a number
    // does not parse, before anything is sent.
    LineaEntrada LeerLineaEntrada(int signo);
    ResultadoLinea EnviarLinea(const LineaEntrada& linea);
    // Sends the line and keeps the account of the printer's document:
    // `anotar` puts the row where it belongs, with its mark, as soon as the
    // printer took the line or left it in doubt. A refused line shows its
    // message; a line without answer throws.
    void ImprimirLinea(const LineaEntrada& linea, const std::function<void(MarcaFila)>& anotar);
    // Appends the entry line to the grid as a row with that mark.
    void AgregarFilaEntrada(MarcaFila marca);
    // Lowers the stock of the product the entry line came from.
    void DescontarExistencia();
    void ImprimirDocumento(bool notaCredito);
    // The credit note's "i05" text after the prefix.
    QByteArray LineaReferencia() const;
    // The amount the total label shows, in the process locale.
    long double LeerTotalMostrado() const;
    // Subtotal and payment loop, then the posting: of `importe` when given,
    // else of the amount shown when the loop began.
    void Cobrar(const long double* importe);

    // --- the printer's open document ---
    void MarcarFila(int fila, MarcaFila marca);
    // Whether the grid holds a row that went onto the document.
    bool VentaPresente() const;
    // Whether a document is left open (a document of this window whose sale
    // left the grid counts so from then on).
    bool DocumentoDejado();
    // F7 refuses to print while a document is left open, "Cocina" also
    // while this sale's own document is open (`tambienElDeLaVenta`).
    void ExigirSinDocumento(bool tambienElDeLaVenta);
    // Why nothing is printed while the till knows a document on the printer:
    // "abierta" only while the printer's last answer shows it open.
    QString MensajeDocumentoPendiente() const;
    // The last "S2" answer read while the printer answered; what the till
    // knows of the printer's document is fresh while the link has had no
    // doubt since and the answer shows that document.
    void AnotarS2(const EstadoS2& impresora);
    bool RespuestasAlDia() const;
    bool Fresco() const;
    // F5, F6 and F7 ask the printer first only with cause: knowledge not
    // fresh, or a document left open.
    bool HayQuePreguntar();
    // Settles a line that went out without an answer, from the printer's count.
    void ResolverLineaIncierta(const EstadoS2& impresora);
    // What the printer's answer means for the document this window knows
    // of: Nuevo, Seguir, Terminar (a document left open, ours or adopted),
    // or Cerrado (ours was closed meanwhile). Only with `conS1` is "S1" asked
    // whether a document gone from the printer was closed; without it such
    // a document counts as left open, for F5 or F6 to settle.
    TDocumentoImpresora::Caso ResolverDocumento(const EstadoS2& impresora, bool conS1);
    // F7's question before it prints into a document it does not know.
    void ConsultarAntesDeImprimir();
    // "La impresora no respondió a <aQue>: <queNoSeSabe>. ..." for a command
    // or a status request the printer left without an answer.
    Error SinRespuesta(const QString& aQue, const QString& queNoSeSabe = QString()) const;
    // A status request that wrote no answer: why, in the cashier's words.
    Error SinEstado(const QByteArray& comando) const;
    // No printer port open: never found or closed, or lost and not back.
    // What it says of the document depends on whether this action had sent
    // anything of it (EmpezarAccion).
    Error SinPuerto() const;
    // A printing action begins: what it sends from now on is its own.
    void EmpezarAccion();
    // Whether the action has sent anything to the printer.
    bool AccionEnvio() const;
    // The kind of the document being printed: the one the till follows, or
    // the one the document key chose.
    ClaseDocumento ClaseEnCurso() const;
    // The last command or status request found no port open to go through.
    static bool FaltaPuerto();
    // The rows of the finished document leave an invoice's grid; a credit
    // note keeps them, no longer marked.
    void CerrarFilasDelDocumento(ClaseDocumento clase);
    // Forgets the document and the marks of its rows.
    void OlvidarDocumento();
    // The ways a document left open ends without printing anything new.
    // `avisar`: the cashier is told (a start says nothing of an amount of 0).
    void TerminarDocumentoDejado(const EstadoS2& impresora);
    void DocumentoYaImpreso(bool avisar = true);
    // Ours may have been closed and the printer does not tell: forgotten,
    // nothing posted, and the cashier told to look at the journal.
    void DocumentoDesconocido();
    // The printer dropped ours: forgotten, its rows back in the sale.
    void DocumentoDescartado();
    // The document's amount times 1,12 into today's Total1. Its payment
    // record says so on the disk first, and goes once "Totales.txt" holds it.
    // `nombre`: the document, for the cashier.
    void SumarDocumento(long double importe, const QString& nombre);
    // The payment record of the document being paid, written before its
    // payment; `importe` in hundredths.
    void AnotarCobro(qint64 importe);
    // A payment record taken as the document left open on the printer.
    void AdoptarCobro(int id);
    // Start-up: the payment records a stopped program left (throws when the
    // file cannot be read, after moving it aside); the first payment begun
    // is taken as a document left open. Then each is settled: the summed
    // ones against the day totals as "Totales.txt" holds them (`archivo`), a
    // payment begun from the start-up's own answers.
    void CargarCobroPendiente();
    void AdoptarCobroPendiente();
    void AsentarCobrosSumados(const TTablaTotales& archivo);
    void AsentarCobroPendiente();
    // "Totales.txt" saved after payments were posted; a save that fails says
    // that their records keep them (`importes`: "25,00 de la factura ...").
    void GuardarTotalesConCobros(const QStringList& importes);
    // F5, F6 and an F7 line that opens a document open nothing on the
    // printer that could not be paid: the record must be writable. A record
    // that blocked them is looked at again first.
    void ExigirCobroEscribible();
    // A record the start-up could neither read nor move aside: gone, it
    // blocks nothing more; readable, it is loaded and settled as at a start.
    void VolverACargarCobros();
    // A record no longer needed goes; one that cannot go says what that
    // means for billing.
    void QuitarCobro(int id);
    // A note for the cashier: shown at once, or, while a document is being
    // printed, once it has ended, so that the printer never waits on a box.
    void Nota(const QString& texto);
    void MostrarNotas();
    // The cashier's note on the rows an invoice left in the grid.
    QString FilasQueSiguen(bool factura) const;

    EstadoS2 ultimoS2_;
    bool s2Leido_ = false;
    quint64 dudasAlLeerS2_ = 0;
    cobro::Pendientes cobros_;
    cobro::Contador contador_;
    quint64 comandosAlEmpezar_ = 0;
    bool reteniendoNotas_ = false;
    QStringList notas_;

    // --- asistente ---
    // The cashier's password that "Log on" puts after the "5": a setting of
    // the installation ("Cajero/Clave"), "47291" while it is not set.
    static QString ClaveCajero();
};

// Module state of the main window, zeroed at start.
extern TFMainFactura* FMainFactura;
extern double SubtotalVenta;
extern int FilaProducto;
extern int SignoDocumento;
// Single-byte (windows-1252) texts.
extern QByteArray NombreCliente;
extern QByteArray RIFCliente;
extern QByteArray DireccionCliente;
extern QByteArray TelefonoCliente;
extern QByteArray NumeroFactura;
extern QByteArray PLUsDepartamento1;
extern QByteArray PLUsDepartamento2;
extern QByteArray PLUsDepartamento3;
extern QByteArray PLUsDepartamento4;
extern int ErrorComando;

// Finalisation of the module: releases its texts.
void FinalizarUMainMorvalin();
// Puts every module variable back to its start value (tests).
void ReiniciarUMainMorvalin();
