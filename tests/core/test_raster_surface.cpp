// The pixel-buffer surface: exact erase at every scale, round caps and dots, pen widths,
// printed text through the front end's painter, and a rescale that draws what was kept.
#include "core/raster/raster_surface.h"

#include <QLineF>
#include <QTest>

#include <algorithm>
#include <set>
#include <utility>

using lesson::RasterSurface;

namespace {

constexpr std::uint32_t background = 0xC0FFFF;
constexpr std::int32_t green = 0x008000;
constexpr int formWidth = 801;
constexpr int formHeight = 481;
// The scales of a 1920 × 1080 and of a 3840 × 2160 screen, full screen.
constexpr double fullHd = 1080.0 / 618;
constexpr double fourK = 2160.0 / 618;

using PixelSet = std::set<std::pair<int, int>>;

PixelSet pixelsNot(const RasterSurface& surface, std::uint32_t bgr) {
    PixelSet set;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixelBgr(x, y) != bgr) set.emplace(x, y);
    return set;
}

bool samePixels(const RasterSurface& a, const RasterSurface& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    return std::equal(a.pixels(), a.pixels() + std::size_t(a.width()) * a.height() * 4, b.pixels());
}

// Text as a solid box of the font's size, one device pixel per form pixel × scale: enough to
// see where and how large the surface asked for it, and that a rescale asks again.
void boxPainter(RasterSurface& surface, const RasterSurface::PrintedText& text) {
    const double k = surface.deviceScale();
    const int size = static_cast<int>(text.pixelSize * k);
    const int width = size * static_cast<int>(text.text.size());
    std::vector<std::uint8_t> coverage(std::size_t(width) * size, 255);
    surface.blendCoverage(static_cast<int>(text.x * k), static_cast<int>(text.y * k), width, size, coverage.data(),
                          text.bgrColour);
}

// A little of everything the lesson draws: grid lines at width 2, a run's segments at 5, a
// dot, an erase stroke named from its other end, and the axis labels.
void drawLesson(RasterSurface& surface) {
    surface.setDrawWidth(2);
    for (int x = 70; x <= 790; x += 40) surface.line(float(x), 20, float(x), 420, green);
    for (int y = 20; y <= 420; y += 40) surface.line(70, float(y), 790, float(y), green);
    surface.setFontSize(23);
    surface.setCurrentX(5);
    surface.setCurrentY(100);
    surface.print(u"4000");
    surface.setDrawWidth(5);
    surface.line(70, 100, 70, 100);
    surface.line(70, 100, 78, 106);
    surface.line(78, 106, 86, 113);
    surface.line(86, 113, 78, 106, static_cast<std::int32_t>(background));
}

}  // namespace

