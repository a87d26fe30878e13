// Port search, command sending and status requests against a recording
// library: the exact order of calls is what the printer library relies on.

#include "FpctrlGrabador.h"
#include "UVav_AvudizeZA.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Llamadas = std::vector<std::string>;

namespace {

Llamadas aperturas(std::initializer_list<const char*> puertos)
{
    Llamadas r;
    for (const char* p : puertos)
        r.push_back(std::string("Open:") + p);
    return r;
}

Llamadas unir(std::initializer_list<Llamadas> partes)
{
    Llamadas r;
    for (const Llamadas& p : partes)
        r.insert(r.end(), p.begin(), p.end());
    return r;
}

}  // namespace

// Runs first in its own process under ctest: the link's state before any call.
TEST(EstadoDelEnlace, EmpiezaSinPuertoYConTodoEnCero)
{
    EXPECT_TRUE(PuertoNoEncontrado);
    EXPECT_EQ(EstadoImpresora, 0);
    EXPECT_EQ(ErrorImpresora, 0);
    EXPECT_TRUE(TextoEstatus.isEmpty());
}

TEST(BuscarPuerto, ImpresoraEnElPuertoDadoRespondeALaPrimera)
{
    FpctrlGrabador fp;
    fp.puertosQueAbren = {"COM2"};
    fp.puertosConImpresora = {"COM2"};
    QByteArray puerto = "COM2";
    EXPECT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(fp.llamadas, (Llamadas{"Close", "Open:COM2", "Check"}));
    EXPECT_EQ(puerto, "COM2");
    EXPECT_FALSE(PuertoNoEncontrado);
}

TEST(BuscarPuerto, DesdeCom0SigueConCom1HastaLaImpresora)
{
    FpctrlGrabador fp;
    // COM1 opens but has no printer: the search checks it and goes on
    // without closing it.
    fp.puertosQueAbren = {"COM1", "COM3"};
    fp.puertosConImpresora = {"COM3"};
    QByteArray puerto = "COM0";
    EXPECT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(fp.llamadas, (Llamadas{"Close", "Open:COM0", "Open:COM1", "Check", "Open:COM2",
                                     "Open:COM3", "Check"}));
    EXPECT_EQ(puerto, "COM3");
    EXPECT_FALSE(PuertoNoEncontrado);
}

TEST(BuscarPuerto, ElNombreDadoSePruebaOtraVezEnSuTurno)
{
    FpctrlGrabador fp;
    fp.puertosQueAbren = {"COM5", "COM7"};
    fp.puertosConImpresora = {"COM7"};
    QByteArray puerto = "COM5";
    EXPECT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(fp.llamadas,
              unir({{"Close", "Open:COM5", "Check"},
                    aperturas({"COM1", "COM2", "COM3", "COM4"}),
                    {"Open:COM5", "Check", "Open:COM6", "Open:COM7", "Check"}}));
    EXPECT_EQ(puerto, "COM7");
}

TEST(BuscarPuerto, SinImpresoraPrueba20CandidatosYDejaCom19)
{
    FpctrlGrabador fp;
    PuertoNoEncontrado = false;  // as after an earlier search that found one
    QByteArray puerto = "COM0";
    EXPECT_FALSE(AbrirImpresora(puerto));
    Llamadas esperadas{"Close", "Open:COM0"};
    for (int k = 1; k <= 19; ++k)
        esperadas.push_back("Open:COM" + std::to_string(k));
    EXPECT_EQ(fp.llamadas, esperadas);  // 20 opens, one close before them
    EXPECT_EQ(puerto, "COM19");
    EXPECT_TRUE(PuertoNoEncontrado);
}

TEST(BuscarPuerto, NombreVacioLlegaComoTextoNulo)
{
    FpctrlGrabador fp;
    fp.puertosQueAbren = {"COM1"};
    fp.puertosConImpresora = {"COM1"};
    QByteArray puerto;
    EXPECT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(fp.llamadas, (Llamadas{"Close", "Open:(null)", "Open:COM1", "Check"}));
    EXPECT_EQ(puerto, "COM1");
}

TEST(EnviarComando, PasaTextoYVariablesSinCambioYDevuelveElResultado)
{
    FpctrlGrabador fp;
    fp.respuestasEnvio = {false, true};
    fp.estadoDevuelto = 4;
    fp.errorDevuelto = 128;
    int estado = 0;
    int error = 0;
    EXPECT_FALSE(EnviarComando(estado, error, "I0X"));
    EXPECT_EQ(estado, 4);
    EXPECT_EQ(error, 128);
    EXPECT_TRUE(EnviarComando(estado, error, QByteArray()));
    EXPECT_EQ(fp.llamadas, (Llamadas{"Send:I0X", "Send:(null)"}));
}

TEST(LeerEstatus, PideElArchivoDeRespuestaConSuNombreYLoLeeDespues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    FpctrlGrabador fp;
    fp.resultadoEstado = false;
    fp.contenidoRespuesta = "S1\nZPA\r0000001\n";
    EXPECT_FALSE(LeerEstatus("S1"));
    EXPECT_EQ(fp.llamadas, (Llamadas{"Upload:S1|S1.txt"}));
    EXPECT_EQ(LeerRespuesta(QStringLiteral("S1.txt")),
              QStringLiteral("S1\r\nZPA\r\n0000001\r\n"));

    QDir::setCurrent(antes);
}

