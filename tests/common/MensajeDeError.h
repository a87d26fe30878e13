#pragma once
// The text of the Error an action throws, or an empty text when it throws
// none: tests check that the message names what was wrong.

#include "Errores.h"

#include <QString>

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
