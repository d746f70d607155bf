// The initial screen on the window: the labels as Qt's fonts print them over the grid, Label5
// inside gamen, 初期画面 clicked through Qt, and an erase on the Qt surface. What drawgraph,
// reset and redrawgrid draw and place is the core's (tests/core/test_initial_screen.cpp).
#include "support/lesson_fixture.h"
#include "support/pixels.h"
#include "support/positions.h"
#include "support/run_facts.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace lesson::testing;

namespace {

// Pixels that are neither background nor grid: printed text or plotted lines.
bool hasInk(const LessonFixture& f, QRect box) {
    return lesson::testing::hasInk(box, gamenArea, background, gridGreen, [&](int x, int y) { return f.pixel(x, y); });
}

struct PrintedLabel {
    const char* text;
    QRect box;  // top-left at CurrentX, CurrentY; wide and high enough for the text
};

const std::vector<PrintedLabel>& printedLabels() {
    static const std::vector<PrintedLabel> labels = [] {
        std::vector<PrintedLabel> all{{"0", {50, 425, 20, 31}}};
        static const char* minutes[] = {"10", "20", "30", "40", "50", "60", "70", "80"};
        for (int k = 1; k <= 8; ++k) all.push_back({minutes[k - 1], {45 + 80 * k, 425, 45, 31}});
        static const char* metres[] = {"1000", "2000", "3000", "4000"};
        for (int k = 1; k <= 4; ++k) all.push_back({metres[k - 1], {0, 405 - 80 * k, 80, 28}});
        all.push_back({"(m)", {32, 25, 40, 27}});
        all.push_back({"y", {75, 15, 16, 27}});
        all.push_back({"x", {774, 394, 16, 27}});
        return all;
    }();
    return labels;
}

bool underALabel(QPoint p) {
    for (const PrintedLabel& label : printedLabels())
        if (label.box.contains(p)) return true;
    return false;
}

void gridLineRows() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    for (int k = 0; k <= 5; ++k)
        QTest::addRow("%d m", 1000 * k) << QPoint(69, 420 - 80 * k) << QPoint(790, 420 - 80 * k);
    for (int k = 0; k <= 9; ++k)
        QTest::addRow("minute %d", 10 * k) << QPoint(70 + 80 * k, 420) << QPoint(70 + 80 * k, 20);
    QTest::newRow("time axis") << QPoint(70, 421) << QPoint(790, 421);
    QTest::newRow("position axis") << QPoint(69, 421) << QPoint(69, 19);
}

}  // namespace

