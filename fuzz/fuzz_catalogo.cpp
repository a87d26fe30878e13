// The catalogue's load and save ("productos.txt") as the catalogue form does
// them: 150 rows numbered "1".."150", each line of the file over its row, the
// lines after the 150th kept for the save at exit.
//  - The kept lines come back with the bytes they were read with.
//  - Loading the saved file again gives the same cells, as far as the encoding
//    written can hold them (windows-1252, unless kept lines or a first line
//    that would read as a BOM ask for another).
//  - The file saved after that reload is the same, byte for byte.
// Input: the file's bytes.

#include "Archivos.h"
#include "CatalogoArchivo.h"

#include <cstdint>

namespace {

constexpr int Filas = 150;

// The grid after creation: numbered rows, then the file's lines over them.
QList<QStringList> tabla(const catalogo::Contenido& c)
{
    QList<QStringList> filas;
    for (int r = 0; r < Filas; ++r) {
        if (r < c.filas.size())
            filas.append(c.filas.at(r));
        else
            filas.append(QStringList{QString::number(r + 1), {}, {}, {}, {}, {}});
    }
    return filas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QByteArray contenido(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
    const std::string entrada = "input " + fuzz::ver(contenido);

    const catalogo::Contenido primera = catalogo::Interpretar(contenido, Filas);
    for (const QStringList& f : primera.filas)
        EXIGIR(f.size() == catalogo::Columnas, entrada);
    const QList<QStringList> filas = tabla(primera);
    const QByteArray escrito = catalogo::Codificar(filas, primera.sobrantes);
    const std::string salida = entrada + " written " + fuzz::ver(escrito);

    const catalogo::Contenido segunda = catalogo::Interpretar(escrito, Filas);
    const texto::Codificacion escrita = texto::decodificarLineas(escrito).codificacion;
    EXIGIR(segunda.filas.size() == Filas + primera.sobrantes.lineas.size(), salida);
    QStringList celdas;
    for (const QStringList& f : filas)
        celdas += f;
    const QStringList esperadas = fuzz::queQueda(escrita, celdas);
    for (int r = 0; r < Filas; ++r) {
        for (int c = 0; c < catalogo::Columnas; ++c) {
            EXIGIR(segunda.filas.at(r).at(c) == esperadas.at(r * catalogo::Columnas + c),
                   salida + " row " + std::to_string(r) + " cell " + std::to_string(c) + " "
                       + fuzz::ver(filas.at(r).at(c)) + " became "
                       + fuzz::ver(segunda.filas.at(r).at(c)));
        }
    }
    EXIGIR(segunda.sobrantes.lineas == primera.sobrantes.lineas, salida);
    if (!primera.sobrantes.lineas.isEmpty())
        EXIGIR(segunda.sobrantes.codificacion == primera.sobrantes.codificacion, salida);

    const QByteArray otraVez = catalogo::Codificar(tabla(segunda), segunda.sobrantes);
    EXIGIR(otraVez == escrito, salida + " then " + fuzz::ver(otraVez));
    return 0;
}
