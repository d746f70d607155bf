// The drawing surface `gamen` as the lesson uses it: a persistent raster surface in form
// pixels (origin top-left, Y down) that keeps what is drawn on it until Cls. The desktop
// implements it with Qt (desktop/seam/surface.h), the page with a pixel buffer
// (core/raster/raster_surface.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace lesson {

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Cls: the whole surface takes its background colour again.
    virtual void cls() = 0;

    // DrawWidth: the pen width of later lines, in form pixels.
    virtual void setDrawWidth(int width) = 0;
    virtual int drawWidth() const = 0;

    // Line with both end points, DrawWidth wide, round caps, no antialiasing (an erase stroke
    // in the background colour covers exactly what the same stroke drew): in ForeColor
    // (flags 4) or in an explicit &H00BBGGRR colour (flags 6). Equal ends make a dot.
    virtual void line(float x1, float y1, float x2, float y2) = 0;
    virtual void line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) = 0;

    // CurrentX, CurrentY and FontSize (points) place and size the next Print, which puts the
    // text's top-left there in ForeColor without a background.
    virtual void setCurrentX(float x) = 0;
    virtual void setCurrentY(float y) = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void print(std::u16string_view text) = 0;
};

// A font size in points as pixels, at 96 dots per inch (12 pt is 16 px), so that text fits the
// fixed pixel layout on any screen.
inline int pointsToPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// Printed text is condensed to this share of its width: our gothic's digits are wider than the
// original's, and condensed the metre labels printed at X 0 end left of the position axis at
// X 69, as the layout intends.
inline constexpr int printStretchPercent = 85;

}  // namespace lesson
