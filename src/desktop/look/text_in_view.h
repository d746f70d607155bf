// A line edit shows its text at one place for one text, size and font.
#pragma once

class QLineEdit;

namespace lesson {

// Qt scrolls a line edit's text that is wider than its room from where its previous paint
// left it, so the same text in the same box can show a pixel apart, by what the box showed
// before (a resize to a smaller scale, say). Instead the box's room grows by what the text
// lacks, before each paint, so that the text shows where Qt's scroll to its end puts it when
// the text is first set, whatever came before. Text that fits, and text edited elsewhere
// than at its end, are left to Qt. Large text is set unshifted by what was drawn before it
// (desktop/seam/outline_text.h).
void keepWholeTextInView(QLineEdit& box);

}  // namespace lesson
