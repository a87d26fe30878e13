#include "CobroPendiente.h"

#include "Errores.h"
#include "TextoArchivo.h"

#include <QFileInfo>

namespace cobro {

const QString Archivo = QStringLiteral("Cobro.txt");
const QString AntesIlegible = QStringLiteral("?");

namespace {

const QString SinRegistroDelDia = QStringLiteral("-");
const QString FormatoFecha = QStringLiteral("yyyy-MM-dd");

}  // namespace

QString TextoAntes(std::optional<double> total1)
{
    // Fifteen significant digits, as "Totales.txt" writes a total: a value
    // read back from it gives the same text. Without the locale, so that no
    // change of it changes the comparison.
    return total1 ? QString::number(*total1, 'g', 15) : SinRegistroDelDia;
}

bool EnTotales(const Registro& registro, std::optional<double> total1)
{
    return registro.antes != AntesIlegible && TextoAntes(total1) != registro.antes;
}

Desenlace Decidir(const Registro& registro, const EstadoS2& s2, std::optional<qint64> ultimoS1)
{
    const qint64 numero = registro.NumeroCierre();
    const bool contado = numero > 0 && ultimoS1.has_value();
    const bool cerrado = contado && *ultimoS1 >= numero;
    if (s2.muestraDocumento) {
        if (s2.Abierto() && s2.clase == registro.clase && (numero == 0 || s2.numero == numero))
            return Desenlace::Abierto;
        // The payment that closes a document follows an answer that showed
        // its number: without one it cannot have been closed.
        if (numero == 0)
            return Desenlace::Perdido;
    } else {
        if (cerrado)
            return Desenlace::Cerrado;
        if (s2.MuestraAbierto())
            return Desenlace::Abierto;
    }
    if (!contado)
        return Desenlace::Desconocido;
    return cerrado ? Desenlace::Cerrado : Desenlace::Perdido;
}

QString Linea(const Registro& r)
{
    QString l = (r.clase == ClaseDocumento::NotaCredito ? QStringLiteral("2") : QStringLiteral("1")) + u'\t'
                + QString::number(r.numero) + u'\t' + QString::number(r.importe) + u'\t'
                + QString::number(r.esperado) + u'\t';
    if (r.Sumado())
        l += r.fecha.toString(FormatoFecha) + u'\t' + r.antes + u'\t';
    return l;
}

Registro LeerLinea(const QString& linea)
{
    const int campos = linea.count(u'\t');
    if (campos != 3 && campos != 4 && campos != 6)
        throw Error(QStringLiteral("la línea «%1» no tiene 3, 4 o 6 campos").arg(linea));
    auto malo = [](const QString& t, const QString& que) {
        return Error(QStringLiteral("«%1» no es %2").arg(t, que));
    };
    // Whole numbers without separators, so no locale changes how they read.
    auto entero = [&](int n, const QString& que) {
        const QString t = texto::campoTab(linea, n);
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok)
            throw malo(t, que);
        return v;
    };
    Registro r;
    const QString queClase = QStringLiteral("la clase de un documento (1 o 2)");
    const qint64 clase = entero(0, queClase);
    if (clase != 1 && clase != 2)
        throw malo(QString::number(clase), queClase);
    r.clase = clase == 2 ? ClaseDocumento::NotaCredito : ClaseDocumento::Factura;
    r.numero = entero(1, QStringLiteral("un número de documento"));
    r.importe = entero(2, QStringLiteral("un importe en céntimos"));
    if (campos >= 4)
        r.esperado = entero(3, QStringLiteral("un número de documento"));
    if (campos == 6) {
        const QString fecha = texto::campoTab(linea, 4);
        r.fecha = QDate::fromString(fecha, FormatoFecha);
        if (!r.fecha.isValid())
            throw malo(fecha, QStringLiteral("una fecha (aaaa-mm-dd)"));
        r.antes = texto::campoTab(linea, 5);
        bool numero = false;
        r.antes.toDouble(&numero);
        if (!numero && r.antes != SinRegistroDelDia && r.antes != AntesIlegible)
            throw malo(r.antes, QStringLiteral("un total del día"));
    }
    return r;
}

