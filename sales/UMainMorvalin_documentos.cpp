// Invoice, credit note, payment and day posting, the printer's open document
// between them, kitchen ticket and X/Z reports.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "CobroPendiente.h"
#include "Errores.h"
#include "Frases.h"
#include "NumeroTexto.h"
#include "RejillaTexto.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"
#include "Ucliente.h"
#include "ui_Ucliente.h"

#include "fpctrl.h"

#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Each payment pass pays what the printer still shows as due; a printer that
// keeps showing an amount must not hold the till in the loop for ever.
constexpr int MaximoPasadasPago = 10;

const QString MensajePagoRechazado = QStringLiteral(
    "La impresora no aceptó el pago de %1. El documento sigue abierto en la impresora "
    "y no se sumó a los totales del día; cuando la impresora lo acepte, pulse F5 o F6 para "
    "terminarlo.");

// The customer form's texts, taken as single-byte text.
void TomarCliente(bool conFactura)
{
    const Ui::TFcliente* c = Fcliente->ui;
    if (conFactura)
        NumeroFactura = texto::aAnsi(c->edFactura->text());
    NombreCliente = texto::aAnsi(c->edNombre->text());
    DireccionCliente = texto::aAnsi(c->edDireccion->text());
    TelefonoCliente = texto::aAnsi(c->edTelefono->text());
    RIFCliente = texto::aAnsi(c->edRIF->text());
}

// Empties the edits the caller uses; the caller shows the form next.
void VaciarCliente(bool conFactura)
{
    Ui::TFcliente* c = Fcliente->ui;
    c->edNombre->clear();
    c->edDireccion->clear();
    c->edTelefono->clear();
    c->edRIF->clear();
    if (conFactura)
        c->edFactura->clear();
}

}  // namespace

QString TFMainFactura::AjustarCampo(const QString& texto, int ancho, bool izquierda)
{
    const QString cortado = texto.left(ancho);
    return izquierda ? cortado.leftJustified(ancho, u' ') : cortado.rightJustified(ancho, u' ');
}

// --- the printer's open document ---

namespace {

// Where a row's mark is kept: with the row itself, so that it follows the
// row when another is removed and goes when the grid is emptied.
constexpr int RolMarca = Qt::UserRole + 1;

const QString MensajeAbierta = QStringLiteral(
    "Hay una %1 abierta en la impresora. Termínela con %2 antes de imprimir otra cosa.");
const QString MensajeSinTerminar = QStringLiteral(
    "La %1 quedó sin terminar y no se sabe si sigue abierta en la impresora. Pulse %2 para "
    "terminarla antes de imprimir otra cosa.");
const QString MensajeOtraClase = QStringLiteral(
    "Hay una %1 abierta en la impresora con los artículos impresos con F7: termínela con %2. "
    "No se imprimió nada.");
const QString MensajeSinCliente = QStringLiteral(
    "La %1 no lleva los datos del cliente: la impresora ya la tenía abierta con los artículos "
    "impresos con F7.");
const QString MensajeTerminado = QStringLiteral(
    "La %1 había quedado abierta en la impresora: se terminó con el pago de %2 y se sumó a los "
    "totales del día.");
const QString MensajeYaImpreso = QStringLiteral(
    "La %1 ya estaba impresa y cerrada en la impresora: se sumó a los totales del día y no se "
    "imprimió nada.");
const QString MensajeFilasSiguen = QStringLiteral(
    " Las filas que siguen en la rejilla no están en ella: pulse F5 o F6 para imprimirlas.");
// Its record is written before "3": the payment may not have begun.
const QString MensajeCobroAbierto = QStringLiteral(
    "La %1 quedó sin terminar cuando el programa se cerró y sigue abierta en la impresora; puede "
    "que su pago no hubiera empezado. Pulse F5 o F6 para terminarla.");
const QString MensajeCobroPerdido = QStringLiteral(
    "La %1 quedó sin terminar cuando el programa se cerró, y la impresora ni la tiene abierta ni "
    "la cerró: su importe de %2 no se sumó a los totales del día.");
const QString CuandoSeCerro = QStringLiteral(" cuando el programa se cerró");
const QString MensajeCobroDesconocido = QStringLiteral(
    "La %1 quedó sin terminar%3, y la impresora no dice si la cerró: su importe de %2 no se sumó "
    "a los totales del día. Revise el diario de la impresora.");
const QString MensajeCobroEspera = QStringLiteral(
    "La %1 quedó sin terminar cuando el programa se cerró, y la impresora no respondió al "
    "arrancar: su cobro sigue anotado en \"Cobro.txt\" hasta que responda. Entonces pulse F5 o F6 "
    "para terminarla.");
const QString MensajeCobroSumado = QStringLiteral(
    "La %1 se había cobrado cuando el programa se cerró, y su importe de %2 no había llegado a "
    "\"Totales.txt\": se sumó ahora a los totales del día%3.");
const QString MensajeCobroSinExplicar = QStringLiteral(
    "La %1, de %2, se sumó a los totales del día %3, pero \"Totales.txt\" tiene para ese día %4, "
    "que lo anotado en \"Cobro.txt\" no explica: no se sumó de nuevo. Revise el total de "
    "documentos del día %3 en \"Totales.txt\"; el cobro sigue anotado en \"Cobro.txt\" hasta "
    "entonces.");
const QString MensajeCobroSinEscribir = QStringLiteral(
    "Mientras \"Cobro.txt\" no se pueda escribir, F5 y F6 no imprimen nada.");
const QString MensajeDescartado = QStringLiteral(
    "La %1 ya no está en la impresora: la descartó sin cerrarla, y no se sumó a los totales del "
    "día.");
const QString MensajeImpresoraAbierta = QStringLiteral(
    "La impresora tiene un documento abierto. Termínelo con F5 o F6 antes de imprimir otra cosa.");
const QString MensajePerdidaEnDocumento = QStringLiteral(
    "La impresora de %1 dejó de estar al alcance en medio de la %2: se apagó o se desconectó. No "
    "se sabe en qué estado quedó en la impresora; en cuanto vuelva, pulse F5 o F6 para terminarla. "
    "No se sumó nada a los totales del día.");

// An amount as the cashier reads it: "%8.2n", without the padding.
QString Importe(long double valor)
{
    return numero::n82(valor).trimmed();
}

QString Importe(qint64 centimos)
{
    return Importe(centimos / 100.0L);
}

}  // namespace

