#include "usistemaimpresora.h"
#include "ui_usistemaimpresora.h"

#include "Aplicacion.h"
#include "Errores.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QShowEvent>

TFsistema* Fsistema = nullptr;

namespace departamentos {

const QString Archivo = QStringLiteral("departamentos.txt");

QString Linea(const QStringList& lineas, int i)
{
    if (i < 0 || i >= lineas.size())
        throw errores::fueraDeRango(
            QStringLiteral("\"%1\" has %2 lines; line %3 is missing (%4 are needed).")
                .arg(Archivo).arg(lineas.size()).arg(i + 1).arg(Lineas));
    return lineas.at(i);
}

}  // namespace departamentos

TFsistema::TFsistema(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFsistema)
{
    ui->setupUi(this);
    // The designer's file format carries point sizes only; the form is drawn
    // at 14 px.
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
}

TFsistema::~TFsistema()
{
    delete ui;
}

void TFsistema::FormShow()
{
    QLineEdit* const edits[departamentos::Lineas] = {
        ui->edD1, ui->edD2, ui->Edd3, ui->edD4,
        ui->edPLUD1, ui->edPLUD2, ui->edPLUD3, ui->edPLUD4};
    if (QFileInfo::exists(departamentos::Archivo)) {
        const QStringList lineas = texto::leerLineas(departamentos::Archivo);
        for (int i = 0; i < departamentos::Lineas; ++i)
            edits[i]->setText(departamentos::Linea(lineas, i));
    }

    // Asked on every showing, port open or not; a failed request leaves
    // whatever answer file stands in the directory.
    LeerEstatus("S1");
    TextoEstatus = LeerRespuesta(QStringLiteral("S1.txt"));
    ui->ltv->setText(CampoDe(TextoEstatus, CamposS1::VentasDia));
    ui->luf->setText(CampoDe(TextoEstatus, CamposS1::UltimaFactura));
    ui->lfd->setText(CampoDe(TextoEstatus, CamposS1::FacturasDia));
    ui->lfecha->setText(CampoDe(TextoEstatus, CamposS1::Fecha));
    ui->lhora->setText(CampoDe(TextoEstatus, CamposS1::Hora));
}

void TFsistema::FormClose()
{
    // What the show step refused (not a regular file, too large) is not
    // written over. The form still closes after saying so: an error here
    // would keep the modal form open for good.
    const QString rechazo = texto::motivoRechazo(departamentos::Archivo);
    if (!rechazo.isEmpty()) {
        Aplicacion::MostrarMensajeError(
            QStringLiteral("\"%1\" was not written, and the departments were not saved. %2")
                .arg(departamentos::Archivo, rechazo));
        return;
    }
    texto::escribirLineas(departamentos::Archivo,
                          {ui->edD1->text(), ui->edD2->text(), ui->Edd3->text(),
                           ui->edD4->text(), ui->edPLUD1->text(), ui->edPLUD2->text(),
                           ui->edPLUD3->text(), ui->edPLUD4->text()});
}

void TFsistema::reject()
{
    close();
}

void TFsistema::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window system's own re-show (after a minimise) is not a new showing.
    if (!e->spontaneous())
        Atender([this] { FormShow(); });
}

void TFsistema::closeEvent(QCloseEvent* e)
{
    // The file not written: the form stays open.
    if (Atender([this] { FormClose(); }))
        e->accept();
    else
        e->ignore();
}
