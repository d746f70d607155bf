// A window that shows the form at a scale. The look scales what Fusion draws in fixed pixels
// (check boxes' indicators, frames, the combo box's arrow) by the scale of the window that
// holds a control; the window implements this to tell it.
#pragma once

namespace lesson {

class ScaledForm {
public:
    // The factor from form pixels to the window's pixels.
    virtual double formScaleFactor() const = 0;

protected:
    ~ScaledForm() = default;
};

}  // namespace lesson
