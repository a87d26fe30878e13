// The internet request form against a server of the test's own on 127.0.0.1:
// the exact bytes of the request, the swallowed failures and the hidden
// "Personalizar" road. No test sends anything to the form's fixed destinations.

#include "Kit.h"

#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"
#include "URRMain.h"
#include "ui_URRMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every request ends with these five header lines and a blank line.
const QByteArray CabeceraFija =
    "Connection: Keep-Alive\r\n"
    "HOST: www.example.com\r\n"
    "Accept: text/html, text/plain\r\n"
    "Accept-Language: en-us\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.0.3705;)\r\n"
    "\r\n";

QByteArray peticion(const QByteArray& ruta)
{
    // Request line plus the fixed header: seven CRLF-terminated lines in all, the last of them
    // empty.
    return "GET " + ruta + " HTTP/1.1\r\n" + CabeceraFija;
}

// A local server that keeps every connection and what came over it.
class ServidorLocal {
public:
    // Listens on an address of the loopback only, on a port the system picks; puerto reports which
    // port it chose.
    ServidorLocal() { EXPECT_TRUE(servidor_.listen(QHostAddress::LocalHost)); }
    quint16 puerto() const { return servidor_.serverPort(); }
    void cerrar() { servidor_.close(); }

    // The next connection, waiting for it a short while; null when none came.
    QTcpSocket* siguiente(int ms = 2000)
    {
        // An already queued connection is taken without waiting; otherwise the call waits up to ms
        // milliseconds and returns null when none arrives.
        if (!servidor_.hasPendingConnections() && !servidor_.waitForNewConnection(ms))
            return nullptr;
        return servidor_.nextPendingConnection();
    }
    // A short 50 ms wait, used to show that nothing connected.
    bool hayConexion() { return servidor_.hasPendingConnections() || servidor_.waitForNewConnection(50); }

    // Reads until `bytes` have come or the peer closed, within a deadline.
    static QByteArray leer(QTcpSocket* s, int bytes)
    {
        // One 2-second deadline covers every wait, so a slow or silent peer cannot hold the test
        // for longer than that.
        QByteArray datos = s->readAll();
        QDeadlineTimer plazo(2000);
        while (datos.size() < bytes && !plazo.hasExpired()
               && s->state() == QAbstractSocket::ConnectedState) {
            s->waitForReadyRead(int(plazo.remainingTime()));
            datos += s->readAll();
        }
        // A final read picks up whatever arrived as the peer closed, so extra bytes beyond the
        // expected ones also show in the comparison.
        return datos + s->readAll();
    }

    static bool cerrada(QTcpSocket* s)
    {
        // True at once when the socket is already closed; otherwise waits up to 2 seconds for the
        // close.
        return s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(2000);
    }

private:
    QTcpServer servidor_;
};

class RegistroInternet : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        // The base set-up runs first. servidor is a member, so it is already listening and its
        // port is known here.
        kit::FixtureVentas::SetUp();
        guardado_ = registro::destino();
        // Saves the real destination so TearDown can restore it, then aims both the port and the
        // advertisement server at the local server.
        registro::destino().puerto = servidor.puerto();
        registro::destino().servidorAnuncios = QStringLiteral("127.0.0.1");
        // Resets the flags and the ping reply that the tests read, so no value carries over from
        // an earlier test.
        Enviando = false;
        Enviado = false;
        RespuestaPing.clear();
    }
    void TearDown() override
    {
        // Restored before the base tear-down, so later tests see the original destination.
        registro::destino() = guardado_;
        kit::FixtureVentas::TearDown();
    }

    // A form of the test's own, aimed at the local server.
    std::unique_ptr<TFregistroInternet> formulario(const QString& host = QStringLiteral("127.0.0.1"))
    {
        // A fresh form, separate from the start-up instance. Only its host field is set; the port
        // comes from the destination set in SetUp.
        auto f = std::make_unique<TFregistroInternet>();
        f->ui->edurl->setText(host);
        return f;
    }

    ServidorLocal servidor;

private:
    registro::Destino guardado_;
};

