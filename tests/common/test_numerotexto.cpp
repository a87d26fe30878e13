// Number texts under the two locales the program runs in.

#include "Errores.h"
#include "MensajeDeError.h"
#include "NumeroTexto.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>

#include "QtEnGtest.h"

#include <gtest/gtest.h>

using namespace numero;

namespace {

// The two locales every test switches between; each test sets the default itself before its first
// call, so none depends on what an earlier test left set.
const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);
const QLocale kEsVe(QLocale::Spanish, QLocale::Venezuela);

// One value and its four expected texts. f82 pads to eight characters without group separators,
// n82 adds the locale's group separator, and both round to two decimals.
struct Formato {
    long double valor;
    const char* f82EnUs;
    const char* n82EnUs;
    const char* f82EsVe;
    const char* n82EsVe;
};

// Shared by FormatosF82YN82 and by the C-library locale test, so both check the same table; it
// returns with es_VE still the default.
void comprobarFormatos()
{
    // A value wider than eight characters is printed whole, not cut: -1234567.891 gives
    // "-1234567.89". A value that rounds to zero loses its sign, so -0.001 gives "0.00".
    const Formato casos[] = {
        {2500, " 2500.00", "2,500.00", " 2500,00", "2.500,00"},
        {22.5L, "   22.50", "   22.50", "   22,50", "   22,50"},
        {0.252L, "    0.25", "    0.25", "    0,25", "    0,25"},
        {0, "    0.00", "    0.00", "    0,00", "    0,00"},
        {-0.001L, "    0.00", "    0.00", "    0,00", "    0,00"},
        {-22.5L, "  -22.50", "  -22.50", "  -22,50", "  -22,50"},
        {-1234567.891L, "-1234567.89", "-1,234,567.89", "-1234567,89", "-1.234.567,89"},
        {123456789012.5L, "123456789012.50", "123,456,789,012.50", "123456789012,50",
         "123.456.789.012,50"},
    };
    for (const Formato& c : casos) {
        // The value appears only in the trace, so narrowing it to double does not affect any of
        // the checks.
        SCOPED_TRACE(static_cast<double>(c.valor));
        // Both locales are checked in turn for the same value, so a wrong separator in either one
        // is reported under the same trace.
        QLocale::setDefault(kEnUs);
        EXPECT_EQ(f82(c.valor), QLatin1String(c.f82EnUs));
        EXPECT_EQ(n82(c.valor), QLatin1String(c.n82EnUs));
        QLocale::setDefault(kEsVe);
        EXPECT_EQ(f82(c.valor), QLatin1String(c.f82EsVe));
        EXPECT_EQ(n82(c.valor), QLatin1String(c.n82EsVe));
    }
}

}  // namespace

TEST(NumeroTexto, LeeConElSeparadorDeLaConfiguracion)
{
    struct Caso {
        QLocale locale;
        const char* texto;
        long double valor;
    };
    // Blanks around a real are accepted (" 12.5 " is 12.5), and so are leading zeros
    // ("0000000250000" is 250000).
    const Caso casos[] = {
        {kEnUs, "2500.00", 2500},       {kEsVe, "2500,00", 2500},
        {kEnUs, " 12.5 ", 12.5L},       {kEsVe, "12,5", 12.5L},
        {kEnUs, "-3.25", -3.25L},       {kEsVe, "-3,25", -3.25L},
        {kEsVe, "0000000250000", 250000},
        // Taken at extended precision, not through a double.
        {kEnUs, "0.1", 0.1L},           {kEsVe, "33,33", 33.33L},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        QLocale::setDefault(c.locale);
        // Exact equality on long double: 0.1 parsed through a double differs from 0.1L, so such a
        // parse would fail here.
        EXPECT_EQ(leer(QLatin1String(c.texto)), c.valor);
    }
}

