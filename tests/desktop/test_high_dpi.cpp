// Runs with QT_SCALE_FACTOR=2: the graph is drawn in device pixels, not blown up from 1x.
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QGuiApplication>
#include <QPushButton>

using namespace lesson::testing;

namespace {

constexpr int ratio = 2;

// The length of the run of `colour` through device pixel `at`, walking along `direction`.
int runLength(const QImage& image, QPoint at, QPoint direction, QRgb colour) {
    if (image.pixel(at) != colour) return 0;
    int length = 1;
    for (QPoint p = at + direction; image.valid(p) && image.pixel(p) == colour; p += direction) ++length;
    for (QPoint p = at - direction; image.valid(p) && image.pixel(p) == colour; p -= direction) ++length;
    return length;
}

QImage filled(const lesson::Surface& surface) {
    QImage blank(surface.image().size(), surface.image().format());
    blank.setDevicePixelRatio(surface.image().devicePixelRatio());
    blank.fill(background);
    return blank;
}

}  // namespace

class HighDpiTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(qGuiApp->devicePixelRatio(), qreal(ratio)); }

    void layoutKeepsItsLogicalSize() {
        LessonFixture f;
        QCOMPARE(f.form.size(), QSize(1023, 618));
        QCOMPARE(f.form.ui().gamen->geometry(), QRect(208, 64, 801, 481));
        QCOMPARE(f.form.ui().gamen->image().size(), QSize(801 * ratio, 481 * ratio));
        QCOMPARE(f.form.ui().gamen->image().devicePixelRatio(), qreal(ratio));
    }

    // A grid line of pen width 2 is 4 device pixels wide, with nothing in between green and
    // the background on either side.
    void gridLineWidth_data() {
        QTest::addColumn<QPoint>("logical");  // a pixel of the line, away from other lines
        QTest::addColumn<QPoint>("across");
        QTest::addColumn<int>("deviceWidth");
        QTest::newRow("horizontal at Y 340, 1000 m") << QPoint(400, 340) << QPoint(0, 1) << 4;
        QTest::newRow("horizontal at Y 20, 5000 m") << QPoint(400, 20) << QPoint(0, 1) << 4;
        QTest::newRow("vertical at X 150, minute 10") << QPoint(150, 300) << QPoint(1, 0) << 4;
        // The time axis at Y 421 adjoins the zero line: one band, a logical pixel wider.
        QTest::newRow("zero line and time axis") << QPoint(400, 420) << QPoint(0, 1) << 6;
    }
    void gridLineWidth() {
        QFETCH(QPoint, logical);
        QFETCH(QPoint, across);
        QFETCH(int, deviceWidth);
        LessonFixture f;
        const QImage& image = f.form.ui().gamen->image();
        QPoint at = logical * ratio;
        QCOMPARE(image.pixel(at), gridGreen);
        QCOMPARE(runLength(image, at, across, gridGreen), deviceWidth);
        while (image.pixel(at) == gridGreen) at -= across;
        QCOMPARE(image.pixel(at), background);
    }

    // What is painted on screen holds the image's device pixels one to one.
    void paintedAtDeviceResolution() {
        LessonFixture f;
        const QImage painted = f.form.ui().gamen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(painted.size(), f.form.ui().gamen->image().size());
        const QRect aboveTheUnitLabel(0, 0, 801 * ratio, 420 * ratio);  // Label5 is painted over the image
        QCOMPARE(painted.copy(aboveTheUnitLabel), f.form.ui().gamen->image().copy(aboveTheUnitLabel));
    }

    // A slanted stroke has edges finer than a logical pixel: a 1x image blown up would show
    // only uniform 2x2 blocks.
    void slantedStrokeHasDeviceDetail() {
        lesson::Surface surface(nullptr, {801, 481}, 0xC0FFFF);
        surface.setDrawWidth(5);
        surface.line(100, 100, 300, 170);
        const QImage& image = surface.image();
        int mixedBlocks = 0;
        for (int y = 100 * ratio - 10; y < 170 * ratio + 10; y += ratio)
            for (int x = 100 * ratio - 10; x < 300 * ratio + 10; x += ratio) {
                const QRgb corner = image.pixel(x, y);
                if (image.pixel(x + 1, y) != corner || image.pixel(x, y + 1) != corner ||
                    image.pixel(x + 1, y + 1) != corner)
                    ++mixedBlocks;
            }
        QVERIFY2(mixedBlocks > 0, "every 2x2 block is uniform");
    }

    // Erasing is the same stroke in the background colour: it covers every device pixel the
    // stroke drew, whichever way round its ends are given.
    void eraseCoversExactly_data() {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<QPointF>("q");
        QTest::addColumn<bool>("reversed");
        QTest::newRow("slanted") << QPointF(70, 100) << QPointF(78, 104) << false;
        QTest::newRow("slanted, erased backwards") << QPointF(70, 100) << QPointF(78, 104) << true;
        QTest::newRow("steep, erased backwards") << QPointF(302, 100) << QPointF(310, 420) << true;
        QTest::newRow("horizontal") << QPointF(150, 260) << QPointF(710, 260) << false;
        QTest::newRow("a dot") << QPointF(70, 100) << QPointF(70, 100) << false;
    }
    void eraseCoversExactly() {
        QFETCH(QPointF, p);
        QFETCH(QPointF, q);
        QFETCH(bool, reversed);
        lesson::Surface surface(nullptr, {801, 481}, 0xC0FFFF);
        surface.setDrawWidth(5);
        surface.line(p.x(), p.y(), q.x(), q.y());
        QVERIFY(surface.image() != filled(surface));
        const std::int32_t backColour = 0xC0FFFF;
        if (reversed)
            surface.line(q.x(), q.y(), p.x(), p.y(), backColour);
        else
            surface.line(p.x(), p.y(), q.x(), q.y(), backColour);
        QCOMPARE(surface.image(), filled(surface));
    }

    // The same through the program: a manual step back leaves only background where the
    // erased segment alone had drawn.
    void stepBackErases() {
        LessonFixture f;
        int pressed = 0;
        f.platform.everyPump = [&] {
            if (!f.manualRunWaits()) return;
            if (pressed < 2) f.press(Qt::Key_Right);
            else if (pressed == 2) f.press(Qt::Key_Left);
            else if (pressed == 3) f.form.endProgram();
            ++pressed;
        };
        LessonFixture::click(f.form.ui().a2);
        QCOMPARE(f.form.lesson().minute, 1);
        // A goes 4 pixels down a minute: minute 1 ends at (78, 104), minute 2 at (86, 108); the
        // first segment's round cap reaches X 80.5.
        for (int x = 81 * ratio; x < 92 * ratio; ++x)
            for (int y = 102 * ratio; y < 114 * ratio; ++y)
                QVERIFY2(f.form.ui().gamen->image().pixel(x, y) == background, qPrintable(QString("%1,%2").arg(x).arg(y)));
        QVERIFY(f.segmentIs({72, 101}, {75, 102}, foreground));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<HighDpiTest>(argc, argv); }
#include "test_high_dpi.moc"
