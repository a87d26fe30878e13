/*
 * Keeps the day totals as a vector of records with a cursor index, and reads and writes them as
 * tab-separated lines of date, Total1 and Total2. Insertar, Buscar, Primero and Ultimo move the
 * cursor, and Campo reaches a total of the record under it, so Sumar searches or inserts before it
 * adds. Cargar fills the table line by line. A line that fails to parse stops the load, and that
 * line and the rest go into noLeidas_, which Guardar writes after the records. A file that could
 * not be read sets rechazo_, and Guardar refuses to write until Vaciar clears it.
 */
#include "TablaTotales.h"

#include "Errores.h"
#include "NumeroTexto.h"
#include "TextoArchivo.h"

#include <QFileInfo>
#include <QLocale>

const QString ArchivoTotales = QStringLiteral("Totales.txt");

namespace {
// Empty until FijarHoy sets a clock; while it is empty, Hoy reads the system date.
std::function<QDate()> relojDePrueba;

// The locale's short date format, with a four-digit year: a two-digit one
// would lose the century.
QString FormatoFecha()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // A format with "yy" but no "yyyy", such as "dd/MM/yy", becomes "dd/MM/yyyy". One that already
    // has "yyyy" is left alone, since the replacement would turn it into eight y's.
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

// A total as the file holds it: the locale's decimal separator and no
// grouping ("1.234" written under a decimal point is no 1234 here).
double LeerTotal(const QString& texto)
{
    return static_cast<double>(numero::leer(texto));
}
}  // namespace

namespace reloj {
QDate Hoy()
{
    return relojDePrueba ? relojDePrueba() : QDate::currentDate();
}

void FijarHoy(std::function<QDate()> hoy)
{
    relojDePrueba = std::move(hoy);
}
}  // namespace reloj

void TTablaTotales::Insertar(const QDate& fecha)
{
    RegistroTotales r;
    r.Fecha = fecha;
    // An empty table has cursor -1, so its first record goes in at index 0. Otherwise the new
    // record takes the cursor's index and the old record moves one place down, so the cursor rests
    // on the new one.
    if (cursor_ < 0)
        cursor_ = 0;
    registros_.insert(cursor_, r);
}

bool TTablaTotales::Buscar(const QDate& fecha)
{
    // The cursor's record is tested first. With two records of one date, the one under the cursor
    // wins over an earlier one.
    if (cursor_ >= 0 && registros_.at(cursor_).Fecha == fecha)
        return true;
    for (int i = 0; i < registros_.size(); ++i) {
        if (registros_.at(i).Fecha == fecha) {
            cursor_ = i;
            return true;
        }
    }
    return false;
}

void TTablaTotales::Primero()
{
    cursor_ = registros_.isEmpty() ? -1 : 0;
}

void TTablaTotales::Ultimo()
{
    // On an empty table, size() - 1 gives -1, the same cursor that Primero sets.
    cursor_ = registros_.size() - 1;
}

double& TTablaTotales::Campo(const QString& nombre)
{
    if (cursor_ < 0)
        throw Error(QStringLiteral("The day totals table holds no record"));
    RegistroTotales& r = registros_[cursor_];
    if (nombre.compare(QStringLiteral("Total1"), Qt::CaseInsensitive) == 0)
        return r.Total1;
    if (nombre.compare(QStringLiteral("Total2"), Qt::CaseInsensitive) == 0)
        return r.Total2;
    throw Error(QStringLiteral("Field '%1' not found").arg(nombre));
}

std::optional<double> TTablaTotales::Total1DelDia(const QDate& fecha) const
{
    std::optional<double> total;
    // Every record of that date adds in. value_or keeps the result empty until the first match, so
    // a day whose total is 0 still gives 0 rather than nothing.
    for (const RegistroTotales& r : registros_)
        if (r.Fecha == fecha)
            total = total.value_or(0.0) + r.Total1;
    return total;
}

