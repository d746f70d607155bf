// The look of the lesson's controls over Fusion: graphical command buttons painted flat in
// their own colour, frames flat in theirs, check boxes on their window colour, captions placed by the lesson font's
// proportions whatever face was found for it.
#pragma once

#include <QProxyStyle>

class QLineEdit;
class QStyleOptionFrame;

namespace lesson {

class LessonStyle final : public QProxyStyle {
public:
    LessonStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    void polish(QWidget* widget) override;

    // At the window's scale: the metrics of indicators, frames and margins, and the combo
    // box's frame and arrow, which Fusion draws in fixed pixels.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    // A menu (gamen's) sized and painted as at scale 1 and magnified: its whole panel in
    // proportion, not only its captions.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    using QProxyStyle::polish;

private:
    // A graphical button: its face flat in the palette's Button colour inside a thin edge,
    // raised, or sunk while pressed.
    void drawButtonFace(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    void drawButtonFocus(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    // The caption of a disabled button: etched grey over the same face.
    void drawDisabledCaption(const QStyleOption& option, QPainter& painter, const QWidget* widget) const;
    // A value box's frame and base at a scale other than 1.
    void drawLineEditPanel(const QStyleOptionFrame& panel, QPainter& painter, double scale) const;
    int edgeWidth(const QStyleOption* option, const QWidget* widget) const;
    // Whether a check box is wide enough to show any of its caption beside the box.
    bool roomForCaption(const QStyleOption& option, const QWidget* widget) const;
};

// The scale at which the window that holds `widget` shows the form (its popups included): the
// ScaledForm among its parents, else 1.
double formScaleOf(const QWidget* widget);
// How much higher than the lesson's font the face found for `font` reaches above its
// baseline; the style places captions as if it did not (0 for IPAPGothic).
int extraAscent(const QFont& font);

// The width that a command button leaves its caption in the application's style: inside
// its edge, with as much again for air.
int buttonCaptionWidth(const QWidget& button);

// A value box (Text1 to Text4) keeps one pixel of air inside its frame instead of Qt's two,
// so that " 4000" at 18 pt shows all its digits in 65 pixels.
void narrowTextMargins(QLineEdit& box);

}  // namespace lesson
