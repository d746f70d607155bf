// SIGTERM, SIGINT and SIGHUP end the program as "終  了" does: from inside an automatic pause
// or a manual wait two runs deep, every run stops at once and nothing more is drawn; one that
// came while they were held back at start is served once the loop runs.
#include "desktop/seam/termination_signals.h"
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <csignal>

using namespace lesson::testing;

namespace {

QPushButton* button(const lesson::Form1& form, const QString& name) {
    auto* found = qobject_cast<QPushButton*>(form.control(name.toLatin1().constData()));
    if (!found) qFatal("no button %s", qPrintable(name));
    return found;
}

}  // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void endsFromInsideRuns_data() {
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM in an automatic pause") << QStringList{"a1"} << SIGTERM;
        QTest::newRow("SIGINT in an automatic pause") << QStringList{"ab1"} << SIGINT;
        QTest::newRow("SIGTERM in a manual wait two runs deep") << QStringList{"a2", "abus2"} << SIGTERM;
        QTest::newRow("SIGINT in a manual wait two runs deep") << QStringList{"bus2", "ab2"} << SIGINT;
        QTest::newRow("SIGTERM in an automatic pause inside a manual wait") << QStringList{"b2", "bus1"} << SIGTERM;
        QTest::newRow("SIGHUP in a manual wait two runs deep") << QStringList{"ab2", "a2"} << SIGHUP;
    }
    void endsFromInsideRuns() {
        QFETCH(QStringList, runs);
        QFETCH(int, signal);
        LessonFixture f;
        lesson::TerminationSignals termination([&] { f.form.endProgram(); });
        QVERIFY(termination.active());

        qsizetype started = 1;
        bool raised = false;
        QImage imageAtSignal;
        QString minuteAtSignal;
        std::size_t pumpsAtSignal = 0;
        int readingsAtSignal = 0;
        // Each run gets to minute 2 before the next starts inside its wait; the innermost one
        // is signalled there, as a logout would.
        f.platform.everyPump = [&] {
            if (raised) return;
            if (f.form.lesson().minute < 2) {
                if (f.manualRunWaits()) f.press(Qt::Key_Right);
            } else if (started < runs.size()) {
                LessonFixture::click(button(f.form, runs[started++]));
            } else {
                raised = true;
                imageAtSignal = f.form.ui().gamen->image();
                minuteAtSignal = f.form.ui().Text1->text();
                pumpsAtSignal = f.platform.pumps.size();
                readingsAtSignal = f.platform.tickReadings;
                std::raise(signal);  // served by this pump's event processing
            }
        };
        LessonFixture::click(button(f.form, runs.front()));

        QVERIFY(raised);
        QVERIFY(f.form.ended());
        QCOMPARE(f.platform.quits, 1);  // the main loop returns 0
        QVERIFY(!f.form.isVisible());
        // No run carried on: no further pump, look at the clock, minute or stroke.
        QCOMPARE(f.platform.pumps.size(), pumpsAtSignal);
        QCOMPARE(f.platform.tickReadings, readingsAtSignal);
        QCOMPARE(f.form.ui().Text1->text(), minuteAtSignal);
        QVERIFY(f.form.ui().gamen->image() == imageAtSignal);
    }

    // Before the window exists the signals are held back: one that comes then waits, and
    // ends the lesson from its first pump.
    void aSignalHeldAtStartIsServedByTheLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void aSignalHeldAtStartIsServedByTheLoop() {
        QFETCH(int, signal);
        lesson::holdTerminationSignals();
        std::raise(signal);  // would end the test program, were it not held
        int served = 0;
        lesson::TerminationSignals termination([&] { ++served; });
        QVERIFY(termination.active());
        QCOMPARE(served, 0);  // not from inside the signal handler
        QCoreApplication::processEvents();
        QCOMPARE(served, 1);
    }

    // Two signals in a row (an impatient Ctrl+C) end the program once.
    void aSecondSignalFindsItEnded() {
        LessonFixture f;
        lesson::TerminationSignals termination([&] { f.form.endProgram(); });
        bool raised = false;
        f.platform.at([&] { return f.form.lesson().minute == 10; }, [&] {
            raised = true;
            std::raise(SIGINT);
            std::raise(SIGTERM);
        });
        LessonFixture::click(f.form.ui().a1);
        QVERIFY(raised);
        QVERIFY(f.form.ended());
        QCOMPARE(f.platform.quits, 1);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 10"));
    }

    // Once the lesson is gone, the signals do what they did before it.
    void previousHandlersComeBack() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGTERM, &ignore, &before), 0);
        {
            lesson::TerminationSignals termination([] {});
            QVERIFY(termination.active());
            struct sigaction during {};
            ::sigaction(SIGTERM, nullptr, &during);
            QVERIFY(during.sa_handler != SIG_IGN);
            // A second instance leaves the first one's handlers alone.
            lesson::TerminationSignals second([] {});
            QVERIFY(!second.active());
        }
        struct sigaction after {};
        ::sigaction(SIGTERM, nullptr, &after);
        QVERIFY(after.sa_handler == SIG_IGN);
        ::sigaction(SIGTERM, &before, nullptr);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<TerminationSignalsTest>(argc, argv); }
#include "test_termination_signals.moc"
