/*
 * Emulates a fiscal printer. Each command is logged raw, may be refused by the test options, and
 * is then dispatched by its first byte or its whole text to a handler in Estado. A handler checks
 * the format, then the open document, then the range, and either refuses with an error code or
 * changes the counters and prints journal lines. At most one document is open at a time: an
 * invoice or credit note, opened by its first sale or return line and closed by the payment that
 * covers it, or a non-fiscal slip, opened by a kitchen line and closed by "810". Day totals grow
 * at each close and reset at a Z report, and the S1..S5 answers are built from this state as
 * fixed-width fields.
 */
#include "FiscalEngine.h"

#include "Diario.h"

#include <QList>
#include <QMap>
#include <stdexcept>

namespace fpemu {

namespace {

// Width of the paper roll in characters; the descriptions of 40 fit with room
// for the tax letter.
constexpr int kAncho = 48;

// The largest amount due the S2 answer can carry: 13 digits of hundredths
// times 100000 leave 8 digits of hundredths.
constexpr qint64 kMaximoDocumento = 99'999'999;

// Indexes every per-rate array; kTasas is their count, and the sale and return codes in lineaVenta
// follow the same order.
enum Tasa { TasaA, TasaB, TasaC, TasaE, kTasas };
// Whole percents, so 12 means 12 %.
constexpr int kPorcentaje[kTasas] = {12, 10, 8, 0};
constexpr char kLetra[kTasas] = {'A', 'B', 'C', 'E'};

// The kind of document now open; Ninguno when none is.
enum class Documento { Ninguno, Factura, NotaCredito, NoFiscal };

// Rounds num / den half away from zero; den > 0.
qint64 dividirRedondeando(qint64 num, qint64 den)
{
    // Works on the magnitude so that negatives round away from zero too: 25/10 gives 3 and -25/10
    // gives -3.
    const qint64 q = (num < 0 ? -num : num);
    const qint64 r = (q + den / 2) / den;
    return num < 0 ? -r : r;
}

bool esControl(char c)
{
    // The unsigned cast keeps bytes 0x80..0xFF, negative as char, from counting as control bytes.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool textoImprimible(const QByteArray& t)
{
    // Stops at the first control byte; bytes above 0x7F pass, and an empty text counts as
    // printable.
    for (char c : t)
        if (esControl(c))
            return false;
    return true;
}

bool soloDigitos(const QByteArray& t)
{
    // An empty text is not digits, so a field of digits can never be empty.
    if (t.isEmpty())
        return false;
    for (char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A digit field as the link forms it: leading zeros, then an optional "-",
// then at least one digit ("0000002500", "000000-500").
bool leerCampo(const QByteArray& t, bool admiteSigno, qint64* valor)
{
    qsizetype i = 0;
    // Only zeros before the sign are skipped: "000000-500" gives -500 when a sign is allowed,
    // while "00-0" gives 0.
    while (i < t.size() && t[i] == '0')
        ++i;
    bool negativo = false;
    if (i < t.size() && t[i] == '-') {
        if (!admiteSigno)
            return false;
        negativo = true;
        ++i;
    }
    const QByteArray resto = t.mid(i);
    if (resto.isEmpty()) {
        // A sign with no digit after it, as in "-", is a format error.
        if (negativo)
            return false;
        *valor = 0;  // all zeros
        return true;
    }
    // Any space or second sign after the leading zeros fails here.
    if (!soloDigitos(resto))
        return false;
    const qint64 v = resto.toLongLong();
    *valor = negativo ? -v : v;
    return true;
}

QByteArray ceros(qint64 v, int ancho)
{
    // Pads on the left and cuts anything longer to its first ancho characters: (7, 4) gives "0007"
    // and (123456, 4) gives "1234". A negative pads before the sign, as in "000-5".
    return QByteArray::number(v).rightJustified(ancho, '0', true);
}

// Amounts on paper: "." between thousands and "," before the cents, as the
// printer prints whatever the locale of whoever reads the journal.
QByteArray monto(qint64 centimos)
{
    const bool negativo = centimos < 0;
    const qint64 a = negativo ? -centimos : centimos;
    QByteArray entero = QByteArray::number(a / 100);
    // Dots are inserted from the right towards the left, so each insertion leaves earlier
    // positions alone: 123456 gives "1.234,56" and -5 gives "-0,05".
    for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
        entero.insert(i, '.');
    return (negativo ? "-" : "") + entero + ',' + ceros(a % 100, 2);
}

QByteArray cantidad(qint64 valor, int decimales)
{
    // The scale is 10^decimales: (2500, 3) gives "2,500" and (200, 2) gives "2,00".
    qint64 escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    return QByteArray::number(valor / escala) + ',' + ceros(valor % escala, decimales);
}

// Text left, text right, on one line of the roll.
QByteArray aLosLados(const QByteArray& izquierda, const QByteArray& derecha)
{
    // At least one space always separates the two texts, so a line whose texts exceed 47
    // characters runs past the roll's width. Example: "SUBTOTAL" with "1.234,56" gets 32 spaces,
    // filling 48.
    const qsizetype hueco = kAncho - izquierda.size() - derecha.size();
    return izquierda + QByteArray(hueco > 1 ? hueco : 1, ' ') + derecha;
}

QByteArray centrado(const QByteArray& t)
{
    // Only a left margin is added; a title of 10 characters gets 19 spaces, and one wider than the
    // roll gets none.
    const qsizetype margen = (kAncho - t.size()) / 2;
    return QByteArray(margen > 0 ? margen : 0, ' ') + t;
}

QByteArray recortarDerecha(QByteArray t)
{
    // Strips the space padding of fixed-width fields; any other trailing byte stays.
    while (!t.isEmpty() && t.endsWith(' '))
        t.chop(1);
    return t;
}

// The raw log keeps one command per line: a control byte inside a command
// (which no valid command holds) is written as \xHH so it cannot break a line.
QByteArray paraRegistro(const QByteArray& comando)
{
    QByteArray r;
    r.reserve(comando.size());
    for (char c : comando) {
        if (esControl(c))
            r += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0').toUpper();
        else
            r += c;
    }
    return r;
}

}  // namespace

// Error codes the printer gives (0..99); docs/emulator.md lists them.
namespace err {
constexpr int Ninguno = 0;
constexpr int Desconocido = 1;
constexpr int Formato = 2;
constexpr int Rango = 3;
constexpr int DocumentoFiscalAbierto = 10;
constexpr int SinDocumentoFiscal = 11;
constexpr int NoFiscalAbierto = 12;
constexpr int SinNoFiscal = 13;
constexpr int VentaEnNotaCredito = 14;
constexpr int DevolucionEnFactura = 15;
constexpr int PagoEnCurso = 16;
constexpr int SinMensaje = 17;
constexpr int ClaveIncorrecta = 20;
constexpr int FallaTexto = 90;
constexpr int FallaN = 91;
}  // namespace err

struct FiscalEngine::Estado {
    // op has to be declared before diario and registro: members are initialised in declaration
    // order, and both Salidas are built from op after the options have been moved into it.
    Opciones op;
    Salida diario;
    Salida registro;

    // Counters kept across days.
    int ultimaFactura = 0;
    int ultimaNotaCredito = 0;
    int ultimoNoFiscal = 0;
    int ultimoZ = 0;

    // The day since the last Z.
    int facturasDia = 0;
    int notasCreditoDia = 0;
    int noFiscalesDia = 0;
    qint64 baseFacturas[kTasas] = {};
    qint64 impuestoFacturas[kTasas] = {};
    qint64 baseNotas[kTasas] = {};
    qint64 impuestoNotas[kTasas] = {};

    // Customer lines waiting for the next fiscal document, by line number
    // ("i05" of a credit note may be longer than the rest).
    QMap<int, QByteArray> cabecera;

    // The open document.
    Documento doc = Documento::Ninguno;
    // Amounts of the open document in hundredths, per rate; lineas counts its accepted sale or
    // return lines, and pagos counts its payments.
    qint64 base[kTasas] = {};
    qint64 impuesto[kTasas] = {};
    qint64 pagado = 0;
    int lineas = 0;
    int pagos = 0;

    // Set by a correct cashier password; nothing in this engine clears it again.
    bool cajero = false;
    QByteArray mensajeComercial;
    // Counts only the commands that come through FiscalEngine::ejecutar, not those through
    // estado(); rechazarN is measured against it.
    qint64 comandosRecibidos = 0;

    Estado(Opciones o)
        : op(std::move(o)),
          diario(op.diario, op.silencioso),
          registro(op.registro, op.silencioso, "> ")
    {
        // A journal or log file that could not be opened makes construction throw, so no engine
        // runs with a lost output. Silent outputs have an empty fallo and pass.
        if (!diario.fallo().isEmpty())
            throw std::runtime_error(diario.fallo().toStdString());
        if (!registro.fallo().isEmpty())
            throw std::runtime_error(registro.fallo().toStdString());
    }

    // A clock in the options, when one is set, replaces the system time for every date the engine
    // prints or answers.
    QDateTime ahora() const { return op.reloj ? op.reloj() : QDateTime::currentDateTime(); }

    QByteArray identificacion() const
    {
        // Cut or space-padded to exactly 10 characters, so the fields after it in S1 keep their
        // columns.
        return op.identificacion.left(10).leftJustified(10, ' ');
    }

    // A non-fiscal slip is open too, but it is not fiscal.
    bool fiscalAbierto() const { return doc == Documento::Factura || doc == Documento::NotaCredito; }

    qint64 subtotal() const
    {
        qint64 s = 0;
        for (qint64 b : base)
            s += b;
        return s;
    }
    qint64 impuestoTotal() const
    {
        qint64 s = 0;
        for (qint64 i : impuesto)
            s += i;
        return s;
    }
    qint64 total() const { return subtotal() + impuestoTotal(); }
    // Zero whenever no fiscal document is open, so the S2 amount due reads zero between documents.
    qint64 porPagar() const { return fiscalAbierto() ? total() - pagado : 0; }

    // Base plus tax of the invoices closed since the last Z, in hundredths; credit notes are
    // summed apart by notasDia.
    qint64 ventasDia() const
    {
        qint64 s = 0;
        for (int t = 0; t < kTasas; ++t)
            s += baseFacturas[t] + impuestoFacturas[t];
        return s;
    }
    qint64 notasDia() const
    {
        qint64 s = 0;
        for (int t = 0; t < kTasas; ++t)
            s += baseNotas[t] + impuestoNotas[t];
        return s;
    }

    int codigoEstado() const
    {
        // 1 and 3 are an invoice or credit note before any payment, 2 and 4 the same once a
        // payment has been made, and 5 a non-fiscal slip.
        switch (doc) {
        case Documento::Ninguno: return 0;
        case Documento::Factura: return pagos > 0 ? 2 : 1;
        case Documento::NotaCredito: return pagos > 0 ? 4 : 3;
        case Documento::NoFiscal: return 5;
        }
        return 0;
    }

    // The status code is read when the answer is built, after the handler has run: the payment
    // that closes an invoice answers with status 0.
    Respuesta acepta() { return {true, codigoEstado(), err::Ninguno, {}}; }
    Respuesta rechaza(int error) { return {false, codigoEstado(), error, {}}; }

    // Refusal for a command that needs no document open at all.
    int sinDocumento() const
    {
        // Returns 0 when nothing is open, so the callers' `if (const int e = ...)` goes on only
        // then.
        if (fiscalAbierto())
            return err::DocumentoFiscalAbierto;
        if (doc == Documento::NoFiscal)
            return err::NoFiscalAbierto;
        return err::Ninguno;
    }

    QByteArray fechaHora() const
    {
        return ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1();
    }

    QList<QByteArray> encabezado(const QByteArray& titulo) const
    {
        // Four lines: a rule of '=', the title centred, the identification left with the date and
        // time right, then a rule of '-'.
        return {QByteArray(kAncho, '='), centrado(titulo), aLosLados(identificacion(), fechaHora()),
                QByteArray(kAncho, '-')};
    }

    Respuesta ejecutar(const QByteArray& c);
    Respuesta lineaCliente(const QByteArray& c);
    Respuesta lineaVenta(const QByteArray& c, bool devolucion);
    Respuesta subtotalDocumento();
    Respuesta pago(const QByteArray& c);
    Respuesta reporte(bool z);
    Respuesta lineaCocina(const QByteArray& c);
    Respuesta finCocina();
    Respuesta pruebaImpresion();
    Respuesta visor(const QByteArray& texto);
    Respuesta programarMensaje(const QByteArray& c);
    Respuesta imprimirMensaje();
    Respuesta ingresoCajero(const QByteArray& c);
    Respuesta respuestaEstado(const QByteArray& c);

    void abrirFiscal(Documento tipo);
    void cerrarFiscal(qint64 cambio);
    QList<QByteArray> contadores() const;
    QByteArray textoS1() const;
    QByteArray textoS2() const;
};

Respuesta FiscalEngine::Estado::ejecutar(const QByteArray& c)
{
    // An empty command is refused as unknown before c[0] is read.
    if (c.isEmpty())
        return rechaza(err::Desconocido);
    const char p = c[0];
    // The switch on the first byte runs before the whole-text checks below, so a command whose
    // first byte is listed here never reaches them.
    switch (p) {
    case 'i': return lineaCliente(c);
    case '!': case '"': case '#': case ' ': return lineaVenta(c, false);
    case 'd': return lineaVenta(c, true);
    case '3': return c.size() == 1 ? subtotalDocumento() : rechaza(err::Formato);
    case '2': return pago(c);
    case '5': return ingresoCajero(c);
    case 'x': return c.size() == 1 ? pruebaImpresion() : rechaza(err::Formato);
    case 'a':
        return c.size() == 1 ? visor("Fecha y hora: " + ahora().toString(QStringLiteral("dd/MM/yy HH:mm:ss")).toLatin1())
                             : rechaza(err::Formato);
    case 'y':
        // "y" plus at most 40 printable characters for the display.
        if (c.size() > 41 || !textoImprimible(c))
            return rechaza(err::Formato);
        return visor(c.mid(1));
    case 'b': return c.size() == 1 ? imprimirMensaje() : rechaza(err::Formato);
    default: break;
    }
    if (c == "I0X")
        return reporte(false);
    if (c == "I0Z")
        return reporte(true);
    if (c.startsWith("800-"))
        return lineaCocina(c);
    if (c == "810")
        return finCocina();
    if (c.startsWith("PI"))
        return programarMensaje(c);
    // S1..S5 are also accepted here; unlike through estado(), they count towards rechazarN.
    if (c.size() == 2 && c[0] == 'S' && c[1] >= '1' && c[1] <= '5')
        return respuestaEstado(c);
    return rechaza(err::Desconocido);
}

// "i" + line number (01..99) + 40 characters; line 05 may be longer, as the
// credit note's reference line is sent whole.
Respuesta FiscalEngine::Estado::lineaCliente(const QByteArray& c)
{
    if (c.size() < 43 || !soloDigitos(c.mid(1, 2)) || !textoImprimible(c))
        return rechaza(err::Formato);
    const int numero = c.mid(1, 2).toInt();
    if (numero < 1 || (c.size() > 43 && numero != 5))
        return rechaza(err::Formato);
    // Customer lines are taken only while no document is open; they wait for the next invoice or
    // credit note.
    if (const int e = sinDocumento())
        return rechaza(e);
    // Line 01 starts a new header, so lines left from a document that never
    // opened do not head a later one.
    if (numero == 1)
        cabecera.clear();
    // The "i" and the number are dropped, and a line number sent again replaces its earlier text.
    cabecera[numero] = c.mid(3);
    return acepta();
}

void FiscalEngine::Estado::abrirFiscal(Documento tipo)
{
    // Resets the document's totals; the number printed is last plus one, because the counter is
    // raised only when cerrarFiscal closes the document.
    doc = tipo;
    for (int t = 0; t < kTasas; ++t)
        base[t] = impuesto[t] = 0;
    pagado = 0;
    lineas = 0;
    pagos = 0;
    const bool factura = tipo == Documento::Factura;
    const int numero = (factura ? ultimaFactura : ultimaNotaCredito) + 1;
    QList<QByteArray> papel =
        encabezado((factura ? "FACTURA " : "NOTA DE CREDITO ") + ceros(numero, 8));
    if (cajero)
        papel << "Cajero 01";
    // cabecera is a QMap keyed by line number, so the lines print in ascending number whatever
    // order they arrived in.
    for (const QByteArray& l : std::as_const(cabecera))
        papel << recortarDerecha(l);
    if (!cabecera.isEmpty())
        papel << QByteArray(kAncho, '-');
    // Waiting lines head only this document; the rule above prints only when there were some.
    cabecera.clear();
    diario.lineas(papel);
}

// Sale line: code + price (10) + quantity in thousandths (8) + description (40).
// Return line: "d" + code + price (10) + quantity in hundredths (8) + description (40).
Respuesta FiscalEngine::Estado::lineaVenta(const QByteArray& c, bool devolucion)
{
    const int inicio = devolucion ? 1 : 0;
    // Sale layout: code at 0, price at 1..10, quantity at 11..18 and description at 19..58, 59
    // bytes in all; a return is the same shifted right by its "d".
    if (c.size() != 59 + inicio)
        return rechaza(err::Formato);
    int tasa = -1;
    const char codigo = c[inicio];
    static const char kCodigosVenta[kTasas] = {'!', '"', '#', ' '};
    static const char kCodigosDevolucion[kTasas] = {'1', '2', '3', '0'};
    // Maps the rate code to its index: "!" "\"" "#" " " for sales and "1" "2" "3" "0" for returns
    // give A, B, C and E.
    for (int t = 0; t < kTasas; ++t)
        if (codigo == (devolucion ? kCodigosDevolucion : kCodigosVenta)[t])
            tasa = t;
    qint64 precio = 0;
    qint64 cant = 0;
    const QByteArray descripcion = c.mid(inicio + 19);
    // The price may be negative; the quantity may not, and a quantity of zero is refused below as
    // out of range.
    if (tasa < 0 || !leerCampo(c.mid(inicio + 1, 10), true, &precio)
        || !leerCampo(c.mid(inicio + 11, 8), false, &cant) || !textoImprimible(descripcion))
        return rechaza(err::Formato);
    if (cant == 0)
        return rechaza(err::Rango);

    // The state checks come after the format checks, so a malformed line is a format error
    // whatever document is open.
    const Documento tipo = devolucion ? Documento::NotaCredito : Documento::Factura;
    if (doc == Documento::NoFiscal)
        return rechaza(err::NoFiscalAbierto);
    if (doc == Documento::Factura && devolucion)
        return rechaza(err::DevolucionEnFactura);
    if (doc == Documento::NotaCredito && !devolucion)
        return rechaza(err::VentaEnNotaCredito);
    // Once a payment has been made, no line can be added to the document.
    if (pagos > 0)
        return rechaza(err::PagoEnCurso);

    // Each line is rounded on its own, and its tax from its rounded amount. Example: price
    // 0000002500 with quantity 00002000 (2 units) gives 2500*2000/1000 = 5000, and at rate A,
    // 5000*12/100 = 600. The largest price times the largest quantity, about 10^18, still fits in
    // qint64.
    const qint64 importe = dividirRedondeando(precio * cant, devolucion ? 100 : 1000);
    const qint64 iva = dividirRedondeando(importe * kPorcentaje[tasa], 100);
    // With no document open the sums start at zero, because the new line will open one.
    const bool abre = doc == Documento::Ninguno;
    const qint64 nuevoSubtotal = (abre ? 0 : subtotal()) + importe;
    const qint64 nuevoImpuesto = (abre ? 0 : impuestoTotal()) + iva;
    // A negative price lowers the document, never below zero; nor can the
    // document outgrow what the S2 answer can show.
    if (nuevoSubtotal < 0 || nuevoImpuesto < 0 || nuevoSubtotal + nuevoImpuesto > kMaximoDocumento)
        return rechaza(err::Rango);

    // The document opens only after every check has passed, so a refused first line prints no
    // header and consumes no number.
    if (abre)
        abrirFiscal(tipo);
    base[tasa] += importe;
    impuesto[tasa] += iva;
    ++lineas;
    // Two journal lines: the trimmed description, with " (DEV)" for a return, then the quantity
    // and unit price on the left and the amount with its rate letter on the right.
    diario.lineas({recortarDerecha(descripcion) + (devolucion ? " (DEV)" : ""),
                   aLosLados("  " + cantidad(cant, devolucion ? 2 : 3) + " x " + monto(precio),
                             monto(importe) + ' ' + kLetra[tasa])});
    return acepta();
}

Respuesta FiscalEngine::Estado::subtotalDocumento()
{
    if (doc == Documento::NoFiscal)
        return rechaza(err::NoFiscalAbierto);
    if (!fiscalAbierto())
        return rechaza(err::SinDocumentoFiscal);
    // Only prints; POR PAGAR already takes off any payments made.
    diario.lineas({QByteArray(kAncho, '-'), aLosLados("SUBTOTAL", monto(subtotal())),
                   aLosLados("IVA", monto(impuestoTotal())), aLosLados("POR PAGAR", monto(porPagar()))});
    return acepta();
}

// "2" + payment code (two digits, or one as the link sends a short code) +
// amount in hundredths (12 digits).
Respuesta FiscalEngine::Estado::pago(const QByteArray& c)
{
    // 14 bytes carry a one-digit payment code and 15 bytes a two-digit one; the amount is always
    // the last 12.
    if (c.size() != 14 && c.size() != 15)
        return rechaza(err::Formato);
    const QByteArray codigo = c.mid(1, c.size() - 13);
    qint64 importe = 0;
    if (!soloDigitos(codigo) || !leerCampo(c.right(12), true, &importe))
        return rechaza(err::Formato);
    // A negative amount passes the format check but is refused as out of range.
    if (importe < 0)
        return rechaza(err::Rango);
    if (doc == Documento::NoFiscal)
        return rechaza(err::NoFiscalAbierto);
    if (!fiscalAbierto())
        return rechaza(err::SinDocumentoFiscal);

    // The amount due is taken before this payment is added, so the change is whatever exceeds it.
    // Example: 5600 due, a payment of 5000 prints RESTA 6,00; a further 1000 closes with change
    // 4,00.
    const qint64 debe = porPagar();
    ++pagos;
    pagado += importe;
    diario.linea(aLosLados("PAGO " + codigo, monto(importe)));
    // A payment of zero closes only a document whose total is zero; otherwise it still counts as a
    // payment and blocks further lines.
    if (importe >= debe)
        cerrarFiscal(importe - debe);
    else
        diario.linea(aLosLados("RESTA", monto(porPagar())));
    return acepta();
}

void FiscalEngine::Estado::cerrarFiscal(qint64 cambio)
{
    const bool factura = doc == Documento::Factura;
    QList<QByteArray> papel{QByteArray(kAncho, '-')};
    for (int t = 0; t < kTasas; ++t) {
        // Rates the document did not use are left off the slip, unlike the day counters, which
        // list every rate.
        if (base[t] == 0 && impuesto[t] == 0)
            continue;
        const QByteArray tasa = QByteArray(1, kLetra[t]) + " (" + QByteArray::number(kPorcentaje[t]) + "%)";
        papel << aLosLados("BASE " + tasa, monto(base[t])) << aLosLados("IVA " + tasa, monto(impuesto[t]));
    }
    papel << aLosLados("SUBTOTAL", monto(subtotal())) << aLosLados("IVA", monto(impuestoTotal()))
          << aLosLados("TOTAL", monto(total())) << aLosLados("CAMBIO", monto(cambio));
    if (!mensajeComercial.isEmpty())
        papel << recortarDerecha(mensajeComercial);
    // The number is raised here, so the FIN line matches the number the header printed as last
    // plus one.
    if (factura) {
        ++ultimaFactura;
        ++facturasDia;
        for (int t = 0; t < kTasas; ++t) {
            baseFacturas[t] += base[t];
            impuestoFacturas[t] += impuesto[t];
        }
        papel << centrado("FIN FACTURA " + ceros(ultimaFactura, 8));
    } else {
        ++ultimaNotaCredito;
        ++notasCreditoDia;
        for (int t = 0; t < kTasas; ++t) {
            baseNotas[t] += base[t];
            impuestoNotas[t] += impuesto[t];
        }
        papel << centrado("FIN NOTA DE CREDITO " + ceros(ultimaNotaCredito, 8));
    }
    papel << QByteArray(kAncho, '=');
    diario.lineas(papel);
    // After the close nothing is open and the document totals are zero again; the cashier and the
    // commercial message stay.
    doc = Documento::Ninguno;
    for (int t = 0; t < kTasas; ++t)
        base[t] = impuesto[t] = 0;
    pagado = 0;
    lineas = 0;
    pagos = 0;
}

QList<QByteArray> FiscalEngine::Estado::contadores() const
{
    QList<QByteArray> l;
    l << aLosLados("Facturas del dia", QByteArray::number(facturasDia))
      << aLosLados("Ultima factura", ceros(ultimaFactura, 8));
    for (int t = 0; t < kTasas; ++t) {
        const QByteArray tasa = QByteArray(1, kLetra[t]) + " (" + QByteArray::number(kPorcentaje[t]) + "%)";
        l << aLosLados("  Base " + tasa, monto(baseFacturas[t])) << aLosLados("  IVA " + tasa, monto(impuestoFacturas[t]));
    }
    l << aLosLados("Total ventas", monto(ventasDia()))
      << aLosLados("Notas de credito del dia", QByteArray::number(notasCreditoDia))
      << aLosLados("Ultima nota de credito", ceros(ultimaNotaCredito, 8))
      << aLosLados("Total notas de credito", monto(notasDia()))
      << aLosLados("Neto del dia", monto(ventasDia() - notasDia()))
      << aLosLados("Comprobantes no fiscales", QByteArray::number(noFiscalesDia));
    return l;
}

Respuesta FiscalEngine::Estado::reporte(bool z)
{
    // Both reports are refused while any document is open.
    if (const int e = sinDocumento())
        return rechaza(e);
    QList<QByteArray> papel =
        encabezado(z ? "REPORTE Z " + ceros(ultimoZ + 1, 4) : QByteArray("REPORTE X"));
    papel << contadores() << QByteArray(kAncho, '=');
    diario.lineas(papel);
    if (z) {
        // A new day: its counters start from zero, document numbers go on.
        ++ultimoZ;
        facturasDia = notasCreditoDia = noFiscalesDia = 0;
        for (int t = 0; t < kTasas; ++t)
            baseFacturas[t] = impuestoFacturas[t] = baseNotas[t] = impuestoNotas[t] = 0;
        // Customer lines sent before a Z do not head a document of the new day.
        cabecera.clear();
    }
    return acepta();
}

// "800-" + 32 characters (the ticket's name line) or + 54 (a row).
Respuesta FiscalEngine::Estado::lineaCocina(const QByteArray& c)
{
    // 36 bytes are "800-" plus a 32-character name line, and 58 bytes "800-" plus a 54-character
    // row.
    if ((c.size() != 36 && c.size() != 58) || !textoImprimible(c))
        return rechaza(err::Formato);
    if (fiscalAbierto())
        return rechaza(err::DocumentoFiscalAbierto);
    // The first kitchen line opens the slip with its header; any later one is only added to it.
    if (doc == Documento::Ninguno) {
        doc = Documento::NoFiscal;
        diario.lineas(encabezado("COMPROBANTE NO FISCAL " + ceros(ultimoNoFiscal + 1, 8)));
    }
    diario.linea(recortarDerecha(c.mid(4)));
    return acepta();
}

Respuesta FiscalEngine::Estado::finCocina()
{
    // A fiscal document open gives error 10; no slip open gives error 13.
    if (fiscalAbierto())
        return rechaza(err::DocumentoFiscalAbierto);
    if (doc != Documento::NoFiscal)
        return rechaza(err::SinNoFiscal);
    // The slip's number is raised only here, which matches the last-plus-one number its header
    // printed.
    ++ultimoNoFiscal;
    ++noFiscalesDia;
    doc = Documento::Ninguno;
    diario.lineas({centrado("FIN COMPROBANTE NO FISCAL " + ceros(ultimoNoFiscal, 8)), QByteArray(kAncho, '=')});
    return acepta();
}

Respuesta FiscalEngine::Estado::pruebaImpresion()
{
    if (const int e = sinDocumento())
        return rechaza(e);
    QList<QByteArray> papel = encabezado("PRUEBA DE IMPRESION");
    for (int t = 0; t < kTasas; ++t)
        papel << aLosLados(QByteArray("Tasa ") + kLetra[t], QByteArray::number(kPorcentaje[t]) + " %");
    QByteArray muestra;
    // All 95 printable ASCII characters from space to "~", printed as one line of 48 and one of
    // 47.
    for (int ch = 0x20; ch < 0x7F; ++ch)
        muestra += static_cast<char>(ch);
    for (qsizetype i = 0; i < muestra.size(); i += kAncho)
        papel << muestra.mid(i, kAncho);
    papel << QByteArray(kAncho, '=');
    diario.lineas(papel);
    return acepta();
}

// The display is not paper, so it works whatever document is open; the
// journal notes what it shows.
Respuesta FiscalEngine::Estado::visor(const QByteArray& texto)
{
    diario.linea("[VISOR] " + texto);
    return acepta();
}

// "PI" + 50 characters: the commercial message printed at the foot of every
// later invoice and credit note.
Respuesta FiscalEngine::Estado::programarMensaje(const QByteArray& c)
{
    // "PI" plus 50 characters, 52 bytes; the message keeps its padding, S5 shows it whole, and the
    // paper trims it.
    if (c.size() != 52 || !textoImprimible(c))
        return rechaza(err::Formato);
    if (const int e = sinDocumento())
        return rechaza(e);
    mensajeComercial = c.mid(2);
    diario.linea("[MENSAJE COMERCIAL PROGRAMADO] " + recortarDerecha(mensajeComercial));
    return acepta();
}

// "b": prints the programmed commercial message on a slip of its own.
Respuesta FiscalEngine::Estado::imprimirMensaje()
{
    if (const int e = sinDocumento())
        return rechaza(e);
    // Error 17 when no message has been programmed; the slip does not count as a non-fiscal
    // document.
    if (mensajeComercial.isEmpty())
        return rechaza(err::SinMensaje);
    QList<QByteArray> papel = encabezado("MENSAJE COMERCIAL");
    papel << recortarDerecha(mensajeComercial) << QByteArray(kAncho, '=');
    diario.lineas(papel);
    return acepta();
}

// "5" + cashier password (5 digits).
Respuesta FiscalEngine::Estado::ingresoCajero(const QByteArray& c)
{
    // "5" plus five digits; any other size or non-digit is a format error, before the password is
    // compared.
    if (c.size() != 6 || !soloDigitos(c.mid(1)))
        return rechaza(err::Formato);
    if (const int e = sinDocumento())
        return rechaza(e);
    // Compared as bytes with op.clave, so the password must match digit for digit.
    if (c.mid(1) != op.clave)
        return rechaza(err::ClaveIncorrecta);
    cajero = true;
    diario.linea("[CAJERO 01 CONECTADO] " + fechaHora());
    return acepta();
}

namespace {
// Blanks over the 1-based, inclusive spans of an answer.
QByteArray blanquear(QByteArray s, std::initializer_list<std::pair<int, int>> tramos)
{
    // Spans are 1-based and inclusive, and the length never changes: {3, 4} turns the bytes at
    // indexes 2 and 3 into two spaces.
    for (const auto& [desde, hasta] : tramos)
        s.replace(desde - 1, hasta - desde + 1, QByteArray(hasta - desde + 1, ' '));
    return s;
}
}  // namespace

QByteArray FiscalEngine::Estado::textoS1() const
{
    const QDateTime t = ahora();
    QByteArray s = "S1";
    // The fields come to 88 bytes before the CR LF; ceros cuts any value longer than its width.
    s += cajero ? "01" : "00";                      // 3
    s += ceros(ventasDia(), 17);                    // 5..21
    s += ceros(ultimaFactura, 8);                   // 22..29
    s += ceros(ultimoZ, 4);                         // 30..33
    s += ceros(facturasDia, 5);                     // 34..38
    s += ceros(ultimaNotaCredito, 8);               // 39..46
    s += ceros(notasCreditoDia, 5);                 // 47..51
    s += ceros(ultimoNoFiscal, 8);                  // 52..59
    s += ceros(noFiscalesDia, 5);                   // 60..64
    s += ceros(codigoEstado(), 2);                  // 65..66
    s += identificacion();                          // 67..76
    s += t.toString(QStringLiteral("HHmmss")).toLatin1();  // 77..82
    s += t.toString(QStringLiteral("ddMMyy")).toLatin1();  // 83..88
    // The base-field mode keeps sales, last invoice, invoices of the day, identification, time and
    // date, and blanks the cashier, the Z number and the credit note, non-fiscal and status
    // fields.
    if (op.soloCamposBase)
        s = blanquear(s, {{3, 4}, {30, 33}, {39, 66}});
    return s + "\r\n";
}

QByteArray FiscalEngine::Estado::textoS2() const
{
    const bool abierto = fiscalAbierto();
    QByteArray s = "S2";
    // 73 bytes before the CR LF; with no fiscal document open every amount and count reads zero.
    s += ceros(codigoEstado(), 2);                                   // 3..4
    s += ceros(abierto ? subtotal() : 0, 13);                        // 5..17
    s += doc == Documento::Factura ? "1" : doc == Documento::NotaCredito ? "2" : "0";  // 18
    s += ceros(abierto ? impuestoTotal() : 0, 13);                   // 19..31
    s += ceros(abierto ? pagado : 0, 13);                            // 32..44
    s += ceros(abierto ? lineas : 0, 4);                             // 45..48
    const int numero = doc == Documento::Factura ? ultimaFactura + 1
                       : doc == Documento::NotaCredito ? ultimaNotaCredito + 1 : 0;
    s += ceros(numero, 8);                                           // 49..56
    // Example: 56,00 due is 5600 hundredths, written as 0000560000000.
    s += ceros(porPagar() * 100000, 13);                             // 57..69
    s += ceros(abierto ? pagos : 0, 4);                              // 70..73
    // The base-field mode keeps the subtotal, the tax and the amount due; the status, the type,
    // the amount paid, the lines, the number and the payment count are blanked.
    if (op.soloCamposBase)
        s = blanquear(s, {{3, 4}, {18, 18}, {32, 56}, {70, 73}});
    return s + "\r\n";
}

Respuesta FiscalEngine::Estado::respuestaEstado(const QByteArray& c)
{
    Respuesta r = acepta();
    const auto linea = [](const QByteArray& clave, const QByteArray& valor) { return clave + valor + "\r\n"; };
    // Both callers let only '1'..'5' through, so every answer gets a text.
    switch (c[1]) {
    case '1': r.texto = textoS1(); break;
    case '2': r.texto = textoS2(); break;
    case '3':
        r.texto = "S3\r\n";
        for (int t = 0; t < kTasas; ++t)
            r.texto += linea(QByteArray("TASA") + kLetra[t], ceros(kPorcentaje[t] * 100, 4));
        break;
    case '4':
        r.texto = "S4\r\n";
        for (int t = 0; t < kTasas; ++t) {
            const QByteArray l(1, kLetra[t]);
            // Invoice base and tax lines for each rate come first, then the credit note lines,
            // then NCT with the notes' total.
            r.texto += linea("FB" + l, ceros(baseFacturas[t], 17)) + linea("FI" + l, ceros(impuestoFacturas[t], 17));
        }
        for (int t = 0; t < kTasas; ++t) {
            const QByteArray l(1, kLetra[t]);
            r.texto += linea("NB" + l, ceros(baseNotas[t], 17)) + linea("NI" + l, ceros(impuestoNotas[t], 17));
        }
        r.texto += linea("NCT", ceros(notasDia(), 17));
        break;
    case '5':
        r.texto = "S5\r\n" + linea("ID ", identificacion()) + linea("CAJ", cajero ? "01" : "00")
                  + linea("ZNR", ceros(ultimoZ, 4)) + linea("MSG", mensajeComercial);
        break;
    }
    return r;
}

// The Estado constructor throws when a journal or log file cannot be opened, so no engine is built
// then.
FiscalEngine::FiscalEngine(Opciones opciones) : d(std::make_unique<Estado>(std::move(opciones))) {}

FiscalEngine::~FiscalEngine() = default;

Respuesta FiscalEngine::ejecutar(const QByteArray& comando)
{
    // Every command is logged before any check, refused ones included.
    d->registro.linea(paraRegistro(comando));
    // Counted before the checks, so with rechazarN set to 3 the third command fails with error 91,
    // whatever it is.
    ++d->comandosRecibidos;
    // A forced failure answers without running the command, so the state stays as it was.
    if (!d->op.rechazarTexto.isEmpty() && comando == d->op.rechazarTexto)
        return d->rechaza(err::FallaTexto);
    if (d->op.rechazarN > 0 && d->comandosRecibidos == d->op.rechazarN)
        return d->rechaza(err::FallaN);
    return d->ejecutar(comando);
}

Respuesta FiscalEngine::estado(const QByteArray& comando)
{
    d->registro.linea(paraRegistro(comando));
    // Status queries also fail on rechazarTexto, but never count towards rechazarN, and only
    // S1..S5 are known here.
    if (!d->op.rechazarTexto.isEmpty() && comando == d->op.rechazarTexto)
        return d->rechaza(err::FallaTexto);
    if (comando.size() == 2 && comando[0] == 'S' && comando[1] >= '1' && comando[1] <= '5')
        return d->respuestaEstado(comando);
    return d->rechaza(err::Desconocido);
}

// Options changed through this reference apply to later commands; the journal and the log stay
// where construction opened them.
Opciones& FiscalEngine::opciones() { return d->op; }

bool FiscalEngine::documentoAbierto() const { return d->fiscalAbierto(); }
bool FiscalEngine::esNotaCredito() const { return d->doc == Documento::NotaCredito; }
bool FiscalEngine::noFiscalAbierto() const { return d->doc == Documento::NoFiscal; }
// Zero when no fiscal document is open, as S2 reports it.
qint64 FiscalEngine::subtotalCentimos() const { return d->fiscalAbierto() ? d->subtotal() : 0; }
qint64 FiscalEngine::impuestoCentimos() const { return d->fiscalAbierto() ? d->impuestoTotal() : 0; }
qint64 FiscalEngine::porPagarCentimos() const { return d->porPagar(); }
// Invoices only; credit notes are reported apart by notasCreditoDiaCentimos.
qint64 FiscalEngine::totalDiaCentimos() const { return d->ventasDia(); }
int FiscalEngine::ultimaFactura() const { return d->ultimaFactura; }
// Counts the invoices of the day only.
int FiscalEngine::documentosDelDia() const { return d->facturasDia; }
qint64 FiscalEngine::notasCreditoDiaCentimos() const { return d->notasDia(); }
int FiscalEngine::ultimaNotaCredito() const { return d->ultimaNotaCredito; }
int FiscalEngine::notasCreditoDelDia() const { return d->notasCreditoDia; }
int FiscalEngine::ultimoNoFiscal() const { return d->ultimoNoFiscal; }
int FiscalEngine::ultimoReporteZ() const { return d->ultimoZ; }
int FiscalEngine::codigoEstado() const { return d->codigoEstado(); }

}  // namespace fpemu
