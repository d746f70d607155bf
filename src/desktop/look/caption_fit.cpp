#include "desktop/look/caption_fit.h"

#include "desktop/look/lesson_style.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

// From the first letter to the end of the last: Qt's advance counts the letter spacing after
// the last letter too, where it is no ink.
int advance(const QFont& font, const QString& caption) {
    const int spacing = font.letterSpacingType() == QFont::AbsoluteSpacing
                            ? static_cast<int>(std::floor(font.letterSpacing()))
                            : 0;
    return QFontMetrics(font).horizontalAdvance(caption) - spacing;
}

// Synthetic condensing beyond this reads badly; smaller letters are better then.
constexpr int narrowestStretch = 50;

}  // namespace

QFont fitCaptionFont(const QFont& font, const QString& caption, int width) {
    QFont fitted = font;
    int wide = advance(fitted, caption);
    if (wide <= width || width <= 0 || caption.isEmpty()) return fitted;

    // Qt applies no word spacing to U+3000, so the letter spacing closes a spaced caption up,
    // spread over the gaps between the letters.
    if (caption.size() > 1 && (caption.contains(u' ') || caption.contains(u'\u3000'))) {
        const qreal spacing = static_cast<qreal>(width - wide) / (caption.size() - 1);
        fitted.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        wide = advance(fitted, caption);
        if (wide <= width) return fitted;
    }

    for (int stretch = std::max(narrowestStretch, 100 * width / wide); stretch >= narrowestStretch; --stretch) {
        fitted.setStretch(stretch);
        wide = advance(fitted, caption);
        if (wide <= width) return fitted;
    }

    const bool inPixels = fitted.pixelSize() > 0;
    for (int size = inPixels ? fitted.pixelSize() : fitted.pointSize(); size > 1 && wide > width; --size) {
        if (inPixels)
            fitted.setPixelSize(size - 1);
        else
            fitted.setPointSize(size - 1);
        wide = advance(fitted, caption);
    }
    return fitted;
}

int captionDepth(const QFont& font, const QString& caption) {
    const QFontMetrics metrics(font);
    return metrics.ascent() - extraAscent(font) + metrics.tightBoundingRect(caption).bottom() + 1;
}

QString missingJapaneseFontAdvice() {
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) return {};
    return QCoreApplication::applicationName() +
           QStringLiteral(": no installed font covers Japanese, so the captions cannot be read; "
                          "install the package fonts-ipafont-gothic (apt install fonts-ipafont-gothic)");
}

}  // namespace lesson
