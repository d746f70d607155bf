// What every raster implementation of the drawing surface shares: the surface's state
// (DrawWidth, CurrentX/Y, FontSize, ForeColor) and the drawing kept since the last Cls, so
// that a front end can draw it afresh at a new scale and every erase stroke again meets
// exactly the pixels of the stroke it erases. A front end supplies the pixels. No Qt.
#pragma once

#include "core/seam/drawing_surface.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace lesson {

class KeptDrawingSurface : public DrawingSurface {
public:
    // A line, its ends in a fixed order (see line()), in form pixels.
    struct Stroke {
        float x1, y1, x2, y2;
        int width;
        std::uint32_t bgrColour;
    };
    // A Print: the text's top-left and its font's size in form pixels.
    struct PrintedText {
        float x, y;
        double pixelSize;
        std::uint32_t bgrColour;
        std::u16string text;
    };
    using Operation = std::variant<Stroke, PrintedText>;

    // The operations of DrawingSurface.
    void cls() final;
    void setDrawWidth(int width) final { drawWidth_ = width; }
    int drawWidth() const final { return drawWidth_; }
    void line(float x1, float y1, float x2, float y2) final;
    void line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) final;
    void setCurrentX(float x) final { currentX_ = x; }
    void setCurrentY(float y) final { currentY_ = y; }
    void setFontSize(double points) final { fontSize_ = points; }
    double fontSize() const final { return fontSize_; }
    void print(std::u16string_view text) final;

    std::uint32_t backColor() const { return backColor_; }

    // The drawing operations kept since the last Cls: an operation that a later one covers
    // entirely (the same stroke again, or its erase stroke) is dropped, so this stays small.
    std::size_t keptOperations() const { return kept_.size(); }

protected:
    explicit KeptDrawingSurface(std::uint32_t backColor) : backColor_(backColor) {}

    // The front end's pixels: the whole surface in the background colour, and one operation.
    virtual void clearPixels() = 0;
    virtual void render(const Operation& operation) = 0;
    // Draws everything kept onto fresh pixels, after a change of scale or screen.
    void redrawKept();

private:
    void stroke(float x1, float y1, float x2, float y2, std::uint32_t bgrColour);
    void keep(Operation operation);

    std::vector<Operation> kept_;
    std::uint32_t backColor_;
    std::uint32_t foreColor_ = 0x000000;  // never set: black
    int drawWidth_ = 1;
    float currentX_ = 0;
    float currentY_ = 0;
    double fontSize_ = 9;
};

}  // namespace lesson
