// Diagnostic controls under the item grid, and the hidden "Personalizar".
// "CMD" and "Cheque Printer" talk to the printer library directly; "Cerrar
// Impresora" and the end of the demonstration sequence close the port
// through the link, so that it opens nothing again until the next search;
// everything else goes through the link.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "TextoArchivo.h"
#include "URRMain.h"
#include "ui_URRMain.h"
#include "UVav_AvudizeZA.h"
#include "UasistenteDavad614.h"

#include <QSettings>

#include <memory>

QString TFMainFactura::ClaveCajero()
{
    QSettings ajustes(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("davidev"),
                      QStringLiteral("Morvalin"));
    return ajustes.value(QStringLiteral("Cajero/Clave"), QStringLiteral("47291")).toString();
}

void TFMainFactura::Button3Click()
{
    // The box's text goes out as it stands; an empty box is a null command.
    const QByteArray comando = texto::aAnsi(ui->Edit1->text());
    int estado = 0;
    int error = 0;
    Fpctrl().SendCmd(&estado, &error, comando.isEmpty() ? nullptr : comando.constData());
    // Whatever the raw command did, the printer's last answers no longer tell.
    s2Leido_ = false;
    ui->Lstatus->setText(QString());
    ui->Lerror->setText(QString::number(ErrorComando));
}

void TFMainFactura::Button5Click()
{
    // Only prepares the log-on command: "CMD" sends it.
    AbrirPuertoClick();
    ui->Edit1->setText(QStringLiteral("5") + ui->Clave->text());
}

void TFMainFactura::ChequeaFPClick()
{
    ui->lsthf->SetActive(false);
    if (Fpctrl().CheckFprinter())
        ui->lsthf->SetActive(true);
}

void TFMainFactura::CerrarImpresoraClick()
{
    // Stays closed until the next port search.
    CerrarPuerto();
}

void TFMainFactura::BitBtn1Click()
{
    // The one wizard of the run, shown beside the sales window as it was left.
    fAsistenteDavad614->show();
    fAsistenteDavad614->raise();
    fAsistenteDavad614->activateWindow();
}

void TFMainFactura::ComandosClick()
{
    // A fixed demonstration: no step looks at the result of another.
    QByteArray puerto;
    AbrirImpresora(puerto);
    AbrirImpresora(puerto);
    EnviarLineasCliente({QStringLiteral("Cliente "), QStringLiteral("Nombre.....Rita Gil "),
                         QStringLiteral("Direccion..Sta Rosalia"),
                         QStringLiteral("Telefono...512 34 678")});
    ImprimirItem("Coca Gil", "A", 15, 1);
    ImprimirItem("Coca Gil2", "A", 15, 2);
    ImprimirItem("Helados", "A", 7, 1);
    Subtotal();
    Pagar("01", 2000);
    CerrarPuerto();
}

// Left from the printer's bring-up; they send nothing and change nothing.
void TFMainFactura::EstatusClick() {}
void TFMainFactura::Button1Click() {}
void TFMainFactura::Button4Click() {}
void TFMainFactura::btFileClick() {}
void TFMainFactura::NcomandoClick() {}

void TFMainFactura::Button12Click()
{
    // A request form of its own: the start-up instance is never touched.
    // Freeing it closes the connection.
    auto forma = std::make_unique<TFregistroInternet>();
    forma->ui->edurl->setText(registro::destino().servidorAnuncios);
    forma->ui->edDato->setText(QStringLiteral("/publicidad/anuncio.php?tacos=1&tipo=angosto"));
    forma->btConectarClick();
    forma->BtEnviarClick();
}
