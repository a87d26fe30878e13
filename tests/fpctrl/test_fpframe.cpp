// The frame codec both ends of the printer line share.

#include "Linea.h"
#include "Trama.h"

#include <QList>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

using fpframe::Lector;
using fpframe::Trama;

namespace {

// Feeds bytes and collects what the reader made of them.
struct Lectura {
    QList<Trama> tramas;
    QList<int> largos;  // bytes each frame took on the line
    int malas = 0;
};

// Each byte goes to a fresh Lector one at a time, so a result appears on the byte that ends a
// frame. TRAMA copies the frame and the count of line bytes it used, MALA counts a rejected frame,
// and NADA means the reader is still inside a frame or skipping bytes outside one.
Lectura leer(const QByteArray& bytes)
{
    Lector l;
    Lectura r;
    for (char b : bytes) {
        switch (l.empujar(b)) {
        case Lector::TRAMA:
            r.tramas << l.trama();
            r.largos << l.largoTrama();
            break;
        case Lector::MALA: ++r.malas; break;
        case Lector::NADA: break;
        }
    }
    return r;
}

// Builds 256 bytes holding the values 0 through 255 in order, so every byte value appears once in
// the data.
QByteArray todosLosBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b += char(i);
    return b;
}

}  // namespace

// Each case is encoded and must come back as exactly one frame with no bad count, equal sequence,
// type, attempt and data. Its reported length must equal the encoded size, markers and escapes
// included.
TEST(Trama, IdaYVueltaDeCualquierContenido)
{
    const struct {
        const char* nombre;
        Trama t;
    } casos[] = {
        {"sin datos", Trama{1, fpframe::CONSULTA, 0, {}}},
        {"linea de venta", Trama{7, fpframe::COMANDO, 0, "!000000250000001000Café con leche ñ €" + QByteArray(22, ' ')}},
        {"bytes de control en los datos", Trama{9, fpframe::COMANDO, 0, QByteArray("\x02\x03\x10\x02\x22", 5)}},
        {"secuencia e intento que son marcas", Trama{fpframe::STX, fpframe::COMANDO, fpframe::DLE, "3"}},
        {"los 256 valores", Trama{255, fpframe::ACEPTA, 3, todosLosBytes()}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray linea = fpframe::codificar(c.t);
        EXPECT_EQ(linea.front(), fpframe::STX);
        EXPECT_EQ(linea.back(), fpframe::ETX);
        // A marker never shows inside the frame.
        EXPECT_FALSE(linea.mid(1, linea.size() - 2).contains(fpframe::STX));
        EXPECT_FALSE(linea.mid(1, linea.size() - 2).contains(fpframe::ETX));
        const Lectura r = leer(linea);
        ASSERT_EQ(r.tramas.size(), 1);
        EXPECT_EQ(r.malas, 0);
        EXPECT_EQ(r.tramas[0].secuencia, c.t.secuencia);
        EXPECT_EQ(r.tramas[0].tipo, c.t.tipo);
        EXPECT_EQ(r.tramas[0].intento, c.t.intento);
        EXPECT_EQ(r.tramas[0].datos, c.t.datos);
        EXPECT_EQ(r.largos[0], linea.size());
    }
}

// Each case states how many frames the reader must recover and how many it must reject. Any frame
// it does recover must be the good one, with data "I0X".
TEST(Trama, LineasDanadasOConBasura)
{
    const QByteArray buena = fpframe::codificar(Trama{5, fpframe::COMANDO, 0, "I0X"});
    QByteArray bitCambiado = buena;
    // Flipping the low bit of byte 4 changes a body byte without touching the markers, so only the
    // frame check can catch it.
    bitCambiado[4] = char(bitCambiado[4] ^ 0x01);
    QByteArray escapeInvalido = buena;
    // Puts an escape byte followed by 'A' at offset 3, inside the body, so the escape is followed
    // by something that is not a marker.
    escapeInvalido.insert(3, QByteArray("\x10" "A", 2));

    // "cortada por la siguiente" is the first five bytes of the good frame followed by the whole
    // frame. The second start cuts off the first, which counts as one bad frame, and the rest
    // decodes as one frame. An overlong body, or an ETX right after an escape, is likewise
    // rejected without swallowing the good frame that follows.
    const struct {
        const char* nombre;
        QByteArray linea;
        int tramas;
        int malas;
    } casos[] = {
        {"checksum alterado", fpframe::codificar(Trama{5, fpframe::COMANDO, 0, "I0X"}, true), 0, 1},
        {"un bit cambiado", bitCambiado, 0, 1},
        {"basura antes y despues", "zz\xff\x01" + buena + "\x7f\x00q", 1, 0},
        {"solo basura", QByteArray("hola \x10\x03\x03 mundo", 14), 0, 0},
        {"cortada por la siguiente", buena.left(5) + buena, 1, 1},
        {"cuerpo demasiado corto", QByteArray("\x02\x01" "C\x03", 4), 0, 1},
        {"escape que no es marca", escapeInvalido, 0, 1},
        {"demasiado larga", fpframe::codificar(Trama{1, fpframe::ACEPTA, 0, QByteArray(fpframe::MAX_CUERPO, 'x')}) + buena, 1, 1},
        {"ETX tras un escape", QByteArray("\x02\x01" "C\x00\x10\x03", 6) + buena, 1, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Lectura r = leer(c.linea);
        EXPECT_EQ(r.tramas.size(), c.tramas);
        EXPECT_EQ(r.malas, c.malas);
        for (const Trama& t : r.tramas)
            EXPECT_EQ(t.datos, "I0X");
        for (int largo : r.largos)
            EXPECT_EQ(largo, buena.size());  // junk and cut-off frames around it are not its bytes
    }
}

TEST(Trama, CodigosDeLosAcuses)
{
    // State and error go out as four digits each: 1 and 0 become "0001" and "0000".
    EXPECT_EQ(fpframe::codificarCodigos(1, 0), "00010000");
    // Values outside the four digits are held to the range: -5 comes out as 0000 and 123456 as
    // 9999.
    EXPECT_EQ(fpframe::codificarCodigos(-5, 123456), "00009999");

    // A text is valid only when its first eight characters are digits, and anything after them is
    // allowed. Seven characters, a blank among the digits, or an empty text all fail.
    const struct {
        QByteArray datos;
        bool valido;
        int estado;
        int error;
    } casos[] = {
        {"00030015", true, 3, 15},
        {"00000000texto del S1", true, 0, 0},
        {"0003001", false, 0, 0},
        {"0003 015", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.datos.constData());
        // Starting at -1 shows whether leerCodigos wrote the outputs; they are compared only for
        // valid texts.
        int estado = -1, error = -1;
        EXPECT_EQ(fpframe::leerCodigos(c.datos, estado, error), c.valido);
        if (c.valido) {
            EXPECT_EQ(estado, c.estado);
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(Linea, UnaSenalNoCortaLoQueSeEscribe)
{
    // A pipe that nobody reads fills up and the writer waits for room; signals
    // then interrupt that wait again and again before the reader drains it.
    int fd[2];
    // With non-blocking ends, a full pipe makes a write fail instead of block, so escribirTodo has
    // to wait for room on its own.
    ASSERT_EQ(::pipe2(fd, O_NONBLOCK | O_CLOEXEC), 0);
    // The handler does nothing and sa_flags stays zero, with no SA_RESTART, so each SIGUSR1
    // interrupts whatever wait the writer is in. The previous action is kept so it can be restored
    // at the end.
    struct sigaction nada {}, antes {};
    nada.sa_handler = [](int) {};
    sigemptyset(&nada.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &nada, &antes), 0);

    const int capacidad = ::fcntl(fd[1], F_GETPIPE_SZ);
    ASSERT_GT(capacidad, 0);
    // Three times the pipe's capacity guarantees the writer must wait for room at least twice.
    QByteArray datos(3 * capacidad, 0);
    // The i*7 pattern makes a dropped, repeated or reordered byte show up in the final comparison.
    for (qsizetype i = 0; i < datos.size(); ++i)
        datos[i] = char(i * 7);
    std::atomic<bool> bien{false};
    std::thread escritor([&] { bien = fplinea::escribirTodo(fd[1], datos, 10000); });

    const auto enCola = [&] {
        int n = 0;
        ::ioctl(fd[0], FIONREAD, &n);
        return n;
    };
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits up to five seconds for the pipe to fill, which means the writer is now waiting for
    // room when the signals arrive.
    while (enCola() < capacidad && std::chrono::steady_clock::now() < fin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(enCola(), capacidad);
    // Fifty signals, one millisecond apart, are aimed at the writer thread alone.
    for (int i = 0; i < 50; ++i) {
        ::pthread_kill(escritor.native_handle(), SIGUSR1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    QByteArray leidos;
    while (leidos.size() < datos.size()) {
        pollfd p{fd[0], POLLIN, 0};
        // Without data for a second the drain stops, and the size and content checks then fail
        // instead of hanging.
        if (::poll(&p, 1, 1000) <= 0)
            break;  // the writer gave up
        char buf[4096];
        const ssize_t n = ::read(fd[0], buf, sizeof buf);
        if (n > 0)
            leidos.append(buf, n);
    }
    // Joining first makes the writer's result visible in bien before it is checked.
    escritor.join();
    EXPECT_TRUE(bien);
    EXPECT_EQ(leidos.size(), datos.size());
    EXPECT_EQ(leidos, datos);

    ::sigaction(SIGUSR1, &antes, nullptr);
    ::close(fd[0]);
    ::close(fd[1]);
}
