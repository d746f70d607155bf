// The window at any size: the form shown at scale s = min(w / 1023, h / 618), centred, with
// gamen drawn afresh at each scale. A step back still erases exactly what its forward step
// drew, also when the window was resized in the middle of the run.
#include "support/lesson_fixture.h"
#include "support/scripted_user.h"
#include "support/test_main.h"

#include "core/raster/raster_surface.h"
#include "core/drawing/stroke_pixels.h"
#include "desktop/window/form_scale.h"
#include "support/pixels.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>

using namespace lesson::testing;
using lesson::Form1;
using lesson::FormScale;

namespace {

// The scales of a 1920 × 1080 and of a 3840 × 2160 screen, full screen.
constexpr double fullHd = 1080.0 / 618;
constexpr double fourK = 2160.0 / 618;

void addScaleRows() {
    QTest::addColumn<double>("scale");
    QTest::newRow("full HD") << fullHd;
    QTest::newRow("4K") << fourK;
    for (double s : {0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5}) QTest::newRow(qPrintable(QString::number(s))) << s;
}

// The window sized for the form at `scale`: whole pixels make the scale itself differ from it
// in the fourth decimal.
void showAt(LessonFixture& f, double scale) {
    f.form.resize(FormScale::of(scale).windowSize());
    QVERIFY(std::abs(f.form.formScale().factor() - scale) < 1e-3);
}

// The device pixels of gamen that differ between two pictures of it.
QList<QPoint> changedDevicePixels(const QImage& before, const QImage& after) {
    QList<QPoint> changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed.append({x, y});
    return changed;
}

// The device pixels in `positions` where `now` does not show the empty graph.
QList<QPoint> differFromEmptyGraph(const QImage& now, const QImage& emptyGraph, const QList<QPoint>& positions) {
    QList<QPoint> left;
    for (QPoint p : positions)
        if (now.pixel(p) != emptyGraph.pixel(p)) left.append(p);
    return left;
}

// The length of the run of `colour` through device pixel `at`, walking along `direction`.
int runLength(const QImage& image, QPoint at, QPoint direction, QRgb colour) {
    if (!image.valid(at) || image.pixel(at) != colour) return 0;
    int length = 1;
    for (QPoint p = at + direction; image.valid(p) && image.pixel(p) == colour; p += direction) ++length;
    for (QPoint p = at - direction; image.valid(p) && image.pixel(p) == colour; p -= direction) ++length;
    return length;
}

QPoint device(const QImage& image, QPointF formPoint) {
    const qreal k = image.devicePixelRatio();
    return {static_cast<int>(formPoint.x() * k), static_cast<int>(formPoint.y() * k)};
}

// How much ink lies in `area`: each pixel counts from 0 (the ground) to 1 (the ink colour),
// measured on the channel in which the two differ most.
double inkCoverage(const QImage& image, QRect area, QColor ground, QColor ink) {
    const int channel[3][2] = {{ground.red(), ink.red()}, {ground.green(), ink.green()}, {ground.blue(), ink.blue()}};
    int c = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(channel[i][1] - channel[i][0]) > std::abs(channel[c][1] - channel[c][0])) c = i;
    double sum = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int value[3] = {pixel.red(), pixel.green(), pixel.blue()};
            sum += std::clamp(double(value[c] - channel[c][0]) / (channel[c][1] - channel[c][0]), 0.0, 1.0);
        }
    return sum;
}

// The grid lines at form places `places` (Y of horizontal lines, X of vertical ones): their
// widths in device pixels at points along each, and where each begins across.
struct GridLines {
    QList<int> widths, starts;

    static GridLines across(const QImage& image, const QList<int>& places, bool horizontal) {
        GridLines lines;
        const QPoint acrossStep = horizontal ? QPoint(0, 1) : QPoint(1, 0);
        for (int place : places) {
            // Along the line, halfway between the lines that cross it.
            for (int along = 110; along < 400; along += 80) {
                const QPointF form = horizontal ? QPointF(along + 0.5, place) : QPointF(place, along - 60.5);
                lines.widths.append(runLength(image, device(image, form), acrossStep, gridGreen));
            }
            QPoint p = device(image, horizontal ? QPointF(110.5, place) : QPointF(place, 50.5));
            while (image.valid(p - acrossStep) && image.pixel(p - acrossStep) == gridGreen) p -= acrossStep;
            lines.starts.append(horizontal ? p.y() : p.x());
        }
        return lines;
    }
};

}  // namespace

