// The main window: construction, module state, function keys, closing, the
// day totals operations and the catalogue lookups.
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include "Aplicacion.h"
#include "Errores.h"
#include "BotonTexto.h"
#include "Fuentes.h"
#include "Uproductos.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyle>

TFMainFactura* FMainFactura = nullptr;
double SubtotalVenta = 0.0;
// The catalogue row the entry line was last filled from; -1: none, so the
// entry line takes no stock before a product was looked up or pressed.
int FilaProducto = -1;
int SignoDocumento = 0;
QByteArray NombreCliente;
QByteArray RIFCliente;
QByteArray DireccionCliente;
QByteArray TelefonoCliente;
QByteArray NumeroFactura;
QByteArray PLUsDepartamento1;
QByteArray PLUsDepartamento2;
QByteArray PLUsDepartamento3;
QByteArray PLUsDepartamento4;
int ErrorComando = 0;

namespace {
void FijarFuente(QWidget* w, int pixeles, const QString& familia = QString(), bool negrita = false)
{
    QFont f = w->font();
    if (!familia.isEmpty())
        f.setFamily(familia);
    if (negrita)
        f.setBold(true);
    f.setPixelSize(pixeles);
    fuentes::AjustarCara(f);
    w->setFont(f);
}
}  // namespace

void FinalizarUMainMorvalin()
{
    NombreCliente.clear();
    RIFCliente.clear();
    DireccionCliente.clear();
    TelefonoCliente.clear();
    NumeroFactura.clear();
    PLUsDepartamento1.clear();
    PLUsDepartamento2.clear();
    PLUsDepartamento3.clear();
    PLUsDepartamento4.clear();
}

void ReiniciarUMainMorvalin()
{
    FinalizarUMainMorvalin();
    SubtotalVenta = 0.0;
    FilaProducto = -1;
    SignoDocumento = 0;
    ErrorComando = 0;
}

TFMainFactura::TFMainFactura(QWidget* parent)
    : QWidget(parent), ui(new Ui::TFMainFactura)
{
    ui->setupUi(this);
    // A resizable frame with the close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    AplicarFuentes();
    // A caption of one space, which the form file cannot hold.
    for (int i = 1; i <= 16; ++i)
        BotonProducto(i)->setText(QStringLiteral(" "));

    ui->edlisto->SetInterval(200);
    ui->ledFacturando->SetInterval(100);
    ui->lsthf->SetInterval(1000);
    ui->Clave->setText(ClaveCajero());
    // At most four typed characters, while the port search can still leave
    // a longer name ("COM19") in the box: a length limit would cut it.
    ui->puerto->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,4}"), QRegularExpression::DotMatchesEverythingOption),
        ui->puerto));
    // The borderless box gives that name its whole 44 px, as the designed
    // box does; a line edit keeps 2 px inside each side, which would cut it.
    ui->puerto->setTextMargins(-2, 0, -2, 0);
    ui->Comandos->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    for (QLabel* valor : {ui->lsubtotal, ui->lIVA, ui->ltotal}) {
        QPalette p = valor->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        valor->setPalette(p);
    }
    // The grid is drawn over the diagnostic controls that share its place.
    ui->Items->raise();
    PrepararRejillaItems();
    ConectarControles();
}

TFMainFactura::~TFMainFactura()
{
    delete ui;
}

void TFMainFactura::AplicarFuentes()
{
    FijarFuente(this, 14);
    for (QWidget* w : {static_cast<QWidget*>(ui->btd1), static_cast<QWidget*>(ui->btD2),
                       static_cast<QWidget*>(ui->btD3), static_cast<QWidget*>(ui->btD4)})
        FijarFuente(w, 23, QString(), true);
    for (int i = 1; i <= 16; ++i)
        FijarFuente(BotonProducto(i), 17, QString(), true);
    FijarFuente(ui->bteliminar, 17, QString(), true);
    for (QWidget* w : {ui->StaticText6, ui->StaticText2, ui->StaticText4, ui->lsubtotal, ui->lIVA,
                       ui->ltotal})
        FijarFuente(w, 20, QStringLiteral("Verdana"), true);
    FijarFuente(ui->Items, 18, QStringLiteral("Tahoma"), true);
    FijarFuente(ui->limp, 15, QStringLiteral("Franklin Gothic Demi"));
}