TEST(NumeroTexto, LoQueNoEsNumeroEsUnErrorQueNombraElTexto)
{
    struct Caso {
        QLocale locale;
        const char* texto;
    };
    // "2.500.00" has two dots under es_VE; each of the last four holds a group separator and is
    // refused like any other non-number.
    const Caso casos[] = {
        {kEsVe, ""}, {kEsVe, "abc"}, {kEsVe, "12a"}, {kEsVe, "2.500.00"},
        // A group separator is a typing slip, not a thousand.
        {kEsVe, "1.234"}, {kEsVe, "2.500,00"}, {kEnUs, "1,250"}, {kEnUs, "2,500.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        QLocale::setDefault(c.locale);
        // Only the thrown text matters. If nothing is thrown, the empty text lacks the quoted
        // input, so the check fails.
        const QString msg = mensajeDeError([&] { leer(QLatin1String(c.texto)); });
        EXPECT_TRUE(msg.contains(QStringLiteral("'%1'").arg(QLatin1String(c.texto))))
            << msg.toStdString();
    }
}

TEST(NumeroTexto, UnEnteroAdmiteBlancosDelanteSignoYCerosPeroNadaDetras)
{
    QLocale::setDefault(kEsVe);
    struct Caso {
        const char* texto;
        int valor;
    };
    // -2147483647 - 1 is the int minimum; the literal 2147483648 alone does not fit in an int.
    const Caso buenos[] = {{"42", 42},  {"  42", 42},   {"+42", 42},          {"-42", -42},
                           {"007", 7},  {"-0", 0},      {"2147483647", 2147483647},
                           {"-2147483648", -2147483647 - 1}};
    for (const Caso& c : buenos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(leerEntero(QLatin1String(c.texto)), c.valor);
    }
    // Trailing blanks, either separator, a lone sign, a blank after the sign and values one past
    // either bound are all refused.
    for (const char* t : {"", " ", "7 ", "42\t", "4,2", "4.2", "1.234", "+", "- 4", "4a",
                          "2147483648", "-2147483649", "99999999999999999999"}) {
        SCOPED_TRACE(t);
        const QString msg = mensajeDeError([&] { leerEntero(QLatin1String(t)); });
        EXPECT_TRUE(msg.contains(QStringLiteral("'%1'").arg(QLatin1String(t))))
            << msg.toStdString();
    }
}

// The same refusals as one Spanish phrase for the program's own messages;
// the error box keeps the English.
TEST(NumeroTexto, LoQueNoEsNumeroTambienEnEspanol)
{
    QLocale::setDefault(kEsVe);
    // errorDe keeps the whole Error, so both wordings can be compared exactly.
    const std::optional<Error> real = errorDe([] { leer(QStringLiteral("abc")); });
    ASSERT_TRUE(real.has_value());
    EXPECT_EQ(real->mensaje(), QStringLiteral("'abc' is not a valid floating point value"));
    EXPECT_EQ(real->enEspanol(), QStringLiteral("«abc» no es un número válido"));
    const std::optional<Error> entero = errorDe([] { leerEntero(QStringLiteral("4,2")); });
    ASSERT_TRUE(entero.has_value());
    EXPECT_EQ(entero->mensaje(), QStringLiteral("'4,2' is not a valid integer value"));
    EXPECT_EQ(entero->enEspanol(), QStringLiteral("«4,2» no es un número entero válido"));
}

TEST(NumeroTexto, FormatosF82YN82)
{
    comprobarFormatos();
}

// The C library's own locale (set from the environment by Qt's application
// object) must not leak into the texts. Machines seldom have a decimal-comma
// locale installed, so one is compiled into a temporary folder.
TEST(NumeroTexto, ElLocaleDeLaBibliotecaCNoCambiaLosTextos)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("es_VE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("es_VE.UTF-8"))});
    // Skipped, not failed, when localedef is missing or does not finish successfully within 30
    // seconds.
    if (!localedef.waitForFinished(30000) || localedef.exitCode() != 0)
        GTEST_SKIP() << "localedef could not build es_VE.UTF-8";
    // LOCPATH makes setlocale look for the compiled locale in the temporary folder.
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    ASSERT_NE(std::setlocale(LC_NUMERIC, "es_VE.UTF-8"), nullptr);
    // Confirms that the C library now really uses a decimal comma, so a leak into the texts would
    // show in the checks below.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    comprobarFormatos();
    QLocale::setDefault(kEnUs);
    // general under en_US must still give a dot while the C library uses a comma.
    EXPECT_EQ(general(2.5L), QStringLiteral("2.5"));

    // Put back so that later tests in the same process see the C locale and no LOCPATH.
    std::setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");
}

TEST(NumeroTexto, FormaGeneral)
{
    struct Caso {
        long double valor;
        const char* enUs;
        const char* esVe;
    };
    // general prints the shortest form, without padding or group separators: 1234567.5 stays
    // "1234567.5", and -0.0 prints "0" without a sign.
    const Caso casos[] = {
        {2.5L, "2.5", "2,5"},   {10, "10", "10"},           {0.1L, "0.1", "0,1"},
        {-0.0L, "0", "0"},      {1234567.5L, "1234567.5", "1234567,5"},
        {-3, "-3", "-3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.enUs);
        QLocale::setDefault(kEnUs);
        EXPECT_EQ(general(c.valor), QLatin1String(c.enUs));
        QLocale::setDefault(kEsVe);
        EXPECT_EQ(general(c.valor), QLatin1String(c.esVe));
    }
}
