// The main window as the cashier sees it: every control of its three tables
// (visible, hidden, diagnostic) with its name, kind, caption, place, font,
// visibility and tab order; the lamps; the function keys; the look.

#include "Kit.h"

#include "Aplicacion.h"
#include "Lampara.h"
#include "Programa.h"
#include "RejillaTexto.h"
#include "UMainMorvalin.h"
#include "UasistenteDavad614.h"
#include "ui_UMainMorvalin.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// One row of the expected-control table. The first test looks the widget up by nombre and checks
// each field against it: clase through EsDeClase, texto through TextoDe, the place against pos(),
// the size only when ancho is not -1, and the font as it is drawn.
struct ControlEsperado {
    const char* nombre;
    const char* clase;     // button, edit, maskedit, label, listbox, grid, lamp, graphicbutton, frame
    const char16_t* texto;  // caption or initial text
    int x, y, ancho, alto;  // ancho/alto -1: the size is the text's own
    bool visible;
    int tab;                // -1: not a tab stop
    const char* familia;    // "": the window's
    // Pixel size as it is drawn, read through QFontInfo, not as it is asked for. The window's own
    // size is 14, so for example Button8 (14, not bold) keeps the window's font while btd1 (23,
    // bold) sets its own.
    int pixeles;
    bool negrita;
};

