// The initial screen: the grid, the axes and their labels that drawgraph draws, what reset
// puts back and what it leaves alone, and redrawgrid's repaint after a step back.
#include "support/recording_window.h"
#include "support/run_facts.h"

#include <QRect>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace lesson;
using namespace lesson::testing;

namespace {

// Pixels that are neither background nor grid: plotted lines (no text is rasterised here).
bool hasInk(const RecordingSurface& gamen, QRect box) {
    return lesson::testing::hasInk(box, gamenArea, background, gridGreen, [&](int x, int y) { return gamen.pixel(x, y); });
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

void plotOverTheGrid(RecordingSurface& gamen) {
    gamen.setDrawWidth(5);
    gamen.line(70, 100, 710, 420);  // across many grid lines, down onto the time axis
    gamen.line(300, 420, 500, 420);  // along the 0 m grid line, as the bus waits at the park
    gamen.line(69, 200, 69, 300);    // along the position axis
}

}  // namespace

class InitialScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Every pixel of a grid line or an axis is green (the labels that the front ends print
    // over some of them are not rasterised here).
    void gridAndAxesAfterReset_data() { gridLineRows(); }
    void gridAndAxesAfterReset() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        RecordedLesson l;
        QVERIFY(l.window.surface.segmentIs(from, to, gridGreen));
    }

    void emptyWhereNothingIsDrawn() {
        RecordedLesson l;
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 5; ++row) {
                const int x = 110 + 80 * column, y = 60 + 80 * row;
                QVERIFY2(l.window.surface.isBackground(x, y), qPrintable(QString("cell (%1, %2)").arg(x).arg(y)));
            }
        // Beyond the grid's ends, and below the minute labels.
        for (QPoint p : {QPoint(798, 200), QPoint(400, 10), QPoint(400, 475), QPoint(30, 200)})
            QVERIFY2(l.window.surface.isBackground(p.x(), p.y()), qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
    }

    // drawgraph prints each label after the grid, its top-left at CurrentX, CurrentY, at the
    // size its FontSize gives: 23 points for the minutes, 21 for the metres, 20 for the units.
    void labelsPrinted() {
        RecordedLesson l;
        QStringList printed;
        for (const Printed& p : l.window.surface.prints)
            printed << QString("\"%1\" at (%2, %3), %4 pt").arg(QString::fromStdU16String(p.text)).arg(p.x).arg(p.y).arg(p.points);
        QStringList expected{"\"0\" at (50, 425), 23 pt"};
        for (int k = 1; k <= 8; ++k) expected << QString("\" %1\" at (%2, 425), 23 pt").arg(10 * k).arg(45 + 80 * k);
        for (int k = 1; k <= 4; ++k) expected << QString("\" %1\" at (0, %2), 21 pt").arg(1000 * k).arg(405 - 80 * k);
        expected << "\"(m)\" at (32, 25), 20 pt" << "\"y\" at (75, 15), 20 pt" << "\"x\" at (774, 394), 20 pt";
        QCOMPARE(printed, expected);
    }

    void timeUnitLabelIsMovedIntoTheGraph() {
        RecordedLesson l;
        QCOMPARE(l.window.label5, std::make_optional(std::pair(750, 425)));
        l.window.label5 = std::pair(0, 0);
        l.lesson.reset();
        QCOMPARE(l.window.label5, std::make_optional(std::pair(750, 425)));
    }

    void stateAfterStart() {
        RecordedLesson l;
        QCOMPARE(l.lesson.minute, 5);
        QCOMPARE(l.lesson.step, 1);
        QCOMPARE(l.window.surface.drawWidth(), 5);
    }

