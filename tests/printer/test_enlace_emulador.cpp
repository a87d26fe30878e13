// The link with the real printer library against the emulator on a
// pseudo-terminal: the port search finds it, every encoder's text reaches the
// printer byte for byte and is accepted, and the status answers read back
// what the printer holds.

#include "Comandos.h"
#include "FiscalEngine.h"
#include "ServidorSerie.h"
#include "ImportesS2.h"
#include "UVav_AvudizeZA.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <memory>

#include "QtEnGtest.h"

#include <gtest/gtest.h>

namespace {

// The emulator's server publishes its pseudo-terminal under this number, so a search that starts
// at COM0 must end on "COM4".
constexpr int kPuertoEmulador = 4;

// Each test gets a temporary directory as the current one, an emulated printer with a fixed
// identification and clock, a serial server for it, and the real printer library installed to
// search that server's port directory.
class EnlaceConEmulador : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString directorioAnterior;
    std::unique_ptr<fpemu::FiscalEngine> motor;
    std::unique_ptr<fpemu::ServidorSerie> servidor;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        directorioAnterior = QDir::currentPath();
        // The answer files land in the current directory.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));

        fpemu::Opciones op;
        op.identificacion = "ZPT7654321";
        op.registro = dir.filePath(QStringLiteral("registro.log"));
        op.diario = dir.filePath(QStringLiteral("diario.txt"));
        // A fixed clock makes the S1 answer predictable: 13:45:01 reads back as "134501" and 15
        // December 2026 as "151226".
        op.reloj = [] { return QDateTime(QDate(2026, 12, 15), QTime(13, 45, 1)); };
        motor = std::make_unique<fpemu::FiscalEngine>(op);