// Visible sale controls, diagnostic controls under the grid, hidden controls.
const ControlEsperado Controles[] = {
    {"Button8", "button", u"Nueva venta", 26, 9, 206, 43, true, 66, "", 14, false},
    {"Button6", "button", u"Facturar (F5)", 238, 9, 207, 43, true, 26, "", 14, false},
    {"Button7", "button", u"Crear Nota de crédito (F6)", 451, 9, 207, 43, true, 27, "", 14, false},
    {"btCocina", "button", u"Cocina", 663, 9, 208, 43, true, 44, "", 14, false},
    {"btd1", "button", u"Comida", 26, 60, 206, 60, true, 45, "", 23, true},
    {"btD2", "button", u"Bebida", 238, 60, 207, 60, true, 46, "", 23, true},
    {"btD3", "button", u"Licores", 451, 60, 207, 60, true, 47, "", 23, true},
    {"btD4", "button", u"Postres", 663, 60, 208, 60, true, 48, "", 23, true},
    {"btp1", "button", u" ", 26, 121, 100, 100, true, 49, "", 17, true},
    {"btp2", "button", u" ", 132, 121, 100, 100, true, 50, "", 17, true},
    {"btp3", "button", u" ", 238, 121, 100, 100, true, 51, "", 17, true},
    {"btp4", "button", u" ", 345, 121, 100, 100, true, 52, "", 17, true},
    {"btp5", "button", u" ", 451, 121, 100, 100, true, 54, "", 17, true},
    {"btp6", "button", u" ", 558, 121, 100, 100, true, 53, "", 17, true},
    {"btp7", "button", u" ", 664, 121, 100, 100, true, 55, "", 17, true},
    {"btp8", "button", u" ", 771, 121, 100, 100, true, 56, "", 17, true},
    {"btp9", "button", u" ", 26, 229, 100, 100, true, 57, "", 17, true},
    {"btp10", "button", u" ", 132, 229, 100, 100, true, 58, "", 17, true},
    {"btp11", "button", u" ", 238, 229, 100, 100, true, 60, "", 17, true},
    {"btp12", "button", u" ", 345, 229, 100, 100, true, 59, "", 17, true},
    {"btp13", "button", u" ", 451, 229, 100, 100, true, 61, "", 17, true},
    {"btp14", "button", u" ", 558, 229, 100, 100, true, 62, "", 17, true},
    {"btp15", "button", u" ", 664, 229, 100, 100, true, 63, "", 17, true},
    {"btp16", "button", u" ", 771, 229, 100, 100, true, 64, "", 17, true},
    {"StaticText6", "label", u"Subtotal:", 99, 333, -1, -1, true, -1, "Verdana", 20, true},
    {"StaticText2", "label", u"IVA:", 99, 357, -1, -1, true, -1, "Verdana", 20, true},
    {"StaticText4", "label", u"Total:", 99, 383, -1, -1, true, -1, "Verdana", 20, true},
    {"lsubtotal", "label", u"000", 257, 333, 150, 29, true, 34, "Verdana", 20, true},
    {"lIVA", "label", u"000", 257, 360, 150, 29, true, 30, "Verdana", 20, true},
    {"ltotal", "label", u"000", 257, 388, 150, 29, true, 32, "Verdana", 20, true},
    {"bt10", "button", u"10", 501, 337, 48, 31, true, 68, "", 14, false},
    {"bt12", "button", u"12", 557, 337, 52, 31, true, 69, "", 14, false},
    {"bteliminar", "button", u"Eliminar", 663, 352, 151, 29, true, 65, "", 17, true},
    {"precio", "button", u"Imprimir Item (F7)", 905, 254, 92, 57, true, 4, "", 14, false},
    {"edlisto", "lamp", u"", 822, 352, 21, 21, true, -1, "", 14, false},
    {"ledFacturando", "lamp", u"", 822, 380, 21, 21, true, -1, "", 14, false},
    {"Label1", "label", u"Facturando", 851, 381, -1, -1, true, -1, "", 14, false},
    {"Label3", "label", u"PLU", 12, 415, -1, -1, true, -1, "", 14, false},
    {"Label4", "label", u"Item:", 75, 416, -1, -1, true, -1, "", 14, false},
    {"Label5", "label", u"Cantidad:", 660, 415, -1, -1, true, -1, "", 14, false},
    {"Label6", "label", u"Precio:", 754, 415, -1, -1, true, -1, "", 14, false},
    {"Label7", "label", u"Impuesto:", 876, 415, -1, -1, true, -1, "", 14, false},
    {"edPLU", "edit", u"", 10, 439, 58, 24, true, 43, "", 14, false},
    {"edItem", "edit", u"", 75, 439, 571, 24, true, 0, "", 14, false},
    {"edCantidad", "edit", u"", 654, 439, 93, 24, true, 1, "", 14, false},
    {"edPrecio", "edit", u"", 750, 439, 119, 24, true, 2, "", 14, false},
    {"edImpuesto", "edit", u"12", 876, 439, 41, 24, true, 3, "", 14, false},
    {"Estatus", "button", u"Estatus", 779, 459, 92, 31, true, 9, "", 14, false},
    {"ChequeaFP", "button", u"Cheque Printer", 779, 498, 92, 31, true, 10, "", 14, false},
    {"Button1", "button", u"Leer Status", 779, 538, 92, 31, true, 11, "", 14, false},
    {"CerrarImpresora", "button", u"Cerrar Impresora", 779, 577, 92, 31, true, 12, "", 14, false},
    {"Button3", "button", u"CMD", 380, 535, 93, 31, true, 6, "", 14, false},
    {"Edit1", "edit", u"z", 79, 624, 365, 24, true, 5, "", 14, false},
    {"Button4", "button", u"Button4", 423, 471, 93, 31, true, 13, "", 14, false},
    {"BitBtn1", "button", u"Asistente", 276, 548, 92, 30, true, 18, "", 14, false},
    {"Archivo", "edit", u"D:\\belmaro\\Davad614\\archivo2.dat", 20, 586, 247, 24, true, 19, "", 14, false},
    {"btFile", "button", u"Envia Archivo", 276, 586, 119, 31, true, 20, "", 14, false},
    {"Ncomando", "button", u"Ncomandos", 615, 545, 93, 31, true, 21, "", 14, false},
    {"InfCliente", "button", u"Inf Cliente", 500, 535, 92, 31, true, 22, "", 14, false},
    {"ListBox1", "listbox", u"", 688, 507, 149, 119, true, 23, "", 14, false},
    {"Errores_lb", "listbox", u"", 148, 485, 247, 132, true, 24, "", 14, false},
    {"Comandos", "graphicbutton", u"Comandos", 336, 498, 139, 80, true, -1, "", 14, false},
    {"lsthf", "lamp", u"", 618, 485, 21, 21, true, -1, "", 14, false},
    {"Bevel1", "frame", u"", 591, 513, 139, 104, true, -1, "", 14, false},
    {"Label2", "label", u"error", 677, 513, -1, -1, true, -1, "", 14, false},
    {"Lstatus", "label", u"Lstatus", 608, 543, -1, -1, true, -1, "", 14, false},
    {"Lerror", "label", u"Lerror", 677, 543, -1, -1, true, -1, "", 14, false},
    {"Items", "grid", u"", 9, 471, 927, 178, true, 38, "Tahoma", 18, true},
    {"Button11", "button", u"X", 10, 657, 92, 31, true, 40, "", 14, false},
    {"Button9", "button", u"Sistema", 629, 657, 92, 30, true, 37, "", 14, false},
    {"btProductos", "button", u"Productos", 729, 656, 92, 31, true, 42, "", 14, false},
    {"Button10", "button", u"Z", 844, 656, 93, 31, true, 39, "", 14, false},
    {"limp", "label", u"xxxxxxxxxxxx", 184, 696, 84, 20, true, -1, "Franklin Gothic Demi", 15, false},
    {"puerto", "edit", u"COM0", 363, 696, 44, 18, true, -1, "", 14, false},
    {"AbrirPuerto", "button", u"Abrir Puerto", 400, 567, 92, 31, false, -1, "", 14, false},
    {"btTotalizar", "button", u"Totalizar (F8)", 905, 184, 92, 62, false, -1, "", 14, false},
    {"Button12", "button", u"Personalizar", 905, 95, 92, 31, false, -1, "", 14, false},
    {"Button14", "button", u"TMD", 489, 391, 92, 31, false, -1, "", 14, false},
    {"StaticText1", "label", u"Cajero:", 26, 572, 47, 20, false, -1, "", 14, false},
    {"Clerk", "maskedit", u"01", 75, 570, 23, 24, false, -1, "", 14, false},
    {"Clave", "maskedit", u"47291", 100, 570, 46, 24, false, -1, "", 14, false},
    {"Button5", "button", u"Log on", 148, 567, 54, 31, false, -1, "", 14, false},
    {"Button2", "button", u"Log Off", 203, 567, 65, 31, false, -1, "", 14, false},
    {"StaticText3", "label", u"Cond:", 917, 319, 39, 20, false, -1, "", 14, false},
    {"lcond", "label", u"000", 964, 319, 25, 20, false, -1, "", 14, false},};

