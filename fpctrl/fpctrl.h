#ifndef FPCTRL_H
#define FPCTRL_H
/*
 * libfpctrl: the fiscal printer interface library.
 *
 * Five synchronous calls over one serial port at a time. Text arguments are
 * NUL-terminated single-byte (windows-1252) text; a null pointer stands for
 * the empty text. Every result is a Boolean: non-zero is true. No call keeps a
 * pointer it was given, and none throws, exits or prints.
 *
 * The protocol on the line is described in docs/printer-protocol.md, port
 * names and the environment variables in docs/ports.md.
 */

#if defined(_WIN32)
#  define FPCTRL_API __declspec(dllexport)
#else
#  define FPCTRL_API __attribute__((visibility("default")))
#endif

/*
 * Codes the library writes itself when it has no answer of the printer to
 * pass on (docs/printer-protocol.md). The printer's own status and error
 * codes (0..99) are passed through unchanged; they are listed in
 * docs/emulator.md.
 */
#define FPCTRL_ESTADO_SIN_RESPUESTA 100 /* status: no answer of the printer was read */

#define FPCTRL_ERROR_SIN_PUERTO    100 /* no port is open (never opened, closed, or lost) */
#define FPCTRL_ERROR_TIEMPO        101 /* the printer did not answer within the time-out */
#define FPCTRL_ERROR_TRAMA         102 /* only damaged frames came back, re-sends used up, or 64 KiB of noise */
#define FPCTRL_ERROR_DISPOSITIVO   103 /* the device failed or vanished; the port is closed */
#define FPCTRL_ERROR_ARCHIVO       104 /* no answer file name, or the file could not be written */

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Opens the port "COMn" (see docs/ports.md), 9600 baud 8N1, after closing any
 * port opened before. True when the port is open. Fails at once, without
 * waiting, when the name is not "COM" and a number or names no existing
 * serial device. Opening does not talk to the printer.
 */
FPCTRL_API int OpenFpctrl(const char* port);

/*
 * Sends the enquiry that starts a link on the open port: the printer forgets
 * the last frame it executed, so no later frame can be taken for a re-send of
 * one sent before. True when a printer answered within the check time-out
 * (300 ms by default). False when no port is open, when nothing or only
 * damaged frames came back, or when the device failed.
 */
FPCTRL_API int CheckFprinter(void);

/*
 * Closes the port. Always true; closing when nothing is open is harmless.
 */
FPCTRL_API int CloseFpctrl(void);

/*
 * Sends one command text and waits for the printer's acknowledgement.
 * True when the printer accepted the command. *status and *error (each may be
 * null) receive the printer's codes from its positive or negative
 * acknowledgement, or FPCTRL_ESTADO_SIN_RESPUESTA and one of the
 * FPCTRL_ERROR_... codes when no acknowledgement was read. A null command is
 * the empty command; the printer refuses it.
 *
 * The printer may stay silent for the answer time-out (2 s by default); a
 * printer that signals busy is waited for as long as it does. While the port
 * has not answered since it was opened, or since a call last met silence, the
 * call first starts the link as CheckFprinter does: when no printer answers
 * that within the check time-out, the call ends with FPCTRL_ERROR_TIEMPO (or
 * the enquiry's other error) and the command is not sent. A silent port so
 * costs one check time-out a call until it answers again.
 */
FPCTRL_API int SendCmd(int* status, int* error, const char* cmd);

/*
 * Sends a status request ("S1".."S5") and writes the printer's answer text,
 * byte for byte, into the file named `file` (a relative name lands in the
 * current directory), replacing an old file only once the new one is whole
 * (the new one is not flushed to the disk first: it is read at once).
 * True when the file was written. When the printer refused the request or no
 * answer came, no file is written and an old one stays as it was. Waits and
 * codes as for SendCmd; FPCTRL_ERROR_ARCHIVO when `file` is null or empty
 * (nothing is sent then) or the file could not be written, also when
 * something that is not a regular file stands in its place.
 */
FPCTRL_API int UploadStatusCmd(int* status, int* error, const char* cmd, const char* file);

#ifdef __cplusplus
}
#endif

#endif /* FPCTRL_H */
