#include "UasistenteDavad614.h"
#include "ui_UasistenteDavad614.h"

#include "Aplicacion.h"
#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadioButton>

TfAsistenteDavad614* fAsistenteDavad614 = nullptr;
int EstadoAsistente = 0;
int ErrorAsistente = 0;

namespace {

// The message part of the "PI" command always has this many characters.
constexpr int LargoMensajeComercial = 50;

// Port pictures: a cable ending in a serial plug; struck through by a red
// diagonal when no printer answered.
QPixmap dibujarPuerto(bool tachado)
{
    QPixmap pm(61, 51);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QPen cable(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(cable);
    QPainterPath curva;
    curva.moveTo(3, 44);
    curva.cubicTo(14, 44, 12, 25, 24, 25);
    p.drawPath(curva);

    // Plug body: a trapezoid like a DB-9 shell, with its pins.
    p.setPen(QPen(QColor(30, 30, 30), 1.5));
    p.setBrush(QColor(150, 160, 175));
    const QPointF cuerpo[4] = {{24, 14}, {48, 10}, {48, 40}, {24, 36}};
    p.drawPolygon(cuerpo, 4);
    p.setBrush(QColor(90, 95, 105));
    p.drawRect(QRectF(48, 15, 9, 20));
    p.setBrush(QColor(235, 200, 60));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(52.5, 19 + i * 6), 1.6, 1.6);

    if (tachado) {
        p.setPen(QPen(QColor(220, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 47), QPointF(56, 4));
    }
    return pm;
}

QPixmap dibujarCara(bool sonrie)
{
    QPixmap pm(41, 41);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(2, 2, 37, 37));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(14, 15), 2.2, 2.2);
    p.drawEllipse(QPointF(27, 15), 2.2, 2.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    if (sonrie)
        p.drawArc(QRectF(11, 15, 19, 15), 200 * 16, 140 * 16);
    else
        p.drawLine(QPointF(13, 28), QPointF(28, 28));
    return pm;
}

// Drops leading and trailing characters up to the space (blanks and control
// characters), as the message box's text is taken.
QString recortar(const QString& s)
{
    int inicio = 0;
    int fin = s.size();
    while (inicio < fin && s.at(inicio).unicode() <= u' ')
        ++inicio;
    while (fin > inicio && s.at(fin - 1).unicode() <= u' ')
        --fin;
    return s.mid(inicio, fin - inicio);
}

void enviar(const QByteArray& comando)
{
    // The wizard never looks at the result: a rejected command or one sent
    // while no port is open changes nothing on the form.
    EnviarComando(EstadoAsistente, ErrorAsistente, comando);
}

// Runs `accion` only when the radio button turns selected, never when it is
// cleared or pressed again while already selected.
template <typename F>
void alSeleccionar(QObject* forma, QRadioButton* boton, F accion)
{
    Conectar(boton, &QRadioButton::toggled, forma, [accion](bool marcado) {
        if (marcado)
            accion();
    });
}

}  // namespace

TfAsistenteDavad614::TfAsistenteDavad614(QWidget* parent)
    : QDialog(parent), ui(new Ui::TfAsistenteDavad614)
{
    ui->setupUi(this);

    ui->Puertos->setCurrentIndex(-1);
    ui->Puertos->setEditText(QString());

    ui->PuertoSi->setPixmap(dibujarPuerto(false));
    ui->PuertoNo->setPixmap(dibujarPuerto(true));
    ui->Noerror->setPixmap(dibujarCara(true));
    ui->SiError->setPixmap(dibujarCara(false));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Fecha1 = PopupMenu1->addAction(QStringLiteral("Fecha"));
    Fecha1->setObjectName(QStringLiteral("Fecha1"));

    Conectar(ui->Puertos, &QComboBox::activated, this, [this] { PuertosClick(); });
    alSeleccionar(this, ui->TestPrint, [this] { TestPrintClick(); });
    alSeleccionar(this, ui->DisplayHoraFecha, [this] { DisplayHoraFechaClick(); });
    alSeleccionar(this, ui->DisplayMensaje, [this] { DisplayMensajeClick(); });
    alSeleccionar(this, ui->DisplayMensajecomercial, [this] { DisplayMensajecomercialClick(); });
    alSeleccionar(this, ui->Ultima, [this] { UltimaClick(); });
}

TfAsistenteDavad614::~TfAsistenteDavad614()
{
    // Hiding the dialog on the way out moves the focus, and a port box that
    // loses it may report a choice: none of that may reach this form now.
    for (QObject* control : findChildren<QObject*>())
        QObject::disconnect(control, nullptr, this, nullptr);
    delete ui;
}

void TfAsistenteDavad614::PuertosClick()
{
    QByteArray puerto = texto::aAnsi(ui->Puertos->currentText());
    if (AbrirImpresora(puerto)) {
        // The answering name, as the entry of that name when the list has
        // one: a box whose text differs from its entry would take leaving it
        // for a new choice.
        const QString respondio = texto::deAnsi(puerto);
        const int entrada = ui->Puertos->findText(respondio);
        if (entrada >= 0)
            ui->Puertos->setCurrentIndex(entrada);
        else
            ui->Puertos->setEditText(respondio);
        ui->PuertoSi->show();
        ui->PuertoNo->hide();
    } else {
        // The box keeps the chosen name, not the last one tried.
        ui->PuertoSi->hide();
        ui->PuertoNo->show();
    }
}

void TfAsistenteDavad614::TestPrintClick()
{
    enviar("x");
}

void TfAsistenteDavad614::DisplayHoraFechaClick()
{
    enviar("a");
}

void TfAsistenteDavad614::DisplayMensajeClick()
{
    enviar(QByteArray("ySTxuh woz") + QByteArray(12, ' '));
}

void TfAsistenteDavad614::DisplayMensajecomercialClick()
{
    const QString mensaje = recortar(ui->MensajeComercial->text());
    if (mensaje.isEmpty())
        return;
    if (mensaje.size() < LargoMensajeComercial)
        ui->MensajeComercial->setText(
            mensaje + QString(LargoMensajeComercial - mensaje.size(), u'.'));

    enviar(texto::aAnsi(QStringLiteral("PI") + ui->MensajeComercial->text()));
    enviar("b");
}

void TfAsistenteDavad614::UltimaClick()
{
    // "Ultima transaction" only serves to clear the other choices.
}
