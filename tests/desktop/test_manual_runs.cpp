// The five manual runs: their ends, what a step back erases and repaints, B's waiting phase
// and the indicators while a run waits.
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "support/scripted_user.h"

#include "core/motion/indicators.h"
#include "core/motion/travellers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPolygon>
#include <QPushButton>

using namespace lesson::testing;
using lesson::Traveller;

namespace {

void checkAllBoxes(LessonFixture& f) {
    for (QCheckBox* box : {f.form.ui().iti, f.form.ui().atai2, f.form.ui().jikan, f.form.ui().atai}) box->setChecked(true);
}

QString shown(int number) { return QString::number(number).prepend(number < 0 ? "" : " "); }

Traveller travellerNamed(const QString& name) {
    if (name == "A") return Traveller::A;
    if (name == "B") return Traveller::B;
    return Traveller::Bus;
}

// Each traveller's whole line, as a complete run draws it.
QPolygon wholeLineOf(Traveller who) {
    switch (who) {
    case Traveller::A: return QPolygon({QPoint(70, 100), QPoint(710, 420)});
    case Traveller::B: return QPolygon({QPoint(150, 100), QPoint(574, 418)});
    case Traveller::Bus: break;
    }
    return QPolygon({QPoint(70, 420), QPoint(230, 100), QPoint(310, 100), QPoint(470, 420), QPoint(550, 420),
                     QPoint(710, 100)});
}

// Only a dot around `centre` differs from the empty graph.
bool onlyADotAt(const QImage& image, const QImage& emptyGraph, QPoint centre) {
    const QList<QPoint> changed = changedPixels(emptyGraph, image);
    const QList<QPoint> dot = positionsNear(centre, centre, 3);
    return !changed.isEmpty() && pixelAt(image, centre) == foreground &&
           std::all_of(changed.begin(), changed.end(), [&](QPoint p) { return dot.contains(p); });
}

bool lineAt(const lesson::LineControl& line, QLine expected) {
    return line.x1() == expected.x1() && line.y1() == expected.y1() && line.x2() == expected.x2() &&
           line.y2() == expected.y2();
}

}  // namespace

