#pragma once
// The fiscal printer link: port search, command sending, the command encoders
// and the status requests, as plain operations over the printer library.
// Single-byte text (windows-1252) travels as QByteArray. Nothing here shows a
// message or retries: every operation returns the library's answer and the
// caller decides.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The five calls of the printer library, behind one seam so that a test can
// record every call and script every answer. The program uses the real
// library (the default backend).
class FpctrlBackend {
public:
    virtual ~FpctrlBackend() = default;
    virtual bool OpenFpctrl(const char* puerto) = 0;
    virtual bool CheckFprinter() = 0;
    virtual bool CloseFpctrl() = 0;
    virtual bool SendCmd(int* estado, int* error, const char* comando) = 0;
    virtual bool UploadStatusCmd(int* estado, int* error, const char* comando,
                                 const char* archivo) = 0;
};

// The backend in use: the real library unless a test installed another.
FpctrlBackend& Fpctrl();
// Installs a backend (not owned); nullptr goes back to the real library.
void InstalarFpctrl(FpctrlBackend* backend);

// Module state.
extern bool PuertoNoEncontrado;   // starts true
extern int EstadoImpresora;
extern int ErrorImpresora;
extern QString TextoEstatus;      // whole text of the last "S1" answer
// The codes of the last command or status request the link sent (through
// EnviarComando, an encoder or LeerEstatus): the printer's own, or the
// library's FPCTRL_ESTADO_SIN_RESPUESTA and an FPCTRL_ERROR_... code when no
// answer of the printer was read.
extern int EstadoUltimoEnvio;
extern int ErrorUltimoEnvio;

// Whether the printer answered the last command or status request at all.
// False means the library read no acknowledgement: a command may have been
// executed or not, nobody knows.
bool ImpresoraRespondio();

// Counts the moments the link lost track of what the printer holds: a command
// or status request without answer, a port search (another printer may answer
// now). What a caller last read from the printer still holds while the count
// has not grown since; the count never goes back.
quint64 DudasDelEnlace();

// Counts the commands (not status requests) that may have reached the
// printer: all but those that found no port to go through. A caller that
// notes it before an action tells afterwards whether anything of it went
// out. It never goes back.
quint64 ComandosEnviados();

// Port search: closes the port, tries the given name (null text when empty),
// then "COM1".."COM19". Leaves the answering name, or "COM19", in `puerto`.
bool AbrirImpresora(QByteArray& puerto);

// A port the search found and the library then lost under the link (the
// printer switched off, the adapter pulled): every later command or status
// request first opens that name again, once a call, and goes on when it opens.
// The name while it is lost and not back; empty otherwise.
QByteArray PuertoPerdido();
// Closes the port on purpose: nothing opens it again until the next search.
void CerrarPuerto();

// Sends the text unchanged (an empty text as null) and returns the library's result.
bool EnviarComando(int& estado, int& error, const QByteArray& comando);

// Encoders. Texts from the forms are converted to windows-1252 here.
// A value too wide for its field, or a list of customer lines of no line or
// of 100 lines or more, throws Error before anything is sent.
// The customer lines go out one by one and the result is the last line's;
// a line the printer does not answer ends the list there with false.
bool EnviarLineasCliente(const QStringList& lineas);
bool ImprimirItem(const QByteArray& descripcion, const QByteArray& letraImpuesto,
                  double precio, double cantidad);
bool ImprimirDevolucion(const QByteArray& descripcion, const QByteArray& letraImpuesto,
                        double precio, double cantidad);
bool Subtotal();
void Pagar(const QByteArray& codigoPago, double monto);

// Status request: has the library write "<comando>.txt" in the current directory.
bool LeerEstatus(const QByteArray& comando);

// Reads an answer file whole (BOM, code page, line breaks as the link reads
// them). Throws Error naming the file when it is missing.
QString LeerRespuesta(const QString& archivo);

// Fields of the answers, 1-based position and width; an amount field also
// carries what its number is divided by (0 for a field shown as it stands).
struct CampoRespuesta {
    int posicion;
    int ancho;
    long double divisor = 0;
};
namespace CamposS2 {
constexpr CampoRespuesta Subtotal{5, 13, 100};
constexpr CampoRespuesta Impuesto{19, 13, 100};
constexpr CampoRespuesta Total{57, 13, 10000000};
constexpr CampoRespuesta Condicion{68, 1};
// The open document as the till follows it, where a printer library fills
// them (docs/printer-protocol.md): its kind ("0" none, "1" invoice, "2"
// credit note), its lines and the number it carries.
constexpr CampoRespuesta Documento{18, 1};
constexpr CampoRespuesta Lineas{45, 4};
constexpr CampoRespuesta Numero{49, 8};
}
namespace CamposS1 {
constexpr CampoRespuesta VentasDia{7, 17};
constexpr CampoRespuesta UltimaFactura{22, 8};
// Where a printer library fills it, like the document fields of "S2".
constexpr CampoRespuesta UltimaNotaCredito{39, 8};
constexpr CampoRespuesta FacturasDia{34, 5};
constexpr CampoRespuesta Impresora{67, 10};
constexpr CampoRespuesta Hora{77, 6};
constexpr CampoRespuesta Fecha{83, 6};
}
// The field's text: shorter when it runs past the end, empty when it starts past it.
QString CampoDe(const QString& respuesta, CampoRespuesta campo);
// An amount field shown as the labels show it: the text parsed with the
// process locale, divided by the field's divisor, as "%8.2n". Throws Error
// naming the text when it is not a number.
QString ImporteDe(const QString& respuesta, CampoRespuesta campo);
// A field of decimal digits as a whole number (counts, document numbers);
// nothing when it is not digits over its whole width: blanks, a field the
// answer does not reach, or a cut answer.
std::optional<qint64> CifrasDe(const QString& respuesta, CampoRespuesta campo);
