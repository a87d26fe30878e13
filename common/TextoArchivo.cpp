#include "TextoArchivo.h"

#include "Errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTextCodec>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace texto {

namespace {

QTextCodec* codecAnsi()
{
    static QTextCodec* const codec = QTextCodec::codecForName("windows-1252");
    return codec;
}

const QByteArray BomUtf8("\xEF\xBB\xBF");
const QByteArray BomUtf16LE("\xFF\xFE");
const QByteArray BomUtf16BE("\xFE\xFF");

Codificacion codificacionDe(const QByteArray& contenido)
{
    if (contenido.startsWith(BomUtf8))
        return Codificacion::Utf8;
    if (contenido.startsWith(BomUtf16LE))
        return Codificacion::Utf16LE;
    if (contenido.startsWith(BomUtf16BE))
        return Codificacion::Utf16BE;
    return Codificacion::Ansi;
}

QByteArray bomDe(Codificacion c)
{
    switch (c) {
    case Codificacion::Utf8:
        return BomUtf8;
    case Codificacion::Utf16LE:
        return BomUtf16LE;
    case Codificacion::Utf16BE:
        return BomUtf16BE;
    case Codificacion::Ansi:
        break;
    }
    return QByteArray();
}

bool esUtf16(Codificacion c)
{
    return c == Codificacion::Utf16LE || c == Codificacion::Utf16BE;
}

// The code unit at byte i of UTF-16 text.
char16_t unidad16(const QByteArray& b, qsizetype i, Codificacion c)
{
    const auto alto = static_cast<unsigned char>(b.at(c == Codificacion::Utf16LE ? i + 1 : i));
    const auto bajo = static_cast<unsigned char>(b.at(c == Codificacion::Utf16LE ? i : i + 1));
    return static_cast<char16_t>(alto << 8 | bajo);
}

// Decodes bytes that follow the BOM. Every character is kept: Qt's own
// decoders drop a U+FEFF at the start of what they are given, and that would
// change a line's text by where it stands in the file.
QString decodificarEn(Codificacion c, const QByteArray& b)
{
    switch (c) {
    case Codificacion::Ansi:
        return deAnsi(b);
    case Codificacion::Utf8: {
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return utf8(b);
    }
    case Codificacion::Utf16LE:
    case Codificacion::Utf16BE:
        break;
    }
    QString t;
    t.reserve(b.size() / 2 + 1);
    for (qsizetype i = 0; i + 1 < b.size(); i += 2)
        t.append(QChar(unidad16(b, i, c)));
    if (b.size() % 2 != 0)
        t.append(QChar(QChar::ReplacementCharacter));
    return t;
}

QByteArray codificarEn(Codificacion c, const QString& t)
{
    switch (c) {
    case Codificacion::Ansi:
        return aAnsi(t);
    case Codificacion::Utf8:
        return t.toUtf8();
    case Codificacion::Utf16LE:
    case Codificacion::Utf16BE:
        break;
    }
    QByteArray b;
    b.reserve(t.size() * 2);
    for (const QChar ch : t) {
        const char alto = static_cast<char>(ch.unicode() >> 8);
        const char bajo = static_cast<char>(ch.unicode() & 0xFF);
        if (c == Codificacion::Utf16LE)
            b.append(bajo).append(alto);
        else
            b.append(alto).append(bajo);
    }
    return b;
}

bool empiezaComoBom(const QByteArray& b)
{
    return b.startsWith(BomUtf8) || b.startsWith(BomUtf16LE) || b.startsWith(BomUtf16BE);
}

using errores::Motivo;

// Why a file with this status is not read or written over; an empty reason
// when it may be.
Motivo motivoDe(const struct stat& st, bool conTamano)
{
    if (S_ISREG(st.st_mode)) {
        if (conTamano && st.st_size > TamanoMaximo) {
            const auto mib = TamanoMaximo / (1024 * 1024);
            const auto bytes = static_cast<qint64>(st.st_size);
            return {QStringLiteral("It is larger than %1 MiB (%2 bytes).").arg(mib).arg(bytes),
                    QStringLiteral("es más grande que %1 MiB (%2 bytes)").arg(mib).arg(bytes)};
        }
        return {};
    }
    const char* que = "something else";
    const char* queEs = "otra cosa";
    if (S_ISDIR(st.st_mode)) {
        que = "a directory";
        queEs = "una carpeta";
    } else if (S_ISFIFO(st.st_mode)) {
        que = "a FIFO (named pipe)";
        queEs = "una FIFO (tubería con nombre)";
    } else if (S_ISCHR(st.st_mode)) {
        que = "a character device";
        queEs = "un dispositivo de caracteres";
    } else if (S_ISBLK(st.st_mode)) {
        que = "a block device";
        queEs = "un dispositivo de bloques";
    } else if (S_ISSOCK(st.st_mode)) {
        que = "a socket";
        queEs = "un socket";
    }
    return {QStringLiteral("It is %1, not a regular file.").arg(QLatin1String(que)),
            QStringLiteral("es %1, no un archivo normal").arg(QString::fromUtf8(queEs))};
}

// Status of what the path names, links followed. False when nothing is there.
bool estado(const QString& ruta, struct stat& st)
{
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

VigiaDisco vigia;

// Whether the seam lets a durable step run; a step it stops fails as the
// disk would.
bool permitido(PasoDisco paso, const QString& ruta)
{
    if (!vigia || vigia(paso, ruta))
        return true;
    errno = EIO;
    return false;
}

QString carpetaDe(const QString& ruta)
{
    return QFileInfo(ruta).path();
}

// A rename or a removal is an entry of the folder: it reaches the disk with
// the folder, and until then a power cut may undo it.
bool sincronizarCarpeta(const QString& carpeta)
{
    if (!permitido(PasoDisco::SincronizarCarpeta, carpeta))
        return false;
    Descriptor d(::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return d.fd() >= 0 && ::fsync(d.fd()) == 0;
}

Error carpetaSinSincronizar(const QString& ruta, int error)
{
    const Motivo sistema = errores::delSistema(error);
    return errores::escribirArchivo(
        ruta, {QStringLiteral("The change was made, but its folder could not be flushed to the disk, "
                              "so a power cut may still undo it: %1")
                   .arg(sistema.ingles),
               QStringLiteral("el cambio se hizo, pero su carpeta no se pudo asegurar en el disco, "
                              "así que un corte de luz aún puede deshacerlo: %1")
                   .arg(sistema.espanol)});
}

// Where a write of the path lands: a link is followed to the file it names,
// which need not exist yet, so the link stays and its target is replaced.
QString destinoDe(const QString& ruta)
{
    QString r = ruta;
    // As many links as the system follows in one path before it gives up.
    for (int i = 0; i < 40; ++i) {
        const QByteArray c = QFile::encodeName(r);
        struct stat st {};
        if (::lstat(c.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char enlace[PATH_MAX];
        const ssize_t n = ::readlink(c.constData(), enlace, sizeof enlace);
        if (n <= 0 || n == ssize_t(sizeof enlace))
            break;
        const QString apunta = QFile::decodeName(QByteArray(enlace, n));
        r = QDir::isAbsolutePath(apunta) ? apunta : QDir(QFileInfo(r).path()).filePath(apunta);
    }
    return r;
}

// A write's temporary is named after its file: "Totales.txt.tmp-" and six
// letters or digits, beside it. Nothing else is ever taken for one.
const QByteArray MarcaTemporal(".tmp-");
constexpr int LetrasTemporal = 6;

bool esTemporalDe(const char* nombre, const QByteArray& prefijo)
{
    if (std::strncmp(nombre, prefijo.constData(), size_t(prefijo.size())) != 0)
        return false;
    const char* azar = nombre + prefijo.size();
    if (std::strlen(azar) != size_t(LetrasTemporal))
        return false;
    for (const char* c = azar; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')))
            return false;
    return true;
}

QByteArray prefijoTemporal(const QString& destino)
{
    return QFile::encodeName(QFileInfo(destino).fileName()) + MarcaTemporal;
}

// The temporary of one write. It is locked from its making to its rename, so
// a lock that nobody holds means its program was killed before the rename.
class Temporal {
public:
    explicit Temporal(const QString& destino)
        : base_(QFile::encodeName(QFileInfo(destino).path()) + '/' + prefijoTemporal(destino))
    {
    }
    ~Temporal()
    {
        if (fd_ >= 0) {
            if (!ruta_.isEmpty())
                ::unlink(ruta_.constData());
            ::close(fd_);
        }
    }
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;

    int fd() const { return fd_; }

    // Makes a new name and locks it. A name whose lock another write of
    // the same file took first, or that it already removed, is left to it.
    bool abrir()
    {
        static const char letras[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        for (int intento = 0; intento < 100; ++intento) {
            // From the system's source: processes forked from one parent
            // would draw the same names from a generator of their own.
            quint64 azar = QRandomGenerator::system()->generate64();
            QByteArray ruta = base_;
            for (int i = 0; i < LetrasTemporal; ++i, azar /= sizeof letras - 1)
                ruta += letras[azar % (sizeof letras - 1)];
            const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return false;
            }
            struct stat st {};
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
                fd_ = fd;
                ruta_ = ruta;
                return true;
            }
            ::close(fd);
        }
        errno = EEXIST;
        return false;
    }

    // The rename happens while the lock is still held.
    bool renombrarSobre(const QString& destino)
    {
        if (::rename(ruta_.constData(), QFile::encodeName(destino).constData()) != 0)
            return false;
        ruta_.clear();
        return true;
    }

private:
    QByteArray base_;
    QByteArray ruta_;
    int fd_ = -1;
};

// A program killed while it saved a file left its temporary beside it, with
// nobody holding its lock. Those of this file go before it is written again;
// a temporary whose write is still going on is locked and stays. What cannot
// be removed is left for the next write: it never stops this one.
void quitarTemporalesAbandonados(const QString& destino)
{
    const QByteArray prefijo = prefijoTemporal(destino);
    DIR* carpeta = ::opendir(QFile::encodeName(QFileInfo(destino).path()).constData());
    if (!carpeta)
        return;
    const int dfd = ::dirfd(carpeta);
    while (const dirent* e = ::readdir(carpeta)) {
        if (!esTemporalDe(e->d_name, prefijo))
            continue;
        // Only regular files are ours; a device is not even opened.
        struct stat antes {};
        if (::fstatat(dfd, e->d_name, &antes, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(antes.st_mode))
            continue;
        Descriptor f(::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (f.fd() < 0 || ::flock(f.fd(), LOCK_EX | LOCK_NB) != 0 || ::fstat(f.fd(), &st) != 0)
            continue;
        // Still the file that was looked at, not one its write renamed away.
        if (::fstatat(dfd, e->d_name, &antes, AT_SYMLINK_NOFOLLOW) == 0 && antes.st_dev == st.st_dev
            && antes.st_ino == st.st_ino)
            ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(carpeta);
}

bool escribirTodo(int fd, const QByteArray& datos)
{
    const char* p = datos.constData();
    qint64 resto = datos.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(resto, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        resto -= n;
    }
    return true;
}

// The whole file, read only when it is a regular file within the bound. The
// type is tested before the open and again on the open descriptor: a FIFO
// would block the open until some program wrote to it, and a device such as
// /dev/zero has no end.
QByteArray leerBytes(const QString& ruta)
{
    struct stat st {};
    if (!estado(ruta, st)) {
        if (errno == ENOENT)
            throw errores::abrirArchivo(
                ruta, {QStringLiteral("The file does not exist."), QStringLiteral("no existe")});
        throw errores::abrirArchivo(ruta, errores::delSistema(errno));
    }
    Motivo motivo = motivoDe(st, true);
    if (!motivo.ingles.isEmpty())
        throw errores::abrirArchivo(ruta, motivo);

    Descriptor f(::open(QFile::encodeName(ruta).constData(),
                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (f.fd() < 0)
        throw errores::abrirArchivo(ruta, errores::delSistema(errno));
    if (::fstat(f.fd(), &st) != 0)
        throw errores::abrirArchivo(ruta, errores::delSistema(errno));
    motivo = motivoDe(st, true);
    if (!motivo.ingles.isEmpty())
        throw errores::abrirArchivo(ruta, motivo);

    // Read until the end, but never past the bound: the file may grow
    // while it is read.
    QByteArray datos;
    datos.reserve(static_cast<qsizetype>(st.st_size));
    char bloque[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd(), bloque, sizeof bloque);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errores::abrirArchivo(ruta, errores::delSistema(errno));
        }
        if (n == 0)
            break;
        datos.append(bloque, n);
        if (datos.size() > TamanoMaximo) {
            const auto mib = TamanoMaximo / (1024 * 1024);
            throw errores::abrirArchivo(ruta, {QStringLiteral("It is larger than %1 MiB.").arg(mib),
                                               QStringLiteral("es más grande que %1 MiB").arg(mib)});
        }
    }
    return datos;
}

}  // namespace

QByteArray aAnsi(const QString& s)
{
    // The codec's own replacement for an unmappable character is "?", which
    // is what the printer and the data files expect. A surrogate without its
    // pair is made a replacement character first: the codec drops one that
    // ends the text and turns one elsewhere into "?".
    QString t = s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            t[i] = QChar(QChar::ReplacementCharacter);
    }
    return codecAnsi()->fromUnicode(t);
}

QString deAnsi(const QByteArray& b)
{
    return codecAnsi()->toUnicode(b);
}

QStringList ArchivoTexto::textos() const
{
    QStringList t;
    t.reserve(lineas.size());
    for (const Linea& l : lineas)
        t.append(l.texto);
    return t;
}

QString decodificar(const QByteArray& contenido)
{
    const Codificacion c = codificacionDe(contenido);
    QString t = decodificarEn(c, contenido.mid(bomDe(c).size()));
    const qsizetype nul = t.indexOf(QChar(u'\0'));
    if (nul >= 0)
        t.truncate(nul);
    return t;
}

QStringList partirLineas(const QString& t)
{
    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        if (c == u'\r' || c == u'\n') {
            lineas.append(t.mid(inicio, i - inicio));
            if (c == u'\r' && i + 1 < n && t.at(i + 1) == u'\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        lineas.append(t.mid(inicio));
    return lineas;
}

ArchivoTexto decodificarLineas(const QByteArray& contenido)
{
    ArchivoTexto a;
    a.codificacion = codificacionDe(contenido);
    const QByteArray cuerpo = contenido.mid(bomDe(a.codificacion).size());
    // Line breaks are code units of the encoding: bytes, or pairs of bytes
    // in UTF-16, where a lone last byte belongs to the last line.
    const qsizetype ancho = esUtf16(a.codificacion) ? 2 : 1;
    const qsizetype n = cuerpo.size();
    const qsizetype enteras = n - n % ancho;
    auto unidad = [&](qsizetype i) -> char16_t {
        return ancho == 2 ? unidad16(cuerpo, i, a.codificacion)
                          : static_cast<char16_t>(static_cast<unsigned char>(cuerpo.at(i)));
    };
    // windows-1252 gives one character per byte, so its lines are cut out of
    // the text decoded at once: the codec is slow to start, and a file of
    // many short lines would start it once a line.
    const QString ansi = a.codificacion == Codificacion::Ansi ? deAnsi(cuerpo) : QString();
    const bool porPosicion = a.codificacion == Codificacion::Ansi && ansi.size() == cuerpo.size();
    auto agregar = [&](qsizetype desde, qsizetype hasta) {
        const QByteArray bytes = cuerpo.mid(desde, hasta - desde);
        a.lineas.append(Linea{porPosicion ? ansi.mid(desde, hasta - desde)
                                          : decodificarEn(a.codificacion, bytes),
                              bytes});
    };
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < enteras; i += ancho) {
        const char16_t u = unidad(i);
        if (u == u'\r' || u == u'\n') {
            agregar(inicio, i);
            if (u == u'\r' && i + ancho < enteras && unidad(i + ancho) == u'\n')
                i += ancho;
            inicio = i + ancho;
        }
    }
    if (inicio < n)
        agregar(inicio, n);
    return a;
}

QString motivoRechazo(const QString& ruta)
{
    struct stat st {};
    return estado(ruta, st) ? motivoDe(st, true).ingles : QString();
}

ArchivoTexto leerArchivo(const QString& ruta)
{
    return decodificarLineas(leerBytes(ruta));
}

QStringList leerLineas(const QString& ruta)
{
    return leerArchivo(ruta).textos();
}

QString leerTextoUnido(const QString& ruta)
{
    QString unido;
    for (const QString& l : partirLineas(decodificar(leerBytes(ruta)))) {
        unido += l;
        unido += QStringLiteral("\r\n");
    }
    return unido;
}

QByteArray codificarLineas(const QStringList& lineas, const LineasGuardadas& guardadas)
{
    Codificacion c = Codificacion::Ansi;
    if (!guardadas.lineas.isEmpty() && guardadas.codificacion != Codificacion::Ansi) {
        // Kept bytes of a UTF-8 or UTF-16 file mean something only in that
        // encoding, after that BOM.
        c = guardadas.codificacion;
    } else {
        // Encoded at once, for the same reason as the reading.
        QString textos;
        for (const QString& l : lineas)
            textos += l + QStringLiteral("\r\n");
        QByteArray ansi = aAnsi(textos);
        for (const QByteArray& g : guardadas.lineas)
            ansi += g + "\r\n";
        if (!empiezaComoBom(ansi))
            return ansi;
        c = Codificacion::Utf8;
    }

    const QByteArray fin = codificarEn(c, QStringLiteral("\r\n"));
    QByteArray datos = bomDe(c);
    for (const QString& l : lineas)
        datos += codificarEn(c, l) + fin;
    for (qsizetype i = 0; i < guardadas.lineas.size(); ++i) {
        const QByteArray& g = guardadas.lineas.at(i);
        if (guardadas.codificacion != c) {
            // windows-1252 bytes moved into UTF-8: every byte is a character
            // of the code page, so the text comes back whole.
            datos += codificarEn(c, deAnsi(g)) + fin;
        } else if (esUtf16(c) && g.size() % 2 != 0) {
            // The lone byte that ended a UTF-16 file: only as the last byte
            // of the file does it keep its place and the lines their pairs.
            if (i + 1 == guardadas.lineas.size())
                datos += g;
            else
                datos += codificarEn(c, decodificarEn(c, g)) + fin;
        } else {
            datos += g + fin;
        }
    }
    return datos;
}

void escribirBytes(const QString& ruta, const QByteArray& contenido, Durabilidad durabilidad)
{
    // A FIFO or a device where the file should be is left alone: writing
    // into it could block or reach hardware, and renaming over it would
    // replace a node the program never made. The type is that of a link's
    // target, which is what gets written.
    struct stat st {};
    const bool existe = estado(ruta, st);
    if (existe) {
        const Motivo motivo = motivoDe(st, false);
        if (!motivo.ingles.isEmpty())
            throw errores::escribirArchivo(ruta, motivo);
    }
    const QString destino = destinoDe(ruta);
    quitarTemporalesAbandonados(destino);

    // Written beside the target and renamed over it once whole, so a failure
    // at any point leaves the old file as it was; the temporary goes.
    Temporal t(destino);
    if (!t.abrir())
        throw errores::escribirArchivo(ruta, errores::delSistema(errno));
    if (existe)
        (void)::fchmod(t.fd(), st.st_mode & 07777);
    const bool enDisco = durabilidad == Durabilidad::EnDisco;
    if (!escribirTodo(t.fd(), contenido)
        || (enDisco && (!permitido(PasoDisco::SincronizarDatos, destino) || ::fdatasync(t.fd()) != 0))
        || (enDisco && !permitido(PasoDisco::Renombrar, destino)) || !t.renombrarSobre(destino))
        throw errores::escribirArchivo(ruta, errores::delSistema(errno));
    if (enDisco && !sincronizarCarpeta(carpetaDe(destino)))
        throw carpetaSinSincronizar(ruta, errno);
}

void borrarArchivo(const QString& ruta)
{
    const QByteArray c = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(c.constData(), &st) != 0) {
        if (errno == ENOENT)
            return;
        throw errores::borrarArchivo(ruta, errores::delSistema(errno));
    }
    // A link goes itself; anything else but a regular file is not ours.
    if (!S_ISLNK(st.st_mode)) {
        const Motivo motivo = motivoDe(st, false);
        if (!motivo.ingles.isEmpty())
            throw errores::borrarArchivo(ruta, motivo);
    }
    if (!permitido(PasoDisco::Borrar, ruta) || ::unlink(c.constData()) != 0)
        throw errores::borrarArchivo(ruta, errores::delSistema(errno));
    if (!sincronizarCarpeta(carpetaDe(ruta)))
        throw carpetaSinSincronizar(ruta, errno);
}

QString apartarArchivo(const QString& ruta, const QString& marca)
{
    const QFileInfo info(ruta);
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QByteArray origen = QFile::encodeName(ruta);
    if (!permitido(PasoDisco::Renombrar, ruta))
        throw errores::escribirArchivo(ruta, errores::delSistema(errno));
    for (int n = 1; n < 10000; ++n) {
        const QString nombre = QStringLiteral("%1.%2-%3%4").arg(info.completeBaseName(), marca).arg(n).arg(extension);
        const QString nuevo = info.path() == QLatin1String(".") ? nombre : QDir(info.path()).filePath(nombre);
        const QByteArray destino = QFile::encodeName(nuevo);
        // Never over a file that is there: an earlier one moved aside stays.
        int r = ::renameat2(AT_FDCWD, origen.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE);
        if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a second name, then the first goes.
            r = ::link(origen.constData(), destino.constData());
            if (r == 0 && ::unlink(origen.constData()) != 0) {
                const int error = errno;
                ::unlink(destino.constData());
                errno = error;
                r = -1;
            }
        }
        if (r == 0) {
            if (!sincronizarCarpeta(info.path()))
                throw carpetaSinSincronizar(nuevo, errno);
            return nuevo;
        }
        if (errno != EEXIST)
            throw errores::escribirArchivo(ruta, errores::delSistema(errno));
    }
    throw errores::escribirArchivo(ruta, {QStringLiteral("Every name to move it to is taken."),
                                          QStringLiteral("todos los nombres a los que se podía apartar "
                                                         "están ocupados")});
}

void comprobarEscritura(const QString& ruta)
{
    struct stat st {};
    if (estado(ruta, st)) {
        const Motivo motivo = motivoDe(st, false);
        if (!motivo.ingles.isEmpty())
            throw errores::escribirArchivo(ruta, motivo);
        // A flag the rename would meet only once the file is half done.
        Descriptor f(::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        int banderas = 0;
        if (f.fd() >= 0 && ::ioctl(f.fd(), FS_IOC_GETFLAGS, &banderas) == 0
            && (banderas & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0)
            throw errores::escribirArchivo(
                ruta, {QStringLiteral("It is marked immutable or append-only, so it cannot be replaced."),
                       QStringLiteral("está marcado como inmutable o de solo añadir, así que no se puede "
                                      "reemplazar")});
    }
    // The folder must take the temporary a save begins with; this one goes at once.
    Temporal t(destinoDe(ruta));
    if (!t.abrir())
        throw errores::escribirArchivo(ruta, errores::delSistema(errno));
}

void VigilarDisco(VigiaDisco v)
{
    vigia = std::move(v);
}

void escribirLineas(const QString& ruta, const QStringList& lineas, const LineasGuardadas& guardadas)
{
    escribirBytes(ruta, codificarLineas(lineas, guardadas));
}

QString campo(const QString& t, int posicion, int ancho)
{
    if (posicion < 1 || ancho <= 0 || posicion > t.size())
        return QString();
    return t.mid(posicion - 1, ancho);
}

QString campoTab(const QString& linea, int n)
{
    qsizetype inicio = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype tab = linea.indexOf(u'\t', inicio);
        if (tab < 0)
            return QString();
        inicio = tab + 1;
    }
    const qsizetype fin = linea.indexOf(u'\t', inicio);
    return fin < 0 ? QString() : linea.mid(inicio, fin - inicio);
}

}  // namespace texto
