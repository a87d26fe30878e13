// The frame codec of the printer line, through its public interface only
// (fpframe::codificar, fpframe::Lector and its largoTrama, the status codes).
//  - Whatever bytes reach it, the reader neither crashes nor hands out a
//    frame that does not encode back to one it reads the same.
//  - After any junk on the line, a whole frame is read as exactly that frame,
//    once, at its last byte, and the reader gives its length on the line.
//  - A frame sent damaged is never read as a frame.
//  - Status and error codes read back as written (clamped to 0..9999).
// Input: sequence, kind and attempt bytes, one byte giving how much of the
// rest is junk, the junk, then the frame's data.

#include "Propiedad.h"
#include "Trama.h"

#include <cstdint>

namespace {

using fpframe::Lector;
using fpframe::Trama;

bool iguales(const Trama& a, const Trama& b)
{
    return a.secuencia == b.secuencia && a.tipo == b.tipo && a.intento == b.intento
           && a.datos == b.datos;
}

std::string ver(const Trama& t)
{
    return "seq " + std::to_string(t.secuencia) + " kind " + std::to_string(int(t.tipo))
           + " attempt " + std::to_string(t.intento) + " data " + fuzz::ver(t.datos);
}

// Feeds the bytes; each frame read must read again the same once encoded.
void alimentar(Lector& lector, const QByteArray& bytes)
{
    for (const char b : bytes) {
        if (lector.empujar(b) != Lector::TRAMA)
            continue;
        const Trama t = lector.trama();
        EXIGIR(t.datos.size() <= fpframe::MAX_CUERPO - 5, ver(t));
        Lector otro;
        const QByteArray otraVez = fpframe::codificar(t);
        int leidas = 0;
        for (const char c : otraVez) {
            if (otro.empujar(c) == Lector::TRAMA) {
                ++leidas;
                EXIGIR(iguales(otro.trama(), t), ver(t) + " read back as " + ver(otro.trama()));
            }
        }
        EXIGIR(leidas == 1, ver(t));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    if (largo < 4)
        return 0;
    const QByteArray resto(reinterpret_cast<const char*>(datos + 4), static_cast<qsizetype>(largo - 4));
    const QByteArray basura = resto.left(datos[3]);

    Trama t;
    t.secuencia = datos[0];
    t.tipo = static_cast<char>(datos[1]);
    t.intento = datos[2];
    t.datos = resto.mid(basura.size());

    Lector lector;
    alimentar(lector, resto);  // the whole input as a stream of its own

    lector.reiniciar();
    alimentar(lector, basura);
    const QByteArray entera = fpframe::codificar(t);
    for (qsizetype i = 0; i < entera.size(); ++i) {
        const Lector::Evento e = lector.empujar(entera.at(i));
        if (i + 1 < entera.size()) {
            EXIGIR(e != Lector::TRAMA, "junk " + fuzz::ver(basura) + " frame " + ver(t));
        } else {
            EXIGIR(e == Lector::TRAMA, "junk " + fuzz::ver(basura) + " frame " + ver(t));
            EXIGIR(iguales(lector.trama(), t),
                   "junk " + fuzz::ver(basura) + " frame " + ver(t) + " read " + ver(lector.trama()));
            EXIGIR(lector.largoTrama() == entera.size(),
                   "junk " + fuzz::ver(basura) + " frame " + ver(t) + " length "
                       + std::to_string(lector.largoTrama()));
        }
    }
    EXIGIR(!lector.dentroDeTrama(), ver(t));

    const QByteArray danada = fpframe::codificar(t, true);
    Lector otro;
    for (const char b : danada)
        EXIGIR(otro.empujar(b) != Lector::TRAMA, "damaged " + ver(t));

    const int estado = static_cast<int8_t>(datos[0]) * 97;
    const int error = static_cast<int8_t>(datos[2]) * 89;
    int e = -1, r = -1;
    EXIGIR(fpframe::leerCodigos(fpframe::codificarCodigos(estado, error) + t.datos, e, r), ver(t));
    EXIGIR(e == qBound(0, estado, 9999) && r == qBound(0, error, 9999), ver(t));
    return 0;
}
