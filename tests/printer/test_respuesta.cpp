// Answer files as the link reads them and the S1/S2 fields taken from them.

#include "MensajeDeError.h"
#include "ImportesS2.h"
#include "UVav_AvudizeZA.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "QtEnGtest.h"

#include <gtest/gtest.h>

namespace {

// Each test writes its answer bytes into its own temporary directory and gets back the full path
// to pass to LeerRespuesta.
class Respuesta : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString escribir(const QByteArray& bytes, const QString& nombre = QStringLiteral("S2.txt"))
    {
        const QString ruta = dir.filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }
};

// An S2 answer with its fields where the link takes them: the subtotal at 5,
// the tax at 19 and the total at 57 (whose 12th character, 68, is also the
// condition character).
QByteArray s2(const QByteArray& subtotal, const QByteArray& impuesto, const QByteArray& total)
{
    // "S2  " is 4 characters, so the subtotal starts at index 4 (position 5). 4 + 13 + 1 puts the
    // tax at position 19. The dots then pad to 56 characters, so the total starts at position 57.
    QByteArray t = "S2  " + subtotal + " " + impuesto;
    t += QByteArray(56 - t.size(), '.');
    return t + total;
}

}  // namespace

TEST_F(Respuesta, SaltosLfCrYCrLfCuentanDosCaracteres)
{
    // CR LF, LF alone, CR alone with no final break, a UTF-8 BOM, and UTF-16 little- and
    // big-endian with a BOM. Each must read as "S2", CR LF, 13 digits and CR LF: 19 characters,
    // with a final CR LF added when the file has none.
    const QByteArray lineas[] = {
        "S2\r\n0000000250000\r\n",
        "S2\n0000000250000\n",
        "S2\r0000000250000",
        QByteArray("\xEF\xBB\xBF") + "S2\n0000000250000",
        QByteArray("\xFF\xFE" "S\0" "2\0" "\n\0", 8) + QByteArray("0\0", 2).repeated(13),
        QByteArray("\xFE\xFF\0S\0" "2\0\r", 8) + QByteArray("\0" "0", 2).repeated(13),
    };
    for (const QByteArray& b : lineas) {
        // The hex of the input names the failing case, since several inputs look alike when
        // printed.
        SCOPED_TRACE(b.toHex().toStdString());
        const QString texto = LeerRespuesta(escribir(b));
        EXPECT_EQ(texto.left(4), QStringLiteral("S2\r\n"));
        EXPECT_EQ(texto.size(), 4 + 13 + 2);
        EXPECT_EQ(CampoDe(texto, CamposS2::Subtotal).size(), 13);
        EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n")));
    }
}

TEST_F(Respuesta, UnNulTerminaElContenido)
{
    // The NUL after "00" cuts off "99\n". What remains still gets CR LF after each line.
    const QString texto = LeerRespuesta(escribir(QByteArray("S2\n00\0" "99\n", 9)));
    EXPECT_EQ(texto, QStringLiteral("S2\r\n00\r\n"));
}

TEST_F(Respuesta, ArchivoQueFaltaEsUnErrorQueLoNombra)
{
    // mensajeDeError captures the error the reader raises. Its message must name the missing file.
    const QString msg =
        mensajeDeError([&] { LeerRespuesta(dir.filePath(QStringLiteral("S2.txt"))); });
    EXPECT_TRUE(msg.contains(QStringLiteral("S2.txt"))) << msg.toStdString();
}

TEST_F(Respuesta, TextoCortoDaCamposCortosOVacios)
{
    // 58 characters and the CR LF: the total holds 4 characters, the
    // condition character lies past the end.
    const QString texto = LeerRespuesta(escribir(QByteArray(58, 'x')));
    // 58 characters plus the added CR LF are 60, so the total, starting at index 56, gets just
    // "xx\r\n".
    EXPECT_EQ(CampoDe(texto, CamposS2::Total), QStringLiteral("xx\r\n"));
    EXPECT_EQ(CampoDe(texto, CamposS2::Condicion), QString());
    // An empty answer gives an empty field rather than an error.
    EXPECT_EQ(CampoDe(QString(), CamposS1::Impresora), QString());
}

TEST_F(Respuesta, CamposDeS1)
{
    // The 0-based offsets 66, 76 and 82 are positions 67, 77 and 83, where the S1 fields lie.
    QByteArray s1(100, ' ');
    s1.replace(66, 10, "ZPA0000001");
    s1.replace(76, 6, "134501");
    s1.replace(82, 6, "151226");
    const QString texto = LeerRespuesta(escribir(s1, QStringLiteral("S1.txt")));
    EXPECT_EQ(CampoDe(texto, CamposS1::Impresora), QStringLiteral("ZPA0000001"));
    EXPECT_EQ(CampoDe(texto, CamposS1::Hora), QStringLiteral("134501"));
    EXPECT_EQ(CampoDe(texto, CamposS1::Fecha), QStringLiteral("151226"));
}

TEST_F(Respuesta, ImportesDeS2EnLasDosConfiguraciones)
{
    const QString texto = QString::fromLatin1(
        s2("0000000250000", "0000000002250", "0000002520000") + "\r\n");
    // The condition is the 12th character of the total "0000002520000", a "0".
    EXPECT_EQ(CampoDe(texto, CamposS2::Condicion), QStringLiteral("0"));

    // Amounts are in hundredths: 0000000250000 is 2500.00 and 0000000002250 is 22.50, each shown
    // with the grouping and decimal mark of its locale.
    comprobarImportesS2(texto, {{kEnUs, "2,500.00", "   22.50", "    0.25"},
                            {kEsVe, "2.500,00", "   22,50", "    0,25"}});
}

TEST_F(Respuesta, ImporteQueNoEsNumeroNombraElTexto)
{
    // The default locale is set first so the result does not depend on the machine running the
    // test.
    QLocale::setDefault(kEnUs);
    const QString texto = QString::fromLatin1(s2("00000002500x0", "0000000002250", "") + "\r\n");
    // The "x" makes the subtotal unparseable, and the message must quote the raw 13 characters.
    const QString msg = mensajeDeError([&] { ImporteDe(texto, CamposS2::Subtotal); });
    EXPECT_TRUE(msg.contains(QStringLiteral("00000002500x0"))) << msg.toStdString();
}

TEST_F(Respuesta, CamposDeCifrasSoloConTodasSusCifras)
{
    // An invoice ("1" at 18), 3 lines at 45, number 42 at 49.
    QByteArray t = "S201" + QByteArray(13, '0') + "1" + QByteArray(26, '0') + "0003" + "00000042";
    t += QByteArray(17, '0') + "\r\n";
    const QString texto = QString::fromLatin1(t);
    EXPECT_EQ(CifrasDe(texto, CamposS2::Documento), 1);
    EXPECT_EQ(CifrasDe(texto, CamposS2::Lineas), 3);
    EXPECT_EQ(CifrasDe(texto, CamposS2::Numero), 42);

    // Blanks, a sign, a letter, a field cut short or past the end are no number.
    const CampoRespuesta dos{3, 2};
    for (const QByteArray& malo : {QByteArray("S2 1"), QByteArray("S2+1"), QByteArray("S20x"),
                                   QByteArray("S2  "), QByteArray("S20"), QByteArray("S2")})
        EXPECT_FALSE(CifrasDe(QString::fromLatin1(malo), dos).has_value()) << malo.constData();
}