void TFMainFactura::EmpezarAccion()
{
    comandosAlEmpezar_ = ComandosEnviados();
}

ClaseDocumento TFMainFactura::ClaseEnCurso() const
{
    // A document no row has opened yet (its customer lines alone) is of the
    // kind the key pressed chose.
    if (DocumentoEnImpresora.Conocido())
        return DocumentoEnImpresora.clase;
    return SignoDocumento < 0 ? ClaseDocumento::NotaCredito : ClaseDocumento::Factura;
}

bool TFMainFactura::AccionEnvio() const
{
    return ComandosEnviados() > comandosAlEmpezar_;
}

Error TFMainFactura::SinPuerto() const
{
    const QByteArray perdido = PuertoPerdido();
    // Part of a document went out before the printer went: it may stand
    // open on the printer, with what reached it.
    if (!perdido.isEmpty() && AccionEnvio()) {
        const TDocumentoImpresora& documento = DocumentoEnImpresora;
        const QString nombre = documento.Conocido() ? documento.Nombre() : NombreDocumento(ClaseEnCurso());
        return Error(MensajePerdidaEnDocumento.arg(QString::fromLatin1(perdido), nombre));
    }
    if (!perdido.isEmpty())
        return Error(QStringLiteral("La impresora de %1 no está al alcance: se apagó o se desconectó y "
                                    "todavía no ha vuelto. Revise que esté encendida y conectada; "
                                    "en cuanto vuelva, repita lo que estaba haciendo. No se imprimió "
                                    "ni se sumó nada.")
                         .arg(QString::fromLatin1(perdido)));
    return Error(QStringLiteral("No hay ningún puerto de impresora abierto: no se encontró la impresora "
                                "al arrancar, o se cerró su puerto. Conecte y encienda la impresora, "
                                "y cierre y abra el programa o búsquela con el asistente de la "
                                "impresora. No se imprimió ni se sumó nada."));
}

bool TFMainFactura::FaltaPuerto()
{
    return !ImpresoraRespondio() && ErrorUltimoEnvio == FPCTRL_ERROR_SIN_PUERTO;
}

Error TFMainFactura::SinRespuesta(const QString& aQue, const QString& queNoSeSabe) const
{
    // Nothing reached a printer: there is no port to reach one through.
    if (FaltaPuerto())
        return SinPuerto();
    const QString duda = queNoSeSabe.isEmpty()
                             ? QStringLiteral("no se sabe en qué estado quedó su documento; cuando "
                                              "responda, pulse F5 o F6 para terminarlo")
                             : queNoSeSabe;
    return Error(QStringLiteral("La impresora no respondió a %1: %2. No se sumó nada a los totales "
                                "del día.")
                     .arg(aQue, duda));
}

Error TFMainFactura::SinEstado(const QByteArray& comando) const
{
    const QString nombre = QString::fromLatin1(comando);
    if (ImpresoraRespondio() && ErrorUltimoEnvio == FPCTRL_ERROR_ARCHIVO)
        return Error(QStringLiteral("La respuesta de la impresora a %1 no se pudo guardar en %1.txt: "
                                    "no se sabe en qué estado quedó su documento. No se sumó nada a "
                                    "los totales del día.")
                         .arg(nombre));
    if (ImpresoraRespondio())
        return Error(QStringLiteral("La impresora rechazó la consulta de estado %1 (error %2): no se "
                                    "sabe en qué estado quedó su documento. No se sumó nada a los "
                                    "totales del día.")
                         .arg(nombre)
                         .arg(ErrorUltimoEnvio));
    return SinRespuesta(QStringLiteral("la consulta de estado %1").arg(nombre));
}

