#include "TextoArchivo.h"

#include "Errores.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextCodec>

namespace texto {

namespace {
QTextCodec* codecAnsi()
{
    static QTextCodec* const codec = QTextCodec::codecForName("windows-1252");
    return codec;
}
}  // namespace

QByteArray aAnsi(const QString& s)
{
    // The codec's own replacement for an unmappable character is "?", which
    // is what the printer and the data files expect.
    return codecAnsi()->fromUnicode(s);
}

QString deAnsi(const QByteArray& b)
{
    return codecAnsi()->toUnicode(b);
}

QString decodificar(const QByteArray& contenido)
{
    QString t;
    if (contenido.startsWith("\xEF\xBB\xBF"))
        t = QString::fromUtf8(contenido.mid(3));
    else if (contenido.startsWith("\xFF\xFE"))
        t = QTextCodec::codecForName("UTF-16LE")->toUnicode(contenido.mid(2));
    else if (contenido.startsWith("\xFE\xFF"))
        t = QTextCodec::codecForName("UTF-16BE")->toUnicode(contenido.mid(2));
    else
        t = deAnsi(contenido);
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

static QByteArray leerBytes(const QString& ruta)
{
    QFile f(ruta);
    if (!f.exists())
        throw errores::abrirArchivo(ruta, QStringLiteral("The file does not exist."));
    if (!f.open(QIODevice::ReadOnly))
        throw errores::abrirArchivo(ruta, f.errorString());
    QByteArray datos = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw errores::abrirArchivo(ruta, f.errorString());
    return datos;
}

QStringList leerLineas(const QString& ruta)
{
    return partirLineas(decodificar(leerBytes(ruta)));
}

QString leerTextoUnido(const QString& ruta)
{
    QString unido;
    for (const QString& l : leerLineas(ruta)) {
        unido += l;
        unido += QStringLiteral("\r\n");
    }
    return unido;
}

void escribirBytes(const QString& ruta, const QByteArray& contenido)
{
    // QSaveFile writes beside the target and renames over it on commit, so a
    // failure at any point leaves the old file as it was.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw errores::escribirArchivo(ruta, f.errorString());
    // The flush is checked here: commit() does not notice a write that
    // fails while the buffer is flushed at close (a full disk), and would
    // rename a cut file over the old one.
    if (f.write(contenido) != contenido.size() || !f.flush()) {
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw errores::escribirArchivo(ruta, motivo);
    }
    if (!f.commit())
        throw errores::escribirArchivo(ruta, f.errorString());
}

void escribirLineas(const QString& ruta, const QStringList& lineas)
{
    QByteArray datos;
    for (const QString& l : lineas) {
        datos += aAnsi(l);
        datos += "\r\n";
    }
    escribirBytes(ruta, datos);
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
