// windows-1252, the reading of text files as other programs write them, and
// the one writer of the program's data files.

#include "MensajeDeError.h"
#include "TextoArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "QtEnGtest.h"

#include <gtest/gtest.h>

using namespace texto;

namespace {

QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

void escribirCrudo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(Ansi, Windows1252EnAmbosSentidos)
{
    struct Caso {
        QString texto;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {QStringLiteral("Pollo 12,50"), "Pollo 12,50"},
        {QStringLiteral("€"), "\x80"},
        {QStringLiteral("ñÑóá"), "\xF1\xD1\xF3\xE1"},
        {QStringLiteral("“x”"), "\x93x\x94"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(aAnsi(c.texto), c.bytes);
        EXPECT_EQ(deAnsi(c.bytes), c.texto);
    }
}

TEST(Ansi, LoQueFaltaEnLaPaginaEsInterrogacion)
{
    EXPECT_EQ(aAnsi(QStringLiteral("a漢b")), "a?b");
    EXPECT_EQ(aAnsi(QStringLiteral("Ω")), "?");
    // A character outside the BMP is one character, so one "?".
    EXPECT_EQ(aAnsi(QStringLiteral("x\U0001F600y")), "x?y");
}

TEST(Decodificar, ElBomEligeLaCodificacion)
{
    const QString esperado = QStringLiteral("ñ€a");
    struct Caso {
        const char* nombre;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"sin BOM", "\xF1\x80" "a"},
        {"UTF-8", "\xEF\xBB\xBF\xC3\xB1\xE2\x82\xAC" "a"},
        {"UTF-16LE", QByteArray("\xFF\xFE\xF1\x00\xAC\x20" "a\0", 8)},
        {"UTF-16BE", QByteArray("\xFE\xFF\x00\xF1\x20\xAC\0" "a", 8)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(decodificar(c.bytes), esperado);
    }
}

TEST(Decodificar, UnNulTerminaElContenido)
{
    EXPECT_EQ(decodificar(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(decodificar(QByteArray("\xEF\xBB\xBF" "ab\0cd", 8)), QStringLiteral("ab"));
    EXPECT_EQ(decodificar(QByteArray("\xFF\xFE" "a\0\0\0c\0", 8)), QStringLiteral("a"));
}

TEST(PartirLineas, CrLfCrSoloYLfSolo)
{
    struct Caso {
        QString texto;
        QStringList lineas;
    };
    const Caso casos[] = {
        {QString(), {}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\rb\r"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\n\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString(c.texto).replace(u'\r', u'R').replace(u'\n', u'N').toStdString());
        EXPECT_EQ(partirLineas(c.texto), c.lineas);
    }
}

TEST(Campo, PosicionesDesdeUno)
{
    const QString t = QStringLiteral("abcdef");
    EXPECT_EQ(campo(t, 1, 3), QStringLiteral("abc"));
    EXPECT_EQ(campo(t, 5, 3), QStringLiteral("ef"));
    EXPECT_EQ(campo(t, 6, 1), QStringLiteral("f"));
    EXPECT_EQ(campo(t, 7, 1), QString());
    EXPECT_EQ(campo(t, 3, 0), QString());
}

TEST(CampoTab, CadaCampoTerminaEnUnTab)
{
    const QString t = QStringLiteral("a\t\tccc\tresto");
    EXPECT_EQ(campoTab(t, 0), QStringLiteral("a"));
    EXPECT_EQ(campoTab(t, 1), QString());
    EXPECT_EQ(campoTab(t, 2), QStringLiteral("ccc"));
    // What follows the last TAB is no field.
    EXPECT_EQ(campoTab(t, 3), QString());
    EXPECT_EQ(campoTab(t, 4), QString());
    EXPECT_EQ(campoTab(QString(), 0), QString());
}

class Archivos : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ruta(const char* nombre) const { return dir.filePath(QLatin1String(nombre)); }
};

TEST_F(Archivos, LeerLineasYTextoUnido)
{
    escribirCrudo(ruta("a.txt"), "uno\ndos\rtr\xE9s\r\n\ncuatro");
    EXPECT_EQ(leerLineas(ruta("a.txt")),
              (QStringList{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("trés"),
                           QString(), QStringLiteral("cuatro")}));
    EXPECT_EQ(leerTextoUnido(ruta("a.txt")),
              QStringLiteral("uno\r\ndos\r\ntrés\r\n\r\ncuatro\r\n"));
    escribirCrudo(ruta("vacio.txt"), "");
    EXPECT_EQ(leerTextoUnido(ruta("vacio.txt")), QString());
}

TEST_F(Archivos, ArchivoQueFaltaNombraElArchivo)
{
    for (auto leer : {+[](const QString& r) { leerLineas(r); },
                      +[](const QString& r) { leerTextoUnido(r); }}) {
        const QString msg = mensajeDeError([&] { leer(ruta("productos.txt")); });
        EXPECT_TRUE(msg.contains(ruta("productos.txt"))) << msg.toStdString();
    }
}

TEST_F(Archivos, EscribeWindows1252ConCrLfTrasCadaLinea)
{
    escribirLineas(ruta("d.txt"), {QStringLiteral("Peña €"), QString(), QStringLiteral("漢")});
    EXPECT_EQ(leerBytes(ruta("d.txt")), "Pe\xF1" "a \x80\r\n\r\n?\r\n");
    escribirBytes(ruta("d.txt"), "x\r\n");  // a shorter file leaves no tail of the old one
    EXPECT_EQ(leerBytes(ruta("d.txt")), "x\r\n");
    escribirLineas(ruta("d.txt"), {});
    EXPECT_EQ(leerBytes(ruta("d.txt")), QByteArray());
}

TEST_F(Archivos, UnaEscrituraFallidaDejaLoViejoEnteroYSinRestos)
{
    // A directory stands where the file must go: the write cannot succeed,
    // even for root.
    const QString destino = ruta("Totales.txt");
    ASSERT_TRUE(QDir().mkpath(destino));
    escribirCrudo(destino + QStringLiteral("/dentro.txt"), "viejo");
    for (auto escribir : {+[](const QString& r) { escribirLineas(r, {QStringLiteral("x")}); },
                          +[](const QString& r) { escribirBytes(r, "x\r\n"); }}) {
        const QString msg = mensajeDeError([&] { escribir(destino); });
        EXPECT_TRUE(msg.contains(destino)) << msg.toStdString();
    }
    EXPECT_TRUE(QFileInfo(destino).isDir());
    EXPECT_EQ(leerBytes(destino + QStringLiteral("/dentro.txt")), "viejo");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Totales.txt")});
}