EstadoS2 TFMainFactura::PedirS2(bool mostrar)
{
    if (!LeerEstatus(QByteArrayLiteral("S2")))
        throw SinEstado(QByteArrayLiteral("S2"));
    // An answer that cannot be read tells nothing either.
    s2Leido_ = false;
    const QString respuesta = LeerRespuesta(QStringLiteral("S2.txt"));
    if (mostrar)
        MostrarRespuestaS2(respuesta);
    const EstadoS2 impresora = EstadoS2::Leer(respuesta);
    AnotarS2(impresora);
    return impresora;
}

void TFMainFactura::RefrescarS2()
{
    DocumentoEnImpresora.Actualizar(PedirS2(true));
}

void TFMainFactura::AnotarS2(const EstadoS2& impresora)
{
    ultimoS2_ = impresora;
    s2Leido_ = true;
    dudasAlLeerS2_ = DudasDelEnlace();
}

bool TFMainFactura::RespuestasAlDia() const
{
    return s2Leido_ && dudasAlLeerS2_ == DudasDelEnlace();
}

bool TFMainFactura::Fresco() const
{
    return RespuestasAlDia() && DocumentoEnImpresora.Coincide(ultimoS2_);
}

bool TFMainFactura::HayQuePreguntar()
{
    return DocumentoDejado() || !Fresco();
}

TFMainFactura::MarcaFila TFMainFactura::Marca(int fila) const
{
    const QTableWidgetItem* celda = ui->Items->item(fila, 0);
    return celda ? static_cast<MarcaFila>(celda->data(RolMarca).toInt()) : MarcaFila::Ninguna;
}

void TFMainFactura::MarcarFila(int fila, MarcaFila marca)
{
    TRejilla* items = ui->Items;
    for (int c = 0; c < items->columnCount(); ++c) {
        if (!items->item(fila, c))
            items->SetCells(c, fila, QString());
        // A row on the printer stays as it went there: its cells are not edited.
        QTableWidgetItem* celda = items->item(fila, c);
        celda->setFlags(marca == MarcaFila::Ninguna ? celda->flags() | Qt::ItemIsEditable
                                                    : celda->flags() & ~Qt::ItemIsEditable);
    }
    items->item(fila, 0)->setData(RolMarca, static_cast<int>(marca));
}

bool TFMainFactura::VentaPresente() const
{
    for (int r = 0; r < ui->Items->RowCount(); ++r)
        if (Marca(r) != MarcaFila::Ninguna)
            return true;
    return false;
}

bool TFMainFactura::DocumentoDejado()
{
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    // Its rows left the grid ("Nueva venta", "Eliminar"): the next sale must
    // not be billed in it.
    if (documento.Conocido() && !VentaPresente())
        documento.dejado = true;
    return documento.Conocido() && documento.dejado;
}

void TFMainFactura::ExigirSinDocumento(bool tambienElDeLaVenta)
{
    if (DocumentoDejado() || (tambienElDeLaVenta && DocumentoEnImpresora.Conocido()))
        throw Error(MensajeDocumentoPendiente());
}

QString TFMainFactura::MensajeDocumentoPendiente() const
{
    const TDocumentoImpresora& documento = DocumentoEnImpresora;
    return (Fresco() ? MensajeAbierta : MensajeSinTerminar).arg(documento.Nombre(), documento.Tecla());
}

void TFMainFactura::ResolverLineaIncierta(const EstadoS2& impresora)
{
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    if (documento.incierta) {
        const bool impresa = documento.ResolverIncierta(impresora);
        for (int r = 0; r < ui->Items->RowCount(); ++r)
            if (Marca(r) == MarcaFila::Incierta)
                MarcarFila(r, impresa ? MarcaFila::Impresa : MarcaFila::Ninguna);
    }
    documento.Actualizar(impresora);
}

void TFMainFactura::CerrarFilasDelDocumento(ClaseDocumento clase)
{
    TRejilla* items = ui->Items;
    for (int r = items->RowCount() - 1; r >= 0; --r) {
        if (Marca(r) == MarcaFila::Ninguna)
            continue;
        if (clase == ClaseDocumento::Factura)
            items->DeleteRow(r);
        else
            MarcarFila(r, MarcaFila::Ninguna);
    }
    // An invoice that took the whole sale leaves a new one to start.
    if (clase == ClaseDocumento::Factura && items->RowCount() == 0)
        SubtotalVenta = 0.0;
}

void TFMainFactura::OlvidarDocumento()
{
    for (int r = 0; r < ui->Items->RowCount(); ++r)
        if (Marca(r) != MarcaFila::Ninguna)
            MarcarFila(r, MarcaFila::Ninguna);
    DocumentoEnImpresora.Olvidar();
    QuitarCobro(cobros_.Actual());
}

