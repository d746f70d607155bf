#include "support/lesson_fixture.h"
#include "support/pixels.h"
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

constexpr QRect gamenArea(0, 0, 801, 481);

// Pixels that are neither background nor grid: printed text or plotted lines.
bool hasInk(const LessonFixture& f, QRect box) {
    box &= gamenArea;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (f.pixel(x, y) != background && f.pixel(x, y) != gridGreen) return true;
    return false;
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

QLineF ends(const lesson::LineControl& line) { return {line.x1(), line.y1(), line.x2(), line.y2()}; }

void plotOverTheGrid(LessonFixture& f) {
    f.form.ui().gamen->setDrawWidth(5);
    f.form.ui().gamen->line(70, 100, 710, 420);  // across many grid lines, down onto the time axis
    f.form.ui().gamen->line(300, 420, 500, 420);  // along the 0 m grid line, as the bus waits at the park
    f.form.ui().gamen->line(69, 200, 69, 300);    // along the position axis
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

    void emptyWhereNothingIsDrawn() {
        LessonFixture f;
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 5; ++row) {
                const int x = 110 + 80 * column, y = 60 + 80 * row;
                QVERIFY2(f.isBackground(x, y), qPrintable(QString("cell (%1, %2)").arg(x).arg(y)));
            }
        // Beyond the grid's ends, and below the minute labels.
        for (QPoint p : {QPoint(798, 200), QPoint(400, 10), QPoint(400, 475), QPoint(30, 200)})
            QVERIFY2(f.isBackground(p.x(), p.y()), qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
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

    void stateAfterStart() {
        LessonFixture f;
        QCOMPARE(f.form.lesson().minute, 5);
        QCOMPARE(f.form.lesson().step, 1);
        QCOMPARE(f.form.ui().gamen->drawWidth(), 5);
    }

    // What a run leaves behind: indicators in view with texts of their own, a plotted line,
    // step buttons enabled, the counters anywhere, a pen of another width.
    void resetAfterARun() {
        LessonFixture f;
        const QImage fresh = f.form.ui().gamen->image();
        lesson::Form1& form = f.form;
        form.lesson().minute = 42;
        form.lesson().step = -1;
        form.ui().tugihe->setEnabled(true);
        form.ui().modoru->setEnabled(true);
        form.ui().gamen->line(70, 100, 300, 200);
        form.ui().gamen->setDrawWidth(1);
        const QPoint labelPlaces[] = {{300, 100}, {20, 150}, {20, 250}};
        const QString labelTexts[] = {" 42", " 1234", " 567"};
        QLineEdit* labels[] = {form.ui().Text2, form.ui().Text3, form.ui().Text4};
        for (int i = 0; i < 3; ++i) {
            form.moveTo(*labels[i], labelPlaces[i]);
            labels[i]->setText(labelTexts[i]);
        }
        for (lesson::LineControl* line : {form.ui().Line3, form.ui().Line4, form.ui().Line5, form.ui().Line6}) {
            line->setX1(70);
            line->setY1(100);
            line->setX2(400);
            line->setY2(300);
        }
        form.ui().Text1->setText(" 42");
        form.ui().iti->setChecked(true);
        f.setSpeed("50");

        LessonFixture::click(form.ui().syoki);

        QCOMPARE(form.ui().gamen->image(), fresh);
        QCOMPARE(form.lesson().minute, 5);
        QCOMPARE(form.lesson().step, 1);
        QCOMPARE(form.ui().gamen->drawWidth(), 5);
        QVERIFY(!form.ui().tugihe->isEnabled());
        QVERIFY(!form.ui().modoru->isEnabled());
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labels[i]->pos(), QPoint(labelPlaces[i].x(), 512));
            QCOMPARE(labels[i]->text(), labelTexts[i]);
        }
        QCOMPARE(ends(*form.ui().Line3), QLineF(8, 520, 32, 520));
        QCOMPARE(ends(*form.ui().Line4), QLineF(40, 520, 64, 520));
        QCOMPARE(ends(*form.ui().Line5), QLineF(72, 520, 96, 520));
        QCOMPARE(ends(*form.ui().Line6), QLineF(104, 520, 128, 520));
        // Reset leaves the minute box, the check boxes and the display speed alone.
        QCOMPARE(form.ui().Text1->text(), QString(" 42"));
        QVERIFY(form.ui().iti->isChecked());
        QCOMPARE(form.ui().Combo1->currentText(), QString("50"));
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

    // On a cleared surface with plotted lines over the grid, redrawgrid gives back every grid
    // and axis pixel in green, and draws nothing else.
    void redrawgridRepaintsTheGrid_data() { gridLineRows(); }
    void redrawgridRepaintsTheGrid() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        LessonFixture f;
        f.form.ui().gamen->cls();
        plotOverTheGrid(f);
        f.form.lesson().redrawgrid();
        QVERIFY(f.segmentIs(from, to, gridGreen));
    }

    void redrawgridTouchesNothingElse() {
        LessonFixture f;
        f.form.ui().gamen->cls();
        plotOverTheGrid(f);
        f.form.lesson().minute = 37;
        f.form.ui().Label5->move(10, 10);
        f.form.ui().gamen->setDrawWidth(1);
        f.form.lesson().redrawgrid();

        QCOMPARE(f.form.lesson().minute, 37);
        QCOMPARE(f.form.ui().Label5->pos(), QPoint(10, 10));
        QCOMPARE(f.form.ui().gamen->drawWidth(), 5);
        // The plotted line stays between the grid lines; no label comes back.
        QCOMPARE(f.pixel(110, 120), foreground);
        QVERIFY(!hasInk(f, QRect(125, 425, 45, 31)));
        QVERIFY(!hasInk(f, QRect(0, 325, 60, 28)));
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
