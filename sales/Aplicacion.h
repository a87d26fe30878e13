#pragma once
// The application object and its one error handler. Every error that escapes
// an event handler (a click, a key, a form's show, close, create or destroy)
// ends that handler here: its text is shown in a message box titled with the
// application title and the program goes on. Tests switch the handler to
// capture mode, where the texts are recorded instead of shown.

#include <QApplication>
#include <QStringList>

class QKeyEvent;

#include <exception>

// The application title (the window titles are each form's own caption).
extern const QString TituloAplicacion;

// Key preview: a window that implements this sees every key released in it
// (whichever of its controls has the focus) once, before that control.
class VistaPreviaTeclado {
public:
    virtual ~VistaPreviaTeclado() = default;
    virtual void TeclaSoltada(QObject* receptor, QKeyEvent* evento) = 0;
};

class Aplicacion : public QApplication {
    Q_OBJECT
public:
    Aplicacion(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;

    // Shows the text of the error in flight (call it from inside a catch).
    static void MostrarError(std::exception_ptr error);
    // The error box for a text, and the program's own message box; both have
    // one OK button and no icon. In capture mode both only record the text.
    static void MostrarMensajeError(const QString& texto);
    static void MostrarMensaje(const QString& texto);

    // Capture mode, for tests.
    static void FijarCaptura(bool capturar);
    static bool EnCaptura();
    static const QStringList& MensajesCapturados();
    static void LimpiarMensajes();

private:
    static void Mostrar(const QString& texto);
};