std::optional<QList<Registro>> Leer(const QString& ruta)
{
    if (!QFileInfo::exists(ruta))
        return std::nullopt;
    QList<Registro> registros;
    try {
        for (const QString& linea : texto::leerLineas(ruta))
            registros.append(LeerLinea(linea));
    } catch (const Error& e) {
        throw Error(QStringLiteral("El archivo \"%1\" no se puede leer: %2.").arg(ruta, e.mensaje()));
    }
    return registros;
}

void Escribir(const QList<Registro>& registros, const QString& ruta)
{
    if (registros.isEmpty()) {
        texto::borrarArchivo(ruta);
        return;
    }
    QStringList lineas;
    for (const Registro& r : registros)
        lineas.append(Linea(r));
    texto::escribirLineas(ruta, lineas);
}

void Pendientes::Cargar()
{
    entradas_.clear();
    actual_ = 0;
    bloqueo_.clear();
    std::optional<QList<Registro>> registros;
    try {
        registros = Leer(ruta_);
    } catch (const Error& e) {
        throw Error(e.mensaje() + Apartar(e.mensaje()));
    }
    for (const Registro& r : registros.value_or(QList<Registro>()))
        entradas_.append({siguiente_++, r, false});
}

QString Pendientes::Apartar(const QString& porQue)
{
    // What it holds may be an amount never posted: it is kept for someone
    // to look at, and never written over.
    QString motivo;
    if (QFileInfo(ruta_).isFile()) {
        try {
            const QString aparte = texto::apartarArchivo(ruta_, QStringLiteral("ilegible"));
            return QStringLiteral(" Se guardó aparte, tal como estaba, en \"%1\" para que se revise: si "
                                  "anotaba un cobro, su importe no se sumó a los totales del día.")
                .arg(aparte);
        } catch (const Error& e) {
            motivo = QStringLiteral(" No se pudo guardar aparte: %1").arg(e.mensaje());
        }
    }
    const QString queda = QStringLiteral(" Se deja como está, y hasta que se revise no se imprime ninguna "
                                         "factura ni nota de crédito.");
    bloqueo_ = porQue + queda;
    return motivo + queda;
}

void Pendientes::Comprobar() const
{
    if (!bloqueo_.isEmpty())
        throw Error(bloqueo_);
    texto::comprobarEscritura(ruta_);
}

QList<int> Pendientes::Ids() const
{
    QList<int> ids;
    for (const Entrada& e : entradas_)
        ids.append(e.id);
    return ids;
}

const Registro& Pendientes::De(int id) const
{
    for (const Entrada& e : entradas_)
        if (e.id == id)
            return e.registro;
    throw errores::fueraDeRango(QStringLiteral("No payment record %1").arg(id));
}

void Pendientes::Guardar(const QList<Entrada>& entradas)
{
    if (!bloqueo_.isEmpty())
        throw Error(bloqueo_);
    QList<Registro> registros;
    for (const Entrada& e : entradas)
        registros.append(e.registro);
    Escribir(registros, ruta_);
    entradas_ = entradas;
}

void Pendientes::Cobrando(const Registro& registro)
{
    QList<Entrada> nuevas = entradas_;
    int id = 0;
    for (Entrada& e : nuevas) {
        if (e.id == actual_) {
            e.registro = registro;
            id = e.id;
        }
    }
    if (id == 0) {
        id = siguiente_++;
        nuevas.append({id, registro, false});
    }
    Guardar(nuevas);
    actual_ = id;
}

void Pendientes::Sumado(const QDate& fecha, const QString& antes)
{
    QList<Entrada> nuevas = entradas_;
    for (Entrada& e : nuevas) {
        if (e.id == actual_) {
            e.registro.fecha = fecha;
            e.registro.antes = antes;
            e.enTabla = true;
        }
    }
    Guardar(nuevas);
    actual_ = 0;
}

void Pendientes::EnTabla(int id)
{
    for (Entrada& e : entradas_)
        if (e.id == id)
            e.enTabla = true;
}

void Pendientes::Quitar(int id)
{
    QList<Entrada> nuevas = entradas_;
    nuevas.removeIf([id](const Entrada& e) { return e.id == id; });
    if (nuevas.size() != entradas_.size())
        Guardar(nuevas);
    if (actual_ == id)
        actual_ = 0;
}

void Pendientes::Asentados()
{
    QList<Entrada> nuevas = entradas_;
    nuevas.removeIf([](const Entrada& e) { return e.enTabla; });
    if (nuevas.size() != entradas_.size())
        Guardar(nuevas);
}

}  // namespace cobro