TDocumentoImpresora::Caso TFMainFactura::ResolverDocumento(const EstadoS2& impresora, bool conS1)
{
    using Caso = TDocumentoImpresora::Caso;
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    Caso caso = documento.Decidir(impresora, VentaPresente());
    // Only F5 and F6 settle a document the printer may have closed.
    if ((caso == Caso::Consultar || caso == Caso::Desconocido) && !conS1) {
        documento.dejado = true;
        return Caso::Terminar;
    }
    if (caso == Caso::Consultar) {
        if (!LeerEstatus(QByteArrayLiteral("S1")))
            throw SinEstado(QByteArrayLiteral("S1"));
        const QString s1 = LeerRespuesta(QStringLiteral("S1.txt"));
        contador_.Anotar(s1);
        const std::optional<qint64> ultimo = contador_.Ultimo(documento.clase);
        if (!ultimo) {
            documento.dejado = true;
            throw Error(QStringLiteral("La %1 ya no está abierta en la impresora, y su respuesta a S1 "
                                       "no dice el último número de su clase: no se sabe si se cerró. "
                                       "No se imprimió nada ni se sumó nada a los totales del día.")
                            .arg(documento.Nombre()));
        }
        if (documento.CerradoSegun(*ultimo))
            return Caso::Cerrado;
        caso = Caso::Perdido;
    }
    if (caso == Caso::Perdido) {
        // The printer dropped it: its rows print again in the next document.
        DocumentoDescartado();
        caso = impresora.Abierto() ? Caso::Terminar : Caso::Nuevo;
    }
    if (caso == Caso::Terminar && !documento.Conocido())
        documento.Adoptar(impresora);
    if (caso == Caso::Terminar)
        documento.dejado = true;
    if (caso == Caso::Seguir || caso == Caso::Terminar)
        ResolverLineaIncierta(impresora);
    return caso;
}

void TFMainFactura::ConsultarAntesDeImprimir()
{
    const EstadoS2 impresora = PedirS2();
    if (ResolverDocumento(impresora, false) == TDocumentoImpresora::Caso::Terminar)
        throw Error(MensajeDocumentoPendiente());
}

// --- invoice and credit note ---

void TFMainFactura::Button6Click()
{
    ImprimirDocumento(false);
}

void TFMainFactura::Button7Click()
{
    ImprimirDocumento(true);
}

void TFMainFactura::ImprimirDocumento(bool notaCredito)
{
    using Caso = TDocumentoImpresora::Caso;
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    const ClaseDocumento clase = notaCredito ? ClaseDocumento::NotaCredito : ClaseDocumento::Factura;
    EmpezarAccion();
    // Nothing goes to the printer that could not be paid and posted.
    ExigirCobroEscribible();
    // The printer's last answers tell what it holds; it is asked first only
    // when they may no longer hold. A status request without answer ends
    // here, nothing sent.
    EstadoS2 impresora;
    Caso caso = documento.Conocido() ? Caso::Seguir : Caso::Nuevo;
    if (HayQuePreguntar()) {
        impresora = PedirS2();
        caso = ResolverDocumento(impresora, true);
    }
    switch (caso) {
    case Caso::Cerrado:
        DocumentoYaImpreso();
        return;
    case Caso::Terminar:
        TerminarDocumentoDejado(impresora);
        return;
    case Caso::Desconocido:
        DocumentoDesconocido();
        return;
    case Caso::Seguir:
        // The rows printed with F7 opened it: only the key of its own kind
        // goes on with it, so no row is billed with the other sign.
        if (documento.clase != clase)
            throw Error(MensajeOtraClase.arg(documento.Nombre(), TeclaDocumento(documento.clase)));
        break;
    default:
        break;
    }
    const bool seguir = documento.Conocido();
    try {
        SignoDocumento = notaCredito ? -1 : 1;
        VaciarCliente(true);
        // The invoice number matters to a credit note only; the invoice hides it.
        Fcliente->ui->edFactura->setVisible(notaCredito);
        // However the form is closed, the document goes on with what it holds.
        Fcliente->exec();
        TomarCliente(true);
        // From the first line on, the printer holds the document open: what
        // the till has to tell waits for its end.
        reteniendoNotas_ = true;

        ui->edlisto->SetActive(true);
        const bool clienteImpreso = EnviarLineasCliente(
            {QStringLiteral("Nombre: ") + texto::deAnsi(NombreCliente),
             QStringLiteral("RIF:") + texto::deAnsi(RIFCliente),
             QStringLiteral("Direccion:") + texto::deAnsi(DireccionCliente),
             (notaCredito ? QStringLiteral("Telefono:") : QStringLiteral("Telefono.:"))
                 + texto::deAnsi(TelefonoCliente)});
        if (!ImpresoraRespondio()) {
            throw SinRespuesta(
                QStringLiteral("los datos del cliente"),
                seguir ? QString()
                       : QStringLiteral("no se imprimió ninguna fila y la venta sigue en la rejilla; "
                                        "cuando responda, pulse %1 de nuevo")
                             .arg(TeclaDocumento(clase)));
        }
        // An open document takes no customer lines: this one goes without.
        if (seguir && !clienteImpreso)
            Nota(MensajeSinCliente.arg(documento.Nombre()));
        if (notaCredito) {
            int estado = 0;
            int error = 0;
            EnviarComando(estado, error, QByteArrayLiteral("i05") + LineaReferencia());
            if (!ImpresoraRespondio())
                throw SinRespuesta(QStringLiteral("la línea de referencia"));
        }
        RefrescarS2();
        ui->edlisto->SetActive(false);
        ui->ledFacturando->SetActive(true);

        TRejilla* items = ui->Items;
        const int filas = items->RowCount();
        for (int r = 0; r < filas; ++r) {
            // A row already on the printer's document is not printed again.
            if (Marca(r) != MarcaFila::Ninguna)
                continue;
            items->SetRow(r);
            ui->edItem->setText(items->Cells(0, r));
            ui->edCantidad->setText(items->Cells(1, r));
            ui->edPrecio->setText(items->Cells(2, r));
            ui->edImpuesto->setText(items->Cells(3, r));
            // The entry line now holds a grid row, not a catalogue product: a
            // later F7 must not take stock from the product looked up before.
            FilaProducto = -1;
            // A refused row shows its message; the next row still prints.
            ImprimirItemActual(r);
        }

        Cobrar(nullptr);
    } catch (...) {
        // It ended before its posting: what went out stays on the printer,
        // and the next F5 or F6 finishes it as it stands.
        if (documento.Conocido())
            documento.dejado = true;
        MostrarNotas();
        throw;
    }
    LeerEstatus(QByteArrayLiteral("S2"));
    MostrarNotas();
    if (!notaCredito) {
        // The sale is over: the grid and its running subtotal start again.
        ui->Items->SetRowCount(0);
        SubtotalVenta = 0.0;
    }
}

