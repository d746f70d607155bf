#include "core/drawing/kept_drawing.h"

#include <algorithm>
#include <utility>

namespace lesson {

void KeptDrawingSurface::cls() {
    kept_.clear();
    clearPixels();
}

void KeptDrawingSurface::line(float x1, float y1, float x2, float y2) { stroke(x1, y1, x2, y2, foreColor_); }

void KeptDrawingSurface::line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) {
    stroke(x1, y1, x2, y2, static_cast<std::uint32_t>(bgrColour) & 0xFFFFFF);
}

void KeptDrawingSurface::stroke(float x1, float y1, float x2, float y2, std::uint32_t bgrColour) {
    // Both ends in one fixed order: the rasteriser then gives a stroke and its erase stroke the
    // very same pixels, whatever order the caller named the ends in and at any scale.
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    keep(Stroke{x1, y1, x2, y2, drawWidth_, bgrColour});
}

void KeptDrawingSurface::print(std::u16string_view text) {
    keep(PrintedText{currentX_, currentY_, static_cast<double>(pointsToPixels(fontSize_)), foreColor_,
                     std::u16string(text)});
}

void KeptDrawingSurface::keep(Operation operation) {
    // A stroke covers every pixel of an earlier stroke along the same line at the same width,
    // whatever its colour, so the earlier one no longer shows and need not be drawn again.
    // Text is antialiased and blends with what lies under it, so it is never dropped; only
    // drawgraph prints, right after Cls.
    if (const auto* later = std::get_if<Stroke>(&operation)) {
        std::erase_if(kept_, [later](const Operation& earlier) {
            const auto* s = std::get_if<Stroke>(&earlier);
            return s && s->x1 == later->x1 && s->y1 == later->y1 && s->x2 == later->x2 && s->y2 == later->y2 &&
                   s->width == later->width;
        });
    }
    render(operation);
    kept_.push_back(std::move(operation));
}

void KeptDrawingSurface::redrawKept() {
    clearPixels();
    for (const Operation& operation : kept_) render(operation);
}

}  // namespace lesson
