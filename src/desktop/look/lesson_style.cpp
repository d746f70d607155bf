#include "desktop/look/lesson_style.h"

#include "desktop/look/scaled_form.h"
#include "desktop/seam/outline_text.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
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

QFont unscaledFont(const QFont& font, double scale) {
    QFont atFormSize = font;
    if (font.pixelSize() > 0) atFormSize.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() / scale))));
    return atFormSize;
}

// A menu item as it is at the form's size: its font, and the room for its shortcut and icon.
QStyleOptionMenuItem menuItemAtFormSize(const QStyleOptionMenuItem& item, double scale) {
    QStyleOptionMenuItem atFormSize = item;
    atFormSize.font = unscaledFont(item.font, scale);
    atFormSize.fontMetrics = QFontMetrics(atFormSize.font);
    atFormSize.reservedShortcutWidth = static_cast<int>(std::lround(item.reservedShortcutWidth / scale));
    atFormSize.maxIconWidth = static_cast<int>(std::lround(item.maxIconWidth / scale));
    return atFormSize;
}

// Draws what `option` describes as it is at the form's size, magnified by `scale` into the
// rectangle that the scale gives it.
template <typename Option, typename Draw>
void drawMagnified(QPainter& painter, Option option, double scale, Draw draw) {
    const QRect shown = option.rect;
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.translate(shown.topLeft());
    painter.scale(scale, scale);
    option.rect = QRect(0, 0, static_cast<int>(std::ceil(shown.width() / scale)),
                        static_cast<int>(std::ceil(shown.height() / scale)));
    draw(option);
    painter.restore();
}

bool hasRealBold(const QString& family) {
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold) return true;
    return false;
}

// Glyphs that Qt draws as outlines, and glyphs drawn through a scaling painter (a screen of
// pixel ratio 2), keep none of the bold that FreeType adds to a face without a bold of its own.
bool losesSyntheticBold(const QPainter& painter) {
    const QFont& font = painter.font();
    if (font.weight() < QFont::DemiBold) return false;
    const QFontInfo shown(font);
    const QTransform& toDevice = painter.deviceTransform();
    const double devicePixels = shown.pixelSize() * std::sqrt(std::abs(toDevice.determinant()));
    const bool lost = devicePixels >= largestCachedGlyph || toDevice.type() > QTransform::TxTranslate;
    return lost && !hasRealBold(shown.family());
}

// FreeType makes a face bold by growing each stroke by a 24th of the em; the same as a pen
// around the outline. The outline that Qt gives for a font smaller than the glyphs it caches
// is already grown so (a screen of pixel ratio 2 draws such fonts through here): a pen
// would make it bold twice.
void drawEmboldened(QPainter& painter, const QRect& rect, int flags, const QBrush& ink, const QString& text) {
    const QFont& font = painter.font();
    const QRectF placed = painter.boundingRect(QRectF(rect), flags, text);
    QPainterPath outline;
    outline.addText(QPointF(placed.left(), placed.top() + QFontMetricsF(font).ascent()), font, text);
    const int em = QFontInfo(font).pixelSize();
    const bool outlineIsBold = em < largestCachedGlyph;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (outlineIsBold)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(ink, em / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(ink);
    painter.drawPath(outline);
    painter.restore();
}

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
    if (element == CE_MenuItem && option && painter) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && formScaleOf(widget) != 1.0) {
            const double scale = formScaleOf(widget);
            drawMagnified(*painter, menuItemAtFormSize(*item, scale), scale, [&](const QStyleOptionMenuItem& o) {
                painter->setFont(o.font);  // Fusion sets the shortcut in the painter's font
                QProxyStyle::drawControl(element, &o, painter, nullptr);
            });
            return;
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

void LessonStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    // A frame is its BackColor and its caption: Fusion's shaded, rounded panel would darken
    // the colour and outline it.
    if (element == PE_FrameGroupBox && qobject_cast<const QGroupBox*>(widget)) return;
    if ((element == PE_FrameMenu || element == PE_PanelMenu) && option && painter && formScaleOf(widget) != 1.0) {
        drawMagnified(*painter, QStyleOption(*option), formScaleOf(widget),
                      [&](const QStyleOption& o) { QProxyStyle::drawPrimitive(element, &o, painter, nullptr); });
        return;
    }
    if (element == PE_PanelLineEdit && option && painter && formScaleOf(widget) != 1.0) {
        const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (panel && panel->lineWidth > 0) {
            drawLineEditPanel(*panel, *painter, formScaleOf(widget));
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void LessonStyle::drawLineEditPanel(const QStyleOptionFrame& panel, QPainter& painter, double scale) const {
    // Fusion fills a value box's base inside the frame width, which is scaled here, but draws
    // its outline one pixel wide: between the two, whatever gamen has under the box showed
    // through (a position line as a dash before 「 3400」). The outline as wide as the scale
    // makes it, the base right up to it, as the combo box is drawn.
    const QRect box = panel.rect;
    const int line = std::max(1, static_cast<int>(std::lround(scale)));
    QColor outline = panel.palette.color(QPalette::Window).darker(140);
    if (panel.state & State_HasFocus) {
        outline = panel.palette.color(QPalette::Highlight).darker(125);
        if (outline.value() > 160) outline.setHsl(outline.hue(), outline.saturation(), 160);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, panel.palette.brush(QPalette::Base));
    for (const QRect& edge : {QRect(box.left(), box.top(), box.width(), line),
                              QRect(box.left(), box.bottom() - line + 1, box.width(), line),
                              QRect(box.left(), box.top(), line, box.height()),
                              QRect(box.right() - line + 1, box.top(), line, box.height())})
        painter.fillRect(edge, outline);
    painter.restore();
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
    clearOutlineOffset(painter->font(), std::sqrt(std::abs(painter->deviceTransform().determinant())));
    if (losesSyntheticBold(*painter)) {
        drawEmboldened(*painter, placed, flags, textRole == QPalette::NoRole ? painter->pen().brush() : palette.brush(textRole),
                       text);
        return;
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

QSize LessonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    const double scale = formScaleOf(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuItem || !item || scale == 1.0) return QProxyStyle::sizeFromContents(type, option, size, widget);
    QStyleOptionMenuItem atFormSize = menuItemAtFormSize(*item, scale);
    atFormSize.rect = scaledRect(item->rect, 1.0 / scale);
    // No widget: the metrics that Fusion asks for on the way are the form's, not scaled twice.
    const QSize shown = QProxyStyle::sizeFromContents(type, &atFormSize, size / scale, nullptr);
    return {static_cast<int>(std::lround(shown.width() * scale)), static_cast<int>(std::lround(shown.height() * scale))};
}

}  // namespace lesson
