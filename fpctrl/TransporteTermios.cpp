/*
 * Implements Transporte over a POSIX file descriptor. abrir opens the device non-blocking, sets it
 * raw at 9600 8N1 and keeps the descriptor; the other calls act on it while it is open and fail or
 * do nothing when fd_ is -1. Writes go through fplinea::escribirTodo, and each read is one poll
 * followed by at most one read.
 */
#include "Transporte.h"

#include "Linea.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace fpctrl {

namespace {

class TransporteTermios : public Transporte {
public:
    ~TransporteTermios() override { cerrar(); }

    bool abrir(const QString& ruta) override
    {
        cerrar();
        // O_NONBLOCK keeps open() from waiting for a carrier that never comes.
        const int fd = ::open(ruta.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        termios tio{};
        if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
            ::close(fd);
            return false;
        }
        cfmakeraw(&tio);
        // Clears the stop-bit, parity, size and hardware flow bits before CS8 is set, giving 8N1;
        // CLOCAL ignores the modem lines and CREAD enables receiving.
        tio.c_cflag &= ~tcflag_t(CSTOPB | PARENB | CSIZE | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
        // With VMIN and VTIME both 0, read returns at once with whatever is there; all waiting is
        // done by poll in leer.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        cfsetispeed(&tio, B9600);
        cfsetospeed(&tio, B9600);
        if (tcsetattr(fd, TCSANOW, &tio) != 0) {
            ::close(fd);
            return false;
        }
        // Drops bytes queued before the open, so the first read sees only what arrives afterwards.
        tcflush(fd, TCIOFLUSH);
        fd_ = fd;
        return true;
    }

    void cerrar() override
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    bool abierto() const override { return fd_ >= 0; }

    bool escribir(const QByteArray& bytes, int esperaMs) override
    {
        return fd_ >= 0 && fplinea::escribirTodo(fd_, bytes, esperaMs);
    }

    bool leer(QByteArray& destino, int esperaMs) override
    {
        if (fd_ < 0)
            return false;
        pollfd p{fd_, POLLIN, 0};
        // A negative timeout would make poll block without end, so it becomes 0, a plain check.
        const int r = ::poll(&p, 1, esperaMs < 0 ? 0 : esperaMs);
        if (r < 0)
            return errno == EINTR;  // nothing read; the caller waits on to its own deadline
        if (r == 0)
            return true;
        if (p.revents & POLLIN) {
            char buf[512];
            // One read of at most 512 bytes per call; anything more stays queued for the next
            // leer.
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) {
                destino.append(buf, n);
                return true;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return true;
            return false;  // EIO or end of file: the other end is gone
        }
        // Woken without input: a hang-up or error means a failed device, anything else counts as
        // nothing read.
        return !(p.revents & (POLLERR | POLLHUP | POLLNVAL));
    }

    void descartarEntrada() override
    {
        if (fd_ >= 0)
            tcflush(fd_, TCIFLUSH);
    }

private:
    int fd_ = -1;
};

}  // namespace

std::unique_ptr<Transporte> crearTransporteSerie()
{
    return std::make_unique<TransporteTermios>();
}

}  // namespace fpctrl
