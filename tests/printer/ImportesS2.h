#pragma once
// Checks the three amounts of an S2 answer as the labels show them, under
// each locale given.

#include "QtEnGtest.h"
#include "UVav_AvudizeZA.h"

#include <QLocale>

#include <initializer_list>

#include <gtest/gtest.h>

inline const QLocale kEnUs(QLocale::English, QLocale::UnitedStates);
inline const QLocale kEsVe(QLocale::Spanish, QLocale::Venezuela);

struct ImportesS2 {
    QLocale locale;
    const char* subtotal;
    const char* impuesto;
    const char* total;
};

inline void comprobarImportesS2(const QString& s2, std::initializer_list<ImportesS2> casos)
{
    for (const ImportesS2& c : casos) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        EXPECT_EQ(ImporteDe(s2, CamposS2::Subtotal), QLatin1String(c.subtotal));
        EXPECT_EQ(ImporteDe(s2, CamposS2::Impuesto), QLatin1String(c.impuesto));
        EXPECT_EQ(ImporteDe(s2, CamposS2::Total), QLatin1String(c.total));
    }
}