void TFMainFactura::TerminarDocumentoDejado(const EstadoS2& impresora)
{
    const TDocumentoImpresora& documento = DocumentoEnImpresora;
    const QString nombre = documento.Nombre();
    const bool factura = documento.clase == ClaseDocumento::Factura;
    // No customer form, no lines: what it holds is what it bills.
    ui->ledFacturando->SetActive(true);
    MostrarTotalesS2();
    const QString debido = ui->ltotal->text().trimmed();
    // Posted whole, also when a payment of it was taken before.
    const long double importe = impresora.Total() / 100.0L;
    Cobrar(&importe);
    LeerEstatus(QByteArrayLiteral("S2"));
    Aplicacion::MostrarMensaje(MensajeTerminado.arg(nombre, debido) + FilasQueSiguen(factura));
}

QString TFMainFactura::FilasQueSiguen(bool factura) const
{
    // An invoice took its own rows out of the grid; what is left is the
    // next sale's. A credit note keeps its rows anyway.
    return factura && ui->Items->RowCount() > 0 ? MensajeFilasSiguen : QString();
}

void TFMainFactura::DocumentoYaImpreso(bool avisar)
{
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    const QString nombre = documento.Nombre();
    const bool factura = documento.clase == ClaseDocumento::Factura;
    const long double importe = documento.total / 100.0L;
    // Its payment loop ended without an answer, its lamp left on.
    ui->ledFacturando->SetActive(false);
    CerrarFilasDelDocumento(documento.clase);
    documento.Olvidar();
    SumarDocumento(importe, nombre);
    if (avisar)
        Aplicacion::MostrarMensaje(MensajeYaImpreso.arg(nombre) + FilasQueSiguen(factura));
}

void TFMainFactura::DocumentoDesconocido()
{
    const TDocumentoImpresora& documento = DocumentoEnImpresora;
    const qint64 importe = cobros_.Actual() != 0 ? cobros_.De(cobros_.Actual()).importe : documento.total;
    QString aviso = MensajeCobroDesconocido.arg(documento.Nombre(), Importe(importe), QString())
                    + QStringLiteral(" No se imprimió nada.");
    // Its rows stay in the sale: printed again only once the journal says so.
    if (VentaPresente())
        aviso += QStringLiteral(" Sus filas siguen en la rejilla: si el diario la muestra cerrada, no las "
                                "imprima de nuevo.");
    ui->ledFacturando->SetActive(false);
    OlvidarDocumento();
    Aplicacion::MostrarMensaje(aviso);
}

void TFMainFactura::DocumentoDescartado()
{
    QString aviso = MensajeDescartado.arg(DocumentoEnImpresora.Nombre());
    if (VentaPresente())
        aviso += QStringLiteral(" Sus filas siguen en la venta y se imprimen de nuevo.");
    OlvidarDocumento();
    // Said before anything of the sale goes out again.
    Aplicacion::MostrarMensaje(aviso);
}

