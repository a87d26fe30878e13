// The cashier's program: start-up, the message loop, and the end.
#include "Aplicacion.h"
#include "Programa.h"
#include "UMainMorvalin.h"

int main(int argc, char* argv[])
{
    programa::InicializarModulos();
    Aplicacion app(argc, argv);
    programa::IniciarVentanas();

    // Closing the main window ends the program, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(FMainFactura, &TFMainFactura::Cerrada, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    FMainFactura->show();
    const int resultado = app.exec();

    programa::DestruirFormularios();
    programa::FinalizarModulos();
    return resultado;
}
