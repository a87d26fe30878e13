#include "NumeroTexto.h"

#include "Errores.h"

#include <QLocale>

#include <limits>
#include <locale>
#include <sstream>

namespace numero {

namespace {

// The C library's printf follows whatever LC_NUMERIC the process set (Qt's
// application object sets it from the environment, so "%.2Lf" may give a
// comma), so numbers are formed in the classic locale and then given the
// default QLocale's separators here.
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

QString clasico(long double valor, std::ios_base::fmtflags forma, int precision)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(forma, std::ios_base::floatfield);
    out.precision(precision);
    out << valor;
    return QString::fromStdString(out.str());
}

QString formato(long double valor, bool agrupar)
{
    QString s = conSeparadores(clasico(valor, std::ios_base::fixed, 2), agrupar);
    if (s == QLatin1String("-0") + QLocale().decimalPoint() + QLatin1String("00"))
        s.remove(0, 1);
    return s.rightJustified(8, u' ');
}

}  // namespace

long double leer(const QString& texto)
{
    // The locale's group separator is refused, not skipped: "1.234" under a
    // decimal comma, or "1,250" under a decimal point, is a typing slip that
    // would otherwise cost a thousandfold error without a word.
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const QString limpio = texto.trimmed();
    loc.toDouble(limpio, &ok);
    if (!ok || limpio.isEmpty())
        throw errores::conversion(texto);
    // Take the digits again at extended precision: the locale has said the
    // text is a number, so only its separators need turning into C form.
    QString c = limpio;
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
    // As the platform takes an integer text: blanks before it, a sign and
    // leading zeros are fine ("007" is 7); anything after the last digit, a
    // blank included, makes it no integer. No group separator, no decimals.
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto.at(i) == u' ')
        ++i;
    bool negativo = false;
    if (i < n && (texto.at(i) == u'+' || texto.at(i) == u'-')) {
        negativo = texto.at(i) == u'-';
        ++i;
    }
    const qsizetype digitos = i;
    qint64 v = 0;
    constexpr qint64 limite = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < n && texto.at(i) >= u'0' && texto.at(i) <= u'9'; ++i) {
        v = v * 10 + (texto.at(i).unicode() - u'0');
        if (v > limite)
            throw errores::conversionEntero(texto);
    }
    if (i == digitos || i != n)
        throw errores::conversionEntero(texto);
    if (negativo)
        v = -v;
    if (v > std::numeric_limits<int>::max())
        throw errores::conversionEntero(texto);
    return static_cast<int>(v);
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
    // No float-field flag: the "%g" form.
    QString s = clasico(valor, std::ios_base::fmtflags(), 15);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return conSeparadores(s, false);
}

}  // namespace numero
