#pragma once
// The document tests against the emulator when the printer stops, refuses or
// goes silent: short waits for a silent printer, and what the printer
// printed, counted and received, and what was posted.

#include "DocumentosEmulador.h"

#include "TablaTotales.h"

#include <optional>

namespace documentos {

const QString NoRespondio = QStringLiteral("La impresora no respondió");
const QString Terminada = QStringLiteral("había quedado abierta en la impresora");
const QString YaImpresa = QStringLiteral("ya estaba impresa");
const QString SinCliente = QStringLiteral("no lleva los datos del cliente");
const QString Pendiente = QStringLiteral("Termínela con F5 o F6");

class DocumentosConFallos : public DocumentosEmulador {
protected:
    void SetUp() override
    {
        // A silent printer costs a short wait, not two seconds a call; the
        // waits stay long enough that a loaded machine's delays are no silence.
        qputenv("FPCTRL_TIMEOUT_MS", "1200");
        qputenv("FPCTRL_CHECK_MS", "400");
        DocumentosEmulador::SetUp();
    }
    void TearDown() override
    {
        DocumentosEmulador::TearDown();
        qunsetenv("FPCTRL_TIMEOUT_MS");
        qunsetenv("FPCTRL_CHECK_MS");
    }

    // The document total posted today, from "Totales.txt" (one line, today's);
    // nothing when the file was never written.
    std::optional<double> Posteado() const
    {
        const QByteArray archivo = kit::Leer(Ruta("Totales.txt"));
        if (archivo.isEmpty())
            return std::nullopt;
        const QStringList lineas = texto::deAnsi(archivo).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lineas.size(), 1) << archivo.toStdString();
        const QStringList campos = lineas.value(0).split(u'\t');
        EXPECT_EQ(campos.value(0), TTablaTotales::TextoFecha(QDate::currentDate()));
        EXPECT_EQ(campos.value(2), QStringLiteral("0"));
        return QLocale().toDouble(campos.value(1));
    }
    // The messages shown, each checked against what it must say, in order.
    void Mensajes(const QStringList& partes)
    {
        const QStringList m = kit::MensajesCapturados();
        ASSERT_EQ(m.size(), partes.size()) << m.join('\n').toStdString();
        for (int i = 0; i < m.size(); ++i)
            EXPECT_TRUE(m[i].contains(partes[i])) << m[i].toStdString();
        kit::LimpiarMensajes();
    }
    int Invoices() { return Motor([](fpemu::FiscalEngine& m) { return m.ultimaFactura(); }); }
    bool Abierto() { return Motor([](fpemu::FiscalEngine& m) { return m.documentoAbierto(); }); }
    // How many times each command reached the printer.
    qsizetype Veces(const QByteArray& comando) const { return Recibidos().count(comando); }
    // The printer refuses this command text from now on (empty: none).
    void Rechazar(const QByteArray& comando)
    {
        Servidor().conMotor([&](fpemu::FiscalEngine& m) { m.opciones().rechazarTexto = comando; });
    }
    // The commands that the server will have counted after `mas` more.
    int Tras(int mas) { return Servidor().comandosRecibidos() + mas; }
};

}  // namespace documentos
