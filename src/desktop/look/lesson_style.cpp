#include "desktop/look/lesson_style.h"

#include "desktop/look/scaled_form.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

// The lesson's font (MS PGothic, and IPAPGothic after it) keeps its ideographs in a line of
// 0.88 em above the baseline and 0.12 em below; the stored boxes are sized for that line.
constexpr double designAscent = 0.88;
constexpr double designDescent = 0.12;

const QColor raisedLight(255, 255, 255);
const QColor raisedShadow(64, 64, 64);
const QColor disabledCaption(128, 128, 128);

bool isGraphicalButton(const QWidget* widget) { return qobject_cast<const QPushButton*>(widget) != nullptr; }

}  // namespace

LessonStyle::LessonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int LessonStyle::edgeWidth(const QStyleOption* option, const QWidget* widget) const {
    return std::max(1, proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget));
}

void LessonStyle::drawButtonFace(const QStyleOption& option, QPainter& painter, const QWidget* widget) const {
    const QRect r = option.rect;
    const int edge = edgeWidth(&option, widget);
    const bool sunken = option.state & (State_Sunken | State_On);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(r, option.palette.brush(QPalette::Button));
    const QColor& topLeft = sunken ? raisedShadow : raisedLight;
    const QColor& bottomRight = sunken ? raisedLight : raisedShadow;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), edge), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), edge, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom() - edge + 1, r.width(), edge), bottomRight);
    painter.fillRect(QRect(r.right() - edge + 1, r.top(), edge, r.height()), bottomRight);
    painter.restore();
}

void LessonStyle::drawButtonFocus(const QStyleOption& option, QPainter& painter, const QWidget* widget) const {
    // Shown once the keyboard has moved the focus, as Fusion does: a dotted ring inside the edge.
    if (!(option.state & State_HasFocus) || !(option.state & State_KeyboardFocusChange)) return;
    const int inset = 2 * edgeWidth(&option, widget) + proxy()->pixelMetric(PM_FocusFrameHMargin, &option, widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(option.palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(option.rect.adjusted(inset, inset, -inset - 1, -inset - 1));
    painter.restore();
}

void LessonStyle::drawDisabledCaption(const QStyleOption& option, QPainter& painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (!button) return;
    QStyleOptionButton etched = *button;
    const QPalette::ColorGroup group = etched.palette.currentColorGroup();
    etched.palette.setColor(group, QPalette::ButtonText, raisedLight);
    const int edge = edgeWidth(&option, widget);
    etched.rect.translate(edge, edge);
    QProxyStyle::drawControl(CE_PushButtonLabel, &etched, &painter, widget);
    etched.rect = button->rect;
    etched.palette.setColor(group, QPalette::ButtonText, disabledCaption);
    QProxyStyle::drawControl(CE_PushButtonLabel, &etched, &painter, widget);
}

void LessonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (isGraphicalButton(widget) && option && painter) {
        switch (element) {
        case CE_PushButtonBevel:
            drawButtonFace(*option, *painter, widget);
            return;
        case CE_PushButton:
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                proxy()->drawControl(CE_PushButtonBevel, option, painter, widget);
                QStyleOptionButton caption = *button;
                caption.rect = proxy()->subElementRect(SE_PushButtonContents, option, widget);
                proxy()->drawControl(CE_PushButtonLabel, &caption, painter, widget);
                drawButtonFocus(*option, *painter, widget);
                return;
            }
            break;
        case CE_PushButtonLabel:
            if (!(option->state & State_Enabled)) {
                drawDisabledCaption(*option, *painter, widget);
                return;
            }
            break;
        default: break;
        }
    }
    if (element == CE_CheckBox && qobject_cast<const QCheckBox*>(widget) && option && painter) {
        // Qt's own drawing asks the base style for the indicator's place, not us.
        if (const auto* box = qstyleoption_cast<const QStyleOptionButton*>(option); box && !roomForCaption(*box, widget)) {
            QStyleOptionButton indicator = *box;
            indicator.rect = proxy()->subElementRect(SE_CheckBoxIndicator, option, widget);
            proxy()->drawPrimitive(PE_IndicatorCheckBox, &indicator, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void LessonStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    // A face with taller line metrics than the lesson's font (Noto Sans CJK: 1.16 em above
    // the baseline) would push the ideographs out of boxes sized for 0.88 em: place the text
    // by the lesson's line instead. The clip grows with the rectangle; the widget still clips.
    QRect placed = rect;
    if (const int above = extraAscent(painter->font()); above > 0) {
        const QFontMetrics metrics = painter->fontMetrics();
        const int em = QFontInfo(painter->font()).pixelSize();
        const int below = std::max(0, metrics.descent() - static_cast<int>(std::lround(designDescent * em)));
        placed.adjust(0, -above, 0, below);
    }
    QProxyStyle::drawItemText(painter, placed, flags, palette, enabled, text, textRole);
}

QRect LessonStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    QRect r = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_CheckBoxIndicator && option && qobject_cast<const QCheckBox*>(widget) &&
        !roomForCaption(*option, widget)) {
        // A check box with room for its box alone shows the box in the middle of its colour.
        r.moveLeft(option->rect.left() + (option->rect.width() - r.width()) / 2);
    }
    return r;
}

bool LessonStyle::roomForCaption(const QStyleOption& option, const QWidget* widget) const {
    const int box = proxy()->pixelMetric(PM_IndicatorWidth, &option, widget);
    return option.rect.width() >= box + proxy()->pixelMetric(PM_CheckBoxLabelSpacing, &option, widget);
}

void LessonStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // A button fills its background from the Button role; a check box shows its window colour.
    if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setBackgroundRole(QPalette::Window);
}

