// The program ends cleanly from any depth through the window: closing it inside an automatic
// pause, a manual wait, or a wait three runs deep stops every run at once and hides it, and
// the real event loop returns 0. What the end does to the runs is the core's
// (tests/core/test_clean_ends.cpp).
#include "desktop/seam/qt_platform.h"
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace lesson::testing;

namespace {

void endTheProgram(lesson::Form1& form, bool byClosing) {
    if (byClosing)
        form.close();
    else
        LessonFixture::click(form.ui().end);
}

// Runs started one inside another's wait, outermost first, and how the program is ended.
void nestingRows(bool clickedToo = true) {
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<bool>("byClosing");
    const struct {
        const char* where;
        QStringList runs;
    } nestings[] = {
        {"an automatic pause", {"a1"}},
        {"a manual wait", {"a2"}},
        {"a manual wait three runs deep", {"a2", "ab1", "bus2"}},
        {"an automatic pause three runs deep", {"b2", "abus2", "b1"}},
    };
    for (const auto& nesting : nestings) {
        if (clickedToo) QTest::newRow(qPrintable(QString("end clicked in ") + nesting.where)) << nesting.runs << false;
        QTest::newRow(qPrintable(QString("window closed in ") + nesting.where)) << nesting.runs << true;
    }
}

}  // namespace

class CleanEndsTest : public QObject {
    Q_OBJECT
private slots:
    void endFromInsideRuns_data() { nestingRows(false); }
    void endFromInsideRuns() {
        QFETCH(QStringList, runs);
        QFETCH(bool, byClosing);
        LessonFixture f;
        qsizetype started = 1;
        bool over = false;
        Snapshot<QImage> atTheEnd;  // what the window showed at the end; nothing may change after it
        // Each run gets to minute 2 before the next one starts inside its wait; the innermost
        // one is ended there.
        f.platform.everyPump = [&] {
            if (over) return;
            if (f.form.lesson().minute < 2) {
                if (f.manualRunWaits()) f.press(Qt::Key_Right);
            } else if (started < runs.size()) {
                LessonFixture::click(buttonNamed(f.form, runs[started++]));
            } else {
                over = true;
                endTheProgram(f.form, byClosing);
                atTheEnd = snapshot(f);
            }
        };
        LessonFixture::click(buttonNamed(f.form, runs.front()));

        QVERIFY(over);
        QCOMPARE(started, runs.size());
        QCOMPARE(atTheEnd.minuteText, QString(" 2"));
        QVERIFY(f.form.ended());
        QCOMPARE(f.platform.quits, 1);
        QVERIFY(!f.form.isVisible());
        // No run carried on: no pump, no look at the clock, no drawing, no further minute.
        compareNothingMovedOn(snapshot(f), atTheEnd);
    }

    // Every run once, each interrupted by a reset, then the end, clicked and keyed through Qt:
    // the session that scripts/leaks runs under valgrind.
    void wholeSessionEndsCleanly() {
        LessonFixture f;
        f.setSpeed("10");
        bool resetDone = false;
        f.platform.everyPump = [&] {
            if (!resetDone && f.form.lesson().minute == 3) {
                resetDone = true;
                LessonFixture::click(f.form.ui().syoki);
            } else if (f.manualRunWaits()) {
                f.press(Qt::Key_Right);
            }
        };
        for (const char* name : {"a1", "b1", "bus1", "ab1", "abus1", "a2", "b2", "bus2", "ab2", "abus2"}) {
            resetDone = false;
            LessonFixture::click(buttonNamed(f.form, name));
            QVERIFY2(resetDone, name);
            // After the reset the run went on at minute 6 and on to its last minute.
            const bool bAlone = name[0] == 'b' && name[1] != 'u';
            QCOMPARE(f.form.ui().Text1->text(), QString(bAlone ? " 63" : " 80"));
        }
        LessonFixture::click(f.form.ui().end);
        QVERIFY(f.form.ended());
        QCOMPARE(f.platform.quits, 1);
    }

    // The real platform under QApplication::exec(): ending from inside the runs returns 0 from the
    // event loop. The clicks are zero-time timers, each fired inside the wait of the run
    // before it; the watchdog only turns a hang into a failure.
    void realEventLoopEndsFromInsideRuns_data() { nestingRows(); }
    void realEventLoopEndsFromInsideRuns() {
        QFETCH(QStringList, runs);
        QFETCH(bool, byClosing);
        lesson::QtPlatform platform;
        lesson::Form1 form(platform);
        form.show();
        form.ui().Combo1->setEditText(QStringLiteral("250"));

        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(60'000);

        qsizetype started = 0;
        std::function<void()> startNext = [&] {
            if (started == runs.size()) return endTheProgram(form, byClosing);
            QPushButton* run = buttonNamed(form, runs[started++]);
            QTimer::singleShot(0, &form, startNext);  // fires inside the wait of `run`
            run->click();
        };
        QTimer::singleShot(0, &form, startNext);

        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(started, runs.size());
        QVERIFY(form.ended());
        QVERIFY(!form.isVisible());
        QCOMPARE(form.ui().Text1->text(), QString(" 0"));  // the innermost run's first minute
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<CleanEndsTest>(argc, argv); }
#include "test_clean_ends.moc"