// Maps a kind word from the table to the widget type it must be. Several kinds share one Qt type
// and are told apart by another property.
bool EsDeClase(QWidget* w, const std::string& clase)
{
    if (clase == "button")
        return qobject_cast<QPushButton*>(w) != nullptr;
    // "edit" and "maskedit" are both QLineEdit; the only difference is whether an input mask is
    // set, so Clerk and Clave match "maskedit" and a masked field listed as "edit" fails.
    if (clase == "edit")
        return qobject_cast<QLineEdit*>(w) && static_cast<QLineEdit*>(w)->inputMask().isEmpty();
    if (clase == "maskedit")
        return qobject_cast<QLineEdit*>(w) && !static_cast<QLineEdit*>(w)->inputMask().isEmpty();
    if (clase == "label")
        return qobject_cast<QLabel*>(w) != nullptr;
    if (clase == "listbox")
        return qobject_cast<QListWidget*>(w) != nullptr;
    if (clase == "grid")
        return qobject_cast<TRejilla*>(w) != nullptr;
    if (clase == "lamp")
        return qobject_cast<TLampara*>(w) != nullptr;
    if (clase == "graphicbutton")
        return qobject_cast<QToolButton*>(w) != nullptr;
    // QLabel derives from QFrame, so labels are excluded explicitly. The sunken shadow is what
    // marks Bevel1 as a frame rather than any other QFrame-based widget.
    if (clase == "frame")
        return qobject_cast<QFrame*>(w) && !qobject_cast<QLabel*>(w)
               && static_cast<QFrame*>(w)->frameShadow() == QFrame::Sunken;
    // A kind word with no branch makes every control of that kind fail, so a misspelt kind in the
    // table shows up as a test failure rather than passing silently.
    return false;
}