    // What a run leaves behind: indicators in view with texts of their own, a plotted line,
    // step buttons enabled, the counters anywhere, a pen of another width.
    void resetAfterARun() {
        RecordedLesson l;
        const GamenImage fresh = l.window.surface.image();
        l.lesson.minute = 42;
        l.lesson.step = -1;
        l.window.setEnabled(StepButton::tugihe, true);
        l.window.setEnabled(StepButton::modoru, true);
        l.window.surface.line(70, 100, 300, 200);
        l.window.surface.setDrawWidth(1);
        const QPoint labelPlaces[] = {{300, 100}, {20, 150}, {20, 250}};
        const QString labelTexts[] = {" 42", " 1234", " 567"};
        const TextBox labels[] = {TextBox::Text2, TextBox::Text3, TextBox::Text4};
        for (int i = 0; i < 3; ++i) {
            l.window.setLeft(labels[i], labelPlaces[i].x());
            l.window.setTop(labels[i], labelPlaces[i].y());
            l.window.setText(labels[i], labelTexts[i].toStdU16String());
        }
        for (LineName line : {LineName::Line3, LineName::Line4, LineName::Line5, LineName::Line6})
            l.window.setLine(line, 70, 100, 400, 300);
        l.window.setText(TextBox::Text1, u" 42");
        l.window.setChecked(CheckBox::iti, true);
        l.window.speed = u"50";

        QVERIFY(l.click("syoki"));

        QVERIFY(l.window.surface.image() == fresh);
        QCOMPARE(l.lesson.minute, 5);
        QCOMPARE(l.lesson.step, 1);
        QCOMPARE(l.window.surface.drawWidth(), 5);
        QVERIFY(!l.window.isEnabled(StepButton::tugihe));
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
        for (int i = 0; i < 3; ++i) {
            const int box = static_cast<int>(labels[i]);
            QCOMPARE(QPoint(l.window.left[box], l.window.top[box]), QPoint(labelPlaces[i].x(), 512));
            QCOMPARE(l.window.textOf(labels[i]), labelTexts[i]);
        }
        QCOMPARE(l.window.line(LineName::Line3).line(), QLineF(8, 520, 32, 520));
        QCOMPARE(l.window.line(LineName::Line4).line(), QLineF(40, 520, 64, 520));
        QCOMPARE(l.window.line(LineName::Line5).line(), QLineF(72, 520, 96, 520));
        QCOMPARE(l.window.line(LineName::Line6).line(), QLineF(104, 520, 128, 520));
        // Reset leaves the minute box, the check boxes and the display speed alone.
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 42"));
        QVERIFY(l.window.isChecked(CheckBox::iti));
        QCOMPARE(QString::fromStdU16String(l.window.combo1Text()), QString("50"));
    }

    void secondResetIsIdentical() {
        RecordedLesson l;
        l.click("syoki");
        const GamenImage first = l.window.surface.image();
        const std::size_t strokes = l.window.surface.strokes.size();
        QCOMPARE(l.lesson.minute, 5);
        l.click("syoki");
        QVERIFY(l.window.surface.image() == first);
        QCOMPARE(l.window.surface.strokes.size(), strokes);
        QCOMPARE(l.lesson.minute, 5);
        QCOMPARE(l.lesson.step, 1);
    }

    // On a cleared surface with plotted lines over the grid, redrawgrid gives back every grid
    // and axis pixel in green, and draws nothing else.
    void redrawgridRepaintsTheGrid_data() { gridLineRows(); }
    void redrawgridRepaintsTheGrid() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        RecordedLesson l;
        l.window.surface.cls();
        plotOverTheGrid(l.window.surface);
        l.lesson.redrawgrid();
        QVERIFY(l.window.surface.segmentIs(from, to, gridGreen));
    }

    void redrawgridTouchesNothingElse() {
        RecordedLesson l;
        l.window.surface.cls();
        plotOverTheGrid(l.window.surface);
        l.lesson.minute = 37;
        l.window.label5 = std::pair(10, 10);
        l.window.surface.setDrawWidth(1);
        l.lesson.redrawgrid();

        QCOMPARE(l.lesson.minute, 37);
        QCOMPARE(l.window.label5, std::make_optional(std::pair(10, 10)));
        QCOMPARE(l.window.surface.drawWidth(), 5);
        // The plotted line stays between the grid lines; no label comes back.
        QCOMPARE(l.window.surface.pixel(110, 120), foreground);
        QVERIFY(l.window.surface.prints.empty());
        QVERIFY(!hasInk(l.window.surface, QRect(125, 425, 45, 31)));
        QVERIFY(!hasInk(l.window.surface, QRect(0, 325, 60, 28)));
    }

    // A back step erases a segment in the background colour and calls redrawgrid: the graph
    // is then exactly as redrawgrid leaves it without the segment.
    void eraseAndRedrawgridRestoreTheEmptyGraph() {
        RecordedLesson l;
        l.lesson.redrawgrid();
        const GamenImage fresh = l.window.surface.image();
        const auto backColour = static_cast<std::int32_t>(background);
        l.window.surface.line(150, 100, 230, 180);
        l.window.surface.line(230, 180, 390, 180);  // along the 3000 m grid line
        l.window.surface.line(230, 180, 390, 180, backColour);
        l.window.surface.line(150, 100, 230, 180, backColour);
        l.lesson.redrawgrid();
        QVERIFY(l.window.surface.image() == fresh);
    }
};

QTEST_APPLESS_MAIN(InitialScreenTest)
#include "test_initial_screen.moc"
