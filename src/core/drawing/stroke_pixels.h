// Which device pixels a wide line covers at a scale: one rule for every surface, so the
// desktop and the page show the same graph, and an erase stroke covers exactly the pixels of
// the stroke it erases. No Qt.
//
// The pen is rounded to whole device pixels once per scale (W = width × scale, at least 1),
// and each end of the line is moved to the middle of the W × W block of pixels nearest to it,
// the blocks counted from the graph's axes (so within a pixel of it at scales that are not
// whole). So every grid line is W pixels wide wherever it lies, lines keep their spacing to
// within a pixel, the two axes are bands of one width, and a zero-length line is a round dot
// W pixels across on its point. Caps are round.
#pragma once

#include <vector>

namespace lesson {

// A line from one form point to another, `width` form pixels wide. A form coordinate names a
// pixel: the line at Y 100 runs through the middle of pixel row 100.
struct PenStroke {
    float x1, y1, x2, y2;
    int width;
};

// One row of covered device pixels, from `first` to `last`.
struct PixelRun {
    int y, first, last;
    bool operator==(const PixelRun&) const = default;
};

// The pen's width in device pixels at `deviceScale` device pixels per form pixel.
int devicePenWidth(int width, double deviceScale);

// The pixels of `stroke` at `deviceScale`, clipped to a surface of width × height device
// pixels, row by row from the top. The result is the same whatever order the ends are in.
std::vector<PixelRun> strokePixels(const PenStroke& stroke, double deviceScale, int width, int height);

}  // namespace lesson
