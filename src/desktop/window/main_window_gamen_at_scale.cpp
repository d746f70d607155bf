// gamen for a printed page: drawn afresh at the page's scale, the controls over it included,
// as the window would show them at that scale. Enlarging what the window shows instead would
// make the sheet depend on the window's size (a box's 1-pixel frame at 0.75× comes out
// 5 pixels wide at 4×).
#include "desktop/window/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace lesson {

namespace {

// Holds stand-ins for the controls over gamen, never shown: the look sizes their frames and
// margins by its scale, as it does the window's by the window's.
class Stage final : public QWidget, public ScaledForm {
public:
    explicit Stage(double factor) : factor_(factor) {}
    double formScaleFactor() const override { return factor_; }

private:
    double factor_;
};

}  // namespace

QImage Form1::gamenAt(double scale, const QStringList& leftOut) {
    Surface& surface = *ui_.gamen;
    QImage picture = surface.pictureAt(scale);
    const FormScale at = FormScale::of(scale);
    const QRect area(QPoint(), placements_.at(placementOf_.at(&surface)).storedRect.size());

    Stage stage(scale);
    // gamen's colours, those it takes from the window included (a window of its own, the
    // stage would take the application's for them).
    QPalette colours;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            colours.setBrush(g, r, surface.palette().brush(g, r));
        }
    stage.setPalette(colours);
    stage.setFont(surface.font());
    stage.resize(picture.size());
    for (const Placement& placement : placements_) {
        if (placement.container != &surface || !placement.control->isVisibleTo(&surface)) continue;
        if (leftOut.contains(placement.control->objectName())) continue;
        if (!area.intersects(QRect(placement.formRect.topLeft(), placement.storedRect.size()))) continue;
        QWidget* standIn = makeLike(*placement.control, &stage);
        if (!standIn) continue;
        // The lesson changes only the text and the place of these controls.
        if (auto* box = qobject_cast<QLineEdit*>(standIn), *shown = qobject_cast<QLineEdit*>(placement.control);
            box && shown)
            box->setText(shown->text());
        else if (auto* label = qobject_cast<QLabel*>(standIn), *shownLabel = qobject_cast<QLabel*>(placement.control);
                 label && shownLabel)
            label->setText(shownLabel->text());
        showAt(placement, *standIn, at);
    }

    // Painted in the picture's own pixels: the stand-ins are sized in them already.
    const qreal ratio = picture.devicePixelRatio();
    picture.setDevicePixelRatio(1);
    {
        QPainter painter(&picture);
        stage.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    picture.setDevicePixelRatio(ratio);
    return picture;
}

}  // namespace lesson