void TFMainFactura::SumarDocumento(long double importe, const QString& nombre)
{
    const QDate hoy = reloj::Hoy();
    const double monto = static_cast<double>(1.12L * importe);
    const bool anotado = cobros_.Actual() != 0;
    if (anotado) {
        // The record says first that the amount goes in, and what the day
        // held before and after: whatever stops the program from here on,
        // the next start finds the amount in "Totales.txt" or adds it, once.
        try {
            cobros_.Sumado(hoy, MDtotales, monto);
        } catch (const Error& e) {
            // Its record still says it was being paid: the next start asks
            // the printer, finds it closed and posts it. Nothing else may
            // take that record's place.
            cobros_.FijarActual(0);
            throw Error(frases::Unir(
                e.enEspanol(), QStringLiteral("La %1 se cerró en la impresora, pero su importe no se sumó "
                                              "todavía a los totales del día: se sumará la próxima vez que "
                                              "arranque el programa con la impresora.")
                                   .arg(nombre)));
        }
    }
    MDtotales.Sumar(hoy, QStringLiteral("Total1"), monto);
    if (anotado)
        GuardarTotalesConCobros({QStringLiteral("%1 de la %2").arg(Importe(importe), nombre)});
    else
        GuardarTotales();
}

void TFMainFactura::GuardarTotalesConCobros(const QStringList& importes)
{
    try {
        GuardarTotales();
    } catch (const Error& e) {
        const QString cuales = importes.join(QStringLiteral(", "));
        const QString quedan =
            importes.size() == 1
                ? QStringLiteral("El importe de %1 queda anotado en \"%2\" y se sumará").arg(cuales, cobro::Archivo)
                : QStringLiteral("Los importes de %1 quedan anotados en \"%2\" y se sumarán").arg(cuales, cobro::Archivo);
        throw Error(frases::Unir(e.enEspanol(),
                                 quedan + QStringLiteral(" a los totales del día la próxima vez que se guarde "
                                                         "\"%1\" o que arranque el programa.")
                                              .arg(ArchivoTotales)));
    }
}

void TFMainFactura::AnotarCobro(qint64 importe)
{
    const TDocumentoImpresora& documento = DocumentoEnImpresora;
    cobro::Registro registro;
    registro.clase = documento.clase;
    registro.numero = documento.numero;
    registro.importe = importe;
    registro.esperado = documento.NumeroCierre();
    cobros_.Cobrando(registro);
}

void TFMainFactura::ExigirCobroEscribible()
{
    if (cobros_.Bloqueado())
        VolverACargarCobros();
    try {
        cobros_.Comprobar();
    } catch (const Error& e) {
        throw Error(frases::Unir(QStringLiteral("El cobro no se podría anotar en \"%1\" hasta que se sume a los "
                                                "totales del día: %2")
                                     .arg(cobro::Archivo, e.enEspanol()),
                                 QStringLiteral("No se imprimió nada y la venta sigue en la rejilla.")));
    }
}

void TFMainFactura::VolverACargarCobros()
{
    try {
        cobros_.Cargar();
    } catch (const Error& e) {
        // Still there and unreadable: the check that follows says why. Moved
        // aside now: said, and billing goes on.
        if (!cobros_.Bloqueado())
            Aplicacion::MostrarMensaje(e.mensaje());
        return;
    }
    if (cobros_.Ids().isEmpty())
        return;
    // Settled as at a start: the summed ones against "Totales.txt" as it is
    // now; a payment begun becomes the document left open, which this key
    // then asks the printer about.
    TTablaTotales archivo;
    try {
        archivo.Cargar(ArchivoTotales);
    } catch (const Error&) {
        // The lines before a bad one tell what they hold; a file that cannot
        // be read at all tells nothing, and the records wait for one that can.
    }
    AsentarCobrosSumados(archivo);
    AdoptarCobroPendiente();
}

void TFMainFactura::QuitarCobro(int id)
{
    try {
        cobros_.Quitar(id);
    } catch (const Error& e) {
        throw Error(frases::Unir(e.enEspanol(), MensajeCobroSinEscribir));
    }
}

void TFMainFactura::AdoptarCobro(int id)
{
    const cobro::Registro& registro = cobros_.De(id);
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    documento.Olvidar();
    documento.clase = registro.clase;
    documento.numero = registro.numero;
    documento.esperado = registro.esperado;
    documento.total = registro.importe;
    documento.dejado = true;
    documento.cobrando = true;
    cobros_.FijarActual(id);
}

void TFMainFactura::AdoptarCobroPendiente()
{
    // The first payment begun is the document left open on the printer,
    // for F5 or F6 to finish; the others wait their turn.
    const QList<int> comenzados = cobros_.Comenzados();
    if (!comenzados.isEmpty())
        AdoptarCobro(comenzados.first());
}

