/*
 * Sends a hand-built HTTP GET from the form. BtEnviarClick copies the host from the edit, connects
 * TCPC, writes the request line and fixed headers one EscribirLinea call at a time, and ends with
 * an empty line. TClienteTCP blocks the calling thread while connecting and writing, and reports
 * progress through Estado, which lands in the status-bar label. The flags Enviando and Enviado
 * bracket each press of Enviar.
 */
#include "URRMain.h"
#include "ui_URRMain.h"

#include "Aplicacion.h"
#include "Errores.h"

#include <QLabel>
#include <QTcpSocket>
#include <QVBoxLayout>

TFregistroInternet* FregistroInternet = nullptr;
bool Enviando = false;
bool Enviado = false;
QString RespuestaPing;

namespace registro {
// A function-local static, built on first call. Each TClienteTCP copies puerto in its constructor,
// so a change reaches only clients created afterwards.
Destino& destino()
{
    static Destino d;
    return d;
}
}  // namespace registro

// --- TClienteTCP ---

TClienteTCP::TClienteTCP(QObject* parent)
    : QObject(parent), Puerto(registro::destino().puerto)
{
}

// The socket is a child: destroying the client closes its connection.
TClienteTCP::~TClienteTCP() = default;

void TClienteTCP::Conectar()
{
    if (Conectado())
        throw Error(QStringLiteral("Ya está conectado."));
    if (Host.isEmpty())
        throw Error(QStringLiteral("No se indicó el host."));
    // Created on the first attempt and then kept: later attempts reuse it after Desconectar has
    // aborted it.
    if (!socket_)
        socket_ = new QTcpSocket(this);

    emit Estado(QStringLiteral("Conectando a %1.").arg(Host));
    socket_->connectToHost(Host, Puerto, QIODevice::ReadWrite,
                           QAbstractSocket::IPv4Protocol);
    // Blocks the calling thread: only the system's own connect time-out
    // limits a host that does not answer.
    if (!socket_->waitForConnected(TiempoConexion > 0 ? TiempoConexion : -1)) {
        // The reason is read before abort, which closes the socket and drops the half-made
        // connection.
        const QString motivo = socket_->errorString();
        socket_->abort();
        throw Error(QStringLiteral("No se pudo conectar con %1: %2").arg(Host, motivo));
    }
    emit Estado(QStringLiteral("Conectado."));
    emit AlConectar();
}

bool TClienteTCP::Conectado() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

QByteArray TClienteTCP::lineaAscii(const QString& linea)
{
    QByteArray b;
    // toUcs4 makes a character outside the basic plane a single unit, so it becomes one '?': "año"
    // goes out as "a?o" followed by CR LF.
    for (char32_t c : linea.toUcs4())
        b += c < 0x80 ? char(c) : '?';
    b += "\r\n";
    return b;
}

void TClienteTCP::EscribirLinea(const QString& linea)
{
    if (!Conectado())
        throw Error(QStringLiteral("No hay conexión."));
    const QByteArray datos = lineaAscii(linea);
    // write reports how many bytes were queued, and anything short of the whole line counts as a
    // failure.
    if (socket_->write(datos) != datos.size())
        throw Error(QStringLiteral("No se pudo escribir: %1").arg(socket_->errorString()));
    // Waits with no time limit until the socket's buffer is empty, so each line has been handed on
    // before the next call.
    while (socket_->bytesToWrite() > 0) {
        if (!socket_->waitForBytesWritten(-1))
            throw Error(QStringLiteral("No se pudo escribir: %1").arg(socket_->errorString()));
    }
}

void TClienteTCP::VaciarEntrada()
{
    if (socket_ && socket_->isOpen())
        socket_->readAll();
}

void TClienteTCP::Desconectar()
{
    if (!socket_)
        return;
    emit Estado(QStringLiteral("Desconectando."));
    // abort drops unsent data and closes at once. The socket object stays for the next Conectar.
    socket_->abort();
    emit Estado(QStringLiteral("Desconectado."));
}

// --- TFregistroInternet ---

TFregistroInternet::TFregistroInternet(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFregistroInternet)
{
    ui->setupUi(this);
    ui->edurl->setText(registro::HostWeb);

    // The status bar keeps to the bottom edge; the other controls keep their places.
    auto* pie = new QVBoxLayout(this);
    pie->setContentsMargins(0, 0, 0, 0);
    pie->addStretch();
    pie->addWidget(ui->sb);

    sbPanel0 = new QLabel(ui->sb);
    sbPanel0->setObjectName(QStringLiteral("sbPanel0"));
    sbPanel0->setFixedWidth(600);
    ui->sb->addWidget(sbPanel0);

    TCPC = new TClienteTCP(this);
    TCPC->setObjectName(QStringLiteral("TCPC"));
    PINGS = new TClienteICMP(this);
    PINGS->setObjectName(QStringLiteral("PINGS"));
    PINGS->Host = registro::HostWeb;

    Conectar(ui->btConectar, &QPushButton::clicked, this, [this] { btConectarClick(); });
    Conectar(ui->BtEnviar, &QPushButton::clicked, this, [this] { BtEnviarClick(); });
    Conectar(TCPC, &TClienteTCP::AlConectar, this, [this] { TCPCConnected(); });
    Conectar(TCPC, &TClienteTCP::Estado, this,
             [this](const QString& texto) { TCPCStatus(texto); });
    Conectar(PINGS, &TClienteICMP::Respuesta, this,
             [this](const TRespuestaEco& respuesta) { PINGSReply(respuesta); });
}

TFregistroInternet::~TFregistroInternet()
{
    delete ui;
}

void TFregistroInternet::btConectarClick()
{
    // Only records the host and empties Memo1; the connection itself is made by Enviar.
    TCPC->Host = ui->edurl->text();
    ui->Memo1->clear();
}

void TFregistroInternet::BtEnviarClick()
{
    try {
        RespuestaPing.clear();
        PINGS->Host = registro::HostWeb.section(u'.', 1);
        Enviando = true;
        ui->Memo1->clear();
        TCPC->Host = ui->edurl->text();
        TCPC->Conectar();
        TCPC->EscribirLinea(QStringLiteral("GET ") + ui->edDato->text() + QStringLiteral(" HTTP/1.1"));
        TCPC->EscribirLinea(QStringLiteral("Connection: Keep-Alive"));
        TCPC->EscribirLinea(QStringLiteral("HOST: ") + registro::HostWeb);
        TCPC->EscribirLinea(QStringLiteral("Accept: text/html, text/plain"));
        TCPC->EscribirLinea(QStringLiteral("Accept-Language: en-us"));
        TCPC->EscribirLinea(QStringLiteral(
            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.0.3705;)"));
        // An empty line goes out as a bare CR LF, which ends the header block.
        TCPC->EscribirLinea(QString());
    } catch (const std::exception&) {
        // The request is a best effort: any failure is dropped without a word.
        TCPC->VaciarEntrada();
        TCPC->Desconectar();
    }
    // Reached after a success and after a caught failure alike.
    Enviado = true;
    Enviando = false;
}

void TFregistroInternet::TCPCConnected()
{
    sbPanel0->setText(QStringLiteral("Conectado"));
}

void TFregistroInternet::TCPCStatus(const QString& texto)
{
    sbPanel0->setText(texto);
}

void TFregistroInternet::PINGSReply(const TRespuestaEco& respuesta)
{
    // Only an exact match of the reply's text gives "OK"; any other text, an empty one included,
    // gives "NAK".
    RespuestaPing = respuesta.Mensaje == registro::EcoEsperado ? QStringLiteral("OK")
                                                               : QStringLiteral("NAK");
}