        fpemu::OpcionesServidor os;
        os.directorio = dir.filePath(QStringLiteral("puertos"));
        os.puerto = kPuertoEmulador;
        servidor = std::make_unique<fpemu::ServidorSerie>(*motor, os);
        // The server runs and FPCTRL_PORTS names its directory before the real library is
        // installed, so the first port search already sees the emulator.
        servidor->iniciar();
        qputenv("FPCTRL_PORTS", QFile::encodeName(os.directorio));
        InstalarFpctrl(nullptr);  // the real library
    }

    void TearDown() override
    {
        // The port is closed before the server stops, then the variable and the working directory
        // are restored so the next test starts from the same place.
        Fpctrl().CloseFpctrl();
        if (servidor)
            servidor->detener();
        qunsetenv("FPCTRL_PORTS");
        QDir::setCurrent(directorioAnterior);
    }

    void abrir()
    {
        // COM0 holds no printer, so the search moves on by number until it reaches the emulator's
        // port.
        QByteArray puerto = "COM0";
        ASSERT_TRUE(AbrirImpresora(puerto));
    }

    // The commands the printer received, one per line of its raw log.
    QList<QByteArray> registro()
    {
        QFile f(dir.filePath(QStringLiteral("registro.log")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> l = f.readAll().split('\n');
        // Splitting text that ends in a newline leaves one empty last element, which is dropped so
        // the list can be compared exactly with the expected commands.
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

    // Reads one const getter of the engine inside the server's conMotor callback, so the test does
    // not touch the engine outside the server's control.
    template <typename T>
    T delMotor(T (fpemu::FiscalEngine::*f)() const)
    {
        T v{};
        servidor->conMotor([&](fpemu::FiscalEngine& m) { v = (m.*f)(); });
        return v;
    }
};

}  // namespace

TEST_F(EnlaceConEmulador, LaBusquedaEncuentraElPuertoDelEmulador)
{
    QByteArray puerto = "COM0";
    EXPECT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(puerto, "COM" + QByteArray::number(kPuertoEmulador));
    EXPECT_FALSE(PuertoNoEncontrado);

    // Searching again from the name found closes and reopens the same port.
    EXPECT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(puerto, "COM" + QByteArray::number(kPuertoEmulador));

    // With the server stopped nothing answers, so the search tries all 20 candidates, leaves the
    // name at COM19 and raises PuertoNoEncontrado.
    servidor->detener();
    puerto = "COM0";
    EXPECT_FALSE(AbrirImpresora(puerto));
    EXPECT_EQ(puerto, "COM19");
    EXPECT_TRUE(PuertoNoEncontrado);
}

TEST_F(EnlaceConEmulador, CadaEncoderLlegaByteAByteYEsAceptado)
{
    abrir();
    // "ñ" and "í" must arrive as single Latin-1 bytes (0xF1, 0xED); "漢" has no Latin-1 form and
    // must arrive as "?".
    const QStringList cliente{QStringLiteral("Señor Peña"), QStringLiteral("J-12345678-9"),
                              QStringLiteral("Av. Bolívar 12, Caracas 漢"),
                              QStringLiteral("0212-5551234")};
    EXPECT_TRUE(EnviarLineasCliente(cliente));
    // The leading blanks of "  Pollo asado" must not reach the printer; the expected item line
    // carries "Pollo asado" padded to 40.
    EXPECT_TRUE(ImprimirItem("  Pollo asado", "A", 25, 2));
    EXPECT_TRUE(ImprimirItem("Jugo de naranja", "B", 33.33, 0.3));
    EXPECT_TRUE(ImprimirItem("Agua", "E", 5.67, 1));
    EXPECT_TRUE(Subtotal());
    Pagar("01", 10);
    // The second payment is the amount the engine still expects, read in cents, so the invoice
    // closes exactly.
    const double resto = delMotor(&fpemu::FiscalEngine::porPagarCentimos) / 100.0;
    Pagar("2", resto);  // a one-character code
    EXPECT_FALSE(delMotor(&fpemu::FiscalEngine::documentoAbierto));
    EXPECT_EQ(delMotor(&fpemu::FiscalEngine::ultimaFactura), 1);

    EXPECT_TRUE(ImprimirDevolucion("Pollo asado", "A", 25, -1));
    EXPECT_TRUE(delMotor(&fpemu::FiscalEngine::esNotaCredito));
    EXPECT_TRUE(Subtotal());
    Pagar("01", 28);
    EXPECT_FALSE(delMotor(&fpemu::FiscalEngine::documentoAbierto));

    const QByteArray pollo = QByteArray("Pollo asado").leftJustified(40, ' ');
    // Customer lines are "i0" plus the line number plus text padded to 43 bytes in all. An item
    // line is the rate's character ("!" for A, '"' for B, a blank for E), the price in 10 digits
    // of cents, the quantity in 8 digits of thousandths, then the description padded to 40; 25 by
    // 2 gives 0000002500 and 00002000.
    const QList<QByteArray> esperados{
        QByteArray("i01Se\xF1or Pe\xF1" "a").leftJustified(43, ' '),
        QByteArray("i02J-12345678-9").leftJustified(43, ' '),
        QByteArray("i03Av. Bol\xEDvar 12, Caracas ?").leftJustified(43, ' '),
        QByteArray("i040212-5551234").leftJustified(43, ' '),
        "!000000250000002000" + pollo,
        "\"000000333300000300" + QByteArray("Jugo de naranja").leftJustified(40, ' '),
        " 000000056700001000" + QByteArray("Agua").leftJustified(40, ' '),
        "3",
        "201000000001000",
        "22" + comandos::campoDigitos(resto, 100, 12, "amount"),
        "d1000000250000000100" + pollo,
        "3",
        "201000000002800",
    };
    EXPECT_EQ(registro(), esperados);
}

TEST_F(EnlaceConEmulador, S2TrasDosVentasDaSubtotalImpuestoYPorPagar)
{
    abrir();
    ASSERT_TRUE(ImprimirItem("Pollo asado", "A", 25, 2));        // 50.00 + 12 %
    ASSERT_TRUE(ImprimirItem("Jugo de naranja", "B", 33.33, 0.3));  // 10.00 + 10 %
    ASSERT_EQ(delMotor(&fpemu::FiscalEngine::subtotalCentimos), 6000);
    ASSERT_EQ(delMotor(&fpemu::FiscalEngine::impuestoCentimos), 700);

    EXPECT_TRUE(LeerEstatus("S2"));
    const QString s2 = LeerRespuesta(QStringLiteral("S2.txt"));
    // Two sales: 25 × 2 = 50.00 at 12 % and 33.33 × 0.3 ≈ 10.00 at 10 %, giving 60.00, tax 6.00 +
    // 1.00 = 7.00 and 67.00 to pay.
    comprobarImportesS2(s2, {{kEnUs, "   60.00", "    7.00", "   67.00"},
                            {kEsVe, "   60,00", "    7,00", "   67,00"}});
}

TEST_F(EnlaceConEmulador, S1DaLaIdentificacionDeLaImpresoraEn67)
{
    abrir();
    EXPECT_TRUE(LeerEstatus("S1"));
    TextoEstatus = LeerRespuesta(QStringLiteral("S1.txt"));
    EXPECT_EQ(CampoDe(TextoEstatus, CamposS1::Impresora), QStringLiteral("ZPT7654321"));
    EXPECT_EQ(CampoDe(TextoEstatus, CamposS1::Hora), QStringLiteral("134501"));
    EXPECT_EQ(CampoDe(TextoEstatus, CamposS1::Fecha), QStringLiteral("151226"));
    // No invoice has been printed yet, so the last invoice number reads as eight zeros.
    EXPECT_EQ(CampoDe(TextoEstatus, CamposS1::UltimaFactura), QStringLiteral("00000000"));
    // TextoEstatus is global link state, so it is emptied before later tests in the same process
    // use it.
    TextoEstatus.clear();
}
