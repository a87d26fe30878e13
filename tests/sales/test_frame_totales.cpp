// The day totals: the order of "Totales.txt" over runs, postings by date,
// the test button, the failures of loading and saving, both locales.

#include "ArchivosRechazados.h"
#include "Kit.h"
#include "LimiteDeArchivo.h"
#include "MensajeDeError.h"

#include "Errores.h"
#include "TablaTotales.h"
#include "UMainMorvalin.h"
#include "ui_UMainMorvalin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

using kit::Lineas;

const QDate A(2024, 1, 5), B(2024, 2, 6), C(2024, 3, 7), D(2024, 4, 8), E(2024, 5, 9);

QByteArray Linea(const QDate& fecha, const QByteArray& total1 = "0", const QByteArray& total2 = "0")
{
    return TTablaTotales::TextoFecha(fecha).toLatin1() + '\t' + total1 + '\t' + total2 + '\t';
}

class Totales : public kit::FixtureVentas {
protected:
    void SetUp() override
    {
        kit::FixtureVentas::SetUp();
        reloj::FijarHoy([this] { return hoy; });
    }

    // One run of the program as far as the day totals go: the load at the
    // first showing, what happens meanwhile, the save at the close.
    void Ejecucion(const std::function<void()>& durante = {})
    {
        Ventana()->MDtotales.Vaciar();
        Ventana()->CargarTotales();
        if (durante)
            durante();
        Ventana()->FormClose();
    }

    QByteArray Archivo() const { return kit::Leer(Ruta(QStringLiteral("Totales.txt"))); }
    void Archivo(const QByteArray& contenido) { kit::Escribir(Ruta(QStringLiteral("Totales.txt")), contenido); }

    QDate hoy = D;
};

TEST_F(Totales, EachRunWritesTheOlderLinesBackInReverse)
{
    Archivo(Lineas({Linea(A), Linea(B), Linea(C)}));
    Ejecucion();
    EXPECT_EQ(Archivo(), Lineas({Linea(C), Linea(B), Linea(A)}));
    Ejecucion();
    EXPECT_EQ(Archivo(), Lineas({Linea(A), Linea(B), Linea(C)}));
}

TEST_F(Totales, ANewDateGoesFirstThenBeforeTheLastOnceSaved)
{
    Archivo(Lineas({Linea(A), Linea(B), Linea(C)}));
    Ejecucion([this] {
        hoy = D;
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 100 * 1.12);
        EXPECT_EQ(Archivo(), Lineas({Linea(D, "112"), Linea(C), Linea(B), Linea(A)}));
        hoy = E;
        Ventana()->AcumularTotalDia(QStringLiteral("Total2"), 2.5);
        EXPECT_EQ(Archivo(),
                  Lineas({Linea(D, "112"), Linea(C), Linea(B), Linea(E, "0", "2,5"), Linea(A)}));
    });
}

TEST_F(Totales, PostingsOnOneDateAddAndMidnightStartsANewRecord)
{
    Ejecucion([this] {
        hoy = A;
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 10.25);
        Ventana()->AcumularTotalDia(QStringLiteral("total1"), 1.5);  // names ignore case
        Ventana()->AcumularTotalDia(QStringLiteral("TOTAL2"), 3);
        EXPECT_EQ(Archivo(), Lineas({Linea(A, "11,75", "3")}));
        hoy = A.addDays(1);
        Ventana()->AcumularTotalDia(QStringLiteral("Total2"), 4);
        EXPECT_EQ(Archivo(), Lineas({Linea(A.addDays(1), "0", "4"), Linea(A, "11,75", "3")}));
    });
}

TEST_F(Totales, TmdTwiceOnADateWithoutRecordMakesFifty)
{
    Ejecucion([this] {
        Ventana()->Button14Click();
        EXPECT_EQ(Archivo(), Lineas({Linea(hoy)}));
        Ventana()->Button14Click();
        EXPECT_EQ(Archivo(), Lineas({Linea(hoy, "50")}));
    });
}

