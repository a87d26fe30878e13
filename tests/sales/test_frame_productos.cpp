// The product catalogue: creation from "productos.txt", the TAB rules, the
// exact lookup, the save at exit, and what the save keeps of a file it did
// not load whole.

#include "ArchivosRechazados.h"
#include "Kit.h"

#include "Errores.h"
#include "RejillaTexto.h"
#include "UMainMorvalin.h"
#include "Uproductos.h"

#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>

namespace {

using kit::Lineas;

// A row of the grid as one text, cells joined by "|".
QString Fila(int r)
{
    QStringList celdas;
    for (int c = 0; c < 6; ++c)
        celdas << FProductos->NGPLU()->Cells(c, r);
    return celdas.join(u'|');
}

class Catalogo : public kit::FixtureVentas {
protected:
    bool FormulariosAlInicio() const override { return false; }

    // Starts with this catalogue file (none when null).
    void Iniciar(const QByteArray& archivo = QByteArray())
    {
        if (!archivo.isNull())
            kit::Escribir(Ruta(QStringLiteral("productos.txt")), archivo);
        CrearFormularios();
    }
    QByteArray Guardado()
    {
        DestruirFormularios();
        return kit::Leer(Ruta(QStringLiteral("productos.txt")));
    }
    // What the save writes for a row that holds only its number.
    static QByteArray Numerada(int plu) { return QByteArray::number(plu) + "\t\t\t\t\t\t"; }
};

TEST_F(Catalogo, TheGridHasItsColumnsAndRows)
{
    Iniciar();
    TRejilla* g = FProductos->NGPLU();
    ASSERT_EQ(g->columnCount(), 6);
    const QStringList titulos{"PLU", "Descripción", "Precio", "IVA", "Existencia", "Departamento"};
    const int anchos[] = {80, 460, 80, 40, 80, 80};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g->horizontalHeaderItem(c)->text(), titulos[c]);
        EXPECT_EQ(g->columnWidth(c), anchos[c]);
        EXPECT_TRUE(g->ColumnAlignment(c) & Qt::AlignLeft);
        EXPECT_TRUE(g->ColumnAlignment(c) & (c < 5 ? Qt::AlignTop : Qt::AlignVCenter));
    }
    EXPECT_EQ(g->RowCount(), 150);
    EXPECT_EQ(g->verticalHeader()->width(), 20);
    EXPECT_EQ(g->verticalHeaderItem(0)->text(), QString());
    EXPECT_EQ(g->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(g->font().pixelSize(), 15);
    EXPECT_EQ(g->horizontalHeader()->font().pixelSize(), 11);
    EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The grid fills the form.
    FProductos->resize(1025, 735);
    FProductos->show();
    EXPECT_EQ(g->geometry(), FProductos->rect());
    // A cell editor, made only when a cell is edited, types in the grid's font.
    g->setCurrentCell(0, 1);
    g->edit(g->currentIndex());
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(QFontInfo(editor->font()).family(), QFontInfo(g->font()).family());
    EXPECT_EQ(QFontInfo(editor->font()).pixelSize(), 15);
    FProductos->hide();
}

TEST_F(Catalogo, WithoutFileTheRowsAreNumberedAndTheExitWritesThem)
{
    Iniciar();
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
    EXPECT_EQ(Fila(0), QStringLiteral("1|||||"));
    EXPECT_EQ(Fila(149), QStringLiteral("150|||||"));
    QList<QByteArray> esperado;
    for (int i = 1; i <= 150; ++i)
        esperado << Numerada(i);
    EXPECT_EQ(Guardado(), Lineas(esperado));
}

TEST_F(Catalogo, EachFieldEndsAtItsTab)
{
    Iniciar(Lineas({
        "7\tCafe\t12,50",                          // no TAB after the price: the price is lost
        "8\tTe\t3\t12\t40\tBebidas\t",            // a whole line
        "",                                        // an empty line: six empty cells, PLU included
        "9\tJugo\t4\t10\t5\tBebidas\textra\tmas\t",  // fields after the sixth are ignored
        "\tSin PLU\t1\t0\t1\t\t",
    }));
    EXPECT_EQ(Fila(0), QStringLiteral("7|Cafe||||"));
    EXPECT_EQ(Fila(1), QStringLiteral("8|Te|3|12|40|Bebidas"));
    EXPECT_EQ(Fila(2), QStringLiteral("|||||"));
    EXPECT_EQ(Fila(3), QStringLiteral("9|Jugo|4|10|5|Bebidas"));
    EXPECT_EQ(Fila(4), QStringLiteral("|Sin PLU|1|0|1|"));
    EXPECT_EQ(Fila(5), QStringLiteral("6|||||"));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Catalogo, AHundredLineFileKeepsTheLaterNumbersAndSavesAHundredAndFifty)
{
    QList<QByteArray> lineas;
    for (int i = 1; i <= 100; ++i)
        lineas << QByteArray::number(1000 + i) + "\tP" + QByteArray::number(i) + "\t1\t12\t5\t1\t";
    Iniciar(Lineas(lineas));
    EXPECT_EQ(Fila(99), QStringLiteral("1100|P100|1|12|5|1"));
    EXPECT_EQ(Fila(100), QStringLiteral("101|||||"));
    QList<QByteArray> esperado = lineas;
    for (int i = 101; i <= 150; ++i)
        esperado << Numerada(i);
    EXPECT_EQ(Guardado(), Lineas(esperado));
}

