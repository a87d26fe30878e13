#include "CobroPendiente.h"

#include "Errores.h"
#include "Frases.h"
#include "TablaTotales.h"
#include "TextoArchivo.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace cobro {

const QString Archivo = QStringLiteral("Cobro.txt");
const QString TotalIlegible = QStringLiteral("?");

namespace {

const QString SinRegistroDelDia = QStringLiteral("-");
const QString FormatoFecha = QStringLiteral("yyyy-MM-dd");

// The value a record keeps for a day, as a number; nothing for "-"; "?" and
// an empty text (an older till's) never stand for a value.
struct Valor {
    bool conocido = false;
    std::optional<double> total;
};

Valor ValorDe(const QString& texto)
{
    if (texto == SinRegistroDelDia)
        return {true, std::nullopt};
    if (texto.isEmpty() || texto == TotalIlegible)
        return {};
    return {true, texto.toDouble()};
}

// Two values of a day's Total1 are the same when no posting lies between
// them: the file keeps fifteen digits of each line, and a day of several
// lines adds them in another order than the table did. Postings differ by
// at least 1,12 hundredths.
bool Igual(const Valor& a, const std::optional<double>& b)
{
    if (!a.conocido || a.total.has_value() != b.has_value())
        return false;
    if (!b)
        return true;
    const double escala = std::max({1.0, std::abs(*a.total), std::abs(*b)});
    return std::abs(*a.total - *b) <= 1e-9 * escala;
}

// Whether the record was summed on what the one before it left.
bool Sigue(const Registro& anterior, const Registro& registro)
{
    const Valor despues = ValorDe(anterior.despues);
    return despues.conocido && Igual(ValorDe(registro.antes), despues.total);
}

// A field as the cashier can read it in a message: control characters (a
// NUL among them) drawn as their pictures.
QString Visible(const QString& t)
{
    QString v;
    for (const QChar c : t) {
        if (c.unicode() < 0x20)
            v += QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            v += QChar(0x2421);
        else
            v += c;
    }
    return v;
}

}  // namespace

QString Nombre(const Registro& registro)
{
    TDocumentoImpresora documento;
    documento.clase = registro.clase;
    documento.numero = registro.NumeroCierre();
    return documento.Nombre();
}

QString TextoTotal(std::optional<double> total1)
{
    // Fifteen significant digits, as "Totales.txt" writes a total. Without
    // the locale, so that no change of it changes the record.
    return total1 ? QString::number(*total1, 'g', 15) : SinRegistroDelDia;
}

double Monto(const Registro& registro)
{
    return static_cast<double>(1.12L * registro.importe / 100.0L);
}

Registro Sumar(Registro registro, const QDate& fecha, const TTablaTotales& tabla, double monto)
{
    registro.fecha = fecha;
    // A table that could not be read is never saved: the amount does not
    // reach the file in this run.
    if (!tabla.Rechazo().isEmpty()) {
        registro.antes = TotalIlegible;
        registro.despues = TotalIlegible;
        return registro;
    }
    const std::optional<double> antes = tabla.Total1DelDia(fecha);
    registro.antes = TextoTotal(antes);
    registro.despues = TextoTotal(antes.value_or(0.0) + monto);
    return registro;
}

