// The drawing surface as a plain RGBA pixel buffer: the surface of front ends that have no
// raster library without antialiasing (the browser's canvas antialiases every line, so an
// erase stroke would leave a rim). Lines cover the pixels that stroke_pixels.h gives, as on
// the desktop. No Qt.
//
// Callers draw in form pixels; the buffer holds device pixels (form pixels × scale × device
// pixel ratio). What was drawn since the last Cls is kept (KeptDrawingSurface) and drawn
// afresh when the scale changes, so an erase stroke always meets the pixels of the stroke it
// erases.
#pragma once

#include "core/drawing/kept_drawing.h"

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>

namespace lesson {

// An area of the buffer in device pixels; empty when width or height is 0.
struct DeviceRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    DeviceRect united(const DeviceRect& other) const;
};

class RasterSurface final : public KeptDrawingSurface {
public:
    // A Print is handed to the front end, which rasterises the text with its own fonts and
    // blends it in through blendCoverage().
    using TextPainter = std::function<void(RasterSurface&, const PrintedText&)>;

    RasterSurface(int formWidth, int formHeight, std::uint32_t backColor, double deviceScale = 1.0);

    void setTextPainter(TextPainter painter) { textPainter_ = std::move(painter); }

    // Device pixels per form pixel (the window's scale times the screen's pixel ratio). A new
    // scale makes a new buffer and draws what was kept onto it.
    void setDeviceScale(double deviceScale);
    double deviceScale() const { return deviceScale_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of width() pixels, 4 bytes each: red, green, blue, alpha (always 255).
    const std::uint8_t* pixels() const { return pixels_.get(); }
    std::uint32_t pixelBgr(int x, int y) const;  // &H00BBGGRR of one device pixel

    // Blends `colour` into the buffer at device pixel (x, y) with a coverage mask of
    // width × height bytes (0 = untouched, 255 = colour): how printed text arrives.
    void blendCoverage(int x, int y, int width, int height, const std::uint8_t* coverage, std::uint32_t bgrColour);

    // The area changed since the last call; the front end copies it to the screen.
    DeviceRect takeDirty();

protected:
    void clearPixels() override;
    void render(const Operation& operation) override;

private:
    void rasterise(const Stroke& stroke);
    void fill(std::uint32_t bgrColour);
    void markDirty(const DeviceRect& area);
    std::size_t pixelBytes() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4; }

    int formWidth_, formHeight_;
    double deviceScale_;
    int width_ = 0, height_ = 0;
    // RGBA, width_ × height_; left uninitialised when allocated, since Cls writes every pixel
    // before anything reads one (a zero fill is a byte loop in WebAssembly).
    std::unique_ptr<std::uint8_t[]> pixels_;
    DeviceRect dirty_;
    TextPainter textPainter_;
};

}  // namespace lesson
