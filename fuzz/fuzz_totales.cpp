// The day totals' load, save and reload ("Totales.txt"), under both locales.
//  - No line of the file is lost: the lines from the first one that does not
//    parse are written back with the bytes they were read with.
//  - Loading the saved file again gives the same records (in the reverse
//    order, as every load reverses them) and the same kept lines, and fails
//    or not as the first load did.
//  - Two more runs give the saved file again, byte for byte.
// Input: one byte that chooses the locale, then the file's bytes.

#include "Errores.h"
#include "Archivos.h"
#include "TablaTotales.h"

#include <algorithm>
#include <cstdint>

namespace {

// Loads the file into a fresh table; false when the load stopped at a line.
bool cargar(TTablaTotales& t, const QString& ruta)
{
    try {
        t.Cargar(ruta);
        return true;
    } catch (const Error&) {
        return false;
    }
}

QStringList registros(const TTablaTotales& t)
{
    QStringList l;
    for (const RegistroTotales& r : t.Registros())
        l.append(TTablaTotales::Linea(r));
    return l;
}

// One run as the program makes it: load, then save at the close.
QByteArray ejecucion(const QString& ruta, TTablaTotales& t, bool& cargo)
{
    cargo = cargar(t, ruta);
    EXIGIR(t.Rechazo().isEmpty(), fuzz::ver(t.Rechazo()));
    try {
        t.Guardar(ruta);
    } catch (const Error& e) {
        fuzz::falla(__FILE__, __LINE__, "the save succeeds", fuzz::ver(e.mensaje()));
    }
    return fuzz::leerCrudo(ruta);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    if (largo == 0)
        return 0;
    const QString ruta = fuzz::rutaPropia("Totales.txt");
    const QByteArray contenido = fuzz::archivoDeEntrada(datos, largo, ruta);
    const std::string entrada = "input " + fuzz::ver(contenido);

    TTablaTotales primera;
    bool cargo1 = false;
    const QByteArray escrito = ejecucion(ruta, primera, cargo1);
    const std::string salida = entrada + " written " + fuzz::ver(escrito);

    // The lines not loaded are the file's lines from the first that failed,
    // as they were read.
    const texto::ArchivoTexto original = texto::decodificarLineas(contenido);
    const texto::LineasGuardadas& guardadas = primera.LineasNoLeidas();
    EXIGIR(cargo1 == guardadas.lineas.isEmpty(), salida);
    EXIGIR(primera.Cantidad() + guardadas.lineas.size() == original.lineas.size(), salida);
    for (qsizetype i = 0; i < guardadas.lineas.size(); ++i)
        EXIGIR(guardadas.lineas.at(i) == original.lineas.at(primera.Cantidad() + i).bytes, salida);

    TTablaTotales segunda;
    bool cargo2 = false;
    const QByteArray otraVez = ejecucion(ruta, segunda, cargo2);
    EXIGIR(cargo2 == cargo1, salida);
    QStringList alReves = registros(segunda);
    std::reverse(alReves.begin(), alReves.end());
    EXIGIR(alReves == registros(primera),
           salida + " first " + fuzz::ver(registros(primera)) + " then " + fuzz::ver(alReves));
    EXIGIR(segunda.LineasNoLeidas().lineas == guardadas.lineas, salida);
    if (!guardadas.lineas.isEmpty())
        EXIGIR(segunda.LineasNoLeidas().codificacion == guardadas.codificacion, salida);

    TTablaTotales tercera;
    bool cargo3 = false;
    const QByteArray terceraVez = ejecucion(ruta, tercera, cargo3);
    EXIGIR(terceraVez == escrito, salida + " third " + fuzz::ver(terceraVez));
    (void)otraVez;
    return 0;
}
