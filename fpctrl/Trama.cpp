/*
 * Encodes frames for the line and decodes them one byte at a time. codificar lays out the header
 * and data, appends the CRC high byte first, escapes every special byte and wraps the result in
 * STX and ETX. Lector is a three-state machine (between frames, in a body, just after DLE) that
 * unescapes into cuerpo_ and counts raw bytes. On ETX, cerrar checks the length and CRC and splits
 * the body into the fields of trama_.
 */
#include "Trama.h"

namespace fpframe {

namespace {

bool esEspecial(char b)
{
    return b == STX || b == ETX || b == DLE;
}

void agregarEscapado(QByteArray& salida, char b)
{
    if (esEspecial(b)) {
        salida += DLE;
        salida += char(b ^ 0x20);
    } else {
        salida += b;
    }
}

}  // namespace

quint16 crc16(const QByteArray& bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        // Each byte enters the top of the register and is shifted out MSB first; the CRC of no
        // bytes is the start value 0xFFFF.
        crc ^= quint16(quint8(c)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray codificar(const Trama& t, bool danada)
{
    QByteArray cuerpo;
    cuerpo.reserve(t.datos.size() + 5);
    cuerpo += char(t.secuencia);
    cuerpo += t.tipo;
    cuerpo += char(t.intento);
    cuerpo += t.datos;
    quint16 crc = crc16(cuerpo);
    // XOR with 0x5A5A changes both checksum bytes, so the receiving end's CRC comparison fails.
    if (danada)
        crc ^= 0x5A5A;
    cuerpo += char(crc >> 8);
    cuerpo += char(crc & 0xFF);

    QByteArray salida;
    salida.reserve(cuerpo.size() + 8);
    salida += STX;
    for (char b : cuerpo)
        agregarEscapado(salida, b);
    salida += ETX;
    return salida;
}

QByteArray codificarCodigos(int estado, int error)
{
    auto cuatro = [](int v) {
        // Out-of-range values are clamped, not rejected: -5 gives "0000", 12345 gives "9999", and
        // 42 gives "0042".
        v = v < 0 ? 0 : (v > 9999 ? 9999 : v);
        return QByteArray::number(v).rightJustified(4, '0');
    };
    return cuatro(estado) + cuatro(error);
}

bool leerCodigos(const QByteArray& datos, int& estado, int& error)
{
    if (datos.size() < 8)
        return false;
    for (int i = 0; i < 8; ++i)
        if (datos[i] < '0' || datos[i] > '9')
            return false;
    // The eight bytes are known digits, so toInt cannot fail here; any bytes after the eighth are
    // left for the caller.
    estado = datos.left(4).toInt();
    error = datos.mid(4, 4).toInt();
    return true;
}

void Lector::reiniciar()
{
    estado_ = FUERA;
    desbordado_ = false;
    enCurso_ = 0;
    cuerpo_.clear();
}

Lector::Evento Lector::empujar(char b)
{
    // Every byte after STX is counted, DLE included, so at ETX this is the frame's length on the
    // wire; a 5-byte body with one escaped byte takes 1 + 6 + 1 = 8.
    if (estado_ != FUERA)
        ++enCurso_;
    switch (estado_) {
    case FUERA:
        // Junk between frames is skipped; only STX starts a frame.
        if (b == STX) {
            estado_ = DENTRO;
            desbordado_ = false;
            enCurso_ = 1;
            cuerpo_.clear();
        }
        return NADA;
    case DENTRO:
        if (b == STX) {
            // A frame cut off by the start of the next one: report the damaged
            // one and read on into the new one.
            cuerpo_.clear();
            desbordado_ = false;
            enCurso_ = 1;
            return MALA;
        }
        if (b == ETX)
            return cerrar();
        if (b == DLE) {
            estado_ = ESCAPE;
            return NADA;
        }
        break;
    case ESCAPE:
        if (b == STX) {
            cuerpo_.clear();
            desbordado_ = false;
            enCurso_ = 1;
            estado_ = DENTRO;
            return MALA;
        }
        if (b == ETX) {
            reiniciar();
            return MALA;
        }
        // DLE 0x22 yields 0x02 (STX); DLE 0x41 yields 0x61, which is not special, so the byte is
        // stored but the frame is marked damaged.
        b = char(b ^ 0x20);
        if (!esEspecial(b))
            desbordado_ = true;  // an escape that stands for nothing: damaged
        estado_ = DENTRO;
        break;
    }
    // Bytes past MAX_CUERPO are dropped while reading goes on to ETX, so an overlong frame ends as
    // one MALA.
    if (cuerpo_.size() < MAX_CUERPO)
        cuerpo_ += b;
    else
        desbordado_ = true;
    return NADA;
}

Lector::Evento Lector::cerrar()
{
    // Fewer than 5 bytes cannot hold the three header bytes and the CRC; the copies are taken
    // before reiniciar clears the members.
    const bool mala = desbordado_ || cuerpo_.size() < 5;
    QByteArray cuerpo = cuerpo_;
    const int largo = enCurso_;
    reiniciar();
    if (mala)
        return MALA;
    const int n = cuerpo.size();
    const quint16 recibido = quint16((quint8(cuerpo[n - 2]) << 8) | quint8(cuerpo[n - 1]));
    cuerpo.chop(2);
    // The CRC covers the header and data only, the same bytes codificar summed before escaping.
    if (crc16(cuerpo) != recibido)
        return MALA;
    trama_.secuencia = quint8(cuerpo[0]);
    trama_.tipo = cuerpo[1];
    trama_.intento = quint8(cuerpo[2]);
    trama_.datos = cuerpo.mid(3);
    largoTrama_ = largo;
    return TRAMA;
}

}  // namespace fpframe
