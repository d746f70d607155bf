// The window at any size: every control is shown from its place in form pixels through the
// one mapping of FormScale; the lesson itself never sees anything but form pixels.
#include "desktop/window/main_window.h"

#include "desktop/look/caption_fit.h"
#include "desktop/look/lesson_style.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lesson {

namespace {

QFont scaledFont(const QFont& font, double factor) {
    if (factor == 1.0 || font.pixelSize() <= 0) return font;
    QFont scaled = font;
    scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    return scaled;
}

}  // namespace

void Form1::place(QWidget* control, QWidget* container, const QRect& formRect, const QString& caption,
                  CaptionFit fit) {
    placementOf_[control] = placements_.size();
    placements_.push_back({control, container, formRect, formRect, control->font(), caption, fit});
    showAtScale(placements_.back());
}

QPoint Form1::formOrigin(const QWidget* container) const {
    QPoint origin;
    for (const QWidget* c = container; c && c != this;) {
        const Placement& p = placements_.at(placementOf_.at(c));
        origin += p.formRect.topLeft();
        c = p.container;
    }
    return origin;
}

QRect Form1::shownRect(const Placement& placement) const { return shownRect(placement, scale_); }

QRect Form1::shownRect(const Placement& placement, const FormScale& scale) const {
    const QPoint origin = formOrigin(placement.container);
    // Edges are mapped in the window's coordinates, so controls that line up in the form line
    // up on screen, whichever container they belong to. A control that the lesson moves keeps
    // the size that the scale gives it at its stored place: mapped edge by edge elsewhere, it
    // could come out a pixel wider or narrower, and differ between a window resized after
    // the move and one that had its size before.
    QRect shown = scale.rect(placement.storedRect.translated(origin));
    shown.moveTopLeft(scale.point(placement.formRect.topLeft() + origin));
    if (placement.container != this) shown.translate(-scale.point(origin));
    return shown;
}

void Form1::showAtScale(const Placement& placement) {
    if (auto* surface = qobject_cast<Surface*>(placement.control)) {
        surface->place(shownRect(placement), scale_.factor());
        return;
    }
    showAt(placement, *placement.control, scale_);
}

void Form1::showAt(const Placement& placement, QWidget& control, const FormScale& scale) const {
    const double factor = scale.factor();
    const QRect shown = shownRect(placement, scale);
    // Captions are fitted afresh at each scale: text does not scale exactly with its size.
    const QFont font = scaledFont(placement.font, factor);
    control.setGeometry(shown);
    switch (placement.fit) {
    case CaptionFit::None: control.setFont(font); break;
    case CaptionFit::Box: control.setFont(fitCaptionFont(font, placement.caption, shown.width())); break;
    case CaptionFit::AutoSizedBox: {
        const QFont fitted = fitCaptionFont(font, placement.caption, shown.width());
        control.setFont(fitted);
        // It grows down as far as its caption's ink ("(分)"'s parentheses), never wider.
        const int depth = captionDepth(fitted, placement.caption);
        if (depth > shown.height()) control.resize(shown.width(), depth);
        break;
    }
    case CaptionFit::ButtonFace:
        control.setFont(font);
        control.setFont(fitCaptionFont(font, placement.caption, buttonCaptionWidth(control)));
        break;
    }
}

QPoint Form1::formPos(const QWidget& control) const {
    return placements_.at(placementOf_.at(&control)).formRect.topLeft();
}

void Form1::moveTo(QWidget& control, QPoint formPos) {
    Placement& placement = placements_.at(placementOf_.at(&control));
    placement.formRect.moveTopLeft(formPos);
    // A move keeps the size and font that the scale gave the control.
    control.move(shownRect(placement).topLeft());
}

void Form1::applyScale(const FormScale& scale) {
    if (scale == scale_) return;
    scale_ = scale;
    for (const Placement& placement : placements_) showAtScale(placement);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The window's size, not the event's: going full screen under openbox, the last resize
    // event can carry a size that the window no longer has.
    applyScale(FormScale::fitting(size()));
}

void Form1::fitToAvailableScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Room for the window frame, which is unknown before the window is first shown.
    const QSize frame(16, 48);
    const QSize room = screen->availableGeometry().size() - frame;
    const FormScale start = FormScale::of(std::min(1.0, FormScale::fitting(room).factor()));
    resize(start.windowSize().expandedTo(minimumSize()));
}

void Form1::toggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

}  // namespace lesson