class InitialScreenTest : public QObject {
    Q_OBJECT
private slots:
    // drawgraph prints the labels after the grid, so a label may cover some grid pixels
    // (the position labels reach over the axis); elsewhere every pixel of a line is green.
    void gridAndAxesAfterReset_data() { gridLineRows(); }
    void gridAndAxesAfterReset() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        LessonFixture f;
        const int length = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        for (int i = 0; i <= length; ++i) {
            const QPoint p = from + (to - from) * i / length;
            const QString where = QString("(%1, %2)").arg(p.x()).arg(p.y());
            if (underALabel(p))
                QVERIFY2(!f.isBackground(p.x(), p.y()), qPrintable(where));
            else
                QVERIFY2(f.pixel(p.x(), p.y()) == gridGreen, qPrintable(where));
        }
    }

    // Each label's top-left is at its CurrentX, CurrentY: ink in the box below and right of
    // it, none in the box of the same size just above.
    void labelsAtTheirPlaces_data() {
        QTest::addColumn<QRect>("box");
        for (const PrintedLabel& label : printedLabels()) QTest::newRow(label.text) << label.box;
    }
    void labelsAtTheirPlaces() {
        QFETCH(QRect, box);
        LessonFixture f;
        QVERIFY(hasInk(f, box));
        QVERIFY(!hasInk(f, box.translated(0, -box.height())));
    }

    // The labels are printed in ForeColor, black, at the size that drawgraph's FontSize gives
    // them (23 points for the minutes, 21 for the metres, 20 for the units), as our printing
    // condenses them.
    void labelsAtTheirSizes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<double>("points");
        QTest::newRow("0") << "0" << QRect(50, 425, 20, 31) << 23.0;
        QTest::newRow("40") << "40" << QRect(365, 425, 45, 31) << 23.0;
        QTest::newRow("1000") << "1000" << QRect(0, 325, 80, 28) << 21.0;
        QTest::newRow("4000") << "4000" << QRect(0, 85, 80, 28) << 21.0;
        QTest::newRow("(m)") << "(m)" << QRect(32, 25, 40, 32) << 20.0;
    }
    void labelsAtTheirSizes() {
        QFETCH(QString, text);
        QFETCH(QRect, box);
        QFETCH(double, points);
        LessonFixture f;
        const QImage& image = f.form.ui().gamen->image();
        // Black text blends with the graph's background grey-free (red equal to green); the
        // grid's green never has them equal.
        const auto printed = [](QColor c) { return c.red() == c.green() && c.red() < 200; };
        const std::optional<QRect> ink = inkBox(image, printed, box);
        QVERIFY(ink);
        QFont font = f.form.ui().gamen->font();
        font.setPixelSize(lesson::pointsToPixels(points));
        font.setStretch(85);
        const QRect expected = QFontMetrics(font).tightBoundingRect(text);
        QVERIFY2(std::abs(ink->height() - expected.height()) <= 1 && std::abs(ink->width() - expected.width()) <= 2,
                 qPrintable(QString("%1x%2, expected %3x%4").arg(ink->width()).arg(ink->height())
                                .arg(expected.width()).arg(expected.height())));
        QCOMPARE(countOf(image, *ink, QColor(0, 0, 0)) > 0, true);
    }

    void timeUnitLabelIsMovedIntoTheGraph() {
        LessonFixture f;
        QCOMPARE(f.form.ui().Label5->parentWidget(), f.form.ui().gamen);
        QCOMPARE(f.form.ui().Label5->pos(), QPoint(750, 425));
        f.form.ui().Label5->move(0, 0);
        f.form.lesson().reset();
        QCOMPARE(f.form.ui().Label5->pos(), QPoint(750, 425));
    }

    void secondResetIsIdentical() {
        LessonFixture f;
        LessonFixture::click(f.form.ui().syoki);
        const QImage first = f.form.ui().gamen->image();
        QCOMPARE(f.form.lesson().minute, 5);
        LessonFixture::click(f.form.ui().syoki);
        QCOMPARE(f.form.ui().gamen->image(), first);
        QCOMPARE(f.form.lesson().minute, 5);
        QCOMPARE(f.form.lesson().step, 1);
    }

    // A back step erases a segment in the background colour and calls redrawgrid: the graph
    // is then exactly as redrawgrid leaves it without the segment (where labels reach over
    // the position axis, redrawgrid paints the axis over them).
    void eraseAndRedrawgridRestoreTheEmptyGraph() {
        LessonFixture f;
        f.form.lesson().redrawgrid();
        const QImage fresh = f.form.ui().gamen->image();
        const std::int32_t backColour = static_cast<std::int32_t>(f.form.ui().gamen->backColor());
        // Clear of the labels: an erase takes printed text with it, and redrawgrid prints none.
        f.form.ui().gamen->line(150, 100, 230, 180);
        f.form.ui().gamen->line(230, 180, 390, 180);  // along the 3000 m grid line
        f.form.ui().gamen->line(230, 180, 390, 180, backColour);
        f.form.ui().gamen->line(150, 100, 230, 180, backColour);
        f.form.lesson().redrawgrid();
        QCOMPARE(f.form.ui().gamen->image(), fresh);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<InitialScreenTest>(argc, argv); }
#include "test_initial_screen.moc"
