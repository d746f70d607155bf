// The drawing surface as a plain RGBA pixel buffer with its own line rasteriser: the surface
// of front ends that have no raster library without antialiasing (the browser's canvas
// antialiases every line, so an erase stroke would leave a rim). No Qt.
//
// Callers draw in form pixels; the buffer holds device pixels (form pixels × scale × device
// pixel ratio). What was drawn since the last Cls is kept as operations and drawn afresh when
// the scale changes, so an erase stroke always meets the pixels of the stroke it erases.
#pragma once

#include "platform/drawing_surface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace lesson {

// An area of the buffer in device pixels; empty when width or height is 0.
struct DeviceRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    DeviceRect united(const DeviceRect& other) const;
};

class RasterSurface final : public DrawingSurface {
public:
    // A Print handed to the front end, which rasterises the text with its own fonts and
    // blends it in through blendCoverage(). Places and sizes are in form pixels.
    struct PrintedText {
        float x, y;        // the text's top-left
        double pixelSize;  // the font's size: points at 96 dots per inch
        std::uint32_t bgrColour;
        std::u16string text;
    };
    using TextPainter = std::function<void(RasterSurface&, const PrintedText&)>;

    RasterSurface(int formWidth, int formHeight, std::uint32_t backColor, double deviceScale = 1.0);

    void setTextPainter(TextPainter painter) { textPainter_ = std::move(painter); }

    // The operations of DrawingSurface.
    void cls() override;
    void setDrawWidth(int width) override { drawWidth_ = width; }
    int drawWidth() const override { return drawWidth_; }
    void line(float x1, float y1, float x2, float y2) override;
    void line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) override;
    void setCurrentX(float x) override { currentX_ = x; }
    void setCurrentY(float y) override { currentY_ = y; }
    void setFontSize(double points) override { fontSize_ = points; }
    double fontSize() const override { return fontSize_; }
    void print(std::u16string_view text) override;

    // Device pixels per form pixel (the window's scale times the screen's pixel ratio). A new
    // scale makes a new buffer and draws what was kept onto it.
    void setDeviceScale(double deviceScale);
    double deviceScale() const { return deviceScale_; }

    int formWidth() const { return formWidth_; }
    int formHeight() const { return formHeight_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of width() pixels, 4 bytes each: red, green, blue, alpha (always 255).
    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::uint32_t pixelBgr(int x, int y) const;  // &H00BBGGRR of one device pixel

    // Blends `colour` into the buffer at device pixel (x, y) with a coverage mask of
    // width × height bytes (0 = untouched, 255 = colour): how printed text arrives.
    void blendCoverage(int x, int y, int width, int height, const std::uint8_t* coverage, std::uint32_t bgrColour);

    // The area changed since the last call; the front end copies it to the screen.
    DeviceRect takeDirty();

    // The drawing operations kept since the last Cls: a stroke that a later one covers
    // entirely (the same stroke again, or its erase stroke) is dropped, so this stays small.
    std::size_t keptOperations() const { return kept_.size(); }

private:
    struct Stroke {
        float x1, y1, x2, y2;  // in a fixed order, so a stroke and its erase rasterise alike
        int width;
        std::uint32_t bgrColour;
    };
    using Operation = std::variant<Stroke, PrintedText>;

    void stroke(float x1, float y1, float x2, float y2, std::uint32_t bgrColour);
    void keep(Operation operation);
    void render(const Operation& operation);
    void rasterise(const Stroke& stroke);
    void fill(std::uint32_t bgrColour);
    void markDirty(const DeviceRect& area);

    int formWidth_, formHeight_;
    std::uint32_t backColor_;
    std::uint32_t foreColor_ = 0x000000;
    double deviceScale_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    DeviceRect dirty_;
    std::vector<Operation> kept_;
    TextPainter textPainter_;
    int drawWidth_ = 1;
    float currentX_ = 0;
    float currentY_ = 0;
    double fontSize_ = 9;
};

}  // namespace lesson
