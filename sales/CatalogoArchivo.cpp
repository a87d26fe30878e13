/*
 * Turns the catalogue file's lines into rows of six cells and back, leaving reading, decoding,
 * encoding and writing to the texto helpers. Desde builds a row from every line, and keeps the
 * lines from index filasTabla on as raw bytes, with the file's encoding, so that they can be
 * written back after the table's rows.
 */
#include "CatalogoArchivo.h"

namespace catalogo {

const QString Archivo = QStringLiteral("productos.txt");

namespace {

Contenido Desde(const texto::ArchivoTexto& archivo, int filasTabla)
{
    Contenido c;
    c.filas.reserve(archivo.lineas.size());
    for (const texto::Linea& l : archivo.lineas)
        c.filas.append(Celdas(l.texto));
    c.sobrantes.codificacion = archivo.codificacion;
    // A negative filasTabla counts as 0: with 3 lines and filasTabla 2 only line index 2 is kept;
    // with 0, every line is kept.
    for (qsizetype i = qMax(filasTabla, 0); i < archivo.lineas.size(); ++i)
        c.sobrantes.lineas.append(archivo.lineas.at(i).bytes);
    return c;
}

QStringList Lineas(const QList<QStringList>& filas)
{
    QStringList lineas;
    lineas.reserve(filas.size());
    for (const QStringList& f : filas)
        lineas.append(Linea(f));
    return lineas;
}

}  // namespace

QStringList Celdas(const QString& linea)
{
    QStringList celdas;
    for (int c = 0; c < Columnas; ++c)
        celdas.append(texto::campoTab(linea, c));
    return celdas;
}

QString Linea(const QStringList& celdas)
{
    QString linea;
    for (const QString& c : celdas) {
        linea += c;
        linea += u'\t';
    }
    return linea;
}

Contenido Interpretar(const QByteArray& bytes, int filasTabla)
{
    return Desde(texto::decodificarLineas(bytes), filasTabla);
}

Contenido Leer(const QString& ruta, int filasTabla)
{
    return Desde(texto::leerArchivo(ruta), filasTabla);
}

QByteArray Codificar(const QList<QStringList>& filas, const texto::LineasGuardadas& sobrantes)
{
    return texto::codificarLineas(Lineas(filas), sobrantes);
}

void Escribir(const QString& ruta, const QList<QStringList>& filas,
              const texto::LineasGuardadas& sobrantes)
{
    texto::escribirLineas(ruta, Lineas(filas), sobrantes);
}

}  // namespace catalogo
