// The end of the lesson: "終  了" while idle, in an automatic pause, in a manual wait and in a
// run nested in one; nothing happens after it, and clicks queued behind it do nothing.
#include "support/recording_window.h"

#include <QTest>

using namespace lesson;
using namespace lesson::testing;

namespace {

// What the window showed when the lesson ended; nothing may change after it.
struct AtTheEnd {
    bool reached = false;
    Snapshot<GamenImage> shown;
};

void endTheLesson(RecordedLesson& l, AtTheEnd& end) {
    l.click("end");
    end = {true, snapshot(l)};
}

void checkNothingHappenedAfter(const RecordedLesson& l, const AtTheEnd& end) {
    QVERIFY(end.reached);
    QVERIFY(l.lesson.ended());
    QCOMPARE(l.platform.quits, 1);
    compareShownUnchanged(snapshot(l), end.shown);
}

}  // namespace

class LifecycleTest : public QObject {
    Q_OBJECT
private slots:
    void endWhileIdle() {
        RecordedLesson l;
        AtTheEnd end;
        endTheLesson(l, end);
        checkNothingHappenedAfter(l, end);
        // Ending twice asks the platform to quit only once.
        l.lesson.end();
        l.click("end");
        QCOMPARE(l.platform.quits, 1);
    }

    void endInAnAutomaticPause() {
        RecordedLesson l;
        AtTheEnd end;
        l.platform.at([&] { return l.lesson.minute == 10; }, [&] { endTheLesson(l, end); });
        l.click("a1");
        checkNothingHappenedAfter(l, end);
        QCOMPARE(end.shown.minuteText, QString(" 10"));
    }

    void endInAManualWait() {
        RecordedLesson l;
        AtTheEnd end;
        l.platform.everyPump = [&] {
            if (l.manualRunWaits() && l.lesson.minute < 3) l.pressRight();
        };
        l.platform.at([&] { return l.manualRunWaits() && l.lesson.minute == 3; }, [&] { endTheLesson(l, end); });
        l.click("a2");
        checkNothingHappenedAfter(l, end);
        QCOMPARE(end.shown.minuteText, QString(" 3"));
    }

    // The end reaches through both runs: the inner one stops, and the outer one does not
    // carry on from the minute the inner one left.
    void endInAnAutomaticRunInsideAManualWait() {
        RecordedLesson l;
        AtTheEnd end;
        l.platform.at([&] { return l.manualRunWaits(); }, [&] { l.click("a1"); });
        l.platform.at([&] { return l.lesson.minute == 20 && !l.manualRunWaits(); }, [&] { endTheLesson(l, end); });
        l.click("a2");
        checkNothingHappenedAfter(l, end);
        QCOMPARE(end.shown.minuteText, QString(" 20"));
        QVERIFY(!l.manualRunWaits());
    }

    // A click still queued behind the end (handled in the same pump) draws nothing and waits
    // for nothing.
    void clicksAfterTheEnd_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("automatic run") << "a1";
        QTest::newRow("automatic run of A and the bus") << "abus1";
        QTest::newRow("manual run") << "b2";
        QTest::newRow("reset") << "syoki";
    }
    void clicksAfterTheEnd() {
        QFETCH(QString, button);
        RecordedLesson l;
        AtTheEnd end;
        endTheLesson(l, end);
        l.lesson.minute = 7;
        QVERIFY(l.click(button.toStdString()));
        checkNothingHappenedAfter(l, end);
        QCOMPARE(l.lesson.minute, 7);
    }
};

QTEST_APPLESS_MAIN(LifecycleTest)
#include "test_lifecycle.moc"