class ManualRunsTest : public QObject {
    Q_OBJECT
private slots:
    void forwardToTheEnd_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("travellers");
        QTest::addColumn<int>("lastMinute");
        QTest::addColumn<int>("timeLineBottom");
        QTest::newRow("a2") << "a2" << QStringList{"A"} << 80 << 420;
        QTest::newRow("b2") << "b2" << QStringList{"B"} << 63 << 420;
        QTest::newRow("bus2") << "bus2" << QStringList{"bus"} << 80 << 440;
        QTest::newRow("ab2") << "ab2" << QStringList{"A", "B"} << 80 << 420;
        QTest::newRow("abus2") << "abus2" << QStringList{"A", "bus"} << 80 << 420;
    }
    void forwardToTheEnd() {
        QFETCH(QString, button);
        QFETCH(QStringList, travellers);
        QFETCH(int, lastMinute);
        QFETCH(int, timeLineBottom);
        LessonFixture f;
        checkAllBoxes(f);
        ScriptedUser user(f);
        user.forward(lastMinute + 1);

        LessonFixture::click(buttonNamed(f.form, button));

        QVERIFY(user.endedByTheRuns());
        QCOMPARE(f.form.lesson().minute, lastMinute + 1);
        QCOMPARE(f.form.lesson().step, 1);
        QCOMPARE(f.form.ui().Text1->text(), shown(lastMinute));
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(!f.form.ui().modoru->isEnabled());
        // One wait a minute, each blocking until an event; the clock is never read.
        QCOMPARE(f.platform.pumps, std::vector<int>(lastMinute + 1, -1));
        QCOMPARE(f.platform.tickReadings, 0);
        for (const QString& name : travellers) {
            const Traveller who = travellerNamed(name);
            const QPolygon line = wholeLineOf(who);
            for (int i = 1; i < line.size(); ++i)
                QVERIFY2(f.segmentIs(line[i - 1], line[i], foreground), qPrintable(name));
            QCOMPARE(f.line(lesson::positionLineOf(who)).x1(), 0.0f);
        }
        QCOMPARE(f.form.ui().Line6->x1(), 70.0f + 8 * lastMinute);
        QCOMPARE(f.form.ui().Line6->y2(), float(timeLineBottom));
    }

    void stepBackAtMinuteZeroEndsTheRun() {
        LessonFixture f;
        checkAllBoxes(f);
        const QImage emptyGraph = f.form.ui().gamen->image();
        QImage atMinute0;
        ScriptedUser user(f);
        user.then([&] { atMinute0 = f.form.ui().gamen->image(); }).back();

        LessonFixture::click(f.form.ui().a2);

        QVERIFY(user.endedByTheRuns());
        QCOMPARE(f.form.lesson().minute, -1);
        QCOMPARE(f.form.lesson().step, -1);
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(!f.form.ui().modoru->isEnabled());
        QVERIFY(onlyADotAt(atMinute0, emptyGraph, {70, 100}));
        QVERIFY(f.form.ui().gamen->image() == atMinute0);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 0"));
        QVERIFY(lineAt(*f.form.ui().Line4, {0, 100, 70, 100}));
    }

    // A step back from minute `from` erases what the step forward to it drew, within the pen
    // width, and repaints the grid over the lines that stay.
    void stepBackErases_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<QLine>>("erased");
        QTest::addColumn<QList<QPoint>>("kept");
        QTest::addColumn<QList<QPoint>>("regridded");
        QTest::newRow("a2 from 2") << "a2" << 2 << QList<QLine>{{78, 104, 86, 108}} << QList<QPoint>{{74, 102}}
                                   << QList<QPoint>{{70, 100}};
        QTest::newRow("abus2 from 5, both travellers")
            << "abus2" << 5 << QList<QLine>{{102, 116, 110, 120}, {102, 356, 110, 340}}
            << QList<QPoint>{{98, 114}, {98, 364}} << QList<QPoint>{{70, 100}, {70, 420}};
        QTest::newRow("ab2 from 20, both travellers")
            << "ab2" << 20 << QList<QLine>{{222, 176, 230, 180}, {222, 154, 230, 160}}
            << QList<QPoint>{{214, 172}, {214, 148}} << QList<QPoint>{{70, 100}, {150, 100}};
        // B is not plotted at 64: its previous point is its own end, and the erase is a dot.
        QTest::newRow("ab2 from 64, B's end")
            << "ab2" << 64 << QList<QLine>{{574, 352, 582, 356}, {574, 418, 574, 418}}
            << QList<QPoint>{{566, 348}, {566, 412}} << QList<QPoint>{{70, 100}, {150, 100}};
    }
    void stepBackErases() {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(QList<QLine>, erased);
        QFETCH(QList<QPoint>, kept);
        QFETCH(QList<QPoint>, regridded);
        LessonFixture f;
        const QImage emptyGraph = f.form.ui().gamen->image();
        QImage before, after;
        ScriptedUser user(f);
        user.forward(from - 1)
            .then([&] { before = f.form.ui().gamen->image(); })
            .forward()
            .then([&] { after = f.form.ui().gamen->image(); })
            .back();

        LessonFixture::click(buttonNamed(f.form, button));

        const QImage now = f.form.ui().gamen->image();
        QCOMPARE(f.form.lesson().minute, from - 1);
        QCOMPARE(f.form.ui().Text1->text(), shown(from - 1));
        const QList<QPoint> drawnByTheStep = changedPixels(before, after);
        QVERIFY(!drawnByTheStep.isEmpty());
        QCOMPARE(notErased(now, emptyGraph, drawnByTheStep), QList<QPoint>{});
        for (const QLine& segment : erased)
            QCOMPARE(notErased(now, emptyGraph, positionsNear(segment.p1(), segment.p2(), 2)), QList<QPoint>{});
        for (QPoint p : kept) QCOMPARE(pixelAt(now, p), foreground);
        for (QPoint p : regridded) {
            QCOMPARE(pixelAt(after, p), foreground);
            QCOMPARE(pixelAt(now, p), gridGreen);
        }
    }

    void stepBackMovesTheIndicatorsBack() {
        LessonFixture f;
        checkAllBoxes(f);
        ScriptedUser user(f);
        user.forward(2).back();

        LessonFixture::click(f.form.ui().a2);

        QCOMPARE(f.form.ui().Text1->text(), QString(" 1"));
        QVERIFY(lineAt(*f.form.ui().Line4, {0, 104, 78, 104}));
        QVERIFY(lineAt(*f.form.ui().Line6, {78, 104, 78, 420}));
        QCOMPARE(f.form.ui().Text2->text(), QString(" 1"));
        QCOMPARE(f.form.ui().Text2->pos(), QPoint(53, 424));
        QCOMPARE(f.form.ui().Text3->text(), QString(" 3950"));
        QCOMPARE(f.form.ui().Text3->pos(), QPoint(0, 89));
    }

    void waitingPhaseOfB() {
        LessonFixture f;
        checkAllBoxes(f);
        const QImage emptyGraph = f.form.ui().gamen->image();
        QImage atMinute10;
        ScriptedUser user(f);
        for (int t = 0; t <= 9; ++t) {
            user.then([&f, &emptyGraph, t] {
                QVERIFY(f.form.ui().gamen->image() == emptyGraph);
                QCOMPARE(f.form.ui().Text1->text(), shown(t));
                QCOMPARE(f.form.ui().Text2->text(), shown(t));
                QCOMPARE(f.form.ui().Text3->text(), QString(" 4000"));
                QCOMPARE(f.form.ui().Text3->pos(), QPoint(0, 85));
                QCOMPARE(f.form.ui().Line3->y1(), 520.0f);
                QCOMPARE(f.form.ui().Line6->y1(), 520.0f);
            });
            user.forward();
        }
        user.then([&] {
                QVERIFY(onlyADotAt(f.form.ui().gamen->image(), emptyGraph, {150, 100}));
                QVERIFY(lineAt(*f.form.ui().Line3, {0, 100, 150, 100}));
                QVERIFY(lineAt(*f.form.ui().Line6, {150, 100, 150, 420}));
                atMinute10 = f.form.ui().gamen->image();
            })
            .back();

        LessonFixture::click(f.form.ui().b2);

        // Back in the waiting phase: nothing erased, the lines left where minute 10 put them.
        QCOMPARE(f.form.lesson().minute, 9);
        QCOMPARE(f.form.ui().Text1->text(), QString(" 9"));
        QVERIFY(f.form.ui().gamen->image() == atMinute10);
        QVERIFY(lineAt(*f.form.ui().Line3, {0, 100, 150, 100}));
        QVERIFY(lineAt(*f.form.ui().Line6, {150, 100, 150, 420}));
    }

    void aAndBAroundMinute10() {
        LessonFixture f;
        checkAllBoxes(f);
        ScriptedUser user(f);
        user.forward(9)
            .then([&] {
                QCOMPARE(f.form.ui().Text4->text(), QString(" 4000"));
                QCOMPARE(f.form.ui().Text4->pos(), QPoint(0, 85));
                QCOMPARE(f.form.ui().Line3->y1(), 520.0f);
                QVERIFY(lineAt(*f.form.ui().Line6, {142, 136, 142, 420}));  // from A's point
            })
            .forward();

        LessonFixture::click(f.form.ui().ab2);

        QCOMPARE(f.pixel(150, 140), foreground);
        QCOMPARE(f.pixel(150, 100), foreground);
        QVERIFY(lineAt(*f.form.ui().Line4, {0, 140, 150, 140}));
        QVERIFY(lineAt(*f.form.ui().Line3, {0, 100, 150, 100}));
        QVERIFY(lineAt(*f.form.ui().Line6, {150, 100, 150, 420}));  // from B's point, the higher
        QCOMPARE(f.form.ui().Text3->text(), QString(" 3500"));
        QCOMPARE(f.form.ui().Text4->text(), QString(" 4000"));
    }

    // A box switched on while the run waits shows its indicator from the next minute on.
    void checkBoxSwitchedOnDuringAWait_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("parked");
        QTest::addColumn<int>("atMinute4");
        QTest::newRow("iti: position line") << "iti" << 520 << 116;
        QTest::newRow("jikan: time line") << "jikan" << 520 << 116;
        QTest::newRow("atai: time label") << "atai" << 512 << 424;
        QTest::newRow("atai2: position label") << "atai2" << 512 << 101;
    }
    void checkBoxSwitchedOnDuringAWait() {
        QFETCH(QString, box);
        QFETCH(int, parked);
        QFETCH(int, atMinute4);
        LessonFixture f;
        const auto placeOfIndicator = [&]() -> int {
            if (box == "iti") return static_cast<int>(f.form.ui().Line4->y1());
            if (box == "jikan") return static_cast<int>(f.form.ui().Line6->y1());
            if (box == "atai") return f.form.ui().Text2->y();
            return f.form.ui().Text3->y();
        };
        auto* checkBox = qobject_cast<QCheckBox*>(f.form.control(box.toLatin1().constData()));
        int placeInTheWait = 0;
        ScriptedUser user(f);
        user.forward(3)
            .then([&] {
                LessonFixture::click(checkBox);
                QVERIFY(checkBox->isChecked());
            })
            .then([&] { placeInTheWait = placeOfIndicator(); })
            .forward();

        LessonFixture::click(f.form.ui().a2);

        QCOMPARE(placeInTheWait, parked);
        QCOMPARE(f.form.lesson().minute, 4);
        QCOMPARE(placeOfIndicator(), atMinute4);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<ManualRunsTest>(argc, argv); }
#include "test_manual_runs.moc"
