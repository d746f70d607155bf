// Fitting captions into the stored boxes with whatever Japanese face is installed.
#pragma once

#include <QFont>
#include <QString>

namespace lesson {

// The font in which `caption` fits `width` pixels: `font` itself when it fits. Otherwise a
// caption spaced with blanks is first closed up (the blanks are wider in our faces than in
// the original's), then the face is condensed, and smaller only as the last resort. Pass the
// control's font before any fitting; a change of scale calls it again with the new font.
QFont fitCaptionFont(const QFont& font, const QString& caption, int width);

// How far below its top a caption set at the top of its box reaches with its ink, as the
// lesson's style places it: the height that an auto-sized label needs.
int captionDepth(const QFont& font, const QString& caption);

// One line for standard error when no installed font covers Japanese, naming the package
// that supplies the lesson's face; empty when one is installed.
QString missingJapaneseFontAdvice();

}  // namespace lesson
