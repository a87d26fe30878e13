// windows-1252, the reading of text files as other programs write them, and
// the one writer of the program's data files.

#include "LimiteDeArchivo.h"
#include "MensajeDeError.h"
#include "TextoArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtEnGtest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // A surrogate without its pair is one "?" wherever it stands.
    const QChar alto(0xD878), bajo(0xDC00);
    EXPECT_EQ(aAnsi(QStringLiteral("a") + alto), "a?");
    EXPECT_EQ(aAnsi(alto + QStringLiteral("a")), "?a");
    EXPECT_EQ(aAnsi(QStringLiteral("a") + bajo), "a?");
    EXPECT_EQ(aAnsi(QString(bajo) + alto), "??");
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

// Data files: every byte stays. A NUL, a U+FEFF anywhere (also where a BOM
// could stand) and bytes the encoding does not accept are part of the line.
TEST(Datos, CadaLineaGuardaSusBytes)
{
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        Codificacion codificacion;
        QStringList textos;
        QList<QByteArray> lineas;
    };
    const QString nul(QChar(u'\0'));
    const QString feff(QChar(0xFEFF));
    const QString mal(QChar(QChar::ReplacementCharacter));
    const Caso casos[] = {
        {"NUL in a line", QByteArray("1\tA\r\n2\t\0B\r\n3", 12), Codificacion::Ansi,
         {"1\tA", "2\t" + nul + "B", "3"}, {"1\tA", QByteArray("2\t\0B", 4), "3"}},
        {"NUL alone", QByteArray("\0\r", 2), Codificacion::Ansi, {nul}, {QByteArray(1, '\0')}},
        {"BOM look-alikes after the first line", "x\n\xFF\xFE\n\xEF\xBB\xBF", Codificacion::Ansi,
         {"x", "ÿþ", "ï»¿"}, {"x", "\xFF\xFE", "\xEF\xBB\xBF"}},
        {"U+FEFF after a UTF-8 BOM", "\xEF\xBB\xBF\xEF\xBB\xBF" "a\n\xEF\xBB\xBF", Codificacion::Utf8,
         {feff + "a", feff}, {"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF"}},
        {"invalid UTF-8", "\xEF\xBB\xBF" "a\xE2\nb\xC3", Codificacion::Utf8,
         {"a" + mal, "b" + mal}, {"a\xE2", "b\xC3"}},
        {"UTF-16LE, an odd last byte", QByteArray("\xFF\xFE" "a\0\r\0\n\0\xFF\xFE" "b", 11),
         Codificacion::Utf16LE, {"a", feff + mal}, {QByteArray("a\0", 2), "\xFF\xFE" "b"}},
        {"UTF-16BE", QByteArray("\xFE\xFF\0a\0\n\0\0", 8), Codificacion::Utf16BE, {"a", nul},
         {QByteArray("\0a", 2), QByteArray(2, '\0')}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ArchivoTexto a = decodificarLineas(c.bytes);
        EXPECT_EQ(a.codificacion, c.codificacion);
        EXPECT_EQ(a.textos(), c.textos);
        QList<QByteArray> bytes;
        for (const Linea& l : a.lineas)
            bytes << l.bytes;
        EXPECT_EQ(bytes, c.lineas);

        // Kept whole, they are written back as they were read, in the
        // file's encoding, and read again the same.
        const QByteArray escrito = codificarLineas({}, {a.codificacion, bytes});
        const ArchivoTexto otraVez = decodificarLineas(escrito);
        EXPECT_EQ(otraVez.codificacion, c.codificacion);
        EXPECT_EQ(otraVez.textos(), c.textos);
        if (c.codificacion == Codificacion::Ansi) {
            QByteArray esperado;
            for (const QByteArray& l : c.lineas)
                esperado += l + "\r\n";
            EXPECT_EQ(escrito, esperado);
        }
    }
}

