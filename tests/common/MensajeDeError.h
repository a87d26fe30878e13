#pragma once
// The text of the Error an action throws, or an empty text when it throws
// none: tests check that the message names what was wrong.

#include "Errores.h"

#include <QString>

#include <optional>

template <typename F>
QString mensajeDeError(F&& accion)
{
    try {
        accion();
    } catch (const Error& e) {
        return e.mensaje();
    }
    return QString();
}

// The Error itself, for tests that read both of its texts; none when the
// action throws none.
template <typename F>
std::optional<Error> errorDe(F&& accion)
{
    try {
        accion();
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}
