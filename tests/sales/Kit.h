#pragma once
// What every test of the cashier's program shares: the application object in
// capture mode (its main is here), a fixture that gives each test a fresh
// working directory, a recording printer library and the six windows built as
// the program builds them, helpers for modal windows, and the emulator on a
// pseudo-terminal for tests that go all the way to a printer.

#include "FpctrlGrabador.h"
#include "QtEnGtest.h"

#include <QByteArray>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TFMainFactura;

namespace fpemu {
struct Opciones;
class FiscalEngine;
class ServidorSerie;
}

namespace kit {

// The printer library of the tests. Besides what FpctrlGrabador scripts
// (ports that open, ports with a printer, SendCmd results by call number,
// one answer for every status request) it answers:
//  - SendCmd by command text (resultadoPorComando wins over the call number);
//  - each status command with its own answer text (respuestas["S2"]); a
//    command without one writes no file unless contenidoRespuesta is set.
class ImpresoraFalsa : public FpctrlGrabador {
public:
    QMap<QByteArray, bool> resultadoPorComando;
    QMap<QByteArray, QByteArray> respuestas;

    bool SendCmd(int* estado, int* error, const char* comando) override;
    bool UploadStatusCmd(int* estado, int* error, const char* comando,
                         const char* archivo) override;
    // Only the status commands requested, in order.
    QList<QByteArray> estadosPedidos() const { return estadosPedidos_; }

private:
    QList<QByteArray> estadosPedidos_;
};

// The error and message texts the program would have shown, in order.
const QStringList& MensajesCapturados();
void LimpiarMensajes();

// Runs `accion` on the next modal window as soon as it is shown (polling the
// event loop), for example to fill and accept it. Gives up after `plazoMs`.
void AlSiguienteModal(std::function<void(QWidget*)> accion, int plazoMs = 5000);
// Closes the next modal window with its close box.
void CerrarSiguienteModal(int plazoMs = 5000);

// While it lives, closes every modal window as soon as it shows and notes
// which one it was (its class name), with what the test wants to read at
// that moment.
class CerradorDeModales {
public:
    explicit CerradorDeModales(std::function<void(QWidget*)> alAbrir = {});
    ~CerradorDeModales();
    QStringList abiertos;

private:
    QTimer reloj_;
};

// The "S2" answer of a printer with no document open (every figure zero).
QByteArray S2SinDocumento();

// The bytes of a data file: each line followed by CR LF.
QByteArray Lineas(const QList<QByteArray>& lineas);
// A whole file as bytes, and writing bytes to one (no conversion).
QByteArray Leer(const QString& ruta);
void Escribir(const QString& ruta, const QByteArray& contenido);

class FixtureVentas : public ::testing::Test {
protected:
    // The locale the test runs under; change it in a subclass or call
    // UsarLocalidad in the test.
    virtual QLocale Localidad() const { return QLocale(QStringLiteral("es_VE")); }
    // Whether SetUp builds the windows; a test that must write data files
    // first says false and calls CrearFormularios itself.
    virtual bool FormulariosAlInicio() const { return true; }

    void SetUp() override;
    void TearDown() override;

    void UsarLocalidad(const QLocale& localidad);
    void CrearFormularios();
    // Destroys the windows as the program ends (the catalogue saves).
    void DestruirFormularios();

    TFMainFactura* Ventana() const;
    // A control of the main window by name; fails the test when missing.
    template <typename T>
    T* Control(const char* nombre) const
    {
        T* w = Buscar<T>(nombre);
        EXPECT_NE(w, nullptr) << "no control " << nombre;
        return w;
    }
    // A file of the working directory.
    QString Ruta(const QString& nombre) const { return dir.filePath(nombre); }

    QTemporaryDir dir;
    ImpresoraFalsa impresora;

private:
    template <typename T>
    T* Buscar(const char* nombre) const;

    QString directorioAnterior_;
    QLocale localidadAnterior_;
    bool formularios_ = false;
};

// The emulator on a pseudo-terminal, in this process, its port link in
// <directorio>/puertos/COM<puerto>, FPCTRL_PORTS pointing there, and the real
// printer library installed. Journal and raw log in the directory.
class Emulador {
public:
    // `ajustar` may change the printer's options (identification, faults, clock).
    explicit Emulador(const QString& directorio, int puerto = 3,
                      const std::function<void(fpemu::Opciones&)>& ajustar = {});
    ~Emulador();

    fpemu::FiscalEngine& motor() { return *motor_; }
    fpemu::ServidorSerie& servidor() { return *servidor_; }
    QString registro() const { return registro_; }
    QString diario() const { return diario_; }
    // The command texts the printer received, one per line of its raw log.
    QList<QByteArray> comandos() const;

private:
    QString registro_;
    QString diario_;
    std::unique_ptr<fpemu::FiscalEngine> motor_;
    std::unique_ptr<fpemu::ServidorSerie> servidor_;
};

}  // namespace kit

#include "UMainMorvalin.h"

template <typename T>
T* kit::FixtureVentas::Buscar(const char* nombre) const
{
    return Ventana() ? Ventana()->findChild<T*>(QString::fromLatin1(nombre)) : nullptr;
}