// Lines written as text are windows-1252 without a BOM, unless those bytes
// would begin like a BOM: then the file is UTF-8 with its BOM, and reads back
// as written. Kept lines of a BOM file keep that file's encoding.
TEST(Datos, NingunArchivoEscritoEmpiezaComoUnBomQueNoTenia)
{
    EXPECT_EQ(codificarLineas({QStringLiteral("Peña"), QStringLiteral("ÿþ")}), "Pe\xF1" "a\r\n\xFF\xFE\r\n");
    for (const QString& primera : {QStringLiteral("ÿþx"), QStringLiteral("þÿ"), QStringLiteral("ï»¿1")}) {
        SCOPED_TRACE(primera.toStdString());
        const QByteArray escrito = codificarLineas({primera, QStringLiteral("ñ")});
        EXPECT_TRUE(escrito.startsWith("\xEF\xBB\xBF")) << escrito.toHex().toStdString();
        EXPECT_EQ(decodificarLineas(escrito).textos(), (QStringList{primera, QStringLiteral("ñ")}));
    }
    // A kept windows-1252 line in such a file keeps its text.
    const QByteArray mixto = codificarLineas({QStringLiteral("ÿþ")}, {Codificacion::Ansi, {"\xE9\x80"}});
    EXPECT_EQ(decodificarLineas(mixto).textos(), (QStringList{"ÿþ", "é€"}));

    const QByteArray utf16 = codificarLineas({QStringLiteral("漢")},
                                             {Codificacion::Utf16LE, {QByteArray("x\0\0", 3)}});
    EXPECT_EQ(utf16, QByteArray("\xFF\xFE\x22\x6F\r\0\n\0x\0\0", 11));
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

TEST_F(Archivos, UnNulSoloTerminaLasRespuestas)
{
    escribirCrudo(ruta("a.txt"), QByteArray("a\0b\r\nc", 6));
    EXPECT_EQ(leerLineas(ruta("a.txt")),
              (QStringList{QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(leerTextoUnido(ruta("a.txt")), QStringLiteral("a\r\n"));
}

// Only a regular file of at most 16 MiB is read: a FIFO would block the read
// until some program wrote to it, a device may never end. Each is refused at
// once with an error that names the file and why.
TEST_F(Archivos, SoloSeLeeUnArchivoRegularDeTamanoAcotado)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(ruta("fifo.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), ruta("cero.txt")));
    ASSERT_TRUE(QDir().mkdir(ruta("dir.txt")));
    {
        QFile grande(ruta("grande.txt"));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        ASSERT_TRUE(grande.resize(TamanoMaximo + 1));  // sparse: nothing is written
    }
    escribirCrudo(ruta("justo.txt"), QByteArray("x"));
    ASSERT_TRUE(QFile::resize(ruta("justo.txt"), TamanoMaximo));

    struct Caso {
        const char* nombre;
        const char* motivo;
    };
    const Caso casos[] = {
        {"fifo.txt", "FIFO"},
        {"cero.txt", "character device"},
        {"dir.txt", "directory"},
        {"grande.txt", "larger than 16 MiB"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_TRUE(motivoRechazo(ruta(c.nombre)).contains(QLatin1String(c.motivo)));
        for (auto leer : {+[](const QString& r) { leerArchivo(r); },
                          +[](const QString& r) { leerTextoUnido(r); }}) {
            const QString msg = mensajeDeError([&] { leer(ruta(c.nombre)); });
            EXPECT_TRUE(msg.contains(ruta(c.nombre)) && msg.contains(QLatin1String(c.motivo)))
                << msg.toStdString();
        }
    }
    EXPECT_EQ(motivoRechazo(ruta("justo.txt")), QString());
    EXPECT_EQ(leerArchivo(ruta("justo.txt")).lineas.size(), 1);
    EXPECT_EQ(motivoRechazo(ruta("no-existe.txt")), QString());
}

// Nor is anything that is not a regular file written over: the FIFO stays,
// also behind a link.
TEST_F(Archivos, NoSeEscribeSobreLoQueNoEsUnArchivoRegular)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(ruta("fifo.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(ruta("fifo.txt"), ruta("enlace.txt")));
    for (const char* nombre : {"fifo.txt", "enlace.txt"}) {
        const QString msg = mensajeDeError([&] { escribirLineas(ruta(nombre), {QStringLiteral("x")}); });
        EXPECT_TRUE(msg.contains(ruta(nombre)) && msg.contains(QStringLiteral("FIFO"))) << msg.toStdString();
    }
    EXPECT_EQ(QFileInfo(ruta("fifo.txt")).isFile(), false);
    EXPECT_TRUE(QFileInfo(ruta("enlace.txt")).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 2);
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

namespace {

// Saves the file in a child process that the system kills in the middle of
// the write (it may make no file longer than 16 bytes, and SIGXFSZ ends it):
// what a till killed or switched off while it saved leaves behind.
void guardarYMorir(const QString& ruta)
{
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        const rlimit sinVolcado{0, 0};
        ::setrlimit(RLIMIT_CORE, &sinVolcado);
        rlimit l{};
        ::getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &l);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            escribirBytes(ruta, QByteArray(4096, 'x'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGXFSZ) << estado;
}

}  // namespace

// A save killed half-way leaves its temporary beside the file. The next write
// of that file removes it, unless a write still going on holds it, and leaves
// everything else alone: other files' temporaries and names that only look
// like one.
TEST_F(Archivos, LaSiguienteEscrituraQuitaLoQueDejoUnGuardadoMatado)
{
    const QString destino = ruta("Totales.txt");
    escribirCrudo(destino, "viejo\r\n");
    const auto nombres = [&] {
        QStringList l = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                   | QDir::System);
        l.removeOne(QStringLiteral("Totales.txt"));
        l.sort();
        return l;
    };
    guardarYMorir(destino);
    const QStringList primero = nombres();
    ASSERT_EQ(primero.size(), 1);
    EXPECT_EQ(leerBytes(destino), "viejo\r\n");
    // Taken as a write still going on, which holds its temporary's lock.
    const QString vivo = primero[0];
    const int candado = ::open(QFile::encodeName(dir.filePath(vivo)).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(candado, 0);
    ASSERT_EQ(::flock(candado, LOCK_EX), 0);
    guardarYMorir(destino);
    guardarYMorir(ruta("productos.txt"));
    const QStringList restos = nombres();
    ASSERT_EQ(restos.size(), 3) << restos.join(' ').toStdString();
    const QStringList deTotales = restos.filter(QRegularExpression(QStringLiteral("^Totales\\.txt")));
    ASSERT_EQ(deTotales.size(), 2);
    const QString abandonado = deTotales[0] == vivo ? deTotales[1] : deTotales[0];
    const QString deProductos = restos.filter(QRegularExpression(QStringLiteral("^productos\\.txt"))).value(0);

    const QStringList parecidos = {QStringLiteral("Totales.txt.bak"), QStringLiteral("Totales.txt.backup"),
                                   abandonado + u'x', abandonado.chopped(1)};
    for (const QString& p : parecidos)
        escribirCrudo(dir.filePath(p), "de otro");

    escribirLineas(destino, {QStringLiteral("nuevo")});
    EXPECT_EQ(leerBytes(destino), "nuevo\r\n");
    QStringList quedan = parecidos + QStringList{deProductos, vivo};
    quedan.sort();
    EXPECT_EQ(nombres(), quedan);
    for (const QString& p : parecidos)
        EXPECT_EQ(leerBytes(dir.filePath(p)), "de otro");

    // Its program ends without the rename: now it is left behind too.
    ::close(candado);
    escribirLineas(destino, {QStringLiteral("otra vez")});
    quedan.removeOne(vivo);
    EXPECT_EQ(nombres(), quedan);
}

namespace {

// The durable steps as the seam sees them: the step and the file's name (the
// folder's for a folder flush), in order; `parar` stops the Nth step.
struct Pasos {
    explicit Pasos(int parar = 0)
    {
        VigilarDisco([this, parar](PasoDisco paso, const QString& ruta) {
            static const char* const nombres[] = {"datos", "renombrar", "borrar", "carpeta"};
            vistos << QStringLiteral("%1 %2").arg(QLatin1String(nombres[int(paso)]), QFileInfo(ruta).fileName());
            return vistos.size() != parar;
        });
    }
    ~Pasos() { VigilarDisco({}); }
    QStringList vistos;
};

}  // namespace

// Every durable change reaches the disk before it counts: the bytes, then
// the rename, then the folder that holds the new entry; a removal and a
// move aside likewise end with their folder. Status answers only replace.
TEST_F(Archivos, CadaCambioDuraderoTerminaConSuCarpetaEnElDisco)
{
    const QString carpeta = QFileInfo(dir.path()).fileName();
    Pasos pasos;
    escribirLineas(ruta("Cobro.txt"), {QStringLiteral("1\t1\t100\t")});
    borrarArchivo(ruta("Cobro.txt"));
    borrarArchivo(ruta("Cobro.txt"));  // nothing there: nothing to do
    escribirBytes(ruta("S2.txt"), "S2\r\n", Durabilidad::SoloReemplazo);
    escribirCrudo(ruta("Cobro.txt"), "x");
    const QString aparte = apartarArchivo(ruta("Cobro.txt"), QStringLiteral("ilegible"));
    EXPECT_EQ(pasos.vistos, (QStringList{"datos Cobro.txt", "renombrar Cobro.txt", "carpeta " + carpeta,
                                         "borrar Cobro.txt", "carpeta " + carpeta,
                                         "renombrar Cobro.txt", "carpeta " + carpeta}));
    EXPECT_EQ(QFileInfo(aparte).fileName(), QStringLiteral("Cobro.ilegible-1.txt"));
}

// A change stopped at each of its steps, as a failing disk or a power cut
// would stop it: before the rename the old file stays whole; once renamed,
// the folder not flushed is still told as a failure.
TEST_F(Archivos, UnCambioParadoEnCadaPasoLoDice)
{
    struct Caso {
        int parar;
        QByteArray queda;  // what the file holds afterwards
    };
    const Caso casos[] = {{1, "viejo"}, {2, "viejo"}, {3, "nuevo\r\n"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.parar);
        escribirCrudo(ruta("Totales.txt"), "viejo");
        {
            Pasos pasos(c.parar);
            const QString msg = mensajeDeError([&] { escribirLineas(ruta("Totales.txt"), {QStringLiteral("nuevo")}); });
            EXPECT_TRUE(msg.contains(ruta("Totales.txt"))) << msg.toStdString();
        }
        EXPECT_EQ(leerBytes(ruta("Totales.txt")), c.queda);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Totales.txt")});
    }
    Pasos pasos(1);
    const QString msg = mensajeDeError([&] { borrarArchivo(ruta("Totales.txt")); });
    EXPECT_TRUE(msg.contains(QStringLiteral("Cannot delete file"))) << msg.toStdString();
    EXPECT_TRUE(QFile::exists(ruta("Totales.txt")));
}

// A file moved aside never lands on another one moved aside before.
TEST_F(Archivos, ApartarNuncaPisaOtroArchivo)
{
    escribirCrudo(ruta("Cobro.txt"), "primero");
    EXPECT_EQ(apartarArchivo(ruta("Cobro.txt"), QStringLiteral("ilegible")), ruta("Cobro.ilegible-1.txt"));
    escribirCrudo(ruta("Cobro.txt"), "segundo");
    EXPECT_EQ(apartarArchivo(ruta("Cobro.txt"), QStringLiteral("ilegible")), ruta("Cobro.ilegible-2.txt"));
    EXPECT_EQ(leerBytes(ruta("Cobro.ilegible-1.txt")), "primero");
    EXPECT_EQ(leerBytes(ruta("Cobro.ilegible-2.txt")), "segundo");
    EXPECT_FALSE(QFile::exists(ruta("Cobro.txt")));
    const QString msg = mensajeDeError([&] { apartarArchivo(ruta("Cobro.txt"), QStringLiteral("ilegible")); });
    EXPECT_TRUE(msg.contains(ruta("Cobro.txt"))) << msg.toStdString();
}

// Whether a file could be replaced, told before anything relies on it, and
// without touching what stands there.
TEST_F(Archivos, ComprobarEscrituraNombraLoQueLaImpide)
{
    escribirCrudo(ruta("bueno.txt"), "x");
    EXPECT_NO_THROW(comprobarEscritura(ruta("bueno.txt")));
    EXPECT_NO_THROW(comprobarEscritura(ruta("nuevo.txt")));
    ASSERT_TRUE(QDir().mkpath(ruta("carpeta.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ruta("fifo.txt")).constData(), 0600), 0);
    struct Caso {
        const char* nombre;
        const char* motivo;
    };
    const Caso casos[] = {
        {"carpeta.txt", "It is a directory"},
        {"fifo.txt", "It is a FIFO"},
        {"falta/Cobro.txt", "No such file or directory"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString msg = mensajeDeError([&] { comprobarEscritura(ruta(c.nombre)); });
        EXPECT_TRUE(msg.contains(ruta(c.nombre))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QLatin1String(c.motivo))) << msg.toStdString();
    }
    QStringList quedan = {"bueno.txt", "carpeta.txt", "fifo.txt"};
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), quedan);
    EXPECT_EQ(leerBytes(ruta("bueno.txt")), "x");

    // An immutable file, where the file system and the machine allow one.
    const QByteArray inmutable = QFile::encodeName(ruta("bueno.txt"));
    const int fd = ::open(inmutable.constData(), O_RDONLY | O_CLOEXEC);
    int banderas = 0;
    if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &banderas) != 0) {
        ::close(fd);
        GTEST_SKIP() << "no file flags here";
    }
    banderas |= FS_IMMUTABLE_FL;
    const bool puesto = ::ioctl(fd, FS_IOC_SETFLAGS, &banderas) == 0;
    if (!puesto) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here";
    }
    const QString msg = mensajeDeError([&] { comprobarEscritura(ruta("bueno.txt")); });
    banderas &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &banderas);
    ::close(fd);
    EXPECT_TRUE(msg.contains(QStringLiteral("immutable"))) << msg.toStdString();
}

namespace {

// The words of a text, for telling whether one of them is left in another.
QStringList palabras(const QString& t)
{
    return t.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
}

}  // namespace

// Each failure a file operation here can really meet, in both wordings: the
// English exactly as the error box has always shown it, and one Spanish
// sentence naming the file, for the program's own messages, with nothing of
// the English reason left in it.
TEST_F(Archivos, CadaFalloDeArchivoTambienEnEspanol)
{
    ASSERT_TRUE(QDir().mkdir(ruta("carpeta.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(ruta("fifo.txt")).constData(), 0600), 0);
    {
        QFile grande(ruta("grande.txt"));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly) && grande.resize(TamanoMaximo + 1));
    }
    for (const char* nombre : {"Totales.txt", "Cobro.txt", "Apartado.txt"})
        escribirCrudo(ruta(nombre), "viejo");
    escribirCrudo(ruta("Lleno.txt"), "viejo");
    for (int n = 1; n < 10000; ++n)
        escribirCrudo(dir.filePath(QStringLiteral("Lleno.x-%1.txt").arg(n)), "");

    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    struct Caso {
        const char* nombre;  // the file the message names
        std::function<void(const QString&)> accion;
        QString ingles;  // %1: the file's path
        const char* espanol;
    };
    const Caso casos[] = {
        {"carpeta.txt", [](const QString& r) { leerLineas(r); },
         "Cannot open file \"%1\". It is a directory, not a regular file.",
         "No se puede abrir el archivo \"%1\": es una carpeta, no un archivo normal."},
        {"carpeta.txt", [](const QString& r) { escribirLineas(r, {QStringLiteral("x")}); },
         "Cannot write file \"%1\". It is a directory, not a regular file.",
         "No se puede escribir el archivo \"%1\": es una carpeta, no un archivo normal."},
        {"carpeta.txt", [](const QString& r) { borrarArchivo(r); },
         "Cannot delete file \"%1\". It is a directory, not a regular file.",
         "No se puede borrar el archivo \"%1\": es una carpeta, no un archivo normal."},
        {"fifo.txt", [](const QString& r) { leerTextoUnido(r); },
         "Cannot open file \"%1\". It is a FIFO (named pipe), not a regular file.",
         "No se puede abrir el archivo \"%1\": es una FIFO (tubería con nombre), no un archivo normal."},
        {"fifo.txt", [](const QString& r) { comprobarEscritura(r); },
         "Cannot write file \"%1\". It is a FIFO (named pipe), not a regular file.",
         "No se puede escribir el archivo \"%1\": es una FIFO (tubería con nombre), no un archivo normal."},
        {"grande.txt", [](const QString& r) { leerArchivo(r); },
         "Cannot open file \"%1\". It is larger than 16 MiB (16777217 bytes).",
         "No se puede abrir el archivo \"%1\": es más grande que 16 MiB (16777217 bytes)."},
        {"falta.txt", [](const QString& r) { leerLineas(r); },
         "Cannot open file \"%1\". The file does not exist.",
         "No se puede abrir el archivo \"%1\": no existe."},
        {"sin-carpeta/Cobro.txt", [](const QString& r) { escribirLineas(r, {QStringLiteral("x")}); },
         "Cannot write file \"%1\". " + QString::fromLocal8Bit(std::strerror(ENOENT)),
         "No se puede escribir el archivo \"%1\": no existe el archivo o la carpeta."},
        {"Totales.txt",
         [](const QString& r) {
             LimiteDeArchivo limite(16);
             escribirBytes(r, QByteArray(4096, 'x'));
         },
         "Cannot write file \"%1\". " + QString::fromLocal8Bit(std::strerror(EFBIG)),
         "No se puede escribir el archivo \"%1\": el archivo es demasiado grande."},
        {"Totales.txt",
         [](const QString& r) {
             Pasos datos(1);
             escribirLineas(r, {QStringLiteral("nuevo")});
         },
         "Cannot write file \"%1\". " + eio,
         "No se puede escribir el archivo \"%1\": error de entrada/salida."},
        {"Totales.txt",
         [](const QString& r) {
             Pasos carpeta(3);
             escribirLineas(r, {QStringLiteral("nuevo")});
         },
         "Cannot write file \"%1\". The change was made, but its folder could not be flushed to the disk, "
         "so a power cut may still undo it: " + eio,
         "No se puede escribir el archivo \"%1\": el cambio se hizo, pero su carpeta no se pudo asegurar "
         "en el disco, así que un corte de luz aún puede deshacerlo: error de entrada/salida."},
        {"Cobro.txt",
         [](const QString& r) {
             Pasos borrar(1);
             borrarArchivo(r);
         },
         "Cannot delete file \"%1\". " + eio,
         "No se puede borrar el archivo \"%1\": error de entrada/salida."},
        {"Cobro.txt",
         [](const QString& r) {
             Pasos renombrar(1);
             apartarArchivo(r, QStringLiteral("ilegible"));
         },
         "Cannot write file \"%1\". " + eio,
         "No se puede escribir el archivo \"%1\": error de entrada/salida."},
        // Moved aside, but not for good: the message names where it went.
        {"Apartado.ilegible-1.txt",
         [this](const QString&) {
             Pasos carpeta(2);
             apartarArchivo(ruta("Apartado.txt"), QStringLiteral("ilegible"));
         },
         "Cannot write file \"%1\". The change was made, but its folder could not be flushed to the disk, "
         "so a power cut may still undo it: " + eio,
         "No se puede escribir el archivo \"%1\": el cambio se hizo, pero su carpeta no se pudo asegurar "
         "en el disco, así que un corte de luz aún puede deshacerlo: error de entrada/salida."},
        {"falta.txt", [](const QString& r) { apartarArchivo(r, QStringLiteral("ilegible")); },
         "Cannot write file \"%1\". " + QString::fromLocal8Bit(std::strerror(ENOENT)),
         "No se puede escribir el archivo \"%1\": no existe el archivo o la carpeta."},
        {"Lleno.txt", [](const QString& r) { apartarArchivo(r, QStringLiteral("x")); },
         "Cannot write file \"%1\". Every name to move it to is taken.",
         "No se puede escribir el archivo \"%1\": todos los nombres a los que se podía apartar están "
         "ocupados."},
    };
    // Words both wordings share.
    const QStringList comunes = {QStringLiteral("FIFO"), QStringLiteral("MiB"), QStringLiteral("bytes"),
                                 QStringLiteral("error"), QStringLiteral("no")};
    for (const Caso& c : casos) {
        const QString r = ruta(c.nombre);
        SCOPED_TRACE(c.ingles.toStdString());
        const std::optional<Error> e = errorDe([&] { c.accion(r); });
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->mensaje(), c.ingles.arg(r));
        EXPECT_EQ(e->enEspanol(), QString::fromUtf8(c.espanol).arg(r));

        const QString tras = r + QStringLiteral("\". ");
        ASSERT_GE(e->mensaje().indexOf(tras), 0);
        const QString motivo = e->mensaje().mid(e->mensaje().indexOf(tras) + tras.size());
        QString espanol = e->enEspanol();
        espanol.remove(r);
        EXPECT_FALSE(espanol.contains(QStringLiteral(".."))) << espanol.toStdString();
        for (const QString& palabra : palabras(motivo)) {
            if (!comunes.contains(palabra, Qt::CaseInsensitive)) {
                EXPECT_FALSE(palabras(espanol).contains(palabra, Qt::CaseInsensitive)) << palabra.toStdString();
            }
        }
    }
}

// The system's codes in Spanish come from the program's own table, whatever
// the machine's locales; a code outside it still says which it was.
TEST(Errores, CodigosDelSistemaEnEspanol)
{
    const auto ingles = [](int codigo) { return QString::fromLocal8Bit(std::strerror(codigo)); };
    struct Caso {
        int codigo;
        QString espanol;
    };
    const Caso casos[] = {
        {EIO, QStringLiteral("error de entrada/salida")},
        {EPERM, QStringLiteral("operación no permitida")},
        {ENOSPC, QStringLiteral("no queda espacio en el disco")},
        {4095, QStringLiteral("error del sistema 4095 (") + ingles(4095) + u')'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const errores::Motivo m = errores::delSistema(c.codigo);
        EXPECT_EQ(m.ingles, ingles(c.codigo));
        EXPECT_EQ(m.espanol, c.espanol);
    }
    // Every code a file operation here can meet has its own words, fit for
    // the middle of a sentence.
    for (int codigo : {EIO, EPERM, EACCES, ENOSPC, EDQUOT, EROFS, ENOENT, ENOTDIR, EISDIR, EEXIST,
                       ENAMETOOLONG, ELOOP, EBUSY, ETXTBSY, EMFILE, ENFILE, EFBIG, EXDEV, EINVAL, ENOTEMPTY}) {
        SCOPED_TRACE(codigo);
        const QString espanol = errores::delSistema(codigo).espanol;
        EXPECT_FALSE(espanol.startsWith(QStringLiteral("error del sistema"))) << espanol.toStdString();
        EXPECT_TRUE(espanol.at(0).isLower() && !espanol.endsWith(u'.')) << espanol.toStdString();
    }
}

// An error known in one wording only serves for both; a reason given in one
// wording is fitted into the Spanish sentence.
TEST(Errores, UnaSolaRedaccionSirveParaAmbas)
{
    const Error solo(QStringLiteral("List index out of bounds (5)"));
    EXPECT_EQ(solo.enEspanol(), solo.mensaje());
    const Error rango = errores::fueraDeRango(QStringLiteral("No department 5"));
    EXPECT_EQ(rango.enEspanol(), rango.mensaje());

    struct Caso {
        const char* motivo;
        const char* espanol;
    };
    const Caso casos[] = {
        {"No existe.", "No se puede abrir el archivo \"S2.txt\": no existe."},
        {"FIFO ocupada", "No se puede abrir el archivo \"S2.txt\": FIFO ocupada."},
    };
    for (const Caso& c : casos) {
        const Error e = errores::abrirArchivo(QStringLiteral("S2.txt"), QString::fromUtf8(c.motivo));
        EXPECT_EQ(e.mensaje(), QStringLiteral("Cannot open file \"S2.txt\". ") + QString::fromUtf8(c.motivo));
        EXPECT_EQ(e.enEspanol(), QString::fromUtf8(c.espanol));
    }
}
