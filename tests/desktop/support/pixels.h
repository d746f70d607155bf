// What a widget shows on screen, read from its pixels: grab it, then ask for colours, rings
// and the box that its ink covers.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <optional>

namespace lesson::testing {

// The layout's colours that several tests look for.
inline const QColor formGreen(0, 128, 0);
inline const QColor paleGreen(128, 255, 128);         // 初期画面 and 終  了
inline const QColor automaticYellow(255, 255, 128);  // the 自動 buttons
inline const QColor manualCyan(0, 255, 255);         // the 手動 buttons

// The widget as it paints itself, children included, one pixel per logical pixel.
inline QImage grabbed(QWidget* widget) {
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.devicePixelRatio() != 1.0)
        image = image.scaled(widget->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

inline QColor colourAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// The positions of the rectangle's one-pixel outline whose colour is not `colour`.
inline int ringMismatches(const QImage& image, QRect ring, QColor colour) {
    int wrong = 0;
    for (int x = ring.left(); x <= ring.right(); ++x)
        for (int y : {ring.top(), ring.bottom()})
            if (colourAt(image, x, y) != colour) ++wrong;
    for (int y = ring.top() + 1; y < ring.bottom(); ++y)
        for (int x : {ring.left(), ring.right()})
            if (colourAt(image, x, y) != colour) ++wrong;
    return wrong;
}

// The smallest rectangle holding every pixel of `area` for which `ink` holds.
inline std::optional<QRect> inkBox(const QImage& image, const std::function<bool(QColor)>& ink,
                                   std::optional<QRect> area = std::nullopt) {
    const QRect within = area.value_or(image.rect()) & image.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (ink(colourAt(image, x, y))) box |= QRect(x, y, 1, 1);
    if (box.isNull()) return std::nullopt;
    return box;
}

// Text or lines on a ground of one colour: pixels clearly apart from it, whatever their hue.
inline std::function<bool(QColor)> inkOn(QColor ground) {
    return [ground](QColor c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                   std::abs(c.blue() - ground.blue()) > 96;
    };
}

// The box of a text's ink drawn with nothing around it to clip it, as inkOn(ground) sees it:
// what a control showing the whole text shows of it.
inline QRect unclippedInk(const QFont& font, const QString& text, QColor ground, QColor ink) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() * 3, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPoint(20, metrics.height() * 2), text);
    painter.end();
    return inkBox(image, inkOn(ground)).value_or(QRect());
}

// How many pixels of the area have exactly the colour.
inline int countOf(const QImage& image, QRect area, QColor colour) {
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (colourAt(image, x, y) == colour) ++n;
    return n;
}

}  // namespace lesson::testing