QString TextoDe(QWidget* w)
{
    // QAbstractButton covers both the push buttons and the tool button "Comandos".
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // Lamps, the grid, list boxes and the frame have no caption here; their table text is u"",
    // which compares equal to this empty QString.
    return QString();
}

// The tab stops of the table in the order of their tab index, without the
// controls the keyboard skips (disabled at start).
QStringList OrdenDeTabulacion(bool soloHabilitados, TFMainFactura* ventana)
{
    // Only rows with a tab index of 0 or more are tab stops. No two rows share an index, so the
    // order that std::sort produces is fully determined; for example btp6 (53) comes before btp5
    // (54).
    std::vector<const ControlEsperado*> paradas;
    for (const ControlEsperado& c : Controles)
        if (c.tab >= 0)
            paradas.push_back(&c);
    std::sort(paradas.begin(), paradas.end(),
              [](const ControlEsperado* a, const ControlEsperado* b) { return a->tab < b->tab; });
    QStringList nombres;
    for (const ControlEsperado* c : paradas) {
        QWidget* w = ventana->findChild<QWidget*>(QString::fromLatin1(c->nombre));
        // With soloHabilitados set, a row is dropped when its widget is missing or disabled at
        // start. bteliminar is disabled, so it never appears in the order the Tab test expects.
        if (!soloHabilitados || (w && w->isEnabled()))
            nombres << QString::fromLatin1(c->nombre);
    }
    return nombres;
}

// Fixture for the main window. It adds only Mostrar, which the tests that need real focus or
// on-screen stacking call first.
class VentanaPrincipal : public kit::FixtureVentas {
protected:
    void Mostrar()
    {
        Ventana()->show();
        QApplication::setActiveWindow(Ventana());
        // Keyboard focus and Tab handling work only in the active window, so the tests that use
        // them stop here if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Ventana()));
    }
};

