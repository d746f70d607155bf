// The one mapping from form pixels (the stored 1023 × 618 layout) to the window's pixels.
// The lesson always speaks form pixels; the window shows the form at scale s, centred.
#pragma once

#include "core/form/layout.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lesson {

class FormScale {
public:
    static constexpr QSize formSize{layout::formWidth, layout::formHeight};

    FormScale() = default;
    // The largest scale at which the whole form fits the window (layout::fitFactor), centred.
    static FormScale fitting(QSize window);
    // The scale s with the form centred in a window of the form's size at s.
    static FormScale of(double factor);

    double factor() const { return factor_; }
    QPoint offset() const { return offset_; }
    // The window size that shows the form at this scale without margins.
    QSize windowSize() const;

    int x(double formX) const;
    int y(double formY) const;
    QPoint point(QPoint formPoint) const { return {x(formPoint.x()), y(formPoint.y())}; }
    // Each edge is mapped on its own, so neighbours that share an edge keep sharing it.
    QRect rect(const QRect& formRect) const;

    bool operator==(const FormScale&) const = default;

private:
    double factor_ = 1.0;
    QPoint offset_;
};

}  // namespace lesson