void TFMainFactura::PrepararRejillaItems()
{
    TRejilla* g = ui->Items;
    g->AddColumn(QStringLiteral("Item"), 500, Qt::AlignLeft | Qt::AlignVCenter);
    g->AddColumn(QStringLiteral("Cantidad"), 80, Qt::AlignRight | Qt::AlignVCenter);
    g->AddColumn(QStringLiteral("Precio"), 100, Qt::AlignRight | Qt::AlignVCenter);
    g->AddColumn(QStringLiteral("Tipo"), 40, Qt::AlignLeft | Qt::AlignVCenter);
    g->verticalHeader()->hide();
    g->verticalHeader()->setMinimumSectionSize(10);
    g->verticalHeader()->setDefaultSectionSize(28);
    QFont cabecera(QStringLiteral("Tahoma"));
    cabecera.setPixelSize(11);
    g->horizontalHeader()->setFont(cabecera);
}

TBoton* TFMainFactura::BotonProducto(int numero) const
{
    TBoton* const botones[] = {ui->btp1,  ui->btp2,  ui->btp3,  ui->btp4,  ui->btp5,  ui->btp6,
                               ui->btp7,  ui->btp8,  ui->btp9,  ui->btp10, ui->btp11, ui->btp12,
                               ui->btp13, ui->btp14, ui->btp15, ui->btp16};
    if (numero < 1 || numero > 16)
        throw errores::fueraDeRango(
            QStringLiteral("There is no product button %1: they are numbered 1 to 16.").arg(numero));
    return botones[numero - 1];
}

QPushButton* TFMainFactura::BotonDepartamento(int numero) const
{
    QPushButton* const botones[] = {ui->btd1, ui->btD2, ui->btD3, ui->btD4};
    if (numero < 1 || numero > 4)
        throw errores::fueraDeRango(
            QStringLiteral("There is no department button %1: they are numbered 1 to 4.").arg(numero));
    return botones[numero - 1];
}

void TFMainFactura::ConectarControles()
{
    auto clic = [this](QAbstractButton* boton, void (TFMainFactura::*manejador)()) {
        Conectar(boton, &QAbstractButton::clicked, this, [this, manejador] { (this->*manejador)(); });
    };
    clic(ui->Button8, &TFMainFactura::Button8Click);
    clic(ui->Button6, &TFMainFactura::Button6Click);
    clic(ui->Button7, &TFMainFactura::Button7Click);
    clic(ui->btCocina, &TFMainFactura::btCocinaClick);
    for (int d = 1; d <= 4; ++d) {
        QPushButton* b = BotonDepartamento(d);
        Conectar(b, &QAbstractButton::clicked, this, [this, b] { btd1Click(b); });
    }
    for (int p = 1; p <= 16; ++p) {
        TBoton* b = BotonProducto(p);
        Conectar(b, &QAbstractButton::clicked, this, [this, b] { btp1Click(b); });
    }
    clic(ui->bt10, &TFMainFactura::bt10Click);
    clic(ui->bt12, &TFMainFactura::bt12Click);
    clic(ui->bteliminar, &TFMainFactura::bteliminarClick);
    clic(ui->precio, &TFMainFactura::precioClick);
    // Another PLU or description typed over the product the entry line came
    // from: that product is no longer what F7 prints, so it gives no stock.
    for (QLineEdit* entrada : {ui->edPLU, ui->edItem})
        Conectar(entrada, &QLineEdit::textEdited, this, [] { FilaProducto = -1; });
    Conectar(ui->Items, &TRejilla::Click, this, [this] { ItemsClick(); });
    clic(ui->Button11, &TFMainFactura::Button11Click);
    clic(ui->Button9, &TFMainFactura::Button9Click);
    clic(ui->btProductos, &TFMainFactura::btProductosClick);
    clic(ui->Button10, &TFMainFactura::Button10Click);
    clic(ui->AbrirPuerto, &TFMainFactura::AbrirPuertoClick);
    clic(ui->btTotalizar, &TFMainFactura::btTotalizarClick);
    clic(ui->Button12, &TFMainFactura::Button12Click);
    clic(ui->Button14, &TFMainFactura::Button14Click);
    clic(ui->Button5, &TFMainFactura::Button5Click);
    clic(ui->Estatus, &TFMainFactura::EstatusClick);
    clic(ui->ChequeaFP, &TFMainFactura::ChequeaFPClick);
    clic(ui->Button1, &TFMainFactura::Button1Click);
    clic(ui->CerrarImpresora, &TFMainFactura::CerrarImpresoraClick);
    clic(ui->Button3, &TFMainFactura::Button3Click);
    clic(ui->Button4, &TFMainFactura::Button4Click);
    clic(ui->BitBtn1, &TFMainFactura::BitBtn1Click);
    clic(ui->btFile, &TFMainFactura::btFileClick);
    clic(ui->Ncomando, &TFMainFactura::NcomandoClick);
    clic(ui->Comandos, &TFMainFactura::ComandosClick);
}

