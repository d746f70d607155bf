// Text that Qt draws as outlines (glyphs larger than 64 device pixels) drawn the same whatever
// was drawn before it.
#pragma once

class QFont;

namespace lesson {

// Qt's glyph cache takes glyphs up to this size in device pixels (fixed when Qt is built);
// larger ones it draws as outlines.
constexpr int largestCachedGlyph = 64;

// Call before drawing text in `font`, magnified `deviceScale` times on the device. Qt loads a
// glyph outline with the sub-pixel offset that FreeType was last given for the font's file,
// by whatever glyph of any size was rendered before: text shifted by up to 1/32 pixel by the
// window's history, so that a window resized to a size differed from one started at it.
// This sets the offset back to none; smaller text, which Qt renders from its glyph cache,
// needs nothing.
void clearOutlineOffset(const QFont& font, double deviceScale);

}  // namespace lesson
