/*
 * Keeps a line's end points and, when one changes, has the canvas repaint the area covered before
 * and after.
 */
#include "desktop/seam/line_control.h"

#include "desktop/seam/surface.h"

#include <algorithm>
#include <cmath>

namespace lesson {

LineControl::LineControl(Surface* canvas, QColor borderColor, int borderWidth, float x1, float y1, float x2,
                         float y2)
    : canvas_(canvas), borderColor_(borderColor), borderWidth_(borderWidth), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

// Rounds outward, with the ends in either order: x from 10.2 to 20.5 at width 2 spans 8 to 23.
QRect LineControl::bounds() const {
    const int pad = borderWidth_;
    const QRect ends = QRect(QPoint(static_cast<int>(std::floor(std::min(x1_, x2_))),
                                    static_cast<int>(std::floor(std::min(y1_, y2_)))),
                             QPoint(static_cast<int>(std::ceil(std::max(x1_, x2_))),
                                    static_cast<int>(std::ceil(std::max(y1_, y2_)))));
    return ends.adjusted(-pad, -pad, pad, pad);
}

// `coordinate` is one of the fields that bounds() reads, so the old area must be taken before the
// assignment.
void LineControl::move(float& coordinate, float value) {
    if (coordinate == value) return;
    const QRect before = bounds();
    coordinate = value;
    if (canvas_) canvas_->updateFormArea(before.united(bounds()));
}

}  // namespace lesson