TEST_F(VentanaPrincipal, EveryControlHasItsNameKindCaptionPlaceFontAndVisibility)
{
    // The window's font is the reference: a row with an empty familia must draw in this family.
    const QFont fuenteVentana = Ventana()->font();
    EXPECT_EQ(fuenteVentana.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(fuenteVentana.pixelSize(), 14);
    for (const ControlEsperado& c : Controles) {
        SCOPED_TRACE(c.nombre);
        QWidget* w = Ventana()->findChild<QWidget*>(QString::fromLatin1(c.nombre));
        // findChild searches the whole tree, so the next line also requires each control to sit
        // directly on the window and not inside any container.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), Ventana());
        EXPECT_TRUE(EsDeClase(w, c.clase)) << "is a " << w->metaObject()->className();
        EXPECT_EQ(TextoDe(w), QString::fromUtf16(c.texto));
        // Position relative to the window, since every control's parent is the window itself.
        EXPECT_EQ(w->pos(), QPoint(c.x, c.y));
        // Rows with ancho -1 are labels that size themselves to their text, so only their position
        // is checked.
        if (c.ancho >= 0) {
            EXPECT_EQ(w->size(), QSize(c.ancho, c.alto));
        }
        // The window is not shown in this test, so isVisible would be false for every control.
        // isHidden tells apart the controls that were hidden explicitly.
        EXPECT_EQ(!w->isHidden(), c.visible);
        if (c.visible) {
            // Tab stops take the focus from the keyboard; the others do not.
            EXPECT_EQ(bool(w->focusPolicy() & Qt::TabFocus), c.tab >= 0);
        }
        // The size drawn, not only the one asked for: under the look a
        // control that asks for nothing of its own still draws its form's.
        EXPECT_EQ(QFontInfo(w->font()).pixelSize(), c.pixeles);
        // Bold and family are read from the requested font. Only the size above is compared as
        // drawn.
        EXPECT_EQ(w->font().bold(), c.negrita);
        // An empty familia string means the control inherits the window's family.
        EXPECT_EQ(w->font().family(),
                  *c.familia ? QString::fromLatin1(c.familia) : fuenteVentana.family());
    }
}

TEST_F(VentanaPrincipal, WindowCaptionSizeAndFrame)
{
    EXPECT_EQ(Ventana()->windowTitle(), QStringLiteral("Facturación fiscal"));
    EXPECT_EQ(Ventana()->size(), QSize(1006, 723));
    const Qt::WindowFlags f = Ventana()->windowFlags();
    // Close button and system menu, but no minimise or maximise buttons.
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // A resizable frame whose controls keep their places.
    Ventana()->resize(1200, 800);
    // After a resize to 1200×800, Button10 still has its designed geometry, so no layout moves the
    // controls. A minimum size of 0×0 means the frame can also shrink freely.
    EXPECT_EQ(Control<QWidget>("Button10")->geometry(), QRect(844, 656, 93, 31));
    EXPECT_EQ(Ventana()->minimumSize(), QSize(0, 0));
}

TEST_F(VentanaPrincipal, SpecialControls)
{
    // Product buttons start with one space and tag 0.
    for (int i = 1; i <= 16; ++i) {
        // Checks product slots 1 to 16: each starts with a single-space caption, a tag of 0 and
        // word wrap on, so long product names can break over lines.
        EXPECT_EQ(Ventana()->BotonProducto(i)->text(), QStringLiteral(" "));
        EXPECT_EQ(Ventana()->BotonProducto(i)->Tag(), 0);
        EXPECT_TRUE(Ventana()->BotonProducto(i)->wordWrap());
    }
    // Disabled at start, so the keyboard skips it and OrdenDeTabulacion(true, …) leaves it out.
    EXPECT_FALSE(Control<QWidget>("bteliminar")->isEnabled());

    auto* puerto = Control<QLineEdit>("puerto");
    // The port field is drawn without a frame and right-aligned.
    EXPECT_FALSE(puerto->hasFrame());
    EXPECT_TRUE(puerto->alignment() & Qt::AlignRight);
    puerto->clear();
    QTest::keyClicks(puerto, QStringLiteral("COM123"));
    // Typing "COM123" leaves "COM1": the field stops accepting input after four characters.
    EXPECT_EQ(puerto->text(), QStringLiteral("COM1"));

    auto* clave = Control<QLineEdit>("Clave");
    // Digit positions that may stay empty, as the masks "#####;1;_" and
    // "##;1;_" have them (the masks hold no literals to keep).
    EXPECT_EQ(clave->inputMask(), QStringLiteral("#####;_"));
    // Clerk starts as "01"; the mask accepts digits only.
    EXPECT_EQ(Control<QLineEdit>("Clerk")->inputMask(), QStringLiteral("##;_"));
    auto* clerk = Control<QLineEdit>("Clerk");
    EXPECT_EQ(clerk->text(), QStringLiteral("01"));
    clave->clear();
    QTest::keyClicks(clave, QStringLiteral("12a34567"));
    // The letter in "12a34567" is refused, and the digits after the fifth position are dropped, so
    // the field ends as "12345".
    EXPECT_EQ(clave->text(), QStringLiteral("12345"));

    auto* lista = Control<QListWidget>("ListBox1");
    QStringList items;
    for (int i = 0; i < lista->count(); ++i)
        items << lista->item(i)->text();
    // The list box starts with these four entries in this order, while the error list starts
    // empty.
    EXPECT_EQ(items, (QStringList{"Nombre Cliente", "Direccion", "Cedula de identidad", "telefono"}));
    EXPECT_EQ(Control<QListWidget>("Errores_lb")->count(), 0);

    auto* comandos = Control<QToolButton>("Comandos");
    // NoFocus matches the table's -1 tab index for "Comandos". The style places the caption under
    // the icon, and the icon must be present.
    EXPECT_EQ(comandos->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(comandos->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(comandos->icon().isNull());

    for (const char* valor : {"lsubtotal", "lIVA", "ltotal", "lcond"})
        EXPECT_TRUE(Control<QLabel>(valor)->alignment() & Qt::AlignRight) << valor;
    // All value labels are right-aligned; the two status labels are centred.
    EXPECT_TRUE(Control<QLabel>("limp")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Control<QLabel>("Lstatus")->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(Control<QLabel>("Lerror")->alignment() & Qt::AlignHCenter);

    // The item grid: four titled columns, no rows.
    TRejilla* items_ = Control<TRejilla>("Items");
    // ASSERT so that the loop below never asks for a header of a column that does not exist.
    ASSERT_EQ(items_->columnCount(), 4);
    const QStringList titulos{"Item", "Cantidad", "Precio", "Tipo"};
    // The widths add up to 720 pixels in total.
    const int anchos[] = {500, 80, 100, 40};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(items_->horizontalHeaderItem(c)->text(), titulos[c]);
        EXPECT_EQ(items_->columnWidth(c), anchos[c]);
    }
    EXPECT_EQ(items_->RowCount(), 0);
    // A current row of -1 means that no row is selected in the empty grid.
    EXPECT_EQ(items_->Row(), -1);
}

TEST_F(VentanaPrincipal, TheGridLiesOverTheDiagnosticControls)
{
    Mostrar();
    TRejilla* rejilla = Control<TRejilla>("Items");
    for (const char* nombre : {"ChequeaFP", "Button1", "CerrarImpresora", "Button3", "Edit1",
                               "BitBtn1", "Archivo", "btFile", "Ncomando", "InfCliente",
                               "ListBox1", "Errores_lb", "Comandos", "lsthf", "Button4"}) {
        QWidget* w = Control<QWidget>(nombre);
        // The centre of each diagnostic control, in window coordinates. The topmost child at that
        // point must be the grid or one of its own children, such as its viewport, so the grid is
        // stacked above them.
        const QPoint centro = w->geometry().center();
        QWidget* arriba = Ventana()->childAt(centro);
        ASSERT_NE(arriba, nullptr) << nombre;
        EXPECT_TRUE(arriba == rejilla || rejilla->isAncestorOf(arriba)) << nombre;
    }
    // The upper 12 pixels of "Estatus" stand above the grid.
    QWidget* estatus = Control<QWidget>("Estatus");
    // Estatus starts at y 459 and the grid at 471, so y 465 falls in the 12-pixel band above the
    // grid, where Estatus itself must be hit.
    EXPECT_EQ(Ventana()->childAt(QPoint(estatus->x() + 10, 465)), estatus);
}

TEST_F(VentanaPrincipal, TabVisitsTheControlsInTheirTabOrder)
{
    Mostrar();
    // Built from the table and not from Qt's focus chain, so the table stays the single source of
    // the expected order.
    const QStringList esperado = OrdenDeTabulacion(true, Ventana());
    // edItem has tab index 0, so it must come first.
    ASSERT_EQ(esperado.first(), QStringLiteral("edItem"));
    Control<QWidget>("edItem")->setFocus();
    QStringList visitados;
    // One Tab per expected stop, recording each focused widget before pressing the key. This way
    // the last press should bring the focus back to the first stop.
    for (int i = 0; i < esperado.size(); ++i) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        visitados << foco->objectName();
        // The key goes to whichever widget has the focus now, as a real Tab press would.
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    EXPECT_EQ(visitados, esperado);
    // After the last stop the focus comes round to the first one again.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edItem"));
}

TEST_F(VentanaPrincipal, LampsStartInactiveGreenWithTheirIntervals)
{
    // Blink intervals in milliseconds, one per lamp.
    const std::pair<const char*, int> lamparas[] = {
        {"edlisto", 200}, {"ledFacturando", 100}, {"lsthf", 1000}};
    for (const auto& [nombre, intervalo] : lamparas) {
        auto* l = Control<TLampara>(nombre);
        EXPECT_FALSE(l->Active()) << nombre;
        EXPECT_TRUE(l->Encendida()) << nombre;
        // Inactive lamps show green (0, 200, 0); while lit they report Encendida as true.
        EXPECT_EQ(l->Color(), QColor(0, 200, 0)) << nombre;
        EXPECT_EQ(l->Interval(), intervalo) << nombre;
    }
}

TEST_F(VentanaPrincipal, ALampBlinksWhileActiveAndStopsInTheColourItShows)
{
    auto* lenta = Control<TLampara>("edlisto");
    auto* rapida = Control<TLampara>("ledFacturando");
    // Each Cambio signal marks one toggle between lit green and unlit red, so counting signals
    // counts blinks.
    QSignalSpy cambiosLenta(lenta, &TLampara::Cambio);
    lenta->SetActive(true);
    // Green, red, green...
    QTRY_COMPARE_WITH_TIMEOUT(cambiosLenta.count(), 1, 5000);
    EXPECT_FALSE(lenta->Encendida());
    EXPECT_EQ(lenta->Color(), QColor(220, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(cambiosLenta.count(), 2, 5000);
    EXPECT_TRUE(lenta->Encendida());
    QTRY_COMPARE_WITH_TIMEOUT(cambiosLenta.count(), 3, 5000);
    // Three toggles from lit leave the lamp unlit. Deactivating it now must keep it unlit rather
    // than resetting it to green.
    lenta->SetActive(false);
    EXPECT_FALSE(lenta->Encendida());

    // Measured against the faster lamp: while it blinks six times (more than
    // two of the slow lamp's intervals), the inactive lamp stays red.
    QSignalSpy cambiosRapida(rapida, &TLampara::Cambio);
    rapida->SetActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(cambiosRapida.count() >= 6, 5000);
    rapida->SetActive(false);
    // At least six toggles of the 100 ms lamp take at least 600 ms, more than two 200 ms
    // intervals. If the inactive slow lamp were still blinking, its count would have grown past 3.
    EXPECT_EQ(cambiosLenta.count(), 3);
    EXPECT_FALSE(lenta->Encendida());
}

// --- the look ---

TEST_F(VentanaPrincipal, TheWindowsStartInTheSapphireStyleAndAMissingOneIsReported)
{
    // At start-up the application already has a style sheet, and applying it produced no reported
    // message.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());

    qApp->setStyleSheet(QString());
    // An unknown style name makes AplicarEstilo return false and leaves the style sheet cleared.
    EXPECT_FALSE(programa::AplicarEstilo(QStringLiteral("Carbon Slate")));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    // Exactly one message is captured, and it names the missing style in double quotes.
    EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("\"Carbon Slate\"")));
}

// A message box is read beside the window it speaks for: its text and its OK
// button draw in the family and size the main window draws in, not in the
// machine's default face.
TEST_F(VentanaPrincipal, AMessageBoxDrawsItsTextAndButtonInTheWindowsFont)
{
    Mostrar();
    // The window is shown first, and its font as drawn is the reference for the message box.
    const QFontInfo ventana(Ventana()->font());
    const QString texto = QStringLiteral("El puerto COM3 no responde.");
    // Placeholders only; each is overwritten when the box and its parts are found.
    QFontInfo etiqueta{QFont()};
    QFontInfo boton{QFont()};
    bool vista = false;
    // The callback must be registered before the message is shown; it records the fonts of the
    // label holding the text and of the OK button.
    kit::AlSiguienteModal([&](QWidget* modal) {
        auto* caja = qobject_cast<QMessageBox*>(modal);
        if (caja) {
            for (QLabel* l : caja->findChildren<QLabel*>())
                if (l->text() == texto) {
                    etiqueta = QFontInfo(l->font());
                    vista = true;
                }
            if (QAbstractButton* ok = caja->button(QMessageBox::Ok))
                boton = QFontInfo(ok->font());
        }
        // Closing the box ends its modal run so that MostrarMensaje returns, even when it is not a
        // QMessageBox.
        modal->close();
    });
    // Capture is switched off only around this one call and switched back on right after it, so
    // the rest of the test runs with capture as the fixture left it.
    Aplicacion::FijarCaptura(false);
    Aplicacion::MostrarMensaje(texto);
    Aplicacion::FijarCaptura(true);

    // Without a box showing the text, the placeholder fonts would be compared, so the test stops
    // here.
    ASSERT_TRUE(vista) << "no message box showed the text";
    // The label and the OK button are checked the same way: family, drawn pixel size and boldness
    // must match the window's.
    for (const auto& [que, dibujada] : {std::pair{"label", etiqueta}, std::pair{"OK", boton}}) {
        SCOPED_TRACE(que);
        EXPECT_EQ(dibujada.family(), ventana.family());
        EXPECT_EQ(dibujada.pixelSize(), ventana.pixelSize());
        EXPECT_EQ(dibujada.bold(), ventana.bold());
    }
}

TEST_F(VentanaPrincipal, ValueLabelsAreWhiteOnTheSapphireGround)
{
    Mostrar();
    // A grab of the whole window, read pixel by pixel inside each label's rectangle.
    const QImage imagen = Ventana()->grab().toImage();
    for (const char* nombre : {"lsubtotal", "lIVA", "ltotal"}) {
        QLabel* l = Control<QLabel>(nombre);
        // The ground is dark blue and the digits white: both are in the label.
        bool blanco = false, azul = false;
        const QRect r = l->geometry();
        // The label's geometry is in window coordinates, the same ones the grab of the window
        // uses.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                // White means all three channels above 230.
                blanco |= c.red() > 230 && c.green() > 230 && c.blue() > 230;
                // Dark blue means blue above 60, red below 40 and blue at least 40 more than red;
                // for example (10, 40, 120) counts, while a grey (100, 100, 100) does not.
                azul |= c.blue() > 60 && c.red() < 40 && c.blue() > c.red() + 40;
            }
        EXPECT_TRUE(blanco) << nombre;
        EXPECT_TRUE(azul) << nombre;
    }
}

// The picture of the window for the documentation (docs/main-window.png is a
// copy), saved in the build tree: the sample catalogue and departments, the
// start-up work done against the emulator, the first department chosen and two
// products in the sale.
class Captura : public VentanaPrincipal {
protected:
    // The test calls CrearFormularios itself, after the sample files and the emulator are in
    // place.
    bool FormulariosAlInicio() const override { return false; }
};

TEST_F(Captura, MainWindowWithTheSampleData)
{
    for (const char* archivo : {"productos.txt", "departamentos.txt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(FUENTES_DIR "/samples/") + QLatin1String(archivo),
                                Ruta(QLatin1String(archivo))));
    // The emulator lives for the rest of the test, so the start-up work runs against it.
    kit::Emulador emulador(dir.path());
    CrearFormularios();
    Mostrar();
    ASSERT_TRUE(kit::MensajesCapturados().isEmpty())
        << kit::MensajesCapturados().join('\n').toStdString();
    // After start-up, the port field shows COM3.
    ASSERT_EQ(Control<QLineEdit>("puerto")->text(), QStringLiteral("COM3"));
    // First department, then product buttons 1 and 6, leaving two products in the sale before the
    // picture is taken.
    QTest::mouseClick(Control<QPushButton>("btd1"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>("btp1"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>("btp6"), Qt::LeftButton);
    const QImage imagen = Ventana()->grab().toImage();
    // grab returns device pixels, so the expected 1006×723 is scaled by the device pixel ratio.
    EXPECT_EQ(imagen.size(), QSize(1006, 723) * imagen.devicePixelRatio());
    const QString carpeta = QStringLiteral(CAPTURAS_DIR);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // mkpath creates the capture folder when it is missing; the picture is written over any
    // earlier one of the same name.
    EXPECT_TRUE(imagen.save(QDir(carpeta).filePath(QStringLiteral("main-window.png"))));
}

}  // namespace
