// The lesson's values as Qt's: its UTF-16 texts as QString, its &H00BBGGRR colours as QColor.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <string_view>

namespace lesson {

// The lesson's UTF-16 text (captions, number texts) as a QString.
QString qs(std::u16string_view text);

// A colour written &H00BBGGRR: red in the low byte, blue in the third.
QColor colourFromBgr(std::uint32_t bgr);

}  // namespace lesson