TEST_F(Catalogo, TheLookupComparesTheWholeTextExactly)
{
    Iniciar(Lineas({"7\tCafe\t", "A1\tTe\t", "7\tOtro cafe\t", "\tVacio\t"}));
    struct Caso {
        QString plu;
        int fila;
    };
    const Caso casos[] = {
        {"7", 0},     // two rows hold 7: the lower wins
        {"07", -1},   // leading zero
        {" 7", -1},   // spaces count
        {"7 ", -1},
        {"a1", -1},   // letter case counts
        {"A1", 1},
        {"", 3},      // the first row whose PLU is empty
        {"5", 4},     // a row that kept its number
        {"150", 149},
        {"151", -1},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(FProductos->Encontrar_PLU(c.plu), c.fila) << c.plu.toStdString();
        EXPECT_EQ(Ventana()->BuscarPLU(c.plu), c.fila) << c.plu.toStdString();
    }
    // No row with an empty PLU: the empty text is not found.
    FProductos->NGPLU()->SetCells(0, 3, QStringLiteral("4"));
    EXPECT_EQ(FProductos->Encontrar_PLU(QString()), -1);
}

TEST_F(Catalogo, ReadsAUtf8BomAndWritesWindows1252WithoutIt)
{
    Iniciar("\xEF\xBB\xBF" "1\tCaf\xC3\xA9 \xE2\x82\xAC\t2,5\t12\t3\t1\t\n2\tPi\xC3\xB1" "a\t\r");
    EXPECT_EQ(Fila(0), QStringLiteral("1|Café €|2,5|12|3|1"));
    EXPECT_EQ(Fila(1), QStringLiteral("2|Piña||||"));
    const QByteArray guardado = Guardado();
    EXPECT_TRUE(guardado.startsWith("1\tCaf\xE9 \x80\t2,5\t12\t3\t1\t\r\n2\tPi\xF1" "a\t\t\t\t\t\r\n"));
    EXPECT_EQ(guardado.count("\r\n"), 150);
}

TEST_F(Catalogo, SaveAndLoadGiveTheSameCells)
{
    Iniciar(Lineas({"10\tPasticho\t120,5\t12\t-3\tComida\t"}));
    FProductos->NGPLU()->SetCells(4, 0, QStringLiteral("7,25"));
    DestruirFormularios();
    CrearFormularios();
    EXPECT_EQ(Fila(0), QStringLiteral("10|Pasticho|120,5|12|7,25|Comida"));
}

// Lines after the 150th: loading stops at the first of them with the grid's
// range error, and the save at exit writes them back after the 150 rows.
TEST_F(Catalogo, LinesAfterTheHundredAndFiftiethAreKeptVerbatim)
{
    QList<QByteArray> lineas;
    for (int i = 1; i <= 150; ++i)
        lineas << QByteArray::number(i) + "\tP\t1\t12\t5\t1\t";
    lineas << "" << "151\tSobra\t9\t";
    Iniciar(Lineas(lineas));
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_EQ(kit::MensajesCapturados().first(),
              QStringLiteral("Grid index out of range: row 150 does not exist (grid NGPLU has rows 0 to 149)."));
    EXPECT_EQ(FProductos->NGPLU()->RowCount(), 150);
    EXPECT_EQ(Fila(149), QStringLiteral("150|P|1|12|5|1"));
    FProductos->NGPLU()->SetCells(1, 0, QStringLiteral("Editado"));
    lineas[0] = "1\tEditado\t1\t12\t5\t1\t";
    EXPECT_EQ(Guardado(), Lineas(lineas));
}

// A file that exists but cannot be read: the start goes on numbered, and the
// save at exit does not overwrite what it never loaded.
TEST_F(Catalogo, AFileThatCouldNotBeReadIsNotOverwritten)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("productos.txt")));
    Iniciar();
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("productos.txt")));
    EXPECT_EQ(Fila(0), QStringLiteral("1|||||"));
    kit::LimpiarMensajes();
    DestruirFormularios();
    EXPECT_TRUE(QFileInfo(Ruta(QStringLiteral("productos.txt"))).isDir());
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("productos.txt")));
}

// The catalogue's error at start shows in a box with the program's look, as
// every later box does: the look goes over the forms before it shows.
TEST_F(Catalogo, TheErrorAtStartShowsWithTheProgramsLook)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("productos.txt")));
    qApp->setStyleSheet(QString());
    Aplicacion::FijarCaptura(false);
    QStringList vistos;
    {
        kit::CerradorDeModales cerrador([&](QWidget* caja) {
            const auto* mensaje = qobject_cast<QMessageBox*>(caja);
            vistos << (mensaje ? mensaje->text() : QString()) + (qApp->styleSheet().isEmpty() ? " | plain" : " | look");
        });
        Iniciar();
    }
    Aplicacion::FijarCaptura(true);
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].contains(QStringLiteral("productos.txt"))) << vistos[0].toStdString();
    EXPECT_TRUE(vistos[0].endsWith(QStringLiteral(" | look"))) << vistos[0].toStdString();
}

