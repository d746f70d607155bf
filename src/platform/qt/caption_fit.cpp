/*
 * Narrows a caption's font until the text fits a width, each step going on from the last: closer
 * letters if the caption has spaces, then condensed glyphs, then smaller letters. Also words the
 * advice for a system without a Japanese font.
 */
#include "platform/qt/caption_fit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace lesson {

namespace {

int advance(const QFont& font, const QString& caption) { return QFontMetrics(font).horizontalAdvance(caption); }

// Synthetic condensing beyond this reads badly; smaller letters are better then.
constexpr int narrowestStretch = 50;

}  // namespace

QFont fitCaptionFont(const QFont& font, const QString& caption, int width) {
    QFont fitted = font;
    int wide = advance(fitted, caption);
    // An empty caption must leave here, as its size is a divisor below.
    if (wide <= width || width <= 0 || caption.isEmpty()) return fitted;

    // Qt applies no word spacing to U+3000, so the letter spacing closes a spaced caption up.
    if (caption.contains(u' ') || caption.contains(u'\u3000')) {
        // Negative, since wide > width: 100 pixels into 80 over 5 characters gives -4 each.
        fitted.setLetterSpacing(QFont::AbsoluteSpacing, static_cast<qreal>(width - wide) / caption.size());
        wide = advance(fitted, caption);
        if (wide <= width) return fitted;
    }

    // Starts from an estimate: 80 of 100 begins at 80, while 40 of 100 is raised to 50 and tried
    // once.
    for (int stretch = std::max(narrowestStretch, 100 * width / wide); stretch >= narrowestStretch; --stretch) {
        fitted.setStretch(stretch);
        wide = advance(fitted, caption);
        if (wide <= width) return fitted;
    }

    const bool inPixels = fitted.pixelSize() > 0;
    // Ends at size 1 even if the text is still too wide.
    for (int size = inPixels ? fitted.pixelSize() : fitted.pointSize(); size > 1 && wide > width; --size) {
        if (inPixels)
            fitted.setPixelSize(size - 1);
        else
            fitted.setPointSize(size - 1);
        wide = advance(fitted, caption);
    }
    return fitted;
}

QString missingJapaneseFontAdvice() {
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) return {};
    return QStringLiteral("park-to-station: no installed font covers Japanese, so the captions cannot be read; "
                          "install the package fonts-ipafont-gothic (apt install fonts-ipafont-gothic)");
}

}  // namespace lesson
