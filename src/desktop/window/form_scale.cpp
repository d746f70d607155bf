/*
 * Maps form pixels to window pixels as an offset plus the rounded product of length and factor;
 * fitting() derives both from a window's size, while of() leaves the offset at zero.
 */
#include "desktop/window/form_scale.h"

#include <cmath>

namespace lesson {

namespace {

int scaled(double length, double factor) { return static_cast<int>(std::lround(length * factor)); }

}  // namespace

FormScale FormScale::fitting(QSize window) {
    FormScale scale;
    scale.factor_ = layout::fitFactor(window.width(), window.height());
    const QSize shown = scale.windowSize();
    // Halving drops the remainder: 7 spare pixels give 3 on the left and 4 on the right.
    scale.offset_ = {(window.width() - shown.width()) / 2, (window.height() - shown.height()) / 2};
    return scale;
}

FormScale FormScale::of(double factor) {
    FormScale scale;
    scale.factor_ = factor;
    return scale;
}

QSize FormScale::windowSize() const {
    return {scaled(formSize.width(), factor_), scaled(formSize.height(), factor_)};
}

int FormScale::x(double formX) const { return offset_.x() + scaled(formX, factor_); }
int FormScale::y(double formY) const { return offset_.y() + scaled(formY, factor_); }

QRect FormScale::rect(const QRect& formRect) const {
    const int left = x(formRect.left());
    const int top = y(formRect.top());
    // At factor 1.5, left 1 and width 1 map to edges 2 and 3.
    return {left, top, x(formRect.left() + formRect.width()) - left, y(formRect.top() + formRect.height()) - top};
}

}  // namespace lesson
