#include "Linea.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace fplinea {

bool escribirTodo(int fd, const QByteArray& bytes, int esperaMs)
{
    using Reloj = std::chrono::steady_clock;
    qsizetype hecho = 0;
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n > 0) {
            hecho += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // No room on the line: wait for some, the whole wait even when a
        // signal comes in the middle of it.
        const auto fin = Reloj::now() + std::chrono::milliseconds(std::max(esperaMs, 0));
        pollfd p{fd, POLLOUT, 0};
        int r;
        for (;;) {
            const auto resto = std::chrono::ceil<std::chrono::milliseconds>(fin - Reloj::now()).count();
            r = ::poll(&p, 1, int(std::max<qint64>(resto, 0)));
            if (r >= 0 || errno != EINTR)
                break;
        }
        if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

}  // namespace fplinea
