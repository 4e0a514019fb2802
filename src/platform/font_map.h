#pragma once

// Font names in chat text are Windows names ("Comic Sans MS", "Arial", ...).
// Where a font of that name is not installed, fontconfig's nearest match can
// be far off (for "Comic Sans MS" a calligraphic script face), so text is
// shown in a chosen look-alike instead, and a name with neither the font
// nor a look-alike installed is shown in a plain sans-serif face. A name
// that is installed is always used as it is.

#include <QString>
#include <QStringList>

namespace zorbit {

// The family to show `name` in, given the installed families: the name
// itself when installed (letter case ignored; the installed spelling is
// returned), else the first installed look-alike of a known Windows name,
// else the first installed sans-serif face, else "sans-serif" (left to
// fontconfig).
QString ChooseFontFamily(const QString& name, const QStringList& installed);

// ChooseFontFamily with this machine's font families. The families are
// read once; the answers are remembered per name. Needs a QGuiApplication.
QString DisplayFontFamily(const QString& name);

}  // namespace zorbit
