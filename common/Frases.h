#pragma once
// The cashier's messages are put together from sentences written in several
// places (a file's error, what it means for billing, what to do next). Each
// piece may or may not end with its full stop; joined here, every sentence
// ends with exactly one.

#include <QString>

namespace frases {

// The text as a finished sentence: trimmed, with a full stop unless it
// already ends one.
inline QString Cerrar(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return t;
    const QChar ultimo = t.back();
    if (ultimo == u'.' || ultimo == u'!' || ultimo == u'?')
        return t;
    return t + u'.';
}

// Two texts as consecutive sentences. An empty piece adds nothing.
inline QString Unir(const QString& primera, const QString& segunda)
{
    if (segunda.trimmed().isEmpty())
        return Cerrar(primera);
    if (primera.trimmed().isEmpty())
        return Cerrar(segunda);
    return Cerrar(primera) + u' ' + Cerrar(segunda);
}

}  // namespace frases
