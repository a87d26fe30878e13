#include "NumeroTexto.h"

#include "Errores.h"

#include <QLocale>

#include <cstdio>
#include <locale>
#include <sstream>

namespace numero {

namespace {

// The C library's number formatting follows whatever LC_NUMERIC the process
// set (Qt sets it from the environment), so numbers are formed with the
// classic "." and then given the default QLocale's separators here.
QString conSeparadores(QString clasico, bool agrupar)
{
    const QLocale loc;
    const QString decimal = loc.decimalPoint();
    const QString grupo = loc.groupSeparator();
    const bool negativo = clasico.startsWith(u'-');
    if (negativo)
        clasico.remove(0, 1);
    qsizetype punto = clasico.indexOf(u'.');
    QString entero = punto < 0 ? clasico : clasico.left(punto);
    const QString fraccion = punto < 0 ? QString() : clasico.mid(punto + 1);
    if (agrupar) {
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
            entero.insert(i, grupo);
    }
    QString r = negativo ? QStringLiteral("-") : QString();
    r += entero;
    if (punto >= 0)
        r += decimal + fraccion;
    return r;
}

QString formato(long double valor, bool agrupar)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.2Lf", valor);
    QString s = conSeparadores(QString::fromLatin1(buf), agrupar);
    if (s == QLatin1String("-0") + QLocale().decimalPoint() + QLatin1String("00"))
        s.remove(0, 1);
    return s.rightJustified(8, u' ');
}

}  // namespace

long double leer(const QString& texto)
{
    const QLocale loc;
    bool ok = false;
    const QString limpio = texto.trimmed();
    loc.toDouble(limpio, &ok);
    if (!ok || limpio.isEmpty())
        throw errores::conversion(texto);
    // Take the digits again at extended precision: the locale has said the
    // text is a number, so only its separators need turning into C form.
    QString c = limpio;
    c.remove(loc.groupSeparator());
    c.replace(loc.decimalPoint(), QStringLiteral("."));
    c.replace(loc.negativeSign(), QStringLiteral("-"));
    c.replace(loc.positiveSign(), QStringLiteral("+"));
    c.replace(loc.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
    std::istringstream in(c.toStdString());
    in.imbue(std::locale::classic());
    long double v = 0;
    in >> v;
    if (in.fail())
        return static_cast<long double>(loc.toDouble(limpio));
    return v;
}

int leerEntero(const QString& texto)
{
    bool ok = false;
    const int v = QLocale().toInt(texto.trimmed(), &ok);
    if (!ok)
        throw errores::conversionEntero(texto);
    return v;
}

QString f82(long double valor)
{
    return formato(valor, false);
}

QString n82(long double valor)
{
    return formato(valor, true);
}

QString general(long double valor)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.15Lg", valor);
    QString s = QString::fromLatin1(buf);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return conSeparadores(s, false);
}

}  // namespace numero