double formScaleOf(const QWidget* widget) {
    // Popups (the combo box's list, a context menu) are windows of their own, but their
    // parent chain leads back to the window.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* form = dynamic_cast<const ScaledForm*>(w)) return form->formScaleFactor();
    return 1.0;
}

namespace {

int scaledMetric(int value, double scale) {
    if (scale == 1.0 || value <= 0) return value;
    return std::max(1, static_cast<int>(std::lround(value * scale)));
}

QRect scaledRect(const QRect& r, double scale) {
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return QRect(QPoint(at(r.left()), at(r.top())), QPoint(at(r.left() + r.width()) - 1, at(r.top() + r.height()) - 1));
}

}  // namespace

int LessonStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_CheckBoxLabelSpacing:
    case PM_DefaultFrameWidth:
    case PM_ComboBoxFrameWidth:
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
    case PM_ButtonMargin:
    case PM_MenuPanelWidth:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return scaledMetric(value, formScaleOf(widget));
    default:
        return value;
    }
}

// Fusion sizes the combo box's arrow and frame in fixed pixels and caches them as pixmaps of
// that size; at any other scale the box is drawn here, in the same colours, to its size.
void LessonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    const double scale = formScaleOf(widget);
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || scale == 1.0 || !combo || !painter) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect box = combo->rect;
    const QRect button = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget) & box;
    const int line = std::max(1, static_cast<int>(std::lround(scale)));
    const QColor outline = combo->palette.color(QPalette::Window).darker(140);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(box, combo->palette.brush(QPalette::Base));
    painter->fillRect(button, combo->palette.brush(QPalette::Button));
    painter->fillRect(QRect(button.left(), box.top(), line, box.height()), outline);
    for (const QRect& edge : {QRect(box.left(), box.top(), box.width(), line),
                              QRect(box.left(), box.bottom() - line + 1, box.width(), line),
                              QRect(box.left(), box.top(), line, box.height()),
                              QRect(box.right() - line + 1, box.top(), line, box.height())})
        painter->fillRect(edge, outline);
    // The arrow: a triangle pointing down, a third of the button wide.
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre = QRectF(button).center();
    const qreal half = button.width() / 6.0;
    const QPointF arrow[] = {{centre.x() - half, centre.y() - half / 2}, {centre.x() + half, centre.y() - half / 2},
                             {centre.x(), centre.y() + half / 2}};
    painter->setPen(Qt::NoPen);
    painter->setBrush(combo->palette.color(QPalette::ButtonText));
    painter->drawPolygon(arrow, 3);
    painter->restore();
}

QRect LessonStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                  const QWidget* widget) const {
    const double scale = formScaleOf(widget);
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || scale == 1.0 || !combo)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    QStyleOptionComboBox atFormSize = *combo;
    atFormSize.rect = scaledRect(combo->rect, 1.0 / scale);
    return scaledRect(QProxyStyle::subControlRect(control, &atFormSize, subControl, widget), scale);
}

int extraAscent(const QFont& font) {
    const QFontMetrics metrics(font);
    const int em = QFontInfo(font).pixelSize();
    const int above = metrics.ascent() - static_cast<int>(std::lround(designAscent * em));
    return above > 1 ? above : 0;
}

int buttonCaptionWidth(const QWidget& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle* style = button.style();
    const int edge = std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button));
    return style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() - 2 * edge;
}

void narrowTextMargins(QLineEdit& box) {
    // QLineEdit adds a fixed two pixels each side inside its contents, no style metric.
    constexpr int qtTextMargin = 2;
    constexpr int air = 1;
    box.setTextMargins(air - qtTextMargin, 0, air - qtTextMargin, 0);
}

}  // namespace lesson
