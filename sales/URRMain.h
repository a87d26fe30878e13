#pragma once
// Internet request form: writes one HTTP/1.1 GET request with fixed header
// lines to a web host on port 80 and reads no answer. Its only road is the
// main window's hidden "Personalizar" button.

#include <QDialog>
#include <QObject>
#include <QString>

class QLabel;
class QTcpSocket;
namespace Ui { class TFregistroInternet; }

// The fixed destinations of the form, all in one place. Both names are
// reserved for documentation, so a request sent with them reaches no one.
namespace registro {
// Default of `edurl` and the text of the HOST line; without its first label
// it is the echo client's host.
inline const QString HostWeb = QStringLiteral("www.example.com");
// Where "Personalizar" sends its advertisement request.
inline const QString ServidorAnuncios = QStringLiteral("192.0.2.45");
// Message text of an echo reply that counts as good: ten decimal digits.
inline const QString EcoEsperado = QStringLiteral("4719302586");

// Where requests actually go. The program keeps the defaults; a test points
// them at a server of its own on 127.0.0.1 before it creates a form.
struct Destino {
    QString servidorAnuncios = ServidorAnuncios;  // address "Personalizar" sets
    quint16 puerto = 80;                          // port of every new TCP client
};
Destino& destino();
}  // namespace registro

// TCP client of the form: blocking connect on the calling thread, IPv4 only,
// text lines written as 7-bit ASCII ("?" for every other character) with CR LF
// appended. Every failure throws Error.
class TClienteTCP : public QObject {
    Q_OBJECT
public:
    explicit TClienteTCP(QObject* parent = nullptr);
    ~TClienteTCP() override;

    QString Host;
    quint16 Puerto;
    int TiempoConexion = 0;      // no time-out of the client's own
    int TiempoLectura = 10000;   // nothing is read, so it never applies

    // Fails when already connected or when the host is empty, cannot be
    // resolved or refuses.
    void Conectar();
    bool Conectado() const;
    void EscribirLinea(const QString& linea);
    // Drops whatever has been received; nothing when there is no socket yet.
    void VaciarEntrada();
    void Desconectar();
    // True once a connection has been attempted (the socket exists).
    bool TieneConexion() const { return socket_ != nullptr; }

    // The wire form of one line: ASCII, "?" for each other character, CR LF.
    static QByteArray lineaAscii(const QString& linea);

signals:
    void Estado(const QString& texto);
    void AlConectar();

private:
    QTcpSocket* socket_ = nullptr;
};

// Reply of an echo request.
struct TRespuestaEco {
    QString Mensaje;
};

// Echo client. The form only sets its host and listens to its reply event;
// no echo request is ever sent, so the event never comes in the program.
class TClienteICMP : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QString Host;
    int Protocolo = 1;   // ICMP over IPv4 (58 would be IPv6)

signals:
    void Respuesta(const TRespuestaEco& respuesta);
};

class TFregistroInternet : public QDialog {
    Q_OBJECT
public:
    explicit TFregistroInternet(QWidget* parent = nullptr);
    ~TFregistroInternet() override;

    Ui::TFregistroInternet* ui;
    QLabel* sbPanel0;   // the status bar's one panel
    TClienteTCP* TCPC;
    TClienteICMP* PINGS;

public slots:
    void btConectarClick();
    void BtEnviarClick();
    void TCPCConnected();
    void TCPCStatus(const QString& texto);
    void PINGSReply(const TRespuestaEco& respuesta);
};

extern TFregistroInternet* FregistroInternet;

// Module state; nothing in the program reads it.
extern bool Enviando;
extern bool Enviado;
extern QString RespuestaPing;
