// The window at any size: every control is shown from its place in form pixels through the
// one mapping of FormScale; the lesson itself never sees anything but form pixels.
#include "window/main_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lesson {

namespace {

// A label's caption must fit its stored box. Our font's ideographic blank is wider than the
// original's, so a caption spaced with blanks ("位　　 置") is closed up to its box (Qt applies
// no word spacing to U+3000, so the letter spacing does it); a caption that still does not fit
// widens its label rather than being cut off.
void fitCaption(QWidget& label, const QString& caption, QRect& place) {
    const bool spaced = caption.contains(u' ') || caption.contains(u'\u3000');
    int width = label.fontMetrics().horizontalAdvance(caption);
    if (width > place.width() && spaced) {
        QFont font = label.font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, static_cast<qreal>(place.width() - width) / caption.size());
        label.setFont(font);
        width = label.fontMetrics().horizontalAdvance(caption);
    }
    place.setWidth(std::max(place.width(), width));
}

QFont scaledFont(const QFont& font, double factor) {
    if (factor == 1.0 || font.pixelSize() <= 0) return font;
    QFont scaled = font;
    scaled.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    return scaled;
}

}  // namespace

void Form1::place(QWidget* control, QWidget* container, const QRect& formRect, const QString& fittedCaption) {
    placementOf_[control] = placements_.size();
    placements_.push_back({control, container, formRect, control->font(), fittedCaption});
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

void Form1::showAtScale(const Placement& placement) {
    const double factor = scale_.factor();
    const QPoint origin = formOrigin(placement.container);
    // Edges are mapped in the window's coordinates, so controls that line up in the form line
    // up on screen, whichever container they belong to.
    QRect shown = scale_.rect(placement.formRect.translated(origin));
    if (placement.container != this) shown.translate(-scale_.point(origin));
    if (auto* surface = qobject_cast<Surface*>(placement.control)) {
        surface->place(shown, factor);
        return;
    }
    placement.control->setFont(scaledFont(placement.font, factor));
    if (!placement.fittedCaption.isEmpty()) fitCaption(*placement.control, placement.fittedCaption, shown);
    placement.control->setGeometry(shown);
}

QPoint Form1::formPos(const QWidget& control) const {
    return placements_.at(placementOf_.at(&control)).formRect.topLeft();
}

void Form1::moveTo(QWidget& control, QPoint formPos) {
    Placement& placement = placements_.at(placementOf_.at(&control));
    placement.formRect.moveTopLeft(formPos);
    showAtScale(placement);
}

void Form1::applyScale(const FormScale& scale) {
    if (scale == scale_) return;
    scale_ = scale;
    // The style reads it to scale the check boxes' indicators, frames and the combo's arrow.
    setProperty("formScale", scale.factor());
    for (const Placement& placement : placements_) showAtScale(placement);
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyScale(FormScale::fitting(event->size()));
}

void Form1::fitToAvailableScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Room for the window frame, which is unknown before the window is first shown.
    const QSize frame(16, 48);
    const QSize room = screen->availableGeometry().size() - frame;
    const FormScale fitting = FormScale::fitting(room);
    const FormScale start = fitting.factor() >= 1.0 ? FormScale::of(1.0) : FormScale::of(fitting.factor());
    resize(start.windowSize().expandedTo(minimumSize()));
}

void Form1::toggleFullScreen() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

}  // namespace lesson
