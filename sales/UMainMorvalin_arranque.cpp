// Start-up work, the port search and the "Sistema" button.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"
#include "usistemaimpresora.h"

#include <QFileInfo>

namespace {
// Blanks and control characters, as a port box left "empty" may hold them.
bool EnBlanco(const QString& t)
{
    for (const QChar c : t) {
        if (c > u' ' && !c.isSpace())
            return false;
    }
    return true;
}
}  // namespace

void TFMainFactura::FormShow()
{
    // A data file that cannot be read is told (file, line, why) and the
    // start-up goes on with what was read: the port is searched and the
    // printer asked all the same, so the cashier can sell and bill. A
    // payment record that cannot be read is moved aside for someone to look
    // at.
    Atender([this] { CargarCobroPendiente(); });
    Atender([this] { CargarTotales(); });
    // Amounts a stopped program had added to the day totals go in now, if
    // "Totales.txt" does not hold them yet: before anything saves it again.
    Atender([this] { AsentarCobrosSumados(MDtotales); });

    // The printer's part stops at its first error; the window is shown
    // either way.
    Atender([this] {
        AbrirPuertoClick();
        const bool s1 = LeerEstatus("S1");
        TextoEstatus = LeerRespuesta(QStringLiteral("S1.txt"));
        // Only an answer to this request tells the printer's count of documents.
        if (s1)
            contador_.Anotar(TextoEstatus);
        ui->limp->setText(CampoDe(TextoEstatus, CamposS1::Impresora));
        Atender([this] { CargarDepartamentos(); });
    });
    // Settled from the answers just read, with no command of its own; or,
    // without them, told to wait for the printer.
    AsentarCobroPendiente();
}

void TFMainFactura::AbrirPuertoClick()
{
    if (EnBlanco(ui->puerto->text()))
        ui->puerto->setText(QStringLiteral("COM2"));
    // The name is tried as typed: blanks around it are part of it.
    QByteArray nombre = texto::aAnsi(ui->puerto->text());
    AbrirImpresora(nombre);
    ui->puerto->setText(texto::deAnsi(nombre));

    // Asked whether or not a printer answered; the answers already in the
    // directory are read otherwise.
    for (const char* estado : {"S1", "S3", "S4", "S5", "S2"})
        LeerEstatus(estado);
    const bool respondio = ImpresoraRespondio();
    const QString respuesta = LeerRespuesta(QStringLiteral("S2.txt"));
    MostrarRespuestaS2(respuesta);
    // Only an answer to this request tells what the printer holds now.
    if (respondio)
        AnotarS2(EstadoS2::Leer(respuesta));
}

void TFMainFactura::Button9Click()
{
    TextoEstatus.clear();
    Fsistema->exec();
    CargarDepartamentos();
}

void TFMainFactura::CargarDepartamentos()
{
    if (!QFileInfo::exists(departamentos::Archivo))
        return;
    const QStringList lineas = texto::leerLineas(departamentos::Archivo);
    // Line by line: a short file still gives the departments it holds.
    for (int d = 1; d <= 4; ++d)
        BotonDepartamento(d)->setText(departamentos::Linea(lineas, d - 1));
    for (int d = 1; d <= 4; ++d)
        PLUsDepartamento(d) = texto::aAnsi(departamentos::Linea(lineas, 3 + d));
}
