// The emulator's command interpreter (fpemu::FiscalEngine, through ejecutar
// and estado only) fed sequences of command texts.
//  - It never crashes, whatever the bytes.
//  - A refused command changes nothing: every status answer, S1 to S5, stays
//    as it was. A status request changes nothing either.
//  - The S1 and S2 answers keep their lengths, and every position that held
//    a digit at the start still holds one, so the link's fields always parse.
// Input: command texts separated by LF (no valid command holds a control byte).

#include "FiscalEngine.h"
#include "Propiedad.h"

#include <QDateTime>
#include <QList>

#include <cstdint>

namespace {

using fpemu::FiscalEngine;

const QByteArray Estados[] = {"S1", "S2", "S3", "S4", "S5"};

// All that the engine shows through estado: the day's counters (S1), the open
// document (S2), the rates (S3), the day's figures by rate (S4) and the
// configuration (S5).
QList<QByteArray> foto(FiscalEngine& m)
{
    QList<QByteArray> f;
    for (const QByteArray& s : Estados)
        f.append(m.estado(s).texto);
    return f;
}

std::string ver(const QList<QByteArray>& f)
{
    std::string s;
    for (const QByteArray& r : f)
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

    const QList<QByteArray> inicio = foto(motor);
    const QByteArray s1 = inicio.at(0), s2 = inicio.at(1);
    const QList<qsizetype> digitosS1 = digitos(s1), digitosS2 = digitos(s2);

    std::string hechos;
    QList<QByteArray> antes = inicio;
    for (const QByteArray& comando : entrada.split('\n')) {
        hechos += fuzz::ver(comando) + " ";
        const fpemu::Respuesta r = motor.ejecutar(comando);
        const QList<QByteArray> despues = foto(motor);
        EXIGIR(r.aceptado || despues == antes,
               hechos + "\nbefore " + ver(antes) + "\nafter " + ver(despues));
        EXIGIR(r.aceptado == (r.error == 0), hechos);
        EXIGIR(foto(motor) == despues, hechos + ": a status request changed something");

        const QByteArray& a1 = despues.at(0);
        const QByteArray& a2 = despues.at(1);
        EXIGIR(a1.size() == s1.size() && a2.size() == s2.size(), hechos + fuzz::ver(a1) + fuzz::ver(a2));
        for (const qsizetype i : digitosS1)
            EXIGIR(a1.at(i) >= '0' && a1.at(i) <= '9', hechos + "S1 " + fuzz::ver(a1));
        for (const qsizetype i : digitosS2)
            EXIGIR(a2.at(i) >= '0' && a2.at(i) <= '9', hechos + "S2 " + fuzz::ver(a2));

        antes = despues;
    }
    return 0;
}