TEST_F(Totales, TwoLinesForOneDateBothLoadAndThePostingFindsOne)
{
    Archivo(Lineas({Linea(A, "1"), Linea(B, "2"), Linea(A, "3")}));
    Ejecucion([this] {
        // The cursor rests on the file's last line (A, 3), first in the
        // table: it is tested first.
        hoy = A;
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 10);
        // The save left the cursor on the last record (A, 1): B is searched
        // from the first record on.
        hoy = B;
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 10);
        // Again on the last record after the save, which holds A.
        hoy = A;
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 100);
    });
    EXPECT_EQ(Archivo(), Lineas({Linea(A, "13"), Linea(B, "12"), Linea(A, "101")}));
}

TEST_F(Totales, AFourthFieldLoadsAndIsDroppedAtTheNextSave)
{
    Archivo(Lineas({Linea(A, "7", "8") + "nota\t"}));
    Ejecucion();
    EXPECT_EQ(Archivo(), Lineas({Linea(A, "7", "8")}));
    EXPECT_TRUE(kit::MensajesCapturados().isEmpty());
}

TEST_F(Totales, MissingOrEmptyFileGivesAnEmptyTableAndTheCloseWritesAnEmptyFile)
{
    Ejecucion();
    EXPECT_TRUE(QFileInfo::exists(Ruta(QStringLiteral("Totales.txt"))));
    EXPECT_EQ(Archivo(), QByteArray());
    Ejecucion();
    EXPECT_TRUE(Ventana()->MDtotales.Vacia());
    EXPECT_EQ(Archivo(), QByteArray());
}

// A line that does not parse stops the load with the error; the records before
// it stay, and the lines from it on are written back unchanged after the
// table's records at every later save.
TEST_F(Totales, ALineThatDoesNotParseStopsTheLoadAndNoLineIsLost)
{
    struct Caso {
        const char* nombre;
        QByteArray mala;
        QString enElMensaje;
    };
    const Caso casos[] = {
        {"two TABs", TTablaTotales::TextoFecha(B).toLatin1() + "\t5\t6", QStringLiteral("''")},
        {"empty line", "", QStringLiteral("''")},
        {"not a date", "32/13/2024\t5\t6\t", QStringLiteral("32/13/2024")},
        {"decimal point", TTablaTotales::TextoFecha(B).toLatin1() + "\t5.5x\t6\t", QStringLiteral("5.5x")},
        {"text total", TTablaTotales::TextoFecha(B).toLatin1() + "\t5\tseis\t", QStringLiteral("seis")},
        // Written under a decimal point: not read as 1234 through the grouping.
        {"group separator", TTablaTotales::TextoFecha(B).toLatin1() + "\t1.234\t6\t", QStringLiteral("1.234")},
        // What a crashed editor or another program leaves: a NUL is a
        // character of the line, and the line is kept with it.
        {"NUL before the date", '\0' + Linea(B), QStringLiteral("line 2")},
        {"NUL after a total", TTablaTotales::TextoFecha(B).toLatin1() + "\t5" + '\0' + "\t6\t",
         QStringLiteral("line 2")},
        {"a BOM's bytes", "\xFF\xFE" + Linea(B), QStringLiteral("line 2")},
        {"U+FEFF in UTF-8", "\xEF\xBB\xBF" + Linea(B), QStringLiteral("line 2")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        kit::LimpiarMensajes();
        const QByteArray contenido = Lineas({Linea(A, "1"), c.mala, Linea(C, "3")});
        Archivo(contenido);
        Ventana()->MDtotales.Vaciar();
        try {
            Ventana()->CargarTotales();
            ADD_FAILURE() << "the load did not fail";
        } catch (const Error& e) {
            EXPECT_TRUE(e.mensaje().contains(c.enElMensaje)) << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().startsWith(QStringLiteral("\"Totales.txt\", line 2: ")))
                << e.mensaje().toStdString();
        }
        ASSERT_EQ(Ventana()->MDtotales.Cantidad(), 1);
        EXPECT_EQ(Ventana()->MDtotales.Registros().first().Fecha, A);

        Ventana()->FormClose();
        EXPECT_EQ(Archivo(), contenido);
        hoy = D;
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 2);
        EXPECT_EQ(Archivo(), Lineas({Linea(D, "2"), Linea(A, "1"), c.mala, Linea(C, "3")}));
    }
}