TEST_F(Catalogo, AFailedSaveAtExitShowsTheErrorAndTheProgramEnds)
{
    Iniciar();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("productos.txt")));
    DestruirFormularios();
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("productos.txt")));
    EXPECT_EQ(FProductos, nullptr);
}

// A NUL is a character of its cell: a NUL in row 3 of the sample catalogue,
// or in the second line of three, loses no cell and no row, and the exit
// writes the file back as it was.
TEST_F(Catalogo, ANulIsACharacterOfItsCellAndLosesNothing)
{
    const QString nul(QChar(u'\0'));
    QByteArray muestra = kit::Leer(QStringLiteral(FUENTES_DIR "/samples/productos.txt"));
    ASSERT_EQ(muestra.count("\r\n"), 150);
    const qsizetype fila3 = muestra.indexOf("\r\n3\t") + 4;
    muestra.insert(fila3, '\0');
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        int fila;
        QString conNul;
        QString siguiente;
    };
    const Caso casos[] = {
        {"sample", muestra, 2, "3|" + nul + "Cachapa con queso de mano|8,50|12|25|Comida",
         "4|Empanada de carne|2,50|12|60|Comida"},
        {"three lines",
         Lineas({"1\tA\t1\t12\t5\t1\t", QByteArray("2\t\0B\t2\t12\t5\t1\t", 14), "3\tC\t3\t12\t5\t1\t"}),
         1, "2|" + nul + "B|2|12|5|1", "3|C|3|12|5|1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Iniciar(c.archivo);
        EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
        EXPECT_EQ(Fila(c.fila), c.conNul);
        EXPECT_EQ(Fila(c.fila + 1), c.siguiente);
        const QByteArray guardado = Guardado();
        if (c.archivo.count("\r\n") == 150)
            EXPECT_EQ(guardado, c.archivo);
        else
            EXPECT_TRUE(guardado.startsWith(c.archivo));
    }
}

// The lines after the 150th of a UTF-8 file keep their bytes, also those
// windows-1252 lacks: the file is written in UTF-8 with its BOM while it holds
// them, and the rows keep every character too.
TEST_F(Catalogo, LinesAfterTheLastRowOfAUtf8FileComeBackByteForByte)
{
    QList<QByteArray> lineas;
    for (int i = 1; i <= 150; ++i)
        lineas << QByteArray::number(i) + "\tT\xC3\xA9 \xE6\xBC\xA2\t1\t12\t5\t1\t";
    lineas << "151\t\xE6\xBC\xA2" << "\xEF\xBB\xBF" << QByteArray("\xE2\x82\0", 3);
    const QByteArray archivo = "\xEF\xBB\xBF" + Lineas(lineas);
    Iniciar(archivo);
    EXPECT_EQ(Fila(0), QStringLiteral("1|Té 漢|1|12|5|1"));
    EXPECT_EQ(Guardado(), archivo);
}

// "productos.txt" as a FIFO (which blocked the start before any window
// appeared), a directory or larger than the bound: refused at once, the start
// goes on with the numbered catalogue, and the exit does not write over it.
TEST_F(Catalogo, AFileThatIsNotARegularFileOrTooLargeIsRefusedAndNotWrittenOver)
{
    const QString ruta = Ruta(QStringLiteral("productos.txt"));
    for (const ArchivoRechazado& c : ArchivosRechazados) {
        SCOPED_TRACE(c.nombre);
        CrearRechazado(c, ruta);
        const QString antes = Huella(ruta);
        kit::LimpiarMensajes();
        Iniciar();
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("\"productos.txt\"")));
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QLatin1String(c.motivo)));
        EXPECT_EQ(Fila(0), QStringLiteral("1|||||"));

        kit::LimpiarMensajes();
        DestruirFormularios();
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("was not saved")));
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QLatin1String(c.motivo)));
        EXPECT_EQ(Huella(ruta), antes);
    }
}

TEST_F(Catalogo, ProductosShowsTheCatalogueModallyAndItsEditsAreTheCatalogue)
{
    Iniciar();
    kit::CerradorDeModales cerrador([](QWidget* modal) {
        EXPECT_EQ(modal, FProductos);
        FProductos->NGPLU()->SetCells(0, 4, QStringLiteral("CAFE"));
    });
    Ventana()->btProductosClick();
    EXPECT_EQ(cerrador.abiertos, QStringList{"TFProductos"});
    EXPECT_FALSE(FProductos->isVisible());
    EXPECT_EQ(Ventana()->BuscarPLU(QStringLiteral("CAFE")), 4);
    // Closing saved nothing; the exit does.
    EXPECT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("productos.txt"))));
    EXPECT_TRUE(Guardado().startsWith("1\t\t\t\t\t\t\r\n2\t"));
}

}  // namespace