class ScalingTest : public QObject {
    Q_OBJECT
private slots:
    void scaleFollowsTheWindow_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("the form's own size") << QSize(1023, 618) << 1.0 << QPoint(0, 0);
        QTest::newRow("twice, exactly") << QSize(2046, 1236) << 2.0 << QPoint(0, 0);
        QTest::newRow("full HD: height decides") << QSize(1920, 1080) << 1080.0 / 618 << QPoint(66, 0);
        QTest::newRow("tall: width decides") << QSize(1023, 900) << 1.0 << QPoint(0, 141);
        QTest::newRow("small laptop") << QSize(1024, 600) << 600.0 / 618 << QPoint(15, 0);
    }
    void scaleFollowsTheWindow() {
        QFETCH(QSize, window);
        QFETCH(double, scale);
        QFETCH(QPoint, offset);
        LessonFixture f;
        f.form.resize(window);
        QCOMPARE(f.form.formScale().factor(), scale);
        QCOMPARE(f.form.formScale().offset(), offset);
        // Centred: the margins are the form's green.
        const QImage shot = f.form.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), QColor(0, 128, 0));
        QCOMPARE(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(0, 128, 0));
    }

    // Every control at its form rectangle mapped edge by edge, its font scaled with it.
    void controlsAtTheirScaledPlaces_data() { addScaleRows(); }
    void controlsAtTheirScaledPlaces() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        const FormScale s = f.form.formScale();
        const auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(&f.form, QPoint(0, 0)), w->size()); };
        QCOMPARE(inWindow(f.form.ui().gamen), s.rect({208, 64, 801, 481}));
        QCOMPARE(inWindow(f.form.ui().a1), s.rect({24, 136, 153, 33}));
        QCOMPARE(inWindow(f.form.ui().b1), s.rect({24, 176, 65, 33}));  // inside Frame1
        QCOMPARE(inWindow(f.form.ui().modoru), s.rect({32, 432, 61, 33}));  // inside Frame2
        QCOMPARE(inWindow(f.form.ui().end), s.rect({904, 560, 105, 33}));
        QCOMPARE(inWindow(f.form.ui().Combo1), s.rect({120, 572, 49, 21}));
        QCOMPARE(inWindow(f.form.ui().iti), s.rect({96, 488, 17, 17}));
        // Inside gamen: the parked value boxes stay below its visible area at every scale.
        QVERIFY(f.form.ui().Text3->y() >= f.form.ui().gamen->height());
        QCOMPARE(f.form.ui().Text1->font().pixelSize(), qRound(24 * scale));
        QCOMPARE(f.form.ui().a1->font().pixelSize(), qRound(16 * scale));
        QCOMPARE(f.form.ui().gamen->image().size(), f.form.ui().gamen->size() * f.form.devicePixelRatioF());
    }

    // Moving a control keeps form pixels: a run's value box at Top 85 lands at 85 × s.
    void indicatorsPlacedInFormPixels_data() { addScaleRows(); }
    void indicatorsPlacedInFormPixels() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        f.form.moveTo(*f.form.ui().Text3, {0, 85});
        QCOMPARE(f.form.formPos(*f.form.ui().Text3), QPoint(0, 85));
        const FormScale& s = f.form.formScale();
        QCOMPARE(f.form.ui().Text3->mapTo(&f.form, QPoint(0, 0)), s.point({208, 64 + 85}));
    }

    // A manual step forward and back at each scale: every device pixel that the forward step
    // changed shows the empty graph again (the background, or the grid that is painted again).
    void stepBackErasesExactly_data() { addScaleRows(); }
    void stepBackErasesExactly() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        const QImage emptyGraph = f.form.ui().gamen->image();
        QImage beforeStep, afterStep;
        ScriptedUser user(f);
        user.forward(30)  // the bus's segment from 29 to 30 crosses A's line and a grid line
            .then([&] { beforeStep = f.form.ui().gamen->image(); })
            .forward()
            .then([&] { afterStep = f.form.ui().gamen->image(); })
            .back();
        LessonFixture::click(f.form.ui().abus2);
        const QList<QPoint> drawn = changedDevicePixels(beforeStep, afterStep);
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(differFromEmptyGraph(f.form.ui().gamen->image(), emptyGraph, drawn), QList<QPoint>{});
    }

    // Resized inside an automatic run's pause: the run goes on at its minute, and at its end
    // the picture is the one that a run at the new scale from the start draws.
    void resizeDuringAnAutomaticPause() {
        LessonFixture f;
        f.setSpeed("100");
        f.platform.at([&] { return f.form.lesson().minute == 40; }, [&] { showAt(f, 1.75); });
        LessonFixture::click(f.form.ui().ab1);
        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(f.form.lesson().minute, 81);
        QCOMPARE(f.form.size(), FormScale::of(1.75).windowSize());

        LessonFixture reference;
        showAt(reference, 1.75);
        reference.setSpeed("100");
        LessonFixture::click(reference.form.ui().ab1);
        QCOMPARE(f.form.ui().gamen->image(), reference.form.ui().gamen->image());
    }

    // Resized inside a manual wait nested in another manual run, then stepped back: the erase
    // at the new scale meets exactly what the forward step drew, and the picture matches a run
    // made at that scale throughout.
    void resizeDuringANestedManualWait() {
        const auto script = [](LessonFixture& f, ScriptedUser& user, bool resize) {
            user.forward(12).click(f.form.ui().ab2).forward(25);
            if (resize) user.then([&f] { showAt(f, 2.5); });
            user.forward(2).back(3);
        };
        LessonFixture f;
        {
            ScriptedUser user(f);
            script(f, user, true);
            LessonFixture::click(f.form.ui().abus2);
        }
        LessonFixture reference;
        showAt(reference, 2.5);
        {
            ScriptedUser user(reference);
            script(reference, user, false);
            LessonFixture::click(reference.form.ui().abus2);
        }
        QCOMPARE(f.form.lesson().minute, reference.form.lesson().minute);
        QCOMPARE(f.form.ui().Text1->text(), reference.form.ui().Text1->text());
        QCOMPARE(f.form.ui().gamen->image(), reference.form.ui().gamen->image());
    }

    // Every grid line as wide as every other, the pen rounded once per scale, and the lines
    // evenly spaced to within a pixel; each axis with its neighbouring grid line a band as
    // wide along its whole length.
    void gridLinesOfOneWidth_data() { addScaleRows(); }
    void gridLinesOfOneWidth() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        const QImage image = f.form.ui().gamen->image();
        const qreal k = image.devicePixelRatio();
        QCOMPARE(k, f.form.formScale().factor() * f.form.devicePixelRatioF());
        const int pen = lesson::devicePenWidth(2, k);
        QVERIFY(std::abs(pen - 2 * k) <= 0.5);
        QList<int> rows, columns;
        for (int line = 1; line <= 5; ++line) rows.append(420 - 80 * line);
        for (int line = 1; line <= 9; ++line) columns.append(70 + 80 * line);
        for (const GridLines& lines : {GridLines::across(image, rows, true), GridLines::across(image, columns, false)}) {
            QCOMPARE(lines.widths.count(pen), lines.widths.size());
            QList<int> gaps;
            for (int i = 1; i < lines.starts.size(); ++i) gaps.append(lines.starts[i] - lines.starts[i - 1]);
            const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
            QVERIFY2(*widest - *narrowest <= 1, qPrintable(QStringLiteral("gaps %1 to %2").arg(*narrowest).arg(*widest)));
        }
        // The time axis under the 0 m line, the position axis left of the minute-0 line.
        QList<int> timeAxis, positionAxis;
        for (int along = 110; along < 790; along += 80) {
            timeAxis.append(runLength(image, device(image, {along + 0.5, 421}), {0, 1}, gridGreen));
            if (along < 420) positionAxis.append(runLength(image, device(image, {69, along - 60 + 0.5}), {1, 0}, gridGreen));
        }
        QCOMPARE(timeAxis.count(timeAxis.first()), timeAxis.size());
        QCOMPARE(positionAxis.count(positionAxis.first()), positionAxis.size());
        QVERIFY(std::abs(timeAxis.first() - 3 * k) <= 1.0);
        QVERIFY(std::abs(positionAxis.first() - 3 * k) <= 1.0);
        // The two axes alike, as at scale 1: neither looks heavier than the other.
        QCOMPARE(positionAxis.first(), timeAxis.first());
    }

    // A value box hides what lies under it, as at scale 1: the position line that runs from
    // gamen's left edge under 「 3400」 shows nowhere inside the box, not even inside its frame.
    void valueBoxCoversThePositionLine_data() { addScaleRows(); }
    void valueBoxCoversThePositionLine() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        f.form.ui().iti->setChecked(true);
        f.form.ui().atai2->setChecked(true);
        QImage shot;
        ScriptedUser user(f);
        user.forward(12).then([&] { shot = f.form.ui().gamen->grab().toImage().convertToFormat(QImage::Format_RGB32); });
        LessonFixture::click(f.form.ui().a2);
        const QLineEdit& box = *f.form.ui().Text3;
        QCOMPARE(box.text(), QString(" 3400"));
        const lesson::LineControl& line = f.line(lesson::LineName::Line4);
        QCOMPARE(QLineF(line.x1(), line.y1(), line.x2(), line.y2()), QLineF(0, 148, 166, 148));
        const QRgb ink = line.borderColor().rgb();
        QList<QPoint> shows;
        const qreal ratio = shot.devicePixelRatio();
        const QRect inBox(box.geometry().topLeft() * ratio, box.geometry().size() * ratio);
        for (int y = inBox.top(); y <= inBox.bottom(); ++y)
            for (int x = inBox.left(); x <= inBox.right(); ++x)
                if (shot.pixel(x, y) == ink) shows.append({x, y});
        QCOMPARE(shows, QList<QPoint>{});
        // Right of the box the line is there to be seen.
        QCOMPARE(shot.pixel(inBox.right() + 2 * ratio, (f.form.formScale().y(148) - f.form.formScale().y(0)) * ratio), ink);
    }

    // The desktop draws a line on exactly the pixels on which the page draws it, at every
    // scale: the grid, the first minute's dot, segments, an erase named from its other end.
    void linesAsThePageDrawsThem_data() { addScaleRows(); }
    void linesAsThePageDrawsThem() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        lesson::Surface& gamen = *f.form.ui().gamen;
        const QImage& image = gamen.image();
        lesson::RasterSurface page(801, 481, 0xC0FFFF, image.devicePixelRatio());
        for (lesson::DrawingSurface* surface : {static_cast<lesson::DrawingSurface*>(&gamen),
                                                static_cast<lesson::DrawingSurface*>(&page)}) {
            surface->cls();
            surface->setDrawWidth(2);
            surface->line(69, 340, 790, 340, 0x008000);
            surface->line(390, 420, 390, 20, 0x008000);
            surface->line(69, 421, 69, 19, 0x008000);
            surface->setDrawWidth(5);
            surface->line(70, 100, 70, 100);
            surface->line(70, 100, 78, 104);
            surface->line(230, 100, 238, 100);
            surface->line(318, 116, 310, 100);
            surface->line(86, 108, 78, 104);
            surface->line(78, 104, 86, 108, 0xC0FFFF);
        }
        QVERIFY(image.width() >= page.width() - 1 && image.height() >= page.height() - 1);
        QList<QPoint> differ;
        for (int y = 0; y < std::min(image.height(), page.height()); ++y)
            for (int x = 0; x < std::min(image.width(), page.width()); ++x) {
                const std::uint32_t bgr = page.pixelBgr(x, y);
                if (image.pixel(x, y) != qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, bgr >> 16)) differ.append({x, y});
            }
        QCOMPARE(differ, QList<QPoint>{});
    }

    // The time line at minute 80 of A alone has zero length: a round dot of its pen, three
    // pixels at scale 1, on A's last point.
    void zeroLengthTimeLineIsADot_data() { addScaleRows(); }
    void zeroLengthTimeLineIsADot() {
        QFETCH(double, scale);
        LessonFixture f;
        showAt(f, scale);
        f.setSpeed("0");
        f.form.ui().jikan->setChecked(true);
        LessonFixture::click(f.form.ui().a1);
        const lesson::LineControl& timeLine = f.line(lesson::LineName::Line6);
        QCOMPARE(QLineF(timeLine.x1(), timeLine.y1(), timeLine.x2(), timeLine.y2()), QLineF(710, 420, 710, 420));
        const QImage shot = f.form.ui().gamen->grab().toImage();
        const qreal k = f.form.ui().gamen->image().devicePixelRatio();
        const std::optional<QRect> dot = inkBox(shot, [](QColor c) { return c == QColor(0, 192, 0); });
        QVERIFY(dot);
        const int pen = lesson::devicePenWidth(3, k);
        QCOMPARE(dot->size(), QSize(pen, pen));
        // On its point: to half a pixel across, within a pixel down (Y is snapped on the grid
        // of X, so that the axes are bands of one width).
        QVERIFY(std::abs((dot->left() + dot->right() + 1) / 2.0 - 710.5 * k) <= 0.5);
        QVERIFY(std::abs((dot->top() + dot->bottom() + 1) / 2.0 - 420.5 * k) <= 1.0);
    }

    // Resized in the middle of a run, the window shows what a window started at that size
    // shows at the same minute, pixel for pixel: the value boxes that the run moved keep the
    // width that their stored place gives them at the new scale, as they do from the start.
    void resizedAsIfStartedAtThatSize_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("0.75") << 0.75;
        QTest::newRow("1.5") << 1.5;
        QTest::newRow("full HD") << fullHd;
        QTest::newRow("2.5") << 2.5;
    }
    void resizedAsIfStartedAtThatSize() {
        QFETCH(double, scale);
        struct Shown {
            QList<QRect> boxes;
            QImage window;
        };
        const auto run = [scale](bool startAtScale) {
            LessonFixture f;
            if (startAtScale) showAt(f, scale);
            for (QCheckBox* box : {f.form.ui().atai2, f.form.ui().atai}) box->setChecked(true);
            Shown shown;
            ScriptedUser user(f);
            user.forward(15);
            if (!startAtScale) user.then([&f, scale] { showAt(f, scale); });
            user.then([&] {
                for (QWidget* box : {static_cast<QWidget*>(f.form.ui().Text2), static_cast<QWidget*>(f.form.ui().Text3),
                                     static_cast<QWidget*>(f.form.ui().Text4), static_cast<QWidget*>(f.form.ui().Label5)})
                    shown.boxes.append(QRect(box->mapTo(&f.form, QPoint(0, 0)), box->size()));
                shown.window = f.form.grab().toImage();
            });
            LessonFixture::click(f.form.ui().ab2);
            return shown;
        };
        const Shown resized = run(false);
        const Shown started = run(true);
        QCOMPARE(resized.boxes, started.boxes);
        QCOMPARE(resized.window.size(), started.window.size());
        QCOMPARE(changedDevicePixels(resized.window, started.window), QList<QPoint>{});
    }

    // A long entry typed into the speed box still scrolls to show the cursor: with the cursor
    // at the start, the start shows; at the end, the end.
    void longEntryScrollsToTheCursor() {
        LessonFixture f;
        QLineEdit& field = *f.form.ui().Combo1->lineEdit();
        field.setText(QStringLiteral("12345678"));
        const auto inkOf = [&field] {
            const QImage shot = grabbed(&field);
            return *inkBox(shot, inkOn(field.palette().color(QPalette::Base)));
        };
        field.setCursorPosition(0);
        const QRect atStart = inkOf();
        field.setCursorPosition(8);
        const QRect atEnd = inkOf();
        QVERIFY2(atStart.left() >= 0 && atStart.left() <= 4, qPrintable(QString::number(atStart.left())));
        QVERIFY2(atEnd.right() >= field.width() - 6, qPrintable(QStringLiteral("%1 of %2, start at %3").arg(atEnd.right()).arg(field.width()).arg(atStart.left())));
        QVERIFY(atStart.left() > atEnd.left());
    }

    // The frames flat in their BackColor, edge to edge, beside and below their buttons.
    void frameBodiesFlat_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QColor>("body");
        QTest::addColumn<QString>("firstButton");
        for (double scale : {0.75, 1.0, 1.5, fullHd, 2.5, fourK}) {
            QTest::addRow("自動 x%.4g", scale) << scale << "Frame1" << QColor(192, 192, 0) << "a1";
            QTest::addRow("手動 x%.4g", scale) << scale << "Frame2" << QColor(0, 192, 192) << "a2";
        }
    }
    void frameBodiesFlat() {
        QFETCH(double, scale);
        QFETCH(QString, frame);
        QFETCH(QColor, body);
        QFETCH(QString, firstButton);
        LessonFixture f;
        showAt(f, scale);
        const QImage shot = grabbed(&f.form);
        QWidget* control = f.form.control(frame.toLatin1().constData());
        const QRect shown(control->mapTo(&f.form, QPoint(0, 0)), control->size());
        // From just above the first row of buttons down, below the caption.
        const int top = f.form.control(firstButton.toLatin1().constData())->mapTo(&f.form, QPoint(0, 0)).y() - 1;
        QCOMPARE(ringMismatches(shot, QRect(shown.left(), top, shown.width(), shown.bottom() + 1 - top), body), 0);
        // Under the last row of buttons, down to the frame's foot.
        int lowest = 0;
        for (QWidget* button : control->findChildren<QPushButton*>())
            lowest = std::max(lowest, button->mapTo(&f.form, QPoint(0, 0)).y() + button->height());
        const QRect foot(shown.left(), lowest, shown.width(), shown.bottom() + 1 - lowest);
        QVERIFY(!foot.isEmpty());
        QCOMPARE(countOf(shot, foot, body), foot.width() * foot.height());
    }

    // The bold captions stay as bold at every scale and pixel ratio: as much ink per pixel of
    // their place as at scale 1 in FreeType's own bold, within a tenth, though Qt draws glyphs
    // larger than 64 pixels, and every glyph on a screen of pixel ratio 2, as outlines.
    void boldStaysBold_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("caption");
        for (const char* caption : {"Label4", "Frame1", "Frame2", "Label5"})
            for (double scale : {0.75, 1.5, fullHd, 2.5, fourK})
                QTest::addRow("%s x%.4g", caption, scale) << scale << QString(caption);
    }
    void boldStaysBold() {
        QFETCH(double, scale);
        QFETCH(QString, caption);
        // In device pixels, as the screen shows them (a screen of pixel ratio 2 shows twice
        // as many), or painted into a plain picture, as Qt sets the font at its own size.
        const auto inkPerPixel = [&caption](double at, bool asShown) {
            LessonFixture f;
            showAt(f, at);
            QImage shot = f.form.grab().toImage();
            if (!asShown) {
                shot = QImage(f.form.size(), QImage::Format_RGB32);
                f.form.render(&shot);
            }
            const qreal ratio = shot.devicePixelRatio();
            const Form1::Controls& ui = f.form.ui();
            const auto inWindow = [&f, ratio](QWidget* w) {
                const QRect shown(w->mapTo(&f.form, QPoint(0, 0)), w->size());
                return QRect(shown.topLeft() * ratio, shown.size() * ratio);
            };
            QRect place;
            QColor ground, ink;
            if (caption == "Label4") {
                place = inWindow(ui.Label4), ground = QColor(0, 0, 255), ink = Qt::white;
            } else if (caption == "Label5") {
                place = inWindow(ui.Label5), ground = QColor(255, 255, 192), ink = Qt::black;
            } else {
                // The strip of the frame above its first row of buttons.
                const bool automatic = caption == "Frame1";
                const QRect frame = inWindow(automatic ? ui.Frame1 : ui.Frame2);
                place = QRect(frame.topLeft(), QPoint(frame.right(), inWindow(automatic ? ui.a1 : ui.a2).top() - 1));
                ground = automatic ? QColor(192, 192, 0) : QColor(0, 192, 192);
                ink = automatic ? QColor(128, 64, 0) : QColor(0, 0, 128);
            }
            return inkCoverage(shot, place, ground, ink) / (place.width() * place.height());
        };
        const double atOne = inkPerPixel(1.0, false);
        const double atScale = inkPerPixel(scale, true);
        QVERIFY2(std::abs(atScale / atOne - 1) <= 0.1, qPrintable(QStringLiteral("%1 of scale 1's").arg(atScale / atOne)));
    }

    // F11 toggles full screen and Escape leaves it; neither is a step request, and both still
    // reach the window's key handler like every key.
    void fullScreenKeys() {
        LessonFixture f;
        bool stillWaiting = false;
        ScriptedUser user(f);
        user.then([&] { f.press(Qt::Key_F11); })
            .then([&] { QVERIFY(f.form.isFullScreen()); })
            .then([&] { f.press(Qt::Key_Escape); })
            .then([&] {
                QVERIFY(!f.form.isFullScreen());
                stillWaiting = f.manualRunWaits() && f.form.lesson().minute == 0;
            });
        LessonFixture::click(f.form.ui().a2);
        QVERIFY(stillWaiting);
    }

    // Escape that closes something, or that a control takes, leaves full screen as it is;
    // only an Escape that nothing else takes leaves it.
    void escapeTakenElsewhereKeepsFullScreen_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("speed list") << "speed list" << false;
        QTest::newRow("text box's context menu") << "context menu" << false;
        QTest::newRow("graph's menu") << "graph's menu" << false;
        QTest::newRow("save dialog") << "save dialog" << false;
        QTest::newRow("print dialog") << "print dialog" << false;
        QTest::newRow("button held down") << "button held down" << false;
    }
    void escapeTakenElsewhereKeepsFullScreen() {
        QFETCH(QString, opened);
        QFETCH(bool, leaves);
        LessonFixture f;
        f.form.showFullScreen();
        QVERIFY(f.form.isFullScreen());
        QWidget* shown = nullptr;
        if (opened == "button held down") {
            f.form.ui().syoki->setFocus(Qt::TabFocusReason);
            QTest::keyPress(f.form.ui().syoki, Qt::Key_Space);
            QVERIFY(f.form.ui().syoki->isDown());
        } else if (opened != "nothing") {
            shown = f.openOver(opened);
        }
        QPointer<QWidget> closes = shown;
        QCOMPARE(shown != nullptr, opened != "nothing" && opened != "button held down");

        f.press(Qt::Key_Escape);

        QVERIFY2(!closes || !closes->isVisible(), "Escape did not close it");
        QVERIFY(!f.form.ui().syoki->isDown());
        QCOMPARE(f.form.isFullScreen(), !leaves);
    }

    // On a screen too small for the form, the window opens at the largest scale that fits.
    void opensWithinTheScreen() {
        LessonFixture f;
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        f.form.fitToAvailableScreen();
        if (free.width() >= 1023 + 16 && free.height() >= 618 + 48) {
            QCOMPARE(f.form.size(), QSize(1023, 618));
        } else {
            // No smaller than half the form, on however small a screen.
            const QSize room = free.size().expandedTo(f.form.minimumSize());
            QVERIFY(f.form.width() <= room.width() && f.form.height() <= room.height());
            QVERIFY(f.form.formScale().factor() < 1.0);
            QCOMPARE(f.form.formScale().offset(), QPoint(0, 0));
        }
    }

    // A screen reader finds each control where it shows, at the window's scale.
    void accessibleRectanglesAreTheScaledOnes() {
        LessonFixture f;
        showAt(f, 2.0);
        const FormScale& s = f.form.formScale();
        const auto shown = [&f](QWidget* control) {
            return QRect(f.form.mapToGlobal(QPoint(0, 0)) + control->mapTo(&f.form, QPoint(0, 0)), control->size());
        };
        for (QWidget* control : {static_cast<QWidget*>(f.form.ui().a1), static_cast<QWidget*>(f.form.ui().gamen)})
            QCOMPARE(QAccessible::queryAccessibleInterface(control)->rect(), shown(control));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.form.ui().a1)->rect().size(), s.rect({24, 136, 153, 33}).size());
        // A check box is found at its box, which grows with the window.
        const QRect box = QAccessible::queryAccessibleInterface(f.form.ui().iti)->rect();
        QVERIFY(shown(f.form.ui().iti).contains(box));
        QVERIFY(box.width() >= 2 * 13);
    }

    // The graph's menu, a window of its own, at the window's scale: its captions, and its
    // whole panel in proportion.
    void graphMenuAtTheScale_data() {
        QTest::addColumn<double>("scale");
        for (double scale : {0.75, 1.5, fullHd, 2.0, 2.5, fourK}) QTest::addRow("%.4g", scale) << scale;
    }
    void graphMenuAtTheScale() {
        QFETCH(double, scale);
        const auto openMenu = [](LessonFixture& f) {
            emit f.form.ui().gamen->customContextMenuRequested(QPoint(100, 100));
            auto* menu = f.form.ui().gamen->findChild<QMenu*>();
            return menu && menu->isVisible() ? menu : nullptr;
        };
        LessonFixture atOne;
        QMenu* formSized = openMenu(atOne);
        QVERIFY(formSized);
        const QSize size = formSized->size();
        const QColor panel = formSized->palette().color(QPalette::Window);
        const QRect formInk = *inkBox(grabbed(formSized), inkOn(panel), QRect(QPoint(2, 2), size - QSize(4, 4)));
        formSized->hide();

        LessonFixture f;
        showAt(f, scale);
        const QSize proportional(qRound(size.width() * scale), qRound(size.height() * scale));
        if (!QRect(QPoint(0, 0), f.form.screen()->availableSize()).contains(QRect(QPoint(0, 0), proportional)))
            QSKIP("the screen is smaller than the menu");
        QMenu* menu = openMenu(f);
        QVERIFY(menu);
        QCOMPARE(menu->font().pixelSize(), qRound(QApplication::font().pixelSize() * scale));
        QVERIFY2(std::abs(menu->width() - proportional.width()) <= 2 && std::abs(menu->height() - proportional.height()) <= 2,
                 qPrintable(QStringLiteral("%1 x %2, not %3 x %4").arg(menu->width()).arg(menu->height())
                                .arg(proportional.width()).arg(proportional.height())));
        // Its captions and the shortcut where scale 1 puts them, magnified.
        const int slack = qCeil(2 * scale);  // and inside the panel's edge, which grows with it
        const QRect ink = *inkBox(grabbed(menu), inkOn(panel), menu->rect().adjusted(slack, slack, -slack, -slack));
        for (auto [shown, atOne] : {std::pair{ink.left(), formInk.left()}, std::pair{ink.right() + 1, formInk.right() + 1},
                                    std::pair{ink.top(), formInk.top()}, std::pair{ink.bottom() + 1, formInk.bottom() + 1}})
            QVERIFY2(std::abs(shown - atOne * scale) <= slack, qPrintable(QStringLiteral("%1, not %2").arg(shown).arg(atOne * scale)));
        // Its first item, where the pointer finds it.
        const QRect first = menu->actionGeometry(menu->actions().first());
        QCOMPARE(first.height(), qRound(formSized->actionGeometry(formSized->actions().first()).height() * scale));
        menu->hide();
    }

    // The speed list opens under the scaled box, in its scaled font.
    void speedListOpensUnderTheBox() {
        LessonFixture f;
        showAt(f, 2.0);
        f.form.ui().Combo1->showPopup();
        QAbstractItemView* list = f.form.ui().Combo1->view();
        QVERIFY(list->isVisible());
        const QRect box(f.form.ui().Combo1->mapToGlobal(QPoint(0, 0)), f.form.ui().Combo1->size());
        const QRect popup(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
        QVERIFY(popup.width() >= box.width());
        QVERIFY(popup.top() >= box.bottom() - 1 || popup.bottom() <= box.top() + 1);
        QCOMPARE(list->font().pixelSize(), f.form.ui().Combo1->font().pixelSize());
        f.form.ui().Combo1->hidePopup();
    }
};

int main(int argc, char** argv) { return runTests<ScalingTest>(argc, argv); }
#include "test_scaling.moc"
