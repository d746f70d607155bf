// The look of the lesson's controls: colours from &H00BBGGRR and the lesson's font.
#pragma once

#include "core/seam/drawing_surface.h"
#include "desktop/seam/qt_values.h"

#include <QFont>

namespace lesson {

// The lesson's font family as stored in the layout; main() maps it onto installed fonts.
inline constexpr const char16_t* lessonFontFamily = u"ＭＳ Ｐゴシック";

// Registers the substitutes for the lesson's font (IPAPGothic has the same metrics).
void installFontSubstitutions();

// The lesson's font at a size in points, as pixels (pointsToPixels); Qt's device pixel ratio
// and the window's scale do the rest.
QFont lessonFont(double points, bool bold = false);

}  // namespace lesson
