// Text that Qt draws as outlines (glyphs larger than 64 device pixels, or through a scaling
// painter) drawn the same whatever was drawn before it.
#pragma once

class QFont;

namespace lesson {

// Call before drawing text in `font`. Qt loads a glyph outline with the sub-pixel offset that
// FreeType was last given for the font file, by whatever glyph of any size was rendered
// last: text shifted by up to 1/32 pixel by the window's history, so that a window resized
// to a size differed from one started at it. This leaves the offset at zero.
void clearOutlineOffset(const QFont& font);

}  // namespace lesson
