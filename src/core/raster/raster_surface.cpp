#include "core/raster/raster_surface.h"

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

constexpr double sampleBias = 1.0 / 1024;

int deviceSize(int formSize, double deviceScale) {
    return std::max(1, static_cast<int>(std::lround(formSize * deviceScale)));
}

}  // namespace

DeviceRect DeviceRect::united(const DeviceRect& other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
}

RasterSurface::RasterSurface(int formWidth, int formHeight, std::uint32_t backColor, double deviceScale)
    : KeptDrawingSurface(backColor), formWidth_(formWidth), formHeight_(formHeight), deviceScale_(0) {
    setDeviceScale(deviceScale);
}

void RasterSurface::setDeviceScale(double deviceScale) {
    const int width = deviceSize(formWidth_, deviceScale);
    const int height = deviceSize(formHeight_, deviceScale);
    if (deviceScale == deviceScale_ && width == width_ && height == height_) return;
    deviceScale_ = deviceScale;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    redrawKept();
}

void RasterSurface::clearPixels() {
    fill(backColor());
    markDirty({0, 0, width_, height_});
}

void RasterSurface::fill(std::uint32_t bgrColour) {
    const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(bgrColour & 0xFF),
                                  static_cast<std::uint8_t>((bgrColour >> 8) & 0xFF),
                                  static_cast<std::uint8_t>((bgrColour >> 16) & 0xFF), 255};
    // One pixel, then the filled part copied onto what follows it, doubling: a few large
    // copies instead of one per pixel (Cls fills a full-HD buffer).
    std::copy(rgba, rgba + 4, pixels_.begin());
    for (std::size_t filled = 4; filled < pixels_.size(); filled *= 2)
        std::copy_n(pixels_.begin(), std::min(filled, pixels_.size() - filled), pixels_.begin() + filled);
}

void RasterSurface::render(const Operation& operation) {
    if (const auto* s = std::get_if<Stroke>(&operation))
        rasterise(*s);
    else if (textPainter_)
        textPainter_(*this, std::get<PrintedText>(operation));
}

void RasterSurface::rasterise(const Stroke& s) {
    // The capsule around the segment: every pixel whose centre lies within half the width of
    // it. Round caps come with it, and a zero-length segment is a dot. No antialiasing, so an
    // erase stroke in the background colour leaves no rim.
    // A form coordinate names a pixel, as on the desktop: the line at Y 100 runs through the
    // middle of pixel row 100.
    const double k = deviceScale_;
    const double ax = (s.x1 + 0.5) * k, ay = (s.y1 + 0.5) * k, bx = (s.x2 + 0.5) * k, by = (s.y2 + 0.5) * k;
    // Thinner than a pixel, a stroke could miss every pixel centre along its way.
    const double radius = std::max(s.width * k / 2.0, 0.5);
    const double r2 = radius * radius;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;

    const int left = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - radius)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(ax, bx) + radius)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - radius)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(ay, by) + radius)));
    if (left > right || top > bottom) return;

    const std::uint8_t red = s.bgrColour & 0xFF, green = (s.bgrColour >> 8) & 0xFF, blue = (s.bgrColour >> 16) & 0xFF;
    for (int py = top; py <= bottom; ++py) {
        // Sampled a hair off the pixel's centre: a centre exactly on the capsule's edge (the
        // rows beside a line of even width) then falls on one side only.
        const double cy = py + 0.5 + sampleBias;
        std::uint8_t* row = &pixels_[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width_)) * 4];
        for (int px = left; px <= right; ++px) {
            const double cx = px + 0.5 + sampleBias;
            double t = length2 > 0 ? ((cx - ax) * dx + (cy - ay) * dy) / length2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = cx - (ax + t * dx), ey = cy - (ay + t * dy);
            if (ex * ex + ey * ey > r2) continue;
            std::uint8_t* p = row + static_cast<std::size_t>(px) * 4;
            p[0] = red;
            p[1] = green;
            p[2] = blue;
            p[3] = 255;
        }
    }
    markDirty({left, top, right - left + 1, bottom - top + 1});
}

void RasterSurface::blendCoverage(int x, int y, int width, int height, const std::uint8_t* coverage,
                                  std::uint32_t bgrColour) {
    const int colour[3] = {static_cast<int>(bgrColour & 0xFF), static_cast<int>((bgrColour >> 8) & 0xFF),
                           static_cast<int>((bgrColour >> 16) & 0xFF)};
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, width_), bottom = std::min(y + height, height_);
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            const int alpha = coverage[static_cast<std::size_t>(py - y) * static_cast<std::size_t>(width) + (px - x)];
            if (alpha == 0) continue;
            std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + px) * 4];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((colour[c] * alpha + p[c] * (255 - alpha) + 127) / 255);
        }
    }
    if (left < right && top < bottom) markDirty({left, top, right - left, bottom - top});
}

std::uint32_t RasterSurface::pixelBgr(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x) * 4];
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

void RasterSurface::markDirty(const DeviceRect& area) { dirty_ = dirty_.united(area); }

DeviceRect RasterSurface::takeDirty() {
    const DeviceRect area = dirty_;
    dirty_ = {};
    return area;
}

}  // namespace lesson