// --- window events ---

// Key preview: every key released in the window comes here first, once,
// from the application's notify.
void TFMainFactura::TeclaSoltada(QObject* receptor, QKeyEvent* evento)
{
    // A key held down repeats release/press pairs; only the real release counts.
    if (evento->isAutoRepeat())
        return;
    int tecla = evento->key();
    const Qt::KeyboardModifiers estado = evento->modifiers();
    FormKeyUp(tecla, estado);
    if (tecla == 0)
        return;
    if (receptor == ui->edPLU)
        edPLUKeyUp(tecla, estado);
    else if (receptor == ui->edItem)
        edItemKeyUp(tecla, estado);
    else if (receptor == ui->edCantidad)
        edCantidadKeyUp(tecla, estado);
    else if (receptor == ui->edPrecio)
        edPrecioKeyUp(tecla, estado);
    else if (receptor == ui->edImpuesto)
        edImpuestoKeyUp(tecla, estado);
}

void TFMainFactura::FormKeyUp(int& Key, Qt::KeyboardModifiers)
{
    // The shift state does not matter: Shift+F5 prints as F5 does.
    switch (Key) {
    case Qt::Key_F5:
        Button6Click();
        break;
    case Qt::Key_F6:
        Button7Click();
        break;
    case Qt::Key_F7:
        precioClick();
        break;
    default:
        break;
    }
}

void TFMainFactura::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The window is shown whatever the start-up work meets.
    if (!evento->spontaneous())
        Atender([this] { FormShow(); });
}

void TFMainFactura::closeEvent(QCloseEvent* evento)
{
    // The day totals not written: the window stays open.
    if (!Atender([this] { FormClose(); })) {
        evento->ignore();
        return;
    }
    evento->accept();
    emit Cerrada();
}

void TFMainFactura::FormClose()
{
    // A "Totales.txt" that could not be read at start is never written over.
    // Keeping the window open for it would keep it open for good, so the
    // message says why the file was not written and the window closes.
    if (!MDtotales.Rechazo().isEmpty()) {
        try {
            GuardarTotales();
        } catch (...) {
            Aplicacion::MostrarError(std::current_exception());
        }
        return;
    }
    GuardarTotales();
}

// --- day totals ---

void TFMainFactura::CargarTotales()
{
    MDtotales.Cargar(ArchivoTotales);
}

void TFMainFactura::GuardarTotales()
{
    MDtotales.Guardar(ArchivoTotales);
    // Every amount of the table is in the file now, so their payment
    // records can go. One that cannot go does no harm: the next start finds
    // its amount in the file and lets it go then.
    try {
        cobros_.Asentados();
    } catch (const Error&) {
    }
}

void TFMainFactura::AcumularTotalDia(const QString& campo, double monto)
{
    AcumularTotalEnFecha(reloj::Hoy(), campo, monto);
}

void TFMainFactura::AcumularTotalEnFecha(const QDate& fecha, const QString& campo, double monto)
{
    MDtotales.Sumar(fecha, campo, monto);
    GuardarTotales();
}

void TFMainFactura::Button14Click()
{
    // The first press on a date only creates the record; later ones add 50.
    const QDate hoy = reloj::Hoy();
    if (MDtotales.Buscar(hoy))
        MDtotales.Campo(QStringLiteral("Total1")) += 50;
    else
        MDtotales.Insertar(hoy);
    GuardarTotales();
}

// --- catalogue ---

int TFMainFactura::BuscarPLU(const QString& PLU)
{
    const int fila = FProductos->Encontrar_PLU(PLU);
    return fila >= 0 ? fila : -1;
}

void TFMainFactura::btProductosClick()
{
    // The edits live in the grid: nothing to save or reload here.
    FProductos->exec();
}
