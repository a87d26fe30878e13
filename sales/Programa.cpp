#include "Programa.h"

#include "Aplicacion.h"
#include "Fuentes.h"
#include "UMainMorvalin.h"
#include "UNTS.h"
#include "URRMain.h"
#include "UVav_AvudizeZA.h"
#include "UasistenteDavad614.h"
#include "Ucliente.h"
#include "Uproductos.h"
#include "usistemaimpresora.h"

#include <QFile>

static void CargarRecursosDeEstilo()
{
    // The look lives in the static library's resources; make sure they are linked.
    Q_INIT_RESOURCE(estilos);
}

namespace programa {

const QString EstiloVisual = QStringLiteral("Sapphire Kamri");

void InicializarModulos()
{
    LlenarPalabrasNumero();
}

bool AplicarEstilo(const QString& nombre)
{
    CargarRecursosDeEstilo();
    QFile hoja(QStringLiteral(":/estilos/%1.qss").arg(nombre));
    QString texto;
    if (hoja.open(QIODevice::ReadOnly | QIODevice::Text))
        texto = QString::fromUtf8(hoja.readAll());
    if (texto.isEmpty()) {
        Aplicacion::MostrarMensajeError(
            QStringLiteral("The visual style \"%1\" cannot be applied: it is not among the "
                           "program's styles. The program goes on in the default look.")
                .arg(nombre));
        return false;
    }
    qApp->setStyleSheet(texto);
    return true;
}

template <typename Forma>
static void Crear(Forma*& referencia)
{
    referencia = new Forma();
}

template <typename Forma>
static void Destruir(Forma*& referencia)
{
    Forma* forma = referencia;
    delete forma;
    referencia = nullptr;
}

void CrearFormularios()
{
    Crear(FMainFactura);
    Crear(fAsistenteDavad614);
    Crear(Fsistema);
    Crear(FregistroInternet);
    Crear(FProductos);
    Crear(Fcliente);
}

void IniciarVentanas()
{
    fuentes::MapearFamilias();
    // The look comes last. Under an application style sheet Qt resolves a
    // font set in code against the application's default, not the form, and
    // never hands a form's font on to the controls already in it: the forms,
    // which set their designed sizes in code, would lose family and size.
    // Applied over finished forms, the style sheet resolves every control's
    // own font against its form's, as controls created later (a grid's cell
    // editor) are resolved too.
    // What a form has to say while it is built (the catalogue that cannot
    // be read) waits for the look, so it shows as the rest of the program.
    Aplicacion::RetenerMensajes();
    CrearFormularios();
    AplicarEstilo(EstiloVisual);
    Aplicacion::SoltarMensajes();
}

void DestruirFormularios()
{
    // The last created goes first; the catalogue keeps its global reference
    // while it saves, the main window is the last one left.
    Destruir(Fcliente);
    Destruir(FProductos);
    Destruir(FregistroInternet);
    Destruir(Fsistema);
    Destruir(fAsistenteDavad614);
    Destruir(FMainFactura);
}

void FinalizarModulos()
{
    // Reverse order of the initialisations; none writes a file.
    FinalizarUMainMorvalin();
    RespuestaPing.clear();
    TextoEstatus.clear();
}

}  // namespace programa