QList<EnArchivo> Comparar(const QList<Registro>& sumados,
                          const std::function<std::optional<double>(const QDate&)>& totalDelDia)
{
    QList<EnArchivo> estados(sumados.size(), EnArchivo::SinExplicar);
    QMap<QDate, QList<int>> porDia;
    for (int i = 0; i < sumados.size(); ++i) {
        // Summed while the file could not be read: never written into it.
        if (sumados[i].antes == TotalIlegible)
            estados[i] = EnArchivo::Fuera;
        else
            porDia[sumados[i].fecha].append(i);
    }
    for (auto dia = porDia.cbegin(); dia != porDia.cend(); ++dia) {
        const QList<int>& indices = dia.value();
        const std::optional<double> archivo = totalDelDia(dia.key());
        auto registro = [&](int k) -> const Registro& { return sumados[indices[k]]; };
        const int n = indices.size();
        // The last record whose value after its posting the file holds: it
        // is in, with the ones it follows; else the first whose value before
        // it the file holds: it is not in, nor are those after it.
        int ultimoDentro = -1;
        for (int k = n - 1; k >= 0 && ultimoDentro < 0; --k)
            if (Igual(ValorDe(registro(k).despues), archivo))
                ultimoDentro = k;
        int primeroFuera = ultimoDentro + 1;
        if (ultimoDentro < 0) {
            primeroFuera = -1;
            for (int k = 0; k < n && primeroFuera < 0; ++k)
                if (Igual(ValorDe(registro(k).antes), archivo))
                    primeroFuera = k;
            if (primeroFuera < 0)
                continue;
        }
        for (int k = ultimoDentro; k >= 0; --k) {
            estados[indices[k]] = EnArchivo::Dentro;
            if (k > 0 && !Sigue(registro(k - 1), registro(k)))
                break;
        }
        for (int k = primeroFuera; k < n; ++k) {
            if ((k > primeroFuera || ultimoDentro >= 0) && !Sigue(registro(k - 1), registro(k)))
                break;
            estados[indices[k]] = EnArchivo::Fuera;
        }
    }
    return estados;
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

// --- the printer's count ---

std::optional<qint64>& Contador::De(ClaseDocumento clase)
{
    return clase == ClaseDocumento::NotaCredito ? notas_ : facturas_;
}

void Contador::Anotar(const QString& respuestaS1)
{
    facturas_ = UltimoNumeroS1(respuestaS1, ClaseDocumento::Factura);
    notas_ = UltimoNumeroS1(respuestaS1, ClaseDocumento::NotaCredito);
}

std::optional<qint64> Contador::Ultimo(ClaseDocumento clase) const
{
    return clase == ClaseDocumento::NotaCredito ? notas_ : facturas_;
}

qint64 Contador::Siguiente(ClaseDocumento clase) const
{
    const std::optional<qint64> ultimo = Ultimo(clase);
    return ultimo ? *ultimo + 1 : 0;
}

void Contador::Cerrado(const TDocumentoImpresora& documento)
{
    if (!documento.Conocido())
        return;
    std::optional<qint64>& ultimo = De(documento.clase);
    const qint64 numero = documento.NumeroCierre();
    if (numero > 0)
        ultimo = std::max(ultimo.value_or(0), numero);
    else if (ultimo)
        ++*ultimo;
}

// --- the file ---

QString Linea(const Registro& r)
{
    QString l = (r.clase == ClaseDocumento::NotaCredito ? QStringLiteral("2") : QStringLiteral("1")) + u'\t'
                + QString::number(r.numero) + u'\t' + QString::number(r.importe) + u'\t'
                + QString::number(r.esperado) + u'\t';
    if (r.Sumado()) {
        l += r.fecha.toString(FormatoFecha) + u'\t' + r.antes + u'\t';
        if (!r.despues.isEmpty())
            l += r.despues + u'\t';
    }
    return l;
}

Registro LeerLinea(const QString& linea)
{
    QStringList campos = linea.split(u'\t');
    // Every field ends with its TAB: what follows the last one is no field.
    if (campos.takeLast() != QString())
        throw Error(QStringLiteral("«%1» sigue al último campo").arg(Visible(linea.section(u'\t', -1))));
    const qsizetype n = campos.size();
    if (n != 3 && n != 4 && n != 6 && n != 7)
        throw Error(QStringLiteral("la línea «%1» no tiene 3, 4, 6 o 7 campos").arg(Visible(linea)));
    auto malo = [](const QString& t, const QString& que) {
        return Error(QStringLiteral("«%1» no es %2").arg(Visible(t), que));
    };
    // Whole numbers in the one form the program writes them: digits, a "-"
    // where a value may be negative, no blank, no leading zero.
    static const QRegularExpression natural(QStringLiteral("\\A(0|[1-9][0-9]{0,17})\\z"));
    static const QRegularExpression entero(QStringLiteral("\\A(0|-?[1-9][0-9]{0,17})\\z"));
    auto numero = [&](qsizetype i, const QRegularExpression& forma, const QString& que) {
        const QString& t = campos[i];
        if (!forma.match(t).hasMatch())
            throw malo(t, que);
        return t.toLongLong();
    };
    const QString numeroDocumento = QStringLiteral("un número de documento");
    Registro r;
    if (campos[0] != QLatin1String("1") && campos[0] != QLatin1String("2"))
        throw malo(campos[0], QStringLiteral("la clase de un documento (1 o 2)"));
    r.clase = campos[0] == QLatin1String("2") ? ClaseDocumento::NotaCredito : ClaseDocumento::Factura;
    r.numero = numero(1, natural, numeroDocumento);
    r.importe = numero(2, entero, QStringLiteral("un importe en céntimos"));
    if (n >= 4)
        r.esperado = numero(3, natural, numeroDocumento);
    if (n >= 6) {
        r.fecha = QDate::fromString(campos[4], FormatoFecha);
        if (!r.fecha.isValid() || r.fecha.toString(FormatoFecha) != campos[4])
            throw malo(campos[4], QStringLiteral("una fecha (aaaa-mm-dd)"));
        // A total as TextoTotal writes it, and nothing else: the text it
        // gives for the value it reads.
        static const QRegularExpression cifras(QStringLiteral("\\A[-0-9.e+]+\\z"));
        auto total = [&](const QString& t, bool sinRegistro) {
            if (t == TotalIlegible || (sinRegistro && t == SinRegistroDelDia))
                return t;
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (!cifras.match(t).hasMatch() || !ok || !std::isfinite(v) || TextoTotal(v) != t)
                throw malo(t, QStringLiteral("un total del día"));
            return t;
        };
        r.antes = total(campos[5], true);
        if (n == 7) {
            r.despues = total(campos[6], false);
            // Both are "?" or neither: the file could not be read, or it could.
            if ((r.antes == TotalIlegible) != (r.despues == TotalIlegible))
                throw malo(r.antes + u'\t' + r.despues, QStringLiteral("un par de totales del día"));
        }
    }
    return r;
}

std::optional<QList<Registro>> Leer(const QString& ruta)
{
    if (!QFileInfo::exists(ruta))
        return std::nullopt;
    // A file the program cannot open says so in its own words.
    const texto::ArchivoTexto archivo = texto::leerArchivo(ruta);
    auto ilegible = [&](const QString& donde, const QString& porQue) {
        return Error(QStringLiteral("El archivo \"%1\" no se puede leer%2: %3.").arg(ruta, donde, porQue));
    };
    // The program writes it in the ANSI code page, with no mark before it.
    if (archivo.codificacion != texto::Codificacion::Ansi)
        throw ilegible(QString(), QStringLiteral("empieza con una marca de codificación (BOM) que el "
                                                 "programa no escribe"));
    QList<Registro> registros;
    for (int i = 0; i < archivo.lineas.size(); ++i) {
        try {
            registros.append(LeerLinea(archivo.lineas[i].texto));
        } catch (const Error& e) {
            throw ilegible(QStringLiteral(" (línea %1)").arg(i + 1), e.mensaje());
        }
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

// --- the records of a run ---

void Pendientes::Cargar()
{
    entradas_.clear();
    actual_ = 0;
    bloqueo_.clear();
    std::optional<QList<Registro>> registros;
    try {
        registros = Leer(ruta_);
    } catch (const Error& e) {
        throw Error(frases::Unir(e.enEspanol(), Apartar(e.enEspanol())));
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
            return QStringLiteral("Se guardó aparte, tal como estaba, en \"%1\" para que se revise: si "
                                  "anotaba un cobro, su importe no se sumó a los totales del día. Se "
                                  "puede seguir facturando.")
                .arg(aparte);
        } catch (const Error& e) {
            motivo = QStringLiteral("No se pudo guardar aparte: %1").arg(e.enEspanol());
        }
    }
    bloqueo_ = porQue;
    return frases::Unir(motivo, QStringLiteral("Se deja como está, y mientras siga ahí no se imprime ninguna "
                                              "factura ni nota de crédito; F5 y F6 lo vuelven a mirar "
                                              "antes de imprimir."));
}

void Pendientes::Comprobar() const
{
    if (Bloqueado())
        throw Error(frases::Unir(bloqueo_, QStringLiteral("Se deja como está hasta que se revise.")));
    texto::comprobarEscritura(ruta_);
}

QList<int> Pendientes::Ids() const
{
    QList<int> ids;
    for (const Entrada& e : entradas_)
        ids.append(e.id);
    return ids;
}

QList<int> Pendientes::Comenzados() const
{
    QList<int> ids;
    for (const Entrada& e : entradas_)
        if (!e.registro.Sumado())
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
    if (Bloqueado())
        Comprobar();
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

void Pendientes::Sumado(const QDate& fecha, const TTablaTotales& tabla, double monto)
{
    QList<Entrada> nuevas = entradas_;
    for (Entrada& e : nuevas) {
        if (e.id == actual_) {
            e.registro = Sumar(e.registro, fecha, tabla, monto);
            e.enTabla = true;
        }
    }
    Guardar(nuevas);
    actual_ = 0;
}

QList<Pendientes::Asiento> Pendientes::AsentarSumados(const TTablaTotales& archivo, TTablaTotales& tabla)
{
    // A file that could not be read tells nothing, and is never saved over.
    if (!archivo.Rechazo().isEmpty() || !tabla.Rechazo().isEmpty())
        return {};
    QList<int> posiciones;
    QList<Registro> sumados;
    for (int i = 0; i < entradas_.size(); ++i) {
        if (entradas_[i].registro.Sumado() && !entradas_[i].enTabla) {
            posiciones.append(i);
            sumados.append(entradas_[i].registro);
        }
    }
    if (sumados.isEmpty())
        return {};
    const QList<EnArchivo> estados =
        Comparar(sumados, [&archivo](const QDate& dia) { return archivo.Total1DelDia(dia); });

    // Every change on a copy first: the file is written before the table
    // takes any amount, so that no save of the table holds an amount whose
    // record does not say so.
    TTablaTotales nueva = tabla;
    QList<Entrada> entradas = entradas_;
    QList<Asiento> asientos;
    QList<int> quitar;
    for (int k = 0; k < sumados.size(); ++k) {
        Entrada& e = entradas[posiciones[k]];
        // A document of amount 0 changes no total: in or not, nothing to do.
        const EnArchivo estado = e.registro.importe == 0 ? EnArchivo::Dentro : estados[k];
        asientos.append({e.registro, estado});
        switch (estado) {
        case EnArchivo::Dentro:
            quitar.append(e.id);
            break;
        case EnArchivo::Fuera: {
            // Into the day it was summed to, as it would have gone then.
            const double monto = Monto(e.registro);
            e.registro = Sumar(e.registro, e.registro.fecha, nueva, monto);
            e.enTabla = true;
            nueva.Sumar(e.registro.fecha, QStringLiteral("Total1"), monto);
            break;
        }
        case EnArchivo::SinExplicar:
            break;
        }
    }
    entradas.removeIf([&quitar](const Entrada& e) { return quitar.contains(e.id); });
    // Records the file cannot explain stay as they are: nothing to write.
    if (entradas.size() != entradas_.size()
        || std::any_of(entradas.cbegin(), entradas.cend(), [](const Entrada& e) { return e.enTabla; })) {
        Guardar(entradas);
        tabla = nueva;
    }
    return asientos;
}

QList<std::pair<int, Desenlace>> Pendientes::DecidirComenzados(const EstadoS2& s2,
                                                               const Contador& contador) const
{
    QList<std::pair<int, Desenlace>> decisiones;
    for (int id : Comenzados()) {
        const Registro& r = De(id);
        const Desenlace d = Decidir(r, s2, contador.Ultimo(r.clase));
        decisiones.append({id, d});
        if (d == Desenlace::Abierto)
            break;
    }
    return decisiones;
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