// Whether the printer answered at all is what tells a refusal from a
// command whose fate nobody knows; every send and status request says it.
TEST(ImpresoraRespondio, SigueLosCodigosDelUltimoEnvioOConsulta)
{
    FpctrlGrabador fp;  // writes no answer file
    int estado = 0;
    int error = 0;
    fp.respuestasEnvio = {false, false};
    fp.estadoDevuelto = 1;
    fp.errorDevuelto = 10;
    EXPECT_FALSE(EnviarComando(estado, error, "I0X"));
    EXPECT_TRUE(ImpresoraRespondio()) << "refused is an answer";
    EXPECT_EQ(EstadoUltimoEnvio, 1);
    EXPECT_EQ(ErrorUltimoEnvio, 10);

    fp.estadoDevuelto = 100;  // the library read no acknowledgement
    fp.errorDevuelto = 101;
    EXPECT_FALSE(ImprimirItem("Cafe", "A", 1, 1));
    EXPECT_FALSE(ImpresoraRespondio());
    EXPECT_EQ(ErrorUltimoEnvio, 101);

    fp.resultadoEstado = false;
    EXPECT_FALSE(LeerEstatus("S2"));
    EXPECT_FALSE(ImpresoraRespondio());
    fp.estadoDevuelto = 0;
    fp.errorDevuelto = 104;  // answered, but the file could not be written
    EXPECT_FALSE(LeerEstatus("S2"));
    EXPECT_TRUE(ImpresoraRespondio());
    EXPECT_EQ(ErrorUltimoEnvio, 104);
}

// A printer that stopped answering is not sent the customer lines left.
TEST(EnviarLineasCliente, TerminaEnLaPrimeraLineaSinRespuesta)
{
    FpctrlGrabador fp;
    fp.respuestasEnvio = {true, false, true, true};
    fp.estadoDevuelto = 100;
    EXPECT_FALSE(EnviarLineasCliente({"uno", "dos", "tres", "cuatro"}));
    EXPECT_EQ(fp.llamadas.size(), 1u);

    // Refused lines are answered: every line still goes.
    FpctrlGrabador refusa;
    refusa.respuestasEnvio = {false, false, false, false};
    refusa.estadoDevuelto = 1;
    refusa.errorDevuelto = 10;
    EXPECT_FALSE(EnviarLineasCliente({"uno", "dos", "tres", "cuatro"}));
    EXPECT_EQ(refusa.llamadas.size(), 4u);
}

// A port the library lost under the link (the printer switched off, the
// adapter pulled) is opened again by name before each later call, once a
// call, until it opens; a port closed on purpose is not. Every moment the
// link may have lost track of the printer counts as a doubt.
TEST(PuertoPerdido, SeAbreOtraVezAntesDeCadaLlamadaHastaQueVuelve)
{
    FpctrlGrabador fp;
    fp.puertosQueAbren = {"COM4"};
    fp.puertosConImpresora = {"COM4"};
    QByteArray puerto = "COM4";
    const quint64 antes = DudasDelEnlace();
    ASSERT_TRUE(AbrirImpresora(puerto));
    EXPECT_EQ(DudasDelEnlace(), antes + 1) << "a port search";
    int estado = 0;
    int error = 0;
    EXPECT_TRUE(EnviarComando(estado, error, "I0X"));
    EXPECT_EQ(DudasDelEnlace(), antes + 1) << "an answer is no doubt";
    EXPECT_TRUE(PuertoPerdido().isEmpty());

    // The device goes away during a command: the library closed the port.
    fp.estadoDevuelto = 100;
    fp.errorDevuelto = 103;
    fp.llamadas.clear();
    EnviarComando(estado, error, "I0X");
    EXPECT_EQ(PuertoPerdido(), "COM4");
    EXPECT_EQ(DudasDelEnlace(), antes + 2);
    // Not back yet: each call tries its name once, then goes on.
    fp.puertosQueAbren.clear();
    fp.errorDevuelto = 100;
    EnviarComando(estado, error, "I0X");
    LeerEstatus("S2");
    EXPECT_EQ(fp.llamadas, (Llamadas{"Send:I0X", "Open:COM4", "Send:I0X", "Open:COM4", "Upload:S2|S2.txt"}));
    EXPECT_EQ(PuertoPerdido(), "COM4") << "still the same loss";
    // Back: opened again, and a new link is a doubt too.
    fp.puertosQueAbren = {"COM4"};
    fp.estadoDevuelto = 0;
    fp.errorDevuelto = 0;
    fp.llamadas.clear();
    const quint64 perdido = DudasDelEnlace();
    EXPECT_TRUE(EnviarComando(estado, error, "I0X"));
    EXPECT_TRUE(EnviarComando(estado, error, "I0Z"));
    EXPECT_EQ(fp.llamadas, (Llamadas{"Open:COM4", "Send:I0X", "Send:I0Z"}));
    EXPECT_TRUE(PuertoPerdido().isEmpty());
    EXPECT_EQ(DudasDelEnlace(), perdido + 1);

    // Lost again, then closed on purpose: nothing opens it but a search.
    fp.estadoDevuelto = 100;
    fp.errorDevuelto = 103;
    EnviarComando(estado, error, "I0X");
    CerrarPuerto();
    fp.llamadas.clear();
    EnviarComando(estado, error, "I0X");
    EXPECT_EQ(fp.llamadas, (Llamadas{"Send:I0X"}));
    EXPECT_TRUE(PuertoPerdido().isEmpty());
}
