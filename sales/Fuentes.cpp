#include "Fuentes.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QSet>

namespace fuentes {

namespace {

// Where fonts-wine puts its fonts.
const QString CarpetaFuentesWine = QStringLiteral("/usr/share/wine/fonts");

// Families that were missing when the mapping was made, so a stand-in draws them.
QSet<QString>& Sustituidas()
{
    static QSet<QString> familias;
    return familias;
}

bool mapeado = false;

}  // namespace

const std::vector<Sustituto>& Sustitutos()
{
    // Tahoma took over from MS Sans Serif as the Windows dialog face and
    // keeps its narrow proportions: the port box's "COM19" fits its 44 px in
    // Tahoma and not in an Arial-metric face (the stand-in where Wine's Tahoma
    // is missing). DejaVu Sans, from Bitstream Vera, has Verdana's wide
    // proportions. Franklin Gothic Demi is a narrow semi-bold face.
    static const std::vector<Sustituto> tabla = {
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")}, QString()},
        {QStringLiteral("Tahoma"), {QStringLiteral("Liberation Sans")}, QString()},
        {QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")}, QString()},
        {QStringLiteral("Franklin Gothic Demi"),
         {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")},
         QStringLiteral("Bold")},
    };
    return tabla;
}

void MapearFamilias()
{
    if (mapeado)
        return;
    mapeado = true;
    // Only the regular face: Wine's bold face is drawn with strokes hardly
    // heavier than the regular one, so bold captions would read as regular.
    // Without it the bold is synthesized from the regular face, as Windows
    // drew MS Sans Serif in bold.
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        const QString tahoma = QDir(CarpetaFuentesWine).filePath(QStringLiteral("tahoma.ttf"));
        if (QFile::exists(tahoma))
            QFontDatabase::addApplicationFont(tahoma);
    }
    for (const Sustituto& s : Sustitutos()) {
        if (QFontDatabase::hasFamily(s.disenada))
            continue;
        Sustituidas().insert(s.disenada);
        QFont::insertSubstitutions(s.disenada, s.libres);
    }
}

void AjustarCara(QFont& fuente)
{
    MapearFamilias();
    const QString familia = fuente.family();
    if (!Sustituidas().contains(familia))
        return;
    for (const Sustituto& s : Sustitutos())
        if (s.disenada == familia && !s.cara.isEmpty())
            fuente.setStyleName(s.cara);
}

}  // namespace fuentes