// A NUL between lines 2 and 3 of three records: two records load, the third
// line is named and kept, and no run loses it.
TEST_F(Totales, ANulBetweenTheLinesLosesNoLine)
{
    const QByteArray contenido = Lineas({Linea(A, "1"), Linea(B, "2")}) + '\0' + Lineas({Linea(C, "3")});
    Archivo(contenido);
    for (int vez = 0; vez < 2; ++vez) {
        Ventana()->MDtotales.Vaciar();
        const QString msg = mensajeDeError([this] { Ventana()->CargarTotales(); });
        EXPECT_TRUE(msg.startsWith(QStringLiteral("\"Totales.txt\", line 3: "))) << msg.toStdString();
        EXPECT_EQ(Ventana()->MDtotales.Cantidad(), 2);
        Ventana()->FormClose();
    }
    EXPECT_EQ(Archivo(), contenido);
}

// Files read with a BOM: the lines not loaded keep their bytes, so the file
// keeps its encoding and BOM while it holds them. The first two are the
// smallest cases fuzzing found: a kept "ÿþ" written in windows-1252 read as a
// UTF-16 BOM next time, and a refused line with a U+FEFF became a record once
// the reader dropped that character.
TEST_F(Totales, KeptLinesOfABomFileComeBackByteForByte)
{
    auto utf16 = [](const QString& t) {
        QByteArray b("\xFF\xFE");
        for (const QChar c : t)
            b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return b;
    };
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        int registros;
    };
    const Caso casos[] = {
        {"kept ÿþ", "\xEF\xBB\xBF" + Lineas({"\xC3\xBF\xC3\xBE"}), 0},
        {"U+FEFF before a record", "\xEF\xBB\xBF" + Lineas({"\xEF\xBB\xBF" + Linea(A), Linea(B)}), 0},
        {"UTF-8 records and a line the code page lacks",
         "\xEF\xBB\xBF" + Lineas({Linea(A, "1,5"), Linea(B), "\xE6\xBC\xA2\t1\t", Linea(C), "\xE2\x82"}), 2},
        {"UTF-16", utf16(QString::fromLatin1(Lineas({Linea(A), "x\t", Linea(B)}))) + '\xD8', 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Archivo(c.contenido);
        // Each run reverses the records: two runs give the file back.
        for (int vez = 0; vez < 2; ++vez) {
            Ventana()->MDtotales.Vaciar();
            const QString msg = mensajeDeError([this] { Ventana()->CargarTotales(); });
            EXPECT_TRUE(msg.contains(QStringLiteral("line %1:").arg(c.registros + 1))) << msg.toStdString();
            EXPECT_EQ(Ventana()->MDtotales.Cantidad(), c.registros);
            Ventana()->FormClose();
        }
        EXPECT_EQ(Archivo(), c.contenido);
    }
}

// A "Totales.txt" that is not a regular file, or too large to be one the
// program wrote, is refused at the start without being read, and never
// written over: a posting says so, and the close says so and still closes.
TEST_F(Totales, AFileRefusedAtStartIsNeverWrittenAndTheWindowStillCloses)
{
    const QString ruta = Ruta(QStringLiteral("Totales.txt"));
    for (const ArchivoRechazado& c : ArchivosRechazados) {
        SCOPED_TRACE(c.nombre);
        CrearRechazado(c, ruta);
        const QString antes = Huella(ruta);
        Ventana()->MDtotales.Vaciar();
        kit::LimpiarMensajes();

        // The start-up work loads the totals first, says why it could not,
        // and goes on to the printer (none here: no "S2.txt").
        Ventana()->show();
        ASSERT_EQ(kit::MensajesCapturados().size(), 2);
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("\"Totales.txt\"")));
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QLatin1String(c.motivo)));
        EXPECT_TRUE(kit::MensajesCapturados().last().contains(QStringLiteral("S2.txt")));

        const QString msg = mensajeDeError([this] {
            Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 10);
        });
        EXPECT_TRUE(msg.contains(QStringLiteral("was not written"))) << msg.toStdString();

        kit::LimpiarMensajes();
        EXPECT_TRUE(Ventana()->close());
        ASSERT_EQ(kit::MensajesCapturados().size(), 1);
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("\"Totales.txt\" was not written")));
        EXPECT_TRUE(kit::MensajesCapturados().first().contains(QLatin1String(c.motivo)));

        EXPECT_EQ(Huella(ruta), antes);
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*Totales*")},
                                             QDir::AllEntries | QDir::System | QDir::Hidden),
                  QStringList{"Totales.txt"});
    }
}

