#pragma once
// The application object and its one error handler. Every error that escapes
// an event handler (a click, a key, a form's show, close, create or destroy)
// ends that handler at its edge, `Atender`: its text is shown in a message box
// titled with the application title and the program goes on. No error ever
// unwinds through Qt's event or signal code, which is undefined behaviour and
// skips Qt's own cleanup. Tests switch the handler to capture mode, where the
// texts are recorded instead of shown.

#include <QApplication>
#include <QObject>
#include <QStringList>

class QKeyEvent;

#include <exception>
#include <utility>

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

    // Only the key preview: a window that implements VistaPreviaTeclado sees
    // each key release before the control that has the focus.
    bool notify(QObject* receptor, QEvent* evento) override;

    // Shows the text of the error in flight (call it from inside a catch).
    static void MostrarError(std::exception_ptr error);
    // The error box for a text, and the program's own message box; both have
    // one OK button and no icon. In capture mode both only record the text.
    static void MostrarMensajeError(const QString& texto);
    static void MostrarMensaje(const QString& texto);

    // While held, the boxes wait and then show in their order once let go:
    // the start-up builds its forms, which may have something to say,
    // before it applies the program's look.
    static void RetenerMensajes();
    static void SoltarMensajes();

    // Capture mode, for tests.
    static void FijarCaptura(bool capturar);
    static bool EnCaptura();
    static const QStringList& MensajesCapturados();
    static void LimpiarMensajes();

private:
    static void Mostrar(const QString& texto);
};

// The edge of an event handler: runs it, and an error it raises ends it here
// and is shown by the one error handler. True when the handler ran to its end.
template <typename Manejador>
bool Atender(Manejador&& manejador) noexcept
{
    try {
        std::forward<Manejador>(manejador)();
        return true;
    } catch (...) {
        Aplicacion::MostrarError(std::current_exception());
        return false;
    }
}

namespace detalle {
// The handler's own parameter list, so that Qt passes it only the leading
// arguments of the signal it takes (a click handler ignores "checked").
template <typename F>
struct Borde : Borde<decltype(&F::operator())> {};
template <typename C, typename R, typename... Argumentos>
struct Borde<R (C::*)(Argumentos...) const> {
    template <typename Manejador>
    static auto envolver(Manejador manejador)
    {
        return [manejador](Argumentos... argumentos) {
            Atender([&] { manejador(argumentos...); });
        };
    }
};
}  // namespace detalle

// QObject::connect with the handler behind its edge (Atender): the way every
// control of the program is bound to its handler.
template <typename Emisor, typename Senal, typename Manejador>
QMetaObject::Connection Conectar(const Emisor* emisor, Senal senal, const QObject* contexto,
                                 Manejador manejador)
{
    return QObject::connect(emisor, senal, contexto,
                            detalle::Borde<Manejador>::envolver(std::move(manejador)));
}
