// A lesson prepared at start: the options of a link applied through the lesson, a manual run
// opened at its minute that the class steps on from there, an automatic run, the plain start
// that changes nothing, and the link of the scene shown.
#include "support/recording_window.h"
#include "support/run_facts.h"

#include "core/runs/start_options.h"

#include <QTest>

using namespace lesson;
using namespace lesson::testing;

class PreparedStartTest : public QObject {
    Q_OBJECT
private slots:
    // The run waits at its minute, with both step buttons enabled; one Right goes on from there.
    void manualRunOpensAtItsMinute_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("endsOnRight");
        QTest::newRow("a2 at 12") << "run=a2&minute=12" << 12 << false;
        QTest::newRow("abus2 at 0") << "run=abus2" << 0 << false;
        QTest::newRow("b2 at 63, its last") << "run=b2&minute=63" << 63 << true;
        QTest::newRow("ab2 at 80, its last") << "run=ab2&minute=80" << 80 << true;
    }
    void manualRunOpensAtItsMinute() {
        QFETCH(QString, fragment);
        QFETCH(int, minute);
        QFETCH(bool, endsOnRight);
        RecordedLesson l;
        int preparedCalls = 0;
        int minuteWhenPrepared = -100;
        QString text1WhenPrepared;
        bool waitedWhenPrepared = false;
        RecordedUser user(l);
        user.then([&] {
            QCOMPARE(l.lesson.minute, minute);  // the first wait is the prepared minute's
            l.pressRight();
        });
        l.lesson.prepare(fromLink(qPrintable(fragment)), [&] {
            ++preparedCalls;
            minuteWhenPrepared = l.lesson.minute;
            text1WhenPrepared = l.window.textOf(TextBox::Text1);
            waitedWhenPrepared = l.manualRunWaits();
        });
        QCOMPARE(preparedCalls, 1);
        QCOMPARE(minuteWhenPrepared, minute);
        QCOMPARE(text1WhenPrepared, QString::number(minute).prepend(' '));
        QVERIFY(waitedWhenPrepared);
        if (endsOnRight) {
            QCOMPARE(l.lesson.minute, minute + 1);
            QVERIFY(user.endedByTheRuns());
            QVERIFY(!l.window.isEnabled(StepButton::tugihe) && !l.window.isEnabled(StepButton::modoru));
        } else {
            QCOMPARE(l.lesson.minute, minute + 1);
            QCOMPARE(l.window.textOf(TextBox::Text1), QString::number(minute + 1).prepend(' '));
        }
    }

    // What a link prepares shows as it would after the user's own clicks and steps.
    void aLinkShowsTheSceneOfMinute12() {
        RecordedLesson l;
        RecordedUser user(l);
        user.then([&] { l.pressRight(); });
        l.lesson.prepare(fromLink("speed=250&show=iti,atai2,jikan,atai&run=a2&minute=12"));
        QCOMPARE(QString::fromStdU16String(l.window.combo1Text()), QString("250"));
        for (bool ticked : l.window.checked) QVERIFY(ticked);
        // A at minute 13: (174, 152), 3350 m; its position line and the time line there.
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 13"));
        QVERIFY(l.window.surface.segmentIs({166, 148}, {174, 152}, foreground));
        QCOMPARE(l.window.describe(LineName::Line4), QString("(0, 152)-(174, 152)"));
        QCOMPARE(l.window.line(LineName::Line6).x1, 174.0f);
        QCOMPARE(l.window.textOf(TextBox::Text3), QString(" 3350"));
        QCOMPARE(l.window.textOf(TextBox::Text2), QString(" 13"));
    }

    void automaticRunPlaysToItsEnd() {
        RecordedLesson l;
        int preparedCalls = 0;
        int minuteWhenPrepared = 0;
        l.lesson.prepare(fromLink("speed=0&run=ab1"), [&] {
            ++preparedCalls;
            minuteWhenPrepared = l.lesson.minute;
        });
        QCOMPARE(preparedCalls, 1);
        QCOMPARE(minuteWhenPrepared, 81);
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 80"));
        QVERIFY(l.window.surface.segmentIs({702, 416}, {710, 420}, foreground));  // A's last segment
    }

    // Without options the window stays exactly as Load left it.
    void plainStartChangesNothing() {
        RecordedLesson l;
        const GamenImage before = l.window.surface.image();
        int preparedCalls = 0;
        l.lesson.prepare(StartOptions{}, [&] { ++preparedCalls; });
        QCOMPARE(preparedCalls, 1);
        QCOMPARE(QString::fromStdU16String(l.window.combo1Text()), QString("100"));
        QVERIFY(!l.window.isChecked(CheckBox::iti) && !l.window.isChecked(CheckBox::atai));
        QCOMPARE(l.window.textOf(TextBox::Text1), QString("0"));
        QCOMPARE(l.lesson.minute, 5);
        QVERIFY(l.window.surface.image() == before);
        QVERIFY(l.platform.pumps.empty());
    }

    // The link of the scene shown reads back as that scene: the innermost run going on.
    void sceneLinkFollowsTheRun() {
        RecordedLesson l;
        QString during;
        RecordedUser user(l);
        user.forward(3).then([&] { during = QString::fromStdString(l.lesson.sceneFragment()); });
        l.window.setChecked(CheckBox::jikan, true);
        l.click("bus2");
        QCOMPARE(during, QString("speed=100&show=jikan&run=bus2&minute=3"));
        QCOMPARE(QString::fromStdString(l.lesson.sceneFragment()), QString("speed=100&show=jikan"));
    }
};

QTEST_APPLESS_MAIN(PreparedStartTest)
#include "test_prepared_start.moc"
