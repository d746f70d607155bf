// The end of the program through the window: the 終  了 button and closing the window, idle or
// in a pause, which hide it; a pause on the real clock and the real event loop. What the end
// does to the runs is the core's (tests/core/test_lifecycle.cpp, test_clean_ends.cpp).
#include "desktop/seam/qt_platform.h"
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace lesson::testing;

namespace {

// What the window showed when the program ended; nothing may change after it.
struct AtTheEnd {
    bool reached = false;
    Snapshot<QImage> shown;
};

void endTheProgram(LessonFixture& f, bool byClosing, AtTheEnd& end) {
    if (byClosing)
        f.form.close();
    else
        LessonFixture::click(f.form.ui().end);
    end = {true, snapshot(f)};
}

void checkNothingHappenedAfter(const LessonFixture& f, const AtTheEnd& end) {
    QVERIFY(end.reached);
    QVERIFY(f.form.ended());
    QCOMPARE(f.platform.quits, 1);
    QVERIFY(!f.form.isVisible());
    compareShownUnchanged(snapshot(f), end.shown);
}

void endRows() {
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("end clicked") << false;
    QTest::newRow("window closed") << true;
}

}  // namespace

class LifecycleTest : public QObject {
    Q_OBJECT
private slots:
    void endWhileIdle_data() { endRows(); }
    void endWhileIdle() {
        QFETCH(bool, byClosing);
        LessonFixture f;
        AtTheEnd end;
        endTheProgram(f, byClosing, end);
        checkNothingHappenedAfter(f, end);
        // Ending twice, either way, asks the platform to quit only once.
        f.form.endProgram();
        f.form.close();
        QCOMPARE(f.platform.quits, 1);
    }

    void endInAnAutomaticPause_data() {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("window closed") << true;
    }
    void endInAnAutomaticPause() {
        QFETCH(bool, byClosing);
        LessonFixture f;
        AtTheEnd end;
        f.platform.at([&] { return f.form.lesson().minute == 10; }, [&] { endTheProgram(f, byClosing, end); });
        LessonFixture::click(f.form.ui().a1);
        checkNothingHappenedAfter(f, end);
        QCOMPARE(end.shown.minuteText, QString(" 10"));
    }

    // A pause on the real clock lasts at least its milliseconds, also when events arrive
    // during it and wake the pump early. (How much longer is the benchmark's business.) The
    // counter is in whole milliseconds, so the pause may begin late in its first one: in
    // real time it lasts more than N - 1 ms, by its own counter at least N.
    void pauseOnTheRealClock_data() {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("eventAfter");  // a timer firing during the pause; -1: none
        QTest::newRow("1 ms") << 1 << -1;
        QTest::newRow("20 ms") << 20 << -1;
        QTest::newRow("40 ms, woken after 5") << 40 << 5;
        QTest::newRow("40 ms, woken at once") << 40 << 0;
    }
    void pauseOnTheRealClock() {
        QFETCH(int, milliseconds);
        QFETCH(int, eventAfter);
        lesson::QtPlatform platform;
        lesson::Form1 form(platform);
        bool woken = false;
        QTimer wake;
        wake.setSingleShot(true);
        QObject::connect(&wake, &QTimer::timeout, [&] { woken = true; });
        if (eventAfter >= 0) wake.start(eventAfter);
        QElapsedTimer clock;
        clock.start();
        const std::int32_t before = platform.tickCount();
        form.lesson().pause(milliseconds);
        const std::int32_t after = platform.tickCount();
        const qint64 realNs = clock.nsecsElapsed();
        QVERIFY2(lesson::elapsedMs(before, after) >= milliseconds, qPrintable(QString::number(after - before)));
        QVERIFY2(realNs > (milliseconds - 1) * qint64{1'000'000}, qPrintable(QString::number(realNs)));
        QCOMPARE(woken, eventAfter >= 0);
    }

    // The real program: Qt's event loop on the real platform returns 0 once `end` is
    // clicked, also from inside a run's wait. Nothing here waits on the clock: the clicks are
    // zero-time timers, and the watchdog only turns a hang into a failure.
    void realEventLoop_data() {
        QTest::addColumn<QString>("runButton");
        QTest::newRow("idle") << "";
        QTest::newRow("automatic run pausing") << "a1";
        QTest::newRow("manual run waiting") << "a2";
    }
    void realEventLoop() {
        QFETCH(QString, runButton);
        lesson::QtPlatform platform;
        lesson::Form1 form(platform);
        form.show();
        form.ui().Combo1->setEditText(QStringLiteral("250"));
        auto* run = runButton.isEmpty() ? nullptr
                                        : qobject_cast<QPushButton*>(form.control(runButton.toLatin1().constData()));

        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(60'000);
        QTimer::singleShot(0, &form, [&] {
            // The end click is queued first, so it fires inside the run's first wait.
            QTimer::singleShot(0, form.ui().end, &QPushButton::click);
            if (run) run->click();
        });

        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(form.ended());
        QVERIFY(!form.isVisible());
        if (run) QCOMPARE(form.ui().Text1->text(), QString(" 0"));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<LifecycleTest>(argc, argv); }
#include "test_lifecycle.moc"
