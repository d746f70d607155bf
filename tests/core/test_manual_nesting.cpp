// What a waiting manual run makes of the handlers that run inside its wait: reset, other
// runs (the same one included) and the end.
#include "support/recording_window.h"
#include "support/run_facts.h"

#include <QLine>
#include <QTest>

#include <algorithm>

using namespace lesson;
using namespace lesson::testing;

namespace {

// gamen shows the empty graph and, besides it, nothing but the segment from p to q.
bool onlySegmentOnEmptyGraph(const RecordedLesson& l, const GamenImage& emptyGraph, QPoint p, QPoint q) {
    const QList<QPoint> band = positionsNear(p, q, 3);
    const QList<QPoint> changed = changedPixels(emptyGraph, l.window.surface.image());
    return l.window.surface.segmentIs(p, q, foreground) && allWithin(changed, band);
}

}  // namespace

class ManualNestingTest : public QObject {
    Q_OBJECT
private slots:
    // Reset leaves minute at 5 and step at 1: the run goes on at 6, from its old points.
    void resetDuringAWait_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("stepsBefore");
        QTest::addColumn<int>("stepsAfter");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::addColumn<QLine>("drawn");
        QTest::newRow("a2 at 3") << "a2" << 3 << 0 << 6 << QLine(94, 112, 118, 124);
        // Minutes 6..9 are B's waiting phase: its first new segment comes at 10, from 12.
        QTest::newRow("b2 at 12") << "b2" << 12 << 4 << 10 << QLine(166, 112, 150, 100);
    }
    void resetDuringAWait() {
        QFETCH(QString, button);
        QFETCH(int, stepsBefore);
        QFETCH(int, stepsAfter);
        QFETCH(int, minuteAtTheEnd);
        QFETCH(QLine, drawn);
        RecordedLesson l;
        const GamenImage emptyGraph = l.window.surface.image();
        int minuteAfterReset = 0;
        RecordedUser user(l);
        user.forward(stepsBefore)
            .then([&] {
                l.click("syoki");
                minuteAfterReset = l.lesson.minute;
            })
            .forward(stepsAfter);

        l.click(button.toStdString());

        QCOMPARE(minuteAfterReset, 5);
        QCOMPARE(l.lesson.minute, minuteAtTheEnd);
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" %1").arg(minuteAtTheEnd));
        QVERIFY(l.manualRunWaits());
        QVERIFY(onlySegmentOnEmptyGraph(l, emptyGraph, drawn.p1(), drawn.p2()));
    }

    // A nested manual run starts afresh; the waiting run then adds the nested run's last
    // step to the minute it stopped at, and ends, as that lies outside every range.
    void manualRunInsideAWait_data() {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<bool>("innerGoesToTheEnd");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::newRow("a2 in a2, to the end") << "a2" << "a2" << true << 82;
        QTest::newRow("b2 in b2, to the end") << "b2" << "b2" << true << 65;
        QTest::newRow("b2 in a2, back at 0") << "a2" << "b2" << false << -2;
    }
    void manualRunInsideAWait() {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        QFETCH(bool, innerGoesToTheEnd);
        QFETCH(int, minuteAtTheEnd);
        RecordedLesson l;
        const std::string innerName = inner.toStdString();
        RecordedUser user(l);
        user.forward(3).click(innerName.c_str()).then([&] {
            QCOMPARE(l.lesson.minute, 0);
            QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 0"));
            QCOMPARE(l.window.surface.pixel(86, 108), background);  // the outer run's line is gone
        });
        if (innerGoesToTheEnd)
            user.forward(lastMinuteOf(inner) + 1);
        else
            user.back();

        l.click(outer.toStdString());

        QVERIFY(user.endedByTheRuns());
        QCOMPARE(l.lesson.minute, minuteAtTheEnd);
        QVERIFY(!l.window.isEnabled(StepButton::tugihe));
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
    }

    // Left pressed during a nested automatic run: 81 - 1 = 80, and step -1 makes the waiting
    // run erase from its own previous point to its minute-80 point.
    void automaticRunWithLeftLastInsideAWait() {
        RecordedLesson l;
        l.window.speed = u"10";
        const GamenImage emptyGraph = l.window.surface.image();
        l.platform.at([&] { return l.lesson.minute == 40 && !l.manualRunWaits(); }, [&] { l.pressLeft(); });
        RecordedUser user(l);
        user.forward(5).click("a1");

        l.click("a2");

        QVERIFY(l.platform.allActionsDone());
        QCOMPARE(l.lesson.minute, 80);
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 80"));
        QVERIFY(l.window.isEnabled(StepButton::tugihe) && l.window.isEnabled(StepButton::modoru));  // it waited again
        QCOMPARE(notErased(l.window.surface.image(), emptyGraph, positionsNear({110, 120}, {710, 420}, 2)),
                 QList<QPoint>{});
        QVERIFY(l.window.surface.segmentIs({74, 102}, {102, 116}, foreground));  // a1's line up to minute 4 stays
    }

    // A B-alone run, automatic or manual, leaves minute at 64 and step at 1: a waiting run
    // over 0..80 goes on at 65 from its own previous points, a waiting b2 ends.
    void bAloneInsideAWait_data() {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("b1 in a2: a2 goes on") << "a2" << "b1" << true << " 65";
        QTest::newRow("b1 in b2: b2 ends") << "b2" << "b1" << false << " 63";
        QTest::newRow("b2 in a2: a2 goes on") << "a2" << "b2" << true << " 65";
    }
    void bAloneInsideAWait() {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        QFETCH(bool, goesOn);
        QFETCH(QString, shown);
        RecordedLesson l;
        l.window.speed = u"10";
        const std::string innerName = inner.toStdString();
        RecordedUser user(l);
        user.forward(5).click(innerName.c_str());
        if (inner == "b2") user.forward(lastMinuteOf(inner) + 1);

        l.click(outer.toStdString());

        QCOMPARE(l.lesson.minute, 65);
        QCOMPARE(l.window.textOf(TextBox::Text1), shown);
        QCOMPARE(user.endedByTheRuns(), !goesOn);
        QCOMPARE(l.window.isEnabled(StepButton::tugihe), goesOn);
        QCOMPARE(l.window.isEnabled(StepButton::modoru), goesOn);
        QVERIFY(l.window.surface.segmentIs({150, 100}, {574, 418}, foreground));  // the inner run's graph stays
        if (goesOn) QVERIFY(l.window.surface.segmentIs({110, 120}, {590, 360}, foreground));  // A from 5 to 65
    }

    // 終  了 in a wait: every run returns at once, none pumps again, and the platform is told
    // to quit once.
    void endDuringAWait_data() {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::newRow("one run") << false << 3;
        QTest::newRow("a run inside another") << true << 4;
    }
    void endDuringAWait() {
        QFETCH(bool, nested);
        QFETCH(int, minuteAtTheEnd);
        RecordedLesson l;
        std::size_t pumpsWhenEnded = 0;
        RecordedUser user(l);
        if (nested) user.forward(2).click("b2");
        user.forward(minuteAtTheEnd).then([&] {
            pumpsWhenEnded = l.platform.pumps.size();
            l.click("end");
        });

        l.click("a2");

        QCOMPARE(l.platform.pumps.size(), pumpsWhenEnded);  // no run pumped again
        QVERIFY(l.lesson.ended());
        QCOMPARE(l.platform.quits, 1);
        QCOMPARE(l.lesson.minute, minuteAtTheEnd);
    }
};

QTEST_APPLESS_MAIN(ManualNestingTest)
#include "test_manual_nesting.moc"
