#pragma once
// The windows were designed in Windows fonts (MS Sans Serif, Tahoma, Verdana,
// Franklin Gothic Demi) that a Debian machine does not have; its default
// fallback is wider and cuts designed texts. This is the one place that says
// what stands in for each. A control keeps asking for its designed family, so
// where the real font is installed, it is the one drawn.

#include <QFont>
#include <QString>
#include <QStringList>

#include <vector>

namespace fuentes {

struct Sustituto {
    QString disenada;    // the family the windows ask for
    QStringList libres;  // free families that stand in for it, closest first
    QString cara;        // the face of the stand-in to draw, where the designed
                         // weight is part of the family's name; empty: as asked
};

// Every designed family and its stand-ins.
const std::vector<Sustituto>& Sustitutos();

// Registers Wine's Tahoma (it lies outside fontconfig's path) unless a Tahoma
// is installed, and maps every designed family that is not installed to its
// stand-ins. Needs the application object; runs once, later calls do nothing.
void MapearFamilias();

// For a font of a designed family whose weight its name carries (Franklin
// Gothic Demi), while a stand-in draws it: asks for the stand-in's face of that
// weight. Family, size and bold() stay as designed. Other fonts are left as
// they are.
void AjustarCara(QFont& fuente);

}  // namespace fuentes
