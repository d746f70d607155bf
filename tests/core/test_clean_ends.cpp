// The lesson ends cleanly from any depth: "終  了" inside an automatic pause, a manual wait, or
// a wait three runs deep stops every run at once.
#include "support/recording_window.h"

#include <QTest>

using namespace lesson;
using namespace lesson::testing;


class CleanEndsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs started one inside another's wait, outermost first.
    void endFromInsideRuns_data() {
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("end clicked in an automatic pause") << QStringList{"a1"};
        QTest::newRow("end clicked in a manual wait") << QStringList{"a2"};
        QTest::newRow("end clicked in a manual wait three runs deep") << QStringList{"a2", "ab1", "bus2"};
        QTest::newRow("end clicked in an automatic pause three runs deep") << QStringList{"b2", "abus2", "b1"};
    }
    void endFromInsideRuns() {
        QFETCH(QStringList, runs);
        RecordedLesson l;
        qsizetype started = 1;
        bool over = false;
        Snapshot<GamenImage> atTheEnd;  // what the window showed at the end; nothing may change after it
        // Each run gets to minute 2 before the next one starts inside its wait; the innermost
        // one is ended there.
        l.platform.everyPump = [&] {
            if (over) return;
            if (l.lesson.minute < 2) {
                if (l.manualRunWaits()) l.pressRight();
            } else if (started < runs.size()) {
                l.click(runs[started++].toStdString());
            } else {
                over = true;
                l.click("end");
                atTheEnd = snapshot(l);
            }
        };
        l.click(runs.front().toStdString());

        QVERIFY(over);
        QCOMPARE(started, runs.size());
        QCOMPARE(atTheEnd.minuteText, QString(" 2"));
        QVERIFY(l.lesson.ended());
        QCOMPARE(l.platform.quits, 1);
        // No run carried on: no pump, no look at the clock, no drawing, no further minute.
        compareNothingMovedOn(snapshot(l), atTheEnd);
    }

    // Every run once, each interrupted by a reset, then the end.
    void wholeSessionEndsCleanly() {
        RecordedLesson l;
        l.window.speed = u"10";
        bool resetDone = false;
        l.platform.everyPump = [&] {
            if (!resetDone && l.lesson.minute == 3) {
                resetDone = true;
                l.click("syoki");
            } else if (l.manualRunWaits()) {
                l.pressRight();
            }
        };
        for (const char* name : {"a1", "b1", "bus1", "ab1", "abus1", "a2", "b2", "bus2", "ab2", "abus2"}) {
            resetDone = false;
            QVERIFY(l.click(name));
            QVERIFY2(resetDone, name);
            // After the reset the run went on at minute 6 and on to its last minute.
            const bool bAlone = name[0] == 'b' && name[1] != 'u';
            QCOMPARE(l.window.textOf(TextBox::Text1), QString(bAlone ? " 63" : " 80"));
        }
        l.click("end");
        QVERIFY(l.lesson.ended());
        QCOMPARE(l.platform.quits, 1);
    }
};

QTEST_APPLESS_MAIN(CleanEndsTest)
#include "test_clean_ends.moc"