TEST_F(Totales, ReadsBomAndLoneLineBreaks)
{
    Archivo("\xEF\xBB\xBF" + Linea(A, "1,5") + "\n" + Linea(B, "2") + "\r" + Linea(C, "3"));
    Ejecucion();
    EXPECT_EQ(Archivo(), Lineas({Linea(C, "3"), Linea(B, "2"), Linea(A, "1,5")}));
}

TEST_F(Totales, DateAndNumbersFollowTheLocale)
{
    struct Caso {
        const char* localidad;
        QByteArray linea;
    };
    const Caso casos[] = {
        {"es_VE", "25/12/2023\t1234,56\t0,1\t"},
        {"en_US", "12/25/2023\t1234.56\t0.1\t"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.localidad);
        UsarLocalidad(QLocale(QString::fromLatin1(c.localidad)));
        Ventana()->MDtotales.Vaciar();
        hoy = QDate(2023, 12, 25);
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 1234.56);
        Ventana()->AcumularTotalDia(QStringLiteral("Total2"), 0.1);
        EXPECT_EQ(Archivo(), Lineas({c.linea}));
        // A four-digit year, and read back as written.
        Ventana()->MDtotales.Vaciar();
        Ventana()->CargarTotales();
        ASSERT_EQ(Ventana()->MDtotales.Cantidad(), 1);
        EXPECT_EQ(Ventana()->MDtotales.Registros().first().Fecha, QDate(2023, 12, 25));
        EXPECT_DOUBLE_EQ(Ventana()->MDtotales.Registros().first().Total1, 1234.56);
    }
    EXPECT_EQ(TTablaTotales::TextoFecha(QDate(2024, 1, 5)), QStringLiteral("1/5/2024"));
    UsarLocalidad(QLocale(QStringLiteral("es_VE")));
    EXPECT_EQ(TTablaTotales::TextoFecha(QDate(2024, 1, 5)), QStringLiteral("5/1/2024"));
}

TEST_F(Totales, FifteenSignificantDigits)
{
    Ejecucion([this] {
        Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 0.1 + 0.2);
        Ventana()->AcumularTotalDia(QStringLiteral("Total2"), 123456789.123456789);
    });
    EXPECT_EQ(Archivo(), Lineas({Linea(hoy, "0,3", "123456789,123457")}));
}

// --- the file cannot be written ---

TEST_F(Totales, AFailedWriteLeavesTheOldFileWholeAndRaisesTheError)
{
    const QByteArray viejo = Lineas({Linea(A, "1"), Linea(B, "2")});
    Archivo(viejo);
    Ventana()->CargarTotales();
    hoy = C;
    {
        LimiteDeArchivo limite(viejo.size() + 5);
        try {
            Ventana()->AcumularTotalDia(QStringLiteral("Total1"), 10);
            ADD_FAILURE() << "the write did not fail";
        } catch (const Error& e) {
            EXPECT_TRUE(e.mensaje().contains(QStringLiteral("Totales.txt"))) << e.mensaje().toStdString();
        }
    }
    EXPECT_EQ(Archivo(), viejo);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Totales.txt"});
    // The table keeps the new value; the next save writes it.
    Ventana()->GuardarTotales();
    EXPECT_EQ(Archivo(), Lineas({Linea(C, "10"), Linea(B, "2"), Linea(A, "1")}));
}

TEST_F(Totales, TheWindowStaysOpenWhileTheTotalsCannotBeWritten)
{
    Ventana()->show();
    kit::LimpiarMensajes();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Totales.txt")));
    EXPECT_FALSE(Ventana()->close());
    EXPECT_TRUE(Ventana()->isVisible());
    ASSERT_EQ(kit::MensajesCapturados().size(), 1);
    EXPECT_TRUE(kit::MensajesCapturados().first().contains(QStringLiteral("Totales.txt")));

    // Once it can be written, the next close succeeds.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Totales.txt")));
    EXPECT_TRUE(Ventana()->close());
    EXPECT_FALSE(Ventana()->isVisible());
    EXPECT_TRUE(QFileInfo(Ruta(QStringLiteral("Totales.txt"))).isFile());
}

TEST_F(Totales, AFileThatCannotBeReadStopsTheLoad)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Totales.txt")));
    EXPECT_THROW(Ventana()->CargarTotales(), Error);
    EXPECT_TRUE(Ventana()->MDtotales.Vacia());
}

}  // namespace
