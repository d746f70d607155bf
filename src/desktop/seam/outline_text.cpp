#include "desktop/seam/outline_text.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

namespace lesson {

void clearOutlineOffset(const QFont& font, double deviceScale) {
    if (QFontInfo(font).pixelSize() * deviceScale < largestCachedGlyph) return;
    // A glyph this large is too large for Qt's glyph cache even as metrics, so asking for its
    // advance loads it afresh every time, and every load sets the offset, here to none.
    constexpr int beyondTheGlyphCache = 512;
    QFont huge = font;
    huge.setPixelSize(beyondTheGlyphCache);
    QFontMetrics(huge).horizontalAdvance(QChar(0x516C));  // 公
}

}  // namespace lesson
