// The emulator's command interpreter (fpemu::FiscalEngine, through ejecutar
// and estado only) fed sequences of command texts.
//  - It never crashes, whatever the bytes.
//  - A refused command changes nothing: every figure the engine shows and
//    every status answer stay as they were. A status request changes nothing.
//  - The S1 and S2 answers keep their lengths, and every position that held
//    a digit at the start still holds one, so the link's fields always parse.
//  - An open document's figures stay within what S2 can show.
// Input: command texts separated by LF (no valid command holds a control byte).

#include "FiscalEngine.h"
#include "Propiedad.h"

#include <QDateTime>
#include <QList>

#include <cstdint>

namespace {

using fpemu::FiscalEngine;

const QByteArray Estados[] = {"S1", "S2", "S3", "S4", "S5"};

struct Foto {
    QList<qint64> cifras;
    QList<QByteArray> respuestas;
    bool operator==(const Foto& o) const { return cifras == o.cifras && respuestas == o.respuestas; }
};

Foto foto(FiscalEngine& m)
{
    Foto f;
    f.cifras = {m.documentoAbierto(),       m.esNotaCredito(),     m.noFiscalAbierto(),
                m.subtotalCentimos(),       m.impuestoCentimos(),  m.porPagarCentimos(),
                m.totalDiaCentimos(),       m.ultimaFactura(),     m.documentosDelDia(),
                m.notasCreditoDiaCentimos(), m.ultimaNotaCredito(), m.notasCreditoDelDia(),
                m.ultimoNoFiscal(),         m.ultimoReporteZ(),    m.codigoEstado()};
    for (const QByteArray& s : Estados)
        f.respuestas.append(m.estado(s).texto);
    return f;
}

std::string ver(const Foto& f)
{
    std::string s;
    for (const qint64 c : f.cifras)
        s += std::to_string(c) + " ";
    for (const QByteArray& r : f.respuestas)
        s += fuzz::ver(r) + " ";
    return s;
}

// Where the answer holds digits.
QList<qsizetype> digitos(const QByteArray& r)
{
    QList<qsizetype> d;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (r.at(i) >= '0' && r.at(i) <= '9')
            d.append(i);
    }
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo)
{
    const QByteArray entrada(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
    fpemu::Opciones o;
    o.silencioso = true;
    o.reloj = [] { return QDateTime(QDate(2025, 3, 14), QTime(10, 22, 5)); };
    FiscalEngine motor(o);

    const Foto inicio = foto(motor);
    const QByteArray s1 = inicio.respuestas.at(0), s2 = inicio.respuestas.at(1);
    const QList<qsizetype> digitosS1 = digitos(s1), digitosS2 = digitos(s2);

    std::string hechos;
    Foto antes = inicio;
    for (const QByteArray& comando : entrada.split('\n')) {
        hechos += fuzz::ver(comando) + " ";
        const fpemu::Respuesta r = motor.ejecutar(comando);
        const Foto despues = foto(motor);
        EXIGIR(r.aceptado || despues == antes,
               hechos + "\nbefore " + ver(antes) + "\nafter " + ver(despues));
        EXIGIR(r.aceptado == (r.error == 0), hechos);
        EXIGIR(foto(motor) == despues, hechos + ": a status request changed something");

        const QByteArray& a1 = despues.respuestas.at(0);
        const QByteArray& a2 = despues.respuestas.at(1);
        EXIGIR(a1.size() == s1.size() && a2.size() == s2.size(), hechos + fuzz::ver(a1) + fuzz::ver(a2));
        for (const qsizetype i : digitosS1)
            EXIGIR(a1.at(i) >= '0' && a1.at(i) <= '9', hechos + "S1 " + fuzz::ver(a1));
        for (const qsizetype i : digitosS2)
            EXIGIR(a2.at(i) >= '0' && a2.at(i) <= '9', hechos + "S2 " + fuzz::ver(a2));

        EXIGIR(motor.subtotalCentimos() >= 0 && motor.impuestoCentimos() >= 0, hechos);
        EXIGIR(motor.subtotalCentimos() + motor.impuestoCentimos() <= 99999999, hechos);
        EXIGIR(motor.porPagarCentimos() <= motor.subtotalCentimos() + motor.impuestoCentimos(), hechos);
        antes = despues;
    }
    return 0;
}
