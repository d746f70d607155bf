// What a waiting manual run makes of the handlers that run inside its wait: reset, other
// runs (the same one included) and closing the window.
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "support/scripted_user.h"

#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;

namespace {

// The last minute of the range of a manual run.
int lastMinuteOf(const QString& button) { return button == "b2" ? 63 : 80; }

// gamen shows the empty graph and, besides it, nothing but the segment from p to q.
bool onlySegmentOnEmptyGraph(const LessonFixture& f, const QImage& emptyGraph, QPoint p, QPoint q) {
    const QList<QPoint> band = positionsNear(p, q, 3);
    const QList<QPoint> changed = changedPixels(emptyGraph, f.form.ui().gamen->image());
    return f.segmentIs(p, q, foreground) &&
           std::all_of(changed.begin(), changed.end(), [&](QPoint c) { return band.contains(c); });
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
        LessonFixture f;
        const QImage emptyGraph = f.form.ui().gamen->image();
        int minuteAfterReset = 0;
        ScriptedUser user(f);
        user.forward(stepsBefore)
            .then([&] {
                LessonFixture::click(f.form.ui().syoki);
                minuteAfterReset = f.form.lesson().minute;
            })
            .forward(stepsAfter);

        LessonFixture::click(buttonNamed(f.form, button));

        QCOMPARE(minuteAfterReset, 5);
        QCOMPARE(f.form.lesson().minute, minuteAtTheEnd);
        QCOMPARE(f.form.ui().Text1->text(), QString(" %1").arg(minuteAtTheEnd));
        QVERIFY(f.manualRunWaits());
        QVERIFY(onlySegmentOnEmptyGraph(f, emptyGraph, drawn.p1(), drawn.p2()));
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
        LessonFixture f;
        ScriptedUser user(f);
        user.forward(3).click(buttonNamed(f.form, inner)).then([&] {
            QCOMPARE(f.form.lesson().minute, 0);
            QCOMPARE(f.form.ui().Text1->text(), QString(" 0"));
            QCOMPARE(f.pixel(86, 108), background);  // the outer run's line is gone
        });
        if (innerGoesToTheEnd)
            user.forward(lastMinuteOf(inner) + 1);
        else
            user.back();

        LessonFixture::click(buttonNamed(f.form, outer));

        QVERIFY(user.endedByTheRuns());
        QCOMPARE(f.form.lesson().minute, minuteAtTheEnd);
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(!f.form.ui().modoru->isEnabled());
    }

    // Left pressed during a nested automatic run: 81 - 1 = 80, and step -1 makes the waiting
    // run erase from its own previous point to its minute-80 point.
    void automaticRunWithLeftLastInsideAWait() {
        LessonFixture f;
        f.setSpeed("10");
        const QImage emptyGraph = f.form.ui().gamen->image();
        f.platform.at([&] { return f.form.lesson().minute == 40 && !f.manualRunWaits(); }, [&] { f.press(Qt::Key_Left); });
        ScriptedUser user(f);
        user.forward(5).click(f.form.ui().a1);

        LessonFixture::click(f.form.ui().a2);

        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(f.form.lesson().minute, 80);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 80"));
        QVERIFY(f.form.ui().tugihe->isEnabled() && f.form.ui().modoru->isEnabled());  // it waited again
        QCOMPARE(notErased(f.form.ui().gamen->image(), emptyGraph, positionsNear({110, 120}, {710, 420}, 2)),
                 QList<QPoint>{});
        QVERIFY(f.segmentIs({74, 102}, {102, 116}, foreground));  // a1's line up to minute 4 stays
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
        LessonFixture f;
        f.setSpeed("10");
        ScriptedUser user(f);
        user.forward(5).click(buttonNamed(f.form, inner));
        if (inner == "b2") user.forward(lastMinuteOf(inner) + 1);

        LessonFixture::click(buttonNamed(f.form, outer));

        QCOMPARE(f.form.lesson().minute, 65);
        QCOMPARE(f.form.ui().Text1->text(), shown);
        QCOMPARE(user.endedByTheRuns(), !goesOn);
        QCOMPARE(f.form.ui().tugihe->isEnabled(), goesOn);
        QCOMPARE(f.form.ui().modoru->isEnabled(), goesOn);
        QVERIFY(f.segmentIs({150, 100}, {574, 418}, foreground));  // the inner run's graph stays
        if (goesOn) QVERIFY(f.segmentIs({110, 120}, {590, 360}, foreground));  // A from 5 to 65
    }

    void closingTheWindowDuringAWait_data() {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::newRow("one run") << false << 3;
        QTest::newRow("a run inside another") << true << 4;
    }
    void closingTheWindowDuringAWait() {
        QFETCH(bool, nested);
        QFETCH(int, minuteAtTheEnd);
        LessonFixture f;
        std::size_t pumpsWhenClosed = 0;
        ScriptedUser user(f);
        if (nested) user.forward(2).click(f.form.ui().b2);
        user.forward(minuteAtTheEnd).then([&] {
            pumpsWhenClosed = f.platform.pumps.size();
            f.form.close();
        });

        LessonFixture::click(f.form.ui().a2);

        QCOMPARE(f.platform.pumps.size(), pumpsWhenClosed);  // no run pumped again
        QVERIFY(f.form.ended());
        QCOMPARE(f.platform.quits, 1);
        QVERIFY(!f.form.isVisible());
        QCOMPARE(f.form.lesson().minute, minuteAtTheEnd);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<ManualNestingTest>(argc, argv); }
#include "test_manual_nesting.moc"
