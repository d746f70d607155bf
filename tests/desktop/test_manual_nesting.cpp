// Handlers run inside a waiting manual run's wait on the window: a click on 初期画面 through
// Qt, and closing the window. What each nested handler does to the run is the core's
// (tests/core/test_manual_nesting.cpp).
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "support/scripted_user.h"

#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;

namespace {

// gamen shows the empty graph and, besides it, nothing but the segment from p to q.
bool onlySegmentOnEmptyGraph(const LessonFixture& f, const QImage& emptyGraph, QPoint p, QPoint q) {
    const QList<QPoint> band = positionsNear(p, q, 3);
    const QList<QPoint> changed = changedPixels(emptyGraph, f.form.ui().gamen->image());
    return f.segmentIs(p, q, foreground) && allWithin(changed, band);
}

}  // namespace

class ManualNestingTest : public QObject {
    Q_OBJECT
private slots:
    // Reset clicked in a wait: the run goes on at 6, from its old points, on the window's pixels.
    void resetDuringAWait_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("stepsBefore");
        QTest::addColumn<int>("stepsAfter");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::addColumn<QLine>("drawn");
        QTest::newRow("a2 at 3") << "a2" << 3 << 0 << 6 << QLine(94, 112, 118, 124);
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