void TFMainFactura::CargarCobroPendiente()
{
    cobros_.Cargar();
    AdoptarCobroPendiente();
}

void TFMainFactura::AsentarCobrosSumados(const TTablaTotales& archivo)
{
    QList<cobro::Pendientes::Asiento> asientos;
    try {
        asientos = cobros_.AsentarSumados(archivo, MDtotales);
    } catch (const Error& e) {
        throw Error(frases::Unir(frases::Unir(e.enEspanol(), QStringLiteral("Ningún cobro anotado se sumó a los "
                                                                            "totales del día ni se quitó: se "
                                                                            "revisan de nuevo al próximo "
                                                                            "arranque.")),
                                 MensajeCobroSinEscribir));
    }
    QStringList avisos;
    QStringList sumados;
    for (const cobro::Pendientes::Asiento& a : asientos) {
        const cobro::Registro& r = a.registro;
        const QString dia = TTablaTotales::TextoFecha(r.fecha);
        switch (a.estado) {
        case cobro::EnArchivo::Dentro:
            break;
        case cobro::EnArchivo::Fuera:
            sumados.append(QStringLiteral("%1 de la %2").arg(Importe(r.importe), cobro::Nombre(r)));
            avisos.append(MensajeCobroSumado.arg(cobro::Nombre(r), Importe(r.importe),
                                                 r.fecha == reloj::Hoy() ? QString() : u' ' + dia));
            break;
        case cobro::EnArchivo::SinExplicar: {
            const std::optional<double> total = archivo.Total1DelDia(r.fecha);
            const QString tiene = total ? QStringLiteral("un total de documentos de %1")
                                              .arg(numero::n82(*total).trimmed())
                                        : QStringLiteral("ningún total");
            avisos.append(MensajeCobroSinExplicar.arg(cobro::Nombre(r), Importe(r.importe), dia, tiene));
            break;
        }
        }
    }
    for (const QString& aviso : avisos)
        Aplicacion::MostrarMensaje(aviso);
    if (!sumados.isEmpty())
        GuardarTotalesConCobros(sumados);
}

void TFMainFactura::AsentarCobroPendiente()
{
    const QList<int> comenzados = cobros_.Comenzados();
    // Only the start-up's own answers settle a payment begun; without them,
    // F5 or F6 asks the printer as for any document left open.
    if (!RespuestasAlDia()) {
        for (int id : comenzados)
            Aplicacion::MostrarMensaje(MensajeCobroEspera.arg(cobro::Nombre(cobros_.De(id))));
        return;
    }
    for (const auto& [id, desenlace] : cobros_.DecidirComenzados(ultimoS2_, contador_)) {
        AdoptarCobro(id);
        const cobro::Registro registro = cobros_.De(id);
        const QString nombre = DocumentoEnImpresora.Nombre();
        // A document of amount 0 changes no total: nothing to tell of it.
        const bool avisar = registro.importe != 0;
        switch (desenlace) {
        case cobro::Desenlace::Abierto:
            Aplicacion::MostrarMensaje(MensajeCobroAbierto.arg(nombre));
            return;
        case cobro::Desenlace::Cerrado:
            DocumentoYaImpreso(avisar);
            break;
        case cobro::Desenlace::Perdido:
            OlvidarDocumento();
            if (avisar)
                Aplicacion::MostrarMensaje(MensajeCobroPerdido.arg(nombre, Importe(registro.importe)));
            break;
        case cobro::Desenlace::Desconocido:
            OlvidarDocumento();
            if (avisar)
                Aplicacion::MostrarMensaje(MensajeCobroDesconocido.arg(nombre, Importe(registro.importe),
                                                                       CuandoSeCerro));
            break;
        }
    }
    AdoptarCobroPendiente();
}

// --- notes for the cashier ---

void TFMainFactura::Nota(const QString& texto)
{
    if (reteniendoNotas_)
        notas_.append(texto);
    else
        Aplicacion::MostrarMensaje(texto);
}

void TFMainFactura::MostrarNotas()
{
    reteniendoNotas_ = false;
    const QStringList notas = std::exchange(notas_, QStringList());
    for (const QString& nota : notas)
        Aplicacion::MostrarMensaje(nota);
}

QByteArray TFMainFactura::LineaReferencia() const
{
    // At least 40 characters; a longer reference goes whole.
    QByteArray r = "Factura: " + NumeroFactura + " Impresora: " + texto::aAnsi(ui->limp->text());
    if (r.size() < 40)
        r.append(40 - r.size(), ' ');
    return r;
}

// --- payment and day posting ---

long double TFMainFactura::LeerTotalMostrado() const
{
    // The label shows "%8.2n": take the locale's group separator out, so
    // that under a decimal-point locale the point stays a decimal point.
    QString t = ui->ltotal->text();
    t.remove(QLocale().groupSeparator());
    return numero::leer(t);
}

