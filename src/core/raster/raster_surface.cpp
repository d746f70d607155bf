#include "core/raster/raster_surface.h"

#include "core/drawing/stroke_pixels.h"

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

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
    pixels_.reset(new std::uint8_t[pixelBytes()]);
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
    std::uint8_t* const pixels = pixels_.get();
    const std::size_t bytes = pixelBytes();
    std::copy(rgba, rgba + 4, pixels);
    for (std::size_t filled = 4; filled < bytes; filled *= 2)
        std::copy_n(pixels, std::min(filled, bytes - filled), pixels + filled);
}

void RasterSurface::render(const Operation& operation) {
    if (const auto* s = std::get_if<Stroke>(&operation))
        rasterise(*s);
    else if (textPainter_)
        textPainter_(*this, std::get<PrintedText>(operation));
}

void RasterSurface::rasterise(const Stroke& s) {
    // No antialiasing, so an erase stroke in the background colour leaves no rim.
    const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(s.bgrColour & 0xFF),
                                  static_cast<std::uint8_t>((s.bgrColour >> 8) & 0xFF),
                                  static_cast<std::uint8_t>((s.bgrColour >> 16) & 0xFF), 255};
    DeviceRect changed;
    for (const PixelRun& run : strokePixels({s.x1, s.y1, s.x2, s.y2, s.width}, deviceScale_, width_, height_)) {
        std::uint8_t* row = &pixels_[(static_cast<std::size_t>(run.y) * static_cast<std::size_t>(width_)) * 4];
        for (int px = run.first; px <= run.last; ++px) std::copy(rgba, rgba + 4, row + static_cast<std::size_t>(px) * 4);
        changed = changed.united({run.first, run.y, run.last - run.first + 1, 1});
    }
    markDirty(changed);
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
