// The look of the lesson's controls: colours from &H00BBGGRR, the lesson's font, and the
// application set-up every start shares.
#pragma once

#include "core/seam/drawing_surface.h"

#include <QColor>
#include <QFont>

#include <cstdint>
#include <string_view>

class QApplication;

namespace lesson {

// The lesson's UTF-16 text (captions, number texts) as a QString.
QString qs(std::u16string_view text);

// A colour written &H00BBGGRR: red in the low byte, blue in the third.
QColor colourFromBgr(std::uint32_t bgr);

// The lesson's font family as stored in the layout; main() maps it onto installed fonts.
inline constexpr const char16_t* lessonFontFamily = u"ＭＳ Ｐゴシック";

// Registers the substitutes for the lesson's font (IPAPGothic has the same metrics).
void installFontSubstitutions();

// The lesson's font at a size in points, as pixels (pointsToPixels); Qt's device pixel ratio
// and the window's scale do the rest.
QFont lessonFont(double points, bool bold = false);

// The look every start shares, in the program, the tests and the benchmarks: the lesson's
// style over Fusion (the same everywhere), the program's icon and the lesson's fonts.
void configureApplication(QApplication& app);

}  // namespace lesson