TEST_F(RegistroInternet, StartUpInstanceHasItsControlsAndClientsAsDesigned)
{
    // The start-up instance, checked as designed before any test changes it.
    TFregistroInternet* f = FregistroInternet;
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Registro Internet"));
    EXPECT_EQ(f->size(), QSize(840, 434));

    // One expected control: its caption or text and its rectangle.
    struct Control {
        QWidget* control;
        QString texto;
        QRect lugar;
    };
    const Control controles[] = {
        {f->ui->edurl, registro::HostWeb, {115, 43, 451, 25}},
        {f->ui->edDato,
         QStringLiteral("/vamu/insertar_prueba.php?USUARIO=52947306&CORRECTAS=234&ERRADAS=19"),
         {115, 77, 451, 25}},
        {f->ui->btConectar, QStringLiteral("Conectar"), {574, 39, 98, 33}},
        {f->ui->BtEnviar, QStringLiteral("Enviar"), {574, 80, 98, 32}},
        {f->ui->Memo1, QString(), {31, 120, 765, 281}},
    };
    for (const Control& c : controles) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(c.control->geometry(), c.lugar);
        if (auto* e = qobject_cast<QLineEdit*>(c.control)) {
            EXPECT_EQ(e->text(), c.texto);
        } else if (auto* b = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(b->text(), c.texto);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(c.control)) {
            EXPECT_EQ(m->toPlainText(), c.texto);
            EXPECT_EQ(m->lineWrapMode(), QPlainTextEdit::NoWrap);
        }
    }
    // The status bar along the bottom edge, its one panel 600 pixels wide and empty.
    EXPECT_EQ(f->ui->sb->geometry().bottom(), f->height() - 1);
    // The status bar spans the whole width of the form.
    EXPECT_EQ(f->ui->sb->width(), f->width());
    EXPECT_EQ(f->sbPanel0->width(), 600);
    EXPECT_TRUE(f->sbPanel0->text().isEmpty());

    // The client starts without a host or connection, on port 80, with a read time of 10000 and a
    // connection time of 0.
    EXPECT_TRUE(f->TCPC->Host.isEmpty());
    EXPECT_EQ(f->TCPC->Puerto, 80);
    EXPECT_EQ(f->TCPC->TiempoConexion, 0);
    EXPECT_EQ(f->TCPC->TiempoLectura, 10000);
    EXPECT_FALSE(f->TCPC->TieneConexion());
    EXPECT_EQ(f->PINGS->Host, registro::HostWeb);
    EXPECT_EQ(f->PINGS->Protocolo, 1);
    f->hide();
}