void TTablaTotales::Sumar(const QDate& fecha, const QString& campo, double monto)
{
    if (!Buscar(fecha))
        Insertar(fecha);
    // Buscar or Insertar has left the cursor on the day's record, which Campo then reaches.
    Campo(campo) += monto;
}

void TTablaTotales::Vaciar()
{
    registros_.clear();
    cursor_ = -1;
    noLeidas_ = {};
    rechazo_.clear();
    rechazoEs_.clear();
}

QString TTablaTotales::TextoFecha(const QDate& fecha)
{
    return QLocale().toString(fecha, FormatoFecha());
}

QDate TTablaTotales::LeerFecha(const QString& texto)
{
    const QDate fecha = QLocale().toDate(texto, FormatoFecha());
    if (!fecha.isValid())
        throw Error(QStringLiteral("'%1' is not a valid date").arg(texto));
    return fecha;
}

QString TTablaTotales::Linea(const RegistroTotales& r)
{
    return TextoFecha(r.Fecha) + u'\t' + numero::general(r.Total1) + u'\t'
           + numero::general(r.Total2) + u'\t';
}

void TTablaTotales::Cargar(const QString& ruta)
{
    if (!QFileInfo::exists(ruta))
        return;
    texto::ArchivoTexto archivo;
    try {
        archivo = texto::leerArchivo(ruta);
    } catch (const Error& e) {
        // The reason is kept before rethrowing, so every later Guardar refuses to write over the
        // file.
        rechazo_ = e.mensaje();
        rechazoEs_ = e.enEspanol();
        throw;
    }
    for (int i = 0; i < archivo.lineas.size(); ++i) {
        const QString& linea = archivo.lineas.at(i).texto;
        RegistroTotales r;
        try {
            r.Fecha = LeerFecha(texto::campoTab(linea, 0));
            r.Total1 = LeerTotal(texto::campoTab(linea, 1));
            r.Total2 = LeerTotal(texto::campoTab(linea, 2));
        } catch (const Error& e) {
            // The failing line and the ones after it are not in the table;
            // keep their bytes so that no save drops or changes them.
            noLeidas_.codificacion = archivo.codificacion;
            for (int j = i; j < archivo.lineas.size(); ++j)
                noLeidas_.lineas.append(archivo.lineas.at(j).bytes);
            const int despues = archivo.lineas.size() - i - 1;
            const QString guardadas =
                despues == 0 ? QStringLiteral("The line was not loaded; it is kept in the file as it stands.")
                             : QStringLiteral("The line and the %1 after it were not loaded; they are kept "
                                              "in the file as they stand.").arg(despues);
            throw Error(QStringLiteral("\"%1\", line %2: %3. %4")
                            .arg(ruta).arg(i + 1).arg(e.mensaje(), guardadas));
        }
        // The cursor still rests on the record loaded just before, so each new line goes in ahead
        // of it. The parsed totals then replace the zeros that Insertar gave.
        Insertar(r.Fecha);
        registros_[cursor_] = r;
    }
}

void TTablaTotales::Guardar(const QString& ruta)
{
    if (!rechazo_.isEmpty())
        throw Error(QStringLiteral("\"%1\" was not written: it could not be read at start, and "
                                   "writing the day totals over it would lose what it holds. %2")
                        .arg(ruta, rechazo_),
                    QStringLiteral("No se escribió \"%1\": no se pudo leer al arrancar, y escribir los "
                                   "totales del día encima perdería lo que tiene. %2")
                        .arg(ruta, rechazoEs_));
    QStringList lineas;
    // The cursor moves as rule 4 says, while the loop itself walks the vector directly.
    Primero();
    for (const RegistroTotales& r : registros_)
        lineas.append(Linea(r));
    Ultimo();
    // The kept lines go after the records, in the encoding the file was read with.
    texto::escribirLineas(ruta, lineas, noLeidas_);
}
