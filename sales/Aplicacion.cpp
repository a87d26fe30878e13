#include "Aplicacion.h"

#include "Errores.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <utility>

const QString TituloAplicacion = QStringLiteral("Facturación davidev Impresora Fiscal");

namespace {
bool captura = false;
QStringList capturados;
bool reteniendo = false;
QStringList retenidos;

QString TextoDe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.mensaje();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
}  // namespace

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv)
{
    // The title names the application (message boxes); it is not added to
    // window captions, which stay each form's own.
    setApplicationName(TituloAplicacion);
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento)
{
    // Here the key still has its first receiver: the control with the
    // focus, before the event travels on to its parents.
    if (evento->type() == QEvent::KeyRelease && receptor->isWidgetType()) {
        QWidget* ventana = static_cast<QWidget*>(receptor)->window();
        if (auto* vista = dynamic_cast<VistaPreviaTeclado*>(ventana)) {
            // A key that opens a modal window can cost the receiver its life:
            // a grid's cell editor closes when the modal takes the focus.
            const QPointer<QObject> vivo(receptor);
            Atender([&] { vista->TeclaSoltada(receptor, static_cast<QKeyEvent*>(evento)); });
            if (!vivo)
                return true;
        }
    }
    return QApplication::notify(receptor, evento);
}

void Aplicacion::MostrarError(std::exception_ptr error)
{
    Mostrar(TextoDe(error));
}

void Aplicacion::MostrarMensajeError(const QString& texto)
{
    Mostrar(texto);
}

void Aplicacion::MostrarMensaje(const QString& texto)
{
    Mostrar(texto);
}

void Aplicacion::RetenerMensajes()
{
    reteniendo = true;
}

void Aplicacion::SoltarMensajes()
{
    reteniendo = false;
    const QStringList textos = std::exchange(retenidos, QStringList());
    for (const QString& texto : textos)
        Mostrar(texto);
}

void Aplicacion::Mostrar(const QString& texto)
{
    if (reteniendo) {
        retenidos.append(texto);
        return;
    }
    if (captura) {
        capturados.append(texto);
        return;
    }
    QMessageBox caja(QMessageBox::NoIcon, TituloAplicacion, texto, QMessageBox::Ok);
    caja.exec();
}

void Aplicacion::FijarCaptura(bool capturar)
{
    captura = capturar;
}

bool Aplicacion::EnCaptura()
{
    return captura;
}

const QStringList& Aplicacion::MensajesCapturados()
{
    return capturados;
}

void Aplicacion::LimpiarMensajes()
{
    capturados.clear();
}