TEST_F(RegistroInternet, EnviarWritesTheSevenLinesAndKeepsTheConnection)
{
    auto f = formulario();
    f->ui->Memo1->setPlainText(QStringLiteral("algo"));
    // A real click on the button, so the button's wiring is checked too.
    QTest::mouseClick(f->ui->BtEnviar, Qt::LeftButton);

    QTcpSocket* s = servidor.siguiente();
    ASSERT_NE(s, nullptr);
    const QByteArray esperado =
        peticion("/vamu/insertar_prueba.php?USUARIO=52947306&CORRECTAS=234&ERRADAS=19");
    // The exact bytes of the request; leer would also return any extra bytes that arrived.
    EXPECT_EQ(ServidorLocal::leer(s, esperado.size()), esperado);

    // The connection stays open after the send, and the status panel says so.
    EXPECT_TRUE(f->TCPC->Conectado());
    EXPECT_EQ(f->sbPanel0->text(), QStringLiteral("Conectado"));
    // The memo is cleared and the sent flag is set, while the sending flag is left off.
    EXPECT_TRUE(f->ui->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(Enviado);
    EXPECT_FALSE(Enviando);
    EXPECT_TRUE(RespuestaPing.isEmpty());
    EXPECT_EQ(f->PINGS->Host, QStringLiteral("example.com"));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(RegistroInternet, ConectarAloneSetsTheHostAndOpensNothing)
{
    auto f = formulario();
    f->ui->Memo1->setPlainText(QStringLiteral("algo"));
    // Conectar only sets the client's host and clears the memo; it opens no connection.
    QTest::mouseClick(f->ui->btConectar, Qt::LeftButton);

    EXPECT_EQ(f->TCPC->Host, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(f->ui->Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(f->TCPC->Conectado());
    EXPECT_FALSE(servidor.hayConexion());
}

TEST_F(RegistroInternet, CharactersOutsideAsciiGoOutAsQuestionMarks)
{
    auto f = formulario();
    // One "?" for each character, also for one outside the 16-bit range.
    f->ui->edDato->setText(QStringLiteral("/menú/año?precio=5€&clave=\U0001D11E"));
    // Called directly rather than through a click, which reaches the same path.
    f->BtEnviarClick();

    QTcpSocket* s = servidor.siguiente();
    ASSERT_NE(s, nullptr);
    // ú, ñ and € each become one "?". The last character is two UTF-16 units long, yet it also
    // gives a single "?".
    const QByteArray esperado = peticion("/men?/a?o?precio=5?&clave=?");
    EXPECT_EQ(ServidorLocal::leer(s, esperado.size()), esperado);
}

TEST_F(RegistroInternet, RefusedOrMissingHostIsSwallowed)
{
    // The port is read before closing, so the forms can aim at a port where nothing listens.
    const quint16 cerrado = servidor.puerto();
    servidor.cerrar();   // nothing listens there now: the connect is refused

    struct Caso {
        QString host;
        QString estado;   // last status the client reported
    };
    // A refused connect ends with "Desconectado." on the panel. An empty host fails before the
    // client reports any status.
    const Caso casos[] = {
        {QStringLiteral("127.0.0.1"), QStringLiteral("Desconectado.")},
        {QString(), QString()},   // no host: fails before the client does anything
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.host.toStdString());
        // Reset for each case, so that each case has to set the flag on its own.
        Enviado = false;
        auto f = formulario(c.host);
        f->TCPC->Puerto = cerrado;
        f->BtEnviarClick();
        EXPECT_FALSE(f->TCPC->Conectado());
        EXPECT_EQ(f->sbPanel0->text(), c.estado);
        EXPECT_TRUE(Enviado);
        EXPECT_FALSE(Enviando);
        // Neither failure shows a message to the user.
        EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
    }
}

TEST_F(RegistroInternet, SecondSendWhileConnectedFailsAndDisconnects)
{
    auto f = formulario();
    const QByteArray esperado =
        peticion("/vamu/insertar_prueba.php?USUARIO=52947306&CORRECTAS=234&ERRADAS=19");

    // The first send connects and writes the full request.
    f->BtEnviarClick();
    QTcpSocket* primera = servidor.siguiente();
    ASSERT_NE(primera, nullptr);
    EXPECT_EQ(ServidorLocal::leer(primera, esperado.size()), esperado);

    // Already connected: the connect step fails, nothing more is written and
    // the connection is dropped.
    f->BtEnviarClick();
    // The server side sees the connection closed with no new bytes. The client reports itself
    // disconnected, and no new connection arrives.
    EXPECT_TRUE(ServidorLocal::cerrada(primera));
    EXPECT_TRUE(primera->readAll().isEmpty());
    EXPECT_FALSE(f->TCPC->Conectado());
    EXPECT_EQ(f->sbPanel0->text(), QStringLiteral("Desconectado."));
    EXPECT_FALSE(servidor.hayConexion());

    // The send after that connects and writes again.
    f->BtEnviarClick();
    // The third send connects anew; it is the second connection the server sees.
    QTcpSocket* tercera = servidor.siguiente();
    ASSERT_NE(tercera, nullptr);
    EXPECT_EQ(ServidorLocal::leer(tercera, esperado.size()), esperado);
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(RegistroInternet, PersonalizarSendsTheAdvertisementRequestFromAFormOfItsOwn)
{
    // The top-level widgets are counted first, to show later that the form opened for Personalizar
    // is gone.
    const int formasAntes = QApplication::topLevelWidgets().size();

    // Button12 is hidden, but click() still triggers it.
    FMainFactura->ui->Button12->click();

    QTcpSocket* s = servidor.siguiente();
    ASSERT_NE(s, nullptr);
    const QByteArray esperado = peticion("/publicidad/anuncio.php?tacos=1&tipo=angosto");
    EXPECT_EQ(ServidorLocal::leer(s, esperado.size()), esperado);
    // Freeing the form closed its connection.
    EXPECT_TRUE(ServidorLocal::cerrada(s));
    // Flushing deferred deletions lets a form freed with deleteLater actually go before the
    // windows are counted again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), formasAntes);

    // The start-up instance keeps its defaults and has no connection.
    EXPECT_EQ(FregistroInternet->ui->edurl->text(), QStringLiteral("www.example.com"));
    EXPECT_EQ(FregistroInternet->ui->edDato->text(),
              QStringLiteral("/vamu/insertar_prueba.php?USUARIO=52947306&CORRECTAS=234&ERRADAS=19"));
    EXPECT_FALSE(FregistroInternet->TCPC->TieneConexion());
    EXPECT_TRUE(FregistroInternet->sbPanel0->text().isEmpty());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(RegistroInternet, PingReplyIsOkOnlyForTheExpectedText)
{
    struct Caso {
        QString mensaje;
        QString resultado;
    };
    const Caso casos[] = {
        {registro::EcoEsperado, QStringLiteral("OK")},
        {QStringLiteral("0000000000"), QStringLiteral("NAK")},
        {registro::EcoEsperado + QStringLiteral(" "), QStringLiteral("NAK")},
        {QString(), QStringLiteral("NAK")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        // Preset to "x" so that a reply handler that did nothing would fail the comparison.
        RespuestaPing = QStringLiteral("x");
        // The reply is emitted directly, with no network, and only an exact match with EcoEsperado
        // gives "OK". A trailing space or an empty reply gives "NAK".
        emit FregistroInternet->PINGS->Respuesta(TRespuestaEco{c.mensaje});
        EXPECT_EQ(RespuestaPing, c.resultado);
    }
}

TEST(RegistroConstantes, FixedDestinationsAreReservedNames)
{
    // The fixed host is a name under example.com, and the advertisement server is an address in
    // 192.0.2.x. Both are reserved for documentation, so neither reaches a real host.
    EXPECT_TRUE(registro::HostWeb.endsWith(QStringLiteral(".example.com")));
    EXPECT_TRUE(registro::ServidorAnuncios.startsWith(QStringLiteral("192.0.2.")));
    // The expected echo is exactly ten characters, all of them digits.
    EXPECT_EQ(registro::EcoEsperado.size(), 10);
    EXPECT_TRUE(std::all_of(registro::EcoEsperado.begin(), registro::EcoEsperado.end(),
                            [](QChar c) { return c.isDigit(); }));
}

}  // namespace
