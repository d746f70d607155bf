/*
 * Turns the lesson's colours, point sizes and font family into Qt values, keeps the end points of
 * a line control and gives the application its look. A LineControl draws nothing itself: a changed
 * end point only asks its canvas to repaint. configureApplication brings the font helpers together
 * at the start.
 */
#include "platform/controls.h"

#include "platform/surface.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace lesson {

// 0x0000FF gives red 255 and 0xFF0000 gives blue 255; bits above the third byte are ignored.
QColor colourFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

void installFontSubstitutions() {
    QFont::insertSubstitutions(QString::fromUtf16(lessonFontFamily),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
}

// Rounds to the nearest pixel: 10 points are 13.33 pixels and become 13.
int pointsToPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont lessonFont(double points, bool bold) {
    QFont font(QString::fromUtf16(lessonFontFamily));
    font.setPixelSize(pointsToPixels(points));
    font.setBold(bold);
    return font;
}

LineControl::LineControl(Surface* canvas, QColor borderColor, int borderWidth, float x1, float y1, float x2,
                         float y2)
    : canvas_(canvas), borderColor_(borderColor), borderWidth_(borderWidth), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

QRect LineControl::bounds() const {
    const int pad = borderWidth_;
    const QRect ends = QRect(QPoint(static_cast<int>(std::floor(std::min(x1_, x2_))),
                                    static_cast<int>(std::floor(std::min(y1_, y2_)))),
                             QPoint(static_cast<int>(std::ceil(std::max(x1_, x2_))),
                                    static_cast<int>(std::ceil(std::max(y1_, y2_)))));
    // The pad leaves room for the pen and its caps: x from 70 to 150 at y 100 with width 1 covers
    // x 69 to 151 and y 99 to 101.
    return ends.adjusted(-pad, -pad, pad, pad);
}

void LineControl::move(float& coordinate, float value) {
    if (coordinate == value) return;
    // Taken before the assignment, because `coordinate` is one of the members bounds() reads;
    // later the old place would be unknown and not repainted.
    const QRect before = bounds();
    coordinate = value;
    if (canvas_) canvas_->updateFormArea(before.united(bounds()));
}

}  // namespace lesson

#include "platform/app_icon.h"
#include "platform/caption_fit.h"
#include "platform/lesson_style.h"

#include <QApplication>

#include <cstdio>

namespace lesson {

void configureApplication(QApplication& app) {
    app.setStyle(new LessonStyle);  // the application owns it
    app.setWindowIcon(applicationIcon());
    installFontSubstitutions();
    // Only a message on stderr: the start goes on without such a font.
    if (const QString advice = missingJapaneseFontAdvice(); !advice.isEmpty())
        std::fprintf(stderr, "%s\n", advice.toLocal8Bit().constData());
    // The controls without a stored font take the runtime's default: the lesson's family at 9 pt.
    app.setFont(lessonFont(9));
}

}  // namespace lesson
