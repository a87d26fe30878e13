#pragma once
// The frame codec of the printer line, shared by libfpctrl and the emulator so
// that both ends read and write the very same bytes (docs/printer-protocol.md).
//
// On the wire a frame is STX, the escaped body, ETX. The body is
//   sequence (1 byte) | kind (1 byte) | attempt (1 byte) | data ... | CRC-16 (2 bytes, high first)
// and any body byte equal to STX, ETX or DLE travels as DLE followed by the
// byte XOR 0x20, so the data carries every byte value, windows-1252 text
// included, and a frame boundary can never hide inside it.

#include <QByteArray>
#include <cstdint>

namespace fpframe {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char DLE = 0x10;

// Longest body a reader accepts; anything longer is junk on the line.
constexpr int MAX_CUERPO = 8192;

// Kinds of frame. The host sends the first three, the printer the rest.
enum Tipo : char {
    CONSULTA = 'E',   // enquiry: starts a link; the printer forgets its last frame and answers PRESENTE
    COMANDO = 'C',    // one command text
    ESTADO = 'S',     // one status request ("S1".."S5")
    ACEPTA = 'A',     // positive acknowledgement: codes, then the answer text of a status request
    RECHAZA = 'N',    // negative acknowledgement: codes
    OCUPADO = 'B',    // busy: the printer works on the frame, keep waiting
    REPITA = 'R',     // the printer received a damaged frame: send it again
    PRESENTE = 'P',   // answer to an enquiry: codes; the link is started
};

struct Trama {
    quint8 secuencia = 0;
    char tipo = 0;
    quint8 intento = 0;   // 0 on the first send, counts re-sends of the same frame
    QByteArray datos;
};

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF).
quint16 crc16(const QByteArray& bytes);

// Encodes a whole frame ready for the line. With `danada` the checksum is
// deliberately wrong: the emulator's "garbled frame" fault.
QByteArray codificar(const Trama& t, bool danada = false);

// Status and error codes as the acknowledgements carry them: four decimal
// digits each, clamped to 0..9999.
QByteArray codificarCodigos(int estado, int error);
// Reads the codes at the start of an acknowledgement's data; false when they
// are not eight digits.
bool leerCodigos(const QByteArray& datos, int& estado, int& error);

// Reads frames out of a byte stream, one byte at a time, skipping junk
// between frames.
class Lector {
public:
    enum Evento { NADA, TRAMA, MALA };

    // NADA: nothing complete yet. TRAMA: a whole, valid frame is in trama().
    // MALA: a frame ended damaged (bad checksum, bad escape, too short, too
    // long, or cut off by a new STX); the bytes that follow are read afresh.
    Evento empujar(char byte);
    const Trama& trama() const { return trama_; }
    // Bytes the frame last reported by TRAMA took on the line, STX to ETX.
    int largoTrama() const { return largoTrama_; }
    // Forgets a frame in progress.
    void reiniciar();
    // True while bytes of a frame have been read but not its end.
    bool dentroDeTrama() const { return estado_ != FUERA; }

private:
    enum Estado { FUERA, DENTRO, ESCAPE };
    Estado estado_ = FUERA;
    bool desbordado_ = false;
    int enCurso_ = 0;  // bytes of the frame in progress, its STX included
    int largoTrama_ = 0;
    QByteArray cuerpo_;
    Trama trama_;

    Evento cerrar();
};

}  // namespace fpframe