class TestRasterSurface : public QObject {
    Q_OBJECT

private slots:
    void eraseStrokeLeavesNoInk_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<QLineF>("segment");
        const QLineF segments[] = {{70, 100, 78, 106}, {200, 300, 208, 300}, {300, 50, 301, 420},
                                   {500, 400, 508, 110}, {10, 10, 790, 470}};
        for (double scale : {0.75, 1.0, 1.25, 1.5, fullHd, 1.875, 2.0, 2.5, fourK})
            for (int width : {2, 5})
                for (const QLineF& s : segments)
                    QTest::addRow("x%.3g w%d (%g,%g)-(%g,%g)", scale, width, s.x1(), s.y1(), s.x2(), s.y2())
                        << scale << width << s;
    }
    void eraseStrokeLeavesNoInk() {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(QLineF, segment);
        RasterSurface surface(formWidth, formHeight, background, scale);
        surface.setDrawWidth(width);
        const auto x1 = float(segment.x1()), y1 = float(segment.y1()), x2 = float(segment.x2()), y2 = float(segment.y2());
        surface.line(x1, y1, x2, y2);
        const PixelSet forward = pixelsNot(surface, background);
        QVERIFY(!forward.empty());

        // The manual runs erase by drawing the segment again, ends in either order.
        surface.line(x2, y2, x1, y1, static_cast<std::int32_t>(background));
        QCOMPARE(pixelsNot(surface, background).size(), 0u);

        // And the erase stroke, drawn in a colour, covers exactly the forward stroke's pixels.
        surface.cls();
        surface.line(x2, y2, x1, y1, green);
        QVERIFY(pixelsNot(surface, background) == forward);
    }

    // The pen is rounded to whole device pixels once per scale.
    void penWidthAcrossTheLine_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("grid, 1:1") << 1.0 << 2 << 2;
        QTest::newRow("run, 1:1") << 1.0 << 5 << 5;
        QTest::newRow("grid, x2") << 2.0 << 2 << 4;
        QTest::newRow("run, x2") << 2.0 << 5 << 10;
        QTest::newRow("grid, x0.75 (1.5 device pixels)") << 0.75 << 2 << 2;
        QTest::newRow("run, x1.5 (7.5 device pixels)") << 1.5 << 5 << 8;
        QTest::newRow("grid, full HD (3.5 device pixels)") << fullHd << 2 << 3;
        QTest::newRow("run, 4K (17.5 device pixels)") << fourK << 5 << 17;
    }
    void penWidthAcrossTheLine() {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(int, rows);
        RasterSurface surface(formWidth, formHeight, background, scale);
        surface.setDrawWidth(width);
        surface.line(100, 200, 300, 200);
        const int column = static_cast<int>(200 * scale);
        int inked = 0;
        for (int y = 0; y < surface.height(); ++y) inked += surface.pixelBgr(column, y) != background;
        QCOMPARE(inked, rows);
        // The line at Y 200 covers pixel row 200 itself, as on the desktop.
        QVERIFY(surface.pixelBgr(column, static_cast<int>(200.5 * scale)) != background);
    }

    // The grid as drawgraph draws it: every line as wide as every other, wherever it lies,
    // and the lines evenly spaced to within a pixel.
    void gridLinesOfOneWidth_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pen");
        QTest::newRow("0.75") << 0.75 << 2;
        QTest::newRow("1") << 1.0 << 2;
        QTest::newRow("1.5") << 1.5 << 3;
        QTest::newRow("full HD") << fullHd << 3;
        QTest::newRow("2.5") << 2.5 << 5;
        QTest::newRow("4K") << fourK << 7;
    }
    void gridLinesOfOneWidth() {
        QFETCH(double, scale);
        QFETCH(int, pen);
        RasterSurface surface(formWidth, formHeight, background, scale);
        surface.setDrawWidth(2);
        for (int k = 0; k <= 5; ++k) surface.line(69, float(420 - 80 * k), 790, float(420 - 80 * k), green);
        for (int k = 0; k <= 9; ++k) surface.line(float(70 + 80 * k), 420, float(70 + 80 * k), 20, green);
        // Across each line, halfway between two lines that cross it.
        const auto device = [scale](double form) { return static_cast<int>(form * scale); };
        QList<int> horizontalTops, verticalLefts;
        for (int k = 0; k <= 5; ++k) {
            const int x = device(110.5), around = device(420 - 80 * k + 0.5);
            QList<int> inked;
            for (int y = around - 3 * pen; y <= around + 3 * pen; ++y)
                if (surface.pixelBgr(x, y) == 0x008000u) inked.append(y);
            QCOMPARE(inked.size(), pen);
            QCOMPARE(inked.last() - inked.first() + 1, pen);
            horizontalTops.append(inked.first());
        }
        for (int k = 0; k <= 9; ++k) {
            const int y = device(60.5), around = device(70 + 80 * k + 0.5);
            QList<int> inked;
            for (int x = around - 3 * pen; x <= around + 3 * pen; ++x)
                if (surface.pixelBgr(x, y) == 0x008000u) inked.append(x);
            QCOMPARE(inked.size(), pen);
            QCOMPARE(inked.last() - inked.first() + 1, pen);
            verticalLefts.append(inked.first());
        }
        for (const QList<int>& starts : {horizontalTops, verticalLefts}) {
            QList<int> gaps;
            for (int i = 1; i < starts.size(); ++i) gaps.append(std::abs(starts[i] - starts[i - 1]));
            const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
            QVERIFY2(*widest - *narrowest <= 1, qPrintable(QStringLiteral("gaps from %1 to %2").arg(*narrowest).arg(*widest)));
        }
    }

    // A zero-length line is a round dot of the pen's width on its point: the first minute of
    // each traveller. At scale 1 the dot on (70, 100) covers X 68 to 72 and Y 98 to 102.
    void zeroLengthLineIsARoundDot_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("diameter");
        QTest::newRow("0.75") << 0.75 << 4;
        QTest::newRow("1") << 1.0 << 5;
        QTest::newRow("1.5") << 1.5 << 8;
        QTest::newRow("full HD") << fullHd << 9;
        QTest::newRow("2") << 2.0 << 10;
        QTest::newRow("4K") << fourK << 17;
    }
    void zeroLengthLineIsARoundDot() {
        QFETCH(double, scale);
        QFETCH(int, diameter);
        RasterSurface surface(formWidth, formHeight, background, scale);
        surface.setDrawWidth(5);
        surface.line(70, 100, 70, 100);
        const PixelSet dot = pixelsNot(surface, background);
        int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
        for (auto [x, y] : dot) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        QCOMPARE(right - left + 1, diameter);
        QCOMPARE(bottom - top + 1, diameter);
        // Centred on the middle of pixel (70, 100) as the screen shows it: to half a pixel
        // across, and within a pixel down, where Y is snapped on the grid of X (so that the
        // two axes come out as bands of one width).
        QVERIFY(std::abs((left + right + 1) / 2.0 - 70.5 * scale) <= 0.5);
        QVERIFY(std::abs((top + bottom + 1) / 2.0 - 100.5 * scale) <= 1.0);
        // Round, and the same seen from every side.
        QVERIFY(!dot.contains({left, top}));
        QVERIFY(!dot.contains({right, bottom}));
        QVERIFY(dot.contains({(left + right) / 2, top}));
        for (auto [x, y] : dot) {
            QVERIFY(dot.contains({left + right - x, y}));
            QVERIFY(dot.contains({y - top + left, x - left + top}));
        }
        if (scale == 1.0) {
            QCOMPARE(left, 68);
            QCOMPARE(top, 98);
        }
    }

    void printGoesThroughTheFrontEndsPainter() {
        RasterSurface surface(formWidth, formHeight, background, 2.0);
        std::vector<RasterSurface::PrintedText> asked;
        surface.setTextPainter([&asked](RasterSurface& s, const RasterSurface::PrintedText& text) {
            asked.push_back(text);
            boxPainter(s, text);
        });
        surface.setFontSize(20);
        surface.setCurrentX(30);
        surface.setCurrentY(40);
        surface.print(u"80");
        QCOMPARE(asked.size(), 1u);
        QCOMPARE(asked[0].text, std::u16string(u"80"));
        QCOMPARE(asked[0].pixelSize, 27.0);  // 20 points at 96 dots per inch
        QCOMPARE(asked[0].x, 30.0f);
        QCOMPARE(asked[0].y, 40.0f);
        QCOMPARE(surface.pixelBgr(61, 81), 0u);  // in ForeColor, black
        QCOMPARE(surface.pixelBgr(59, 81), background);
    }

    void rescaleDrawsTheSamePicture_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("grow") << 1.0 << 1.5;
        QTest::newRow("shrink") << 2.5 << 0.75;
        QTest::newRow("high dpi") << 1.0 << 2.0;
    }
    void rescaleDrawsTheSamePicture() {
        QFETCH(double, from);
        QFETCH(double, to);
        RasterSurface live(formWidth, formHeight, background, to);
        live.setTextPainter(boxPainter);
        drawLesson(live);

        RasterSurface rescaled(formWidth, formHeight, background, from);
        rescaled.setTextPainter(boxPainter);
        drawLesson(rescaled);
        rescaled.setDeviceScale(to);
        QCOMPARE(rescaled.width(), live.width());
        QVERIFY(samePixels(rescaled, live));

        // The erased segment and the one it erased are gone from what is kept.
        const std::size_t grid = 19 + 11;
        QCOMPARE(rescaled.keptOperations(), grid + 1 /* text */ + 2 /* dot, first segment */ + 1 /* erase */);
    }

    void dirtyAreaHoldsEveryChange() {
        RasterSurface surface(formWidth, formHeight, background, 1.25);
        surface.setTextPainter(boxPainter);
        surface.takeDirty();
        const std::vector<std::uint8_t> before(surface.pixels(),
                                               surface.pixels() + std::size_t(surface.width()) * surface.height() * 4);
        surface.setDrawWidth(5);
        surface.line(300, 200, 308, 190);
        surface.setCurrentX(600);
        surface.setCurrentY(300);
        surface.print(u"(分)");
        const lesson::DeviceRect dirty = surface.takeDirty();
        int changed = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x) {
                const std::size_t i = (std::size_t(y) * surface.width() + x) * 4;
                if (std::equal(&before[i], &before[i] + 4, surface.pixels() + i)) continue;
                ++changed;
                QVERIFY2(x >= dirty.x && x < dirty.x + dirty.width && y >= dirty.y && y < dirty.y + dirty.height,
                         qPrintable(QStringLiteral("pixel %1,%2 outside the dirty area").arg(x).arg(y)));
            }
        QVERIFY(changed > 0);
        QVERIFY(surface.takeDirty().empty());
    }
};

QTEST_APPLESS_MAIN(TestRasterSurface)
#include "test_raster_surface.moc"
