// The system form and the "Sistema" button: the department file into the
// edits and back, the printer's day counters, and the department set applied
// to the main window once the form has closed.

#include "test_ventas_comun.h"

#include "ArchivosRechazados.h"
#include "LimiteDeArchivo.h"

#include "TextoArchivo.h"
#include "UVav_AvudizeZA.h"
#include "usistemaimpresora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>

namespace {

// The eight texts the form shows and writes when no department file supplies them. The four
// department names come first, then the four PLU lists, in the same order as Edits and as the
// file's lines.
const QStringList Defectos = {
    "Comida",
    "Bebidas",
    "Licores",
    "Postres",
    "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18",
    "17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32",
    "33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48",
    "49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66",
};

// Object names of the eight edits, with the names first and the lists after. The name at index d
// pairs with the list at index 4 + d. The tab-order check walks the edits in this order.
const char* const Edits[] = {"edD1", "edD2", "Edd3", "edD4",
                             "edPLUD1", "edPLUD2", "edPLUD3", "edPLUD4"};
// Label names in the order ContadoresDe returns their texts, which is also the order of
// CasoS1::contadores.
const char* const Contadores[] = {"ltv", "luf", "lfd", "lhora", "lfecha", "lcc", "lca"};

// Types the text key by key, also characters that have no key of their own.
void Teclear(QWidget* w, const QString& texto)
{
    // Each character is sent as a click with Qt::Key_unknown and the character as the event text.
    // This way "€" or "Ω", which have no Qt key code, still reach the edit as typed input.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class Sistema : public ventas::VentanaMostrada {
protected:
    static QString EditDe(QWidget* forma, const char* nombre)
    {
        // The name must exist on the form, because the result of findChild is used without a
        // check.
        return forma->findChild<QLineEdit*>(QString::fromLatin1(nombre))->text();
    }
    static QStringList EditsDe(QWidget* forma)
    {
        // The texts come back in Edits order, so the list compares directly with Defectos or with
        // the lines written to the file.
        QStringList t;
        for (const char* e : Edits)
            t << EditDe(forma, e);
        return t;
    }
    static QStringList ContadoresDe(QWidget* forma)
    {
        QStringList t;
        for (const char* l : Contadores)
            t << forma->findChild<QLabel*>(QString::fromLatin1(l))->text();
        return t;
    }
    // "Sistema" pressed; `enLaForma` runs while the form is shown and must
    // close it.
    void Sistema_(std::function<void(QWidget*)> enLaForma)
    {
        // Only the modal hook sets this flag. Without it, a press that opened no form would pass,
        // since none of the checks in enLaForma would run.
        bool visto = false;
        // The hook is registered before the press so it is in place when the modal form appears.
        // The checks and the close all happen inside it.
        kit::AlSiguienteModal([&](QWidget* w) {
            visto = true;
            EXPECT_EQ(w, Fsistema);
            enLaForma(w);
        });
        Pulsar("Button9");
        EXPECT_TRUE(visto);
        // The press has returned, so the form must be hidden again. A close that was refused would
        // fail here.
        EXPECT_FALSE(Fsistema->isVisible());
    }
};

struct CasoSalida {
    friend void PrintTo(const CasoSalida& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    std::function<void(QWidget*)> cerrar;
};

class PrimeraVisita : public Sistema, public ::testing::WithParamInterface<CasoSalida> {};

TEST_P(PrimeraVisita, WritesTheDefaultsAndTheMainWindowTakesThem)
{
    // The main window's texts before any file exists: four names, with "Bebida" rather than the
    // default "Bebidas", and four empty lists.
    const QStringList disenio = {"Comida", "Bebida", "Licores", "Postres", "", "", "", ""};
    ASSERT_EQ(Principal(), disenio);
    // The fake printer's answer to the "S1" request. The status text must later equal these bytes
    // plus CR LF.
    impresora.respuestas["S1"] = ventas::S1("ID-SISTEMA");
    TextoEstatus = QStringLiteral("anterior");
    // The number of requests sent so far. mid(pedidos) keeps only the requests made during this
    // visit.
    const int pedidos = impresora.estadosPedidos().size();

    Sistema_([&](QWidget* forma) {
        EXPECT_EQ(forma->windowTitle(), "Sistema");
        EXPECT_EQ(EditsDe(forma), Defectos);
        EXPECT_EQ(impresora.estadosPedidos().mid(pedidos), QList<QByteArray>{"S1"});
        EXPECT_EQ(ContadoresDe(forma), (QStringList{"00000000000123400", "00000042", "00007",
                                                    "134502", "241226", "00", "00"}));
        EXPECT_EQ(TextoEstatus, QString::fromLatin1(ventas::S1("ID-SISTEMA") + "\r\n"));
        GetParam().cerrar(forma);
    });

    // Closing the form wrote Defectos to departamentos.txt, one text per line.
    EXPECT_EQ(kit::Leer(QStringLiteral("departamentos.txt")), ventas::Lineas(Defectos));
    EXPECT_EQ(Principal(), Defectos);
    // Button 2 now reads "Bebidas", so the names from the file replaced the "Bebida" the window
    // started with.
    EXPECT_EQ(Ventana()->BotonDepartamento(2)->text(), "Bebidas");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());

