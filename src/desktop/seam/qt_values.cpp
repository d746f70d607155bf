/*
 * Converts text by its length, needing no terminator, and colours byte by byte: 0x00FF8000 becomes
 * red 0, green 128, blue 255.
 */
#include "desktop/seam/qt_values.h"

namespace lesson {

QString qs(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QColor colourFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace lesson