void TFMainFactura::btTotalizarClick()
{
    Cobrar(nullptr);
}

void TFMainFactura::Cobrar(const long double* importe)
{
    const long double apertura = LeerTotalMostrado();
    const long double aSumar = importe ? *importe : apertura;
    TDocumentoImpresora& documento = DocumentoEnImpresora;
    // Written before the payment that may close the document: a program that
    // stops between that payment and the posting finds it at its next start.
    // A document key that opened nothing on the printer has nothing to pay.
    if (documento.Conocido()) {
        try {
            AnotarCobro(static_cast<qint64>(std::llround(aSumar * 100)));
        } catch (const Error& e) {
            throw Error(frases::Unir(e.enEspanol(), QStringLiteral("No se envió el pago: pulse F5 o F6 para "
                                                                   "terminar la %1 cuando se pueda escribir.")
                                                        .arg(documento.Nombre())));
        }
        documento.cobrando = true;
    }
    for (int pasada = 1;; ++pasada) {
        Subtotal();
        const QString mostrado = ui->ltotal->text();
        const long double monto = LeerTotalMostrado();
        Pagar(QByteArrayLiteral("01"), static_cast<double>(monto));
        const bool respondio = ImpresoraRespondio();
        // A status request without answer ends here: the payment may have
        // closed the document, and only the printer can tell.
        RefrescarS2();
        if (monto <= 0)
            break;
        // A payment that leaves the amount due as it was was not taken.
        if (ui->ltotal->text() == mostrado || pasada >= MaximoPasadasPago) {
            ui->ledFacturando->SetActive(false);
            if (!respondio)
                throw SinRespuesta(QStringLiteral("el pago de %1").arg(numero::n82(monto).trimmed()));
            throw Error(MensajePagoRechazado.arg(numero::n82(monto).trimmed()));
        }
    }
    ui->ledFacturando->SetActive(false);
    // The document is closed: its rows leave the sale before the posting, so
    // that a posting that fails can never bill them a second time.
    const QString nombre = documento.Conocido() ? documento.Nombre() : NombreDocumento(ClaseEnCurso());
    CerrarFilasDelDocumento(documento.clase);
    contador_.Cerrado(documento);
    documento.Olvidar();
    SumarDocumento(aSumar, nombre);
}

// --- kitchen ticket ---

void TFMainFactura::btCocinaClick()
{
    EmpezarAccion();
    // The printer takes no ticket while a fiscal document is open on it:
    // one the till follows, or one its last answer showed.
    ExigirSinDocumento(true);
    if (ultimoS2_.MuestraAbierto()) {
        if (!ultimoS2_.muestraDocumento)
            throw Error(MensajeImpresoraAbierta);
        TDocumentoImpresora hallado;
        hallado.Adoptar(ultimoS2_);
        throw Error(MensajeAbierta.arg(hallado.Nombre(), hallado.Tecla()));
    }
    // The invoice number is neither emptied nor taken here.
    VaciarCliente(false);
    Fcliente->exec();
    TomarCliente(false);
    ui->edlisto->SetActive(true);

    auto enviar = [](const QString& linea) {
        EnviarComando(EstadoImpresora, ErrorImpresora, texto::aAnsi(linea));
    };
    enviar(QStringLiteral("800-") + AjustarCampo(texto::deAnsi(NombreCliente), 32, true));
    // A ticket with no port to print on is neither sent on nor posted; the
    // printer's own answers, as ever, are not looked at.
    if (FaltaPuerto()) {
        ui->edlisto->SetActive(false);
        throw SinPuerto();
    }
    const TRejilla* items = ui->Items;
    for (int r = 0; r < items->RowCount(); ++r) {
        // A row that does not parse stops the ticket before "810" and the posting.
        const long double precio = numero::leer(items->Cells(2, r));
        const long double cantidad = numero::leer(items->Cells(1, r));
        enviar(QStringLiteral("800-") + AjustarCampo(items->Cells(0, r), 32, true)
               + AjustarCampo(items->Cells(1, r), 2, false)
               + AjustarCampo(items->Cells(2, r), 10, false)
               + AjustarCampo(numero::general(cantidad * precio), 10, false));
    }
    enviar(QStringLiteral("810"));
    // The lamp stays on: the next printed item or document puts it out.
    AcumularTotalDia(QStringLiteral("Total2"), static_cast<double>(1.12L * SubtotalVenta));
}

// --- X and Z reports ---

void TFMainFactura::Button11Click()
{
    EmpezarAccion();
    EnviarComando(EstadoImpresora, ErrorImpresora, QByteArrayLiteral("I0X"));
    if (FaltaPuerto())
        throw SinPuerto();
}

void TFMainFactura::Button10Click()
{
    EmpezarAccion();
    EnviarComando(EstadoImpresora, ErrorImpresora, QByteArrayLiteral("I0Z"));
    if (FaltaPuerto())
        throw SinPuerto();
}
