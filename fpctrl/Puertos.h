#pragma once
// Port names as the program knows them ("COM3") and the devices behind them.

#include <QString>

namespace fpctrl {

// The device of a port name "COM" + a number (letters in any case):
// "<FPCTRL_PORTS>/COMn" when that variable names a directory, otherwise the
// Linux serial device "/dev/ttyS<n-1>". Empty for any other name, and for
// "COM0" without FPCTRL_PORTS. Whether the device exists is left to the open.
QString rutaDePuerto(const char* nombre);

}  // namespace fpctrl
