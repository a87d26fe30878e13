#pragma once
// Writing to a serial line or a pseudo-terminal master opened O_NONBLOCK,
// shared by libfpctrl and the emulator: both ends must push a whole frame out
// or know that they could not.

#include <QByteArray>

namespace fplinea {

// Writes every byte of `bytes` to `fd`. Whenever the line has no room it waits
// for some, at most `esperaMs` each time. A signal that interrupts a wait or a
// write neither ends the call nor shortens the wait, so a frame is never cut
// short by one. False when the descriptor failed or hung up, or when a wait
// ran out (nothing reads the line); the bytes written up to then stay written.
bool escribirTodo(int fd, const QByteArray& bytes, int esperaMs);

}  // namespace fplinea