    // The departments now work.
    Articulo(0, QStringLiteral("1"), QStringLiteral("Arepa"), QStringLiteral("3,00"));
    // Department 1's list starts with PLU 1, so pressing btd1 puts "Arepa" on the first product
    // button with tag 1.
    Pulsar("btd1");
    EXPECT_EQ(Producto(1)->text(), "Arepa");
    EXPECT_EQ(Producto(1)->Tag(), 1);
}

// Both the close box and Escape on the first edit count as closes that write the file and apply
// it.
INSTANTIATE_TEST_SUITE_P(
    Salidas, PrimeraVisita,
    ::testing::Values(CasoSalida{"CloseBox", [](QWidget* w) { w->close(); }},
                      CasoSalida{"Escape",
                                 [](QWidget* w) {
                                     QTest::keyClick(w->findChild<QLineEdit*>("edD1"),
                                                     Qt::Key_Escape);
                                 }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Sistema, TextsAreStoredAsTypedInTheCodePage)
{
    Sistema_([](QWidget* forma) {
        auto* nombre = forma->findChild<QLineEdit*>("edD1");
        nombre->clear();
        Teclear(nombre, QStringLiteral("Café €Ω"));
        auto* lista = forma->findChild<QLineEdit*>("edPLUD1");
        lista->clear();
        Teclear(lista, QStringLiteral("5, 7,"));
        forma->close();
    });
    // The file is read as raw bytes and split at LF, so each line keeps its trailing CR.
    const QList<QByteArray> lineas = kit::Leer(QStringLiteral("departamentos.txt")).split('\n');
    // Each character is stored as one byte of the code page, and Ω, which the code page lacks, is
    // stored as "?".
    EXPECT_EQ(lineas.value(0), QByteArray("Caf\xE9 \x80?\r"));
    EXPECT_EQ(lineas.value(4), QByteArray("5, 7,\r"));
    // The main window takes its texts from the file it reads back, not from the edit. That is why
    // the button shows "?" where the edit held Ω.
    EXPECT_EQ(Ventana()->BotonDepartamento(1)->text(), "Café €?");
    // The fifth line becomes department 1's PLU list unchanged.
    EXPECT_EQ(PLUsDepartamento1, "5, 7,");
}

struct CasoS1 {
    friend void PrintTo(const CasoS1& c, std::ostream* os) { *os << c.nombre; }
    const char* nombre;
    QByteArray respuesta;
    QStringList contadores;  // ltv, luf, lfd, lhora, lfecha, lcc, lca
};

class Contador : public Sistema, public ::testing::WithParamInterface<CasoS1> {};

TEST_P(Contador, ShowsTheFieldsAsTheyStand)
{
    impresora.respuestas["S1"] = GetParam().respuesta;
    Sistema_([](QWidget* forma) {
        EXPECT_EQ(ContadoresDe(forma), GetParam().contadores);
        forma->close();
    });
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

// In all three cases lcc and lca stay "00". Only the first five labels take text from the answer.
INSTANTIATE_TEST_SUITE_P(
    Casos, Contador,
    ::testing::Values(
        // 84 characters and the line break: the date keeps what is there.
        CasoS1{"ShortDate", ventas::S1().left(84),
               {"00000000000123400", "00000042", "00007", "134502", "24\r\n", "00", "00"}},
        CasoS1{"FewerThanSeven", "abc", {"", "", "", "", "", "00", "00"}},
        // Fields are not trimmed or converted; the day's sales run into the
        // first two characters of the last invoice.
        CasoS1{"Blanks", ventas::Respuesta({{7, "  1.234,50"}, {22, "A-1"}}),
               {"  1.234,50     A-", "A-1     ", "     ", "      ", "      ", "00", "00"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Sistema, WithoutAnS1AnswerTheCountersKeepTheirTexts)
{
    const QStringList propios = {"Pollo", "Jugos", "Rones", "Dulces", "1,2", "3", "4", "5"};
    kit::Escribir(QStringLiteral("departamentos.txt"), ventas::Lineas(propios));
    // With neither an S1 answer nor an S1.txt, reading the printer's counters fails.
    impresora.respuestas.remove("S1");
    QFile::remove(QStringLiteral("S1.txt"));

    Sistema_([&](QWidget* forma) {
        EXPECT_EQ(EditsDe(forma), propios);
        // The counters keep "00", the text they have before any answer arrives.
        EXPECT_EQ(ContadoresDe(forma), (QStringList{"00", "00", "00", "00", "00", "00", "00"}));
        EXPECT_TRUE(TextoEstatus.isEmpty());
        // There is one message, and it names S1.txt. The edits were still filled from the file.
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("S1.txt"));
        forma->close();
    });
    EXPECT_EQ(Principal(), propios);
}

TEST_F(Sistema, ASixLineFileFillsWhatItHoldsAndTheCloseMakesItWhole)
{
    const QStringList seis = {"Pollo", "Jugos", "Rones", "Dulces", "1,2", "3"};
    kit::Escribir(QStringLiteral("departamentos.txt"), ventas::Lineas(seis));
    const int pedidos = impresora.estadosPedidos().size();

    Sistema_([&](QWidget* forma) {
        // The six lines fill the first six edits, and the last two edits keep their default texts.
        EXPECT_EQ(EditsDe(forma), seis + Defectos.mid(6));
        // The show step ended at the missing line: no "S1" asked for.
        EXPECT_EQ(impresora.estadosPedidos().size(), pedidos);
        EXPECT_EQ(ContadoresDe(forma).first(), "00");
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("departamentos.txt"));
        // The message names the first missing line, counted from 1.
        EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("line 7"));
        forma->close();
    });
    // Closing writes all eight lines, including the two defaults, so the file is whole again.
    EXPECT_EQ(kit::Leer(QStringLiteral("departamentos.txt")), ventas::Lineas(seis + Defectos.mid(6)));
    EXPECT_EQ(Principal(), seis + Defectos.mid(6));
    EXPECT_EQ(kit::MensajesCapturados().size(), 1);
}

TEST_F(Sistema, AFileShortenedBeforeTheReadBackGivesTheLinesItHolds)
{
    // Set before the visit. The read-back finds no lines for these two lists and leaves them as
    // they are.
    PLUsDepartamento3 = "33";
    PLUsDepartamento4 = "49";
    Sistema_([](QWidget* forma) {
        forma->close();
        // Another program shortens the file before the button reads it back.
        kit::Escribir(QStringLiteral("departamentos.txt"),
                      ventas::Lineas({"Pollo", "Jugos", "Rones", "Dulces", "1,2", "3"}));
    });
    EXPECT_EQ(Principal(),
              (QStringList{"Pollo", "Jugos", "Rones", "Dulces", "1,2", "3", "33", "49"}));
    // The single message comes from the read-back, since the show and the close found the file
    // whole.
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("departamentos.txt"));
}

TEST_F(Sistema, AFileThatCannotBeReadBackChangesNothing)
{
    PLUsDepartamento1 = "1,2";
    PLUsDepartamento4 = "49";
    const QStringList antes = Principal();
    Sistema_([](QWidget* forma) {
        forma->close();
        // Something else takes the file's place before the button reads it back.
        ASSERT_TRUE(QFile::remove(QStringLiteral("departamentos.txt")));
        // A directory under the file's name makes the read-back fail.
        ASSERT_TRUE(QDir().mkdir(QStringLiteral("departamentos.txt")));
    });
    // Nothing from the failed read-back reaches the main window.
    EXPECT_EQ(Principal(), antes);
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("departamentos.txt"));
}

TEST_F(Sistema, EachVisitAsksForS1AndWritesTheFileAgain)
{
    const int pedidos = impresora.estadosPedidos().size();
    Sistema_([](QWidget* forma) {
        QLineEdit* nombre = forma->findChild<QLineEdit*>("edD1");
        nombre->clear();
        Teclear(nombre, QStringLiteral("Uno"));
        forma->close();
    });
    ASSERT_TRUE(QFile::remove(QStringLiteral("departamentos.txt")));

    // Without a file the edits keep what the last close left in them.
    Sistema_([](QWidget* forma) {
        EXPECT_EQ(EditDe(forma, "edD1"), "Uno");
        EXPECT_EQ(EditDe(forma, "edD2"), "Bebidas");
        forma->close();
    });
    // Each visit sends its own S1 request.
    EXPECT_EQ(impresora.estadosPedidos().mid(pedidos), (QList<QByteArray>{"S1", "S1"}));
    // The second close writes the file again, with the "Uno" still in the first edit.
    EXPECT_EQ(kit::Leer(QStringLiteral("departamentos.txt")),
              ventas::Lineas(QStringList{"Uno"} + Defectos.mid(1)));
    EXPECT_EQ(Ventana()->BotonDepartamento(1)->text(), "Uno");
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Sistema, AFileThatCannotBeWrittenKeepsTheFormOpen)
{
    Sistema_([&](QWidget* forma) {
        {
            // No file may grow past a few bytes: the write fails, also for root.
            LimiteDeArchivo limite(10);
            // While the limit is in force the write fails and the close is refused, so the form
            // stays visible. A second attempt fails the same way.
            forma->close();
            EXPECT_TRUE(forma->isVisible());
            forma->close();
            EXPECT_TRUE(forma->isVisible());
        }
        // There is one message per refused close, and each names the file.
        ASSERT_EQ(kit::MensajesCapturados().size(), 2);
        EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("departamentos.txt"));
        // A failed write leaves no file behind, not even part of one.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("departamentos.txt")));

        // The limit is gone, so this close writes the file and the form closes.
        forma->close();
        EXPECT_FALSE(forma->isVisible());
    });
    EXPECT_EQ(kit::Leer(QStringLiteral("departamentos.txt")), ventas::Lineas(Defectos));
    EXPECT_EQ(Principal(), Defectos);
    EXPECT_EQ(kit::MensajesCapturados().size(), 2);
}

// "departamentos.txt" as a FIFO, a directory or a file beyond the bound (a
// link to /dev/zero read until memory ran out): the show step refuses it at
// once and names it, the close does not write over it and still closes (an
// error there would keep the modal form open for good), and the main window
// keeps its departments.
TEST_F(Sistema, ARefusedFileIsNotWrittenOverAndTheFormStillCloses)
{
    const QString ruta = QStringLiteral("departamentos.txt");
    PLUsDepartamento1 = "1,2";
    const QStringList antes = Principal();
    for (const ArchivoRechazado& c : ArchivosRechazados) {
        SCOPED_TRACE(c.nombre);
        CrearRechazado(c, ruta);
        // The fingerprint is taken before the visit and compared after it, to show the entry was
        // not written over.
        const QString archivo = Huella(ruta);
        // Clearing the messages here makes the counts below cover this kind only.
        kit::LimpiarMensajes();
        Sistema_([&](QWidget* forma) {
            EXPECT_EQ(EditsDe(forma), Defectos);
            ASSERT_EQ(kit::MensajesCapturados().size(), 1);
            // The show step names the file in quotes and gives the reason it was refused.
            EXPECT_TRUE(kit::MensajesCapturados().at(0).contains("\"departamentos.txt\""));
            EXPECT_TRUE(kit::MensajesCapturados().at(0).contains(QLatin1String(c.motivo)));
            forma->close();
            EXPECT_FALSE(forma->isVisible());
        });
        // The show, the close and the button's read-back each say why.
        ASSERT_EQ(kit::MensajesCapturados().size(), 3);
        // The second message comes from the close. It says the file was not written and gives the
        // same reason.
        EXPECT_TRUE(kit::MensajesCapturados().at(1).contains("\"departamentos.txt\" was not written"));
        EXPECT_TRUE(kit::MensajesCapturados().at(1).contains(QLatin1String(c.motivo)));
        EXPECT_EQ(Principal(), antes);
        EXPECT_EQ(Huella(ruta), archivo);
    }
}

TEST_F(Sistema, TheFormHasItsControlsInPlace)
{
    TFsistema* f = Fsistema;
    EXPECT_EQ(f->size(), QSize(1006, 723));
    EXPECT_EQ(f->font().family(), "Tahoma");
    EXPECT_EQ(f->font().pixelSize(), 14);
    struct Control {
        const char* nombre;
        QString texto;
        QPoint lugar;
    };
    // Each label with its design-time text and position. The counters read "00" until an S1 answer
    // fills them.
    const Control controles[] = {
        {"Label1", "Total Venta diaria", {42, 31}},      {"ltv", "00", {230, 31}},
        {"Label2", "Ùltima factura", {42, 56}},          {"luf", "00", {230, 56}},
        {"Label3", "Facturas del dìa", {42, 81}},        {"lfd", "00", {230, 81}},
        {"Label4", "Contador de cierres", {610, 31}},    {"lcc", "00", {798, 31}},
        {"Label5", "Contador de auditorìas", {610, 56}}, {"lca", "00", {798, 56}},
        {"Label6", "Hora", {610, 81}},                   {"lhora", "00", {798, 81}},
        {"Label7", "Fecha", {610, 105}},                 {"lfecha", "00", {798, 105}},
    };
    for (const Control& c : controles) {
        auto* l = f->findChild<QLabel*>(QString::fromLatin1(c.nombre));
        ASSERT_NE(l, nullptr) << c.nombre;
        EXPECT_EQ(l->text(), c.texto) << c.nombre;
        EXPECT_EQ(l->pos(), c.lugar) << c.nombre;
        // The form's size reaches every control, under the look too.
        EXPECT_EQ(QFontInfo(l->font()).pixelSize(), 14) << c.nombre;
    }
    const char* const rotulos[] = {"Dep 1 /PLUs", "Dept 2 / PLUs", "Depp 3 / PLUs",
                                   "Dept 4 / PLUs"};
    for (int d = 0; d < 4; ++d) {
        // The rows sit 31 pixels apart starting at y = 150, so d = 3 gives y = 243.
        const int y = 150 + 31 * d;
        auto* rotulo = f->findChild<QLabel*>(QStringLiteral("Label%1").arg(8 + d));
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text(), rotulos[d]);
        EXPECT_EQ(rotulo->pos(), QPoint(42, y)) << "Label" << 8 + d;
        auto* nombre = f->findChild<QLineEdit*>(QString::fromLatin1(Edits[d]));
        auto* lista = f->findChild<QLineEdit*>(QString::fromLatin1(Edits[4 + d]));
        // Name edits are 201 wide at x = 152, and list edits are 513 wide at x = 376. Both are 25
        // high.
        EXPECT_EQ(nombre->geometry(), QRect(152, y, 201, 25)) << Edits[d];
        EXPECT_EQ(lista->geometry(), QRect(376, y, 513, 25)) << Edits[4 + d];
        EXPECT_EQ(QFontInfo(lista->font()).pixelSize(), 14) << Edits[4 + d];
    }
    // The form has no buttons, so the close box and Escape are its only ways out.
    EXPECT_TRUE(f->findChildren<QAbstractButton*>().isEmpty());

    // Tab order: the four names, then the four lists.
    QWidget* w = f->findChild<QLineEdit*>("edD1");
    for (int i = 1; i < 8; ++i) {
        w = w->nextInFocusChain();
        // Labels take no focus, so skipping them leaves only the edits in the chain. The walk
        // starts at edD1 and checks Edits[1] to Edits[7].
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        EXPECT_EQ(w->objectName(), Edits[i]);
    }
}

}  // namespace
