#include "core/motion/indicators.h"
#include "support/lesson_fixture.h"
#include "support/scripted_user.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include <functional>

using lesson::Form1;
using lesson::TextBox;
using lesson::LineControl;
using lesson::Traveller;
using namespace lesson::testing;

using Indication = std::function<void(Form1&)>;
Q_DECLARE_METATYPE(Indication)

namespace {

struct Indicator {
    const char* name;
    LineControl* Form1::Controls::*line;
    QLineEdit* Form1::Controls::*label;
};
constexpr Indicator indicators[] = {
    {"Line3", &Form1::Controls::Line3, nullptr}, {"Line4", &Form1::Controls::Line4, nullptr}, {"Line5", &Form1::Controls::Line5, nullptr},
    {"Line6", &Form1::Controls::Line6, nullptr}, {"Text2", nullptr, &Form1::Controls::Text2}, {"Text3", nullptr, &Form1::Controls::Text3},
    {"Text4", nullptr, &Form1::Controls::Text4},
};

QString describeNamed(const Form1& form, const QString& name) {
    for (const Indicator& i : indicators)
        if (name == i.name) return i.line ? describe(*(form.ui().*i.line)) : describe(*(form.ui().*i.label));
    return "no such indicator: " + name;
}

// Every indicator, one per line, with `replaced` standing in for one of them.
QString describeAll(const Form1& form, const QString& name = {}, const QString& replaced = {}) {
    QStringList all;
    for (const Indicator& i : indicators)
        all << QString(i.name) + " " + (name == i.name ? replaced : describeNamed(form, i.name));
    return all.join('\n');
}

// Puts every indicator somewhere no update would put it, with a text no update would write.
void scatter(Form1& form) {
    float v = 1;
    for (const Indicator& i : indicators) {
        if (i.line) {
            LineControl& line = *(form.ui().*i.line);
            line.setX1(v++);
            line.setY1(v++);
            line.setX2(v++);
            line.setY2(v++);
        } else {
            QLineEdit& label = *(form.ui().*i.label);
            label.setText(QString("was %1").arg(v));
            label.move(static_cast<int>(v), static_cast<int>(v + 1));
            v += 2;
        }
    }
}

void setBoxes(Form1& form, bool checked) {
    for (QCheckBox* box : {form.ui().iti, form.ui().atai2, form.ui().jikan, form.ui().atai}) box->setChecked(checked);
}

constexpr int afterTheRun = 1000;

}  // namespace

class IndicatorsTest : public QObject {
    Q_OBJECT
private slots:
    void minuteDisplayIsAlwaysMade_data() {
        QTest::addColumn<int>("t");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << " 0";
        QTest::newRow("25") << 25 << " 25";
        QTest::newRow("-1") << -1 << "-1";
    }
    void minuteDisplayIsAlwaysMade() {
        QFETCH(int, t);
        QFETCH(QString, text);
        LessonFixture f;
        setBoxes(f.form, false);
        lesson::showMinute(f.form, static_cast<std::int16_t>(t));
        QCOMPARE(f.form.ui().Text1->text(), text);
    }

    // Each optional update, with the control it moves and where it puts it.
    void updateFollowsItsBox_data() {
        QTest::addColumn<Indication>("update");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("placed");

        using namespace lesson;
        QTest::newRow("A's position line from the edge")
            << Indication([](Form1& f) { placePositionLine(f, Traveller::A, pointOfA(10), 0); }) << "iti" << "Line4"
            << "(0, 140)-(150, 140)";
        QTest::newRow("A's position line from X 70, minute 0")
            << Indication([](Form1& f) { placePositionLine(f, Traveller::A, pointOfA(0), 70); }) << "iti" << "Line4"
            << "(70, 100)-(70, 100)";
        QTest::newRow("B's position line")
            << Indication([](Form1& f) { placePositionLine(f, Traveller::B, pointOfB(63), 0); }) << "iti" << "Line3"
            << "(0, 418)-(574, 418)";
        QTest::newRow("the bus's position line")
            << Indication([](Form1& f) { placePositionLine(f, Traveller::Bus, *pointOfBus(20), 0); }) << "iti"
            << "Line5" << "(0, 100)-(230, 100)";

        QTest::newRow("position label at 4000 m")
            << Indication([](Form1& f) { placePositionLabel(f, TextBox::Text3, pointOfA(0)); }) << "atai2" << "Text3"
            << "\" 4000\" at (0, 85)";
        QTest::newRow("position label at 0 m")
            << Indication([](Form1& f) { placePositionLabel(f, TextBox::Text3, pointOfA(80)); }) << "atai2" << "Text3"
            << "\" 0\" at (0, 405)";
        QTest::newRow("second label at B's last minute")
            << Indication([](Form1& f) { placePositionLabel(f, TextBox::Text4, pointOfB(63)); }) << "atai2" << "Text4"
            << "\" 25\" at (0, 403)";
        QTest::newRow("waiting label")
            << Indication([](Form1& f) { placeWaitingLabel(f, TextBox::Text4); }) << "atai2" << "Text4"
            << "\" 4000\" at (0, 85)";

        QTest::newRow("time line at minute 80")
            << Indication([](Form1& f) { placeTimeLine(f, 80, 420, 420); }) << "jikan" << "Line6"
            << "(710, 420)-(710, 420)";
        QTest::newRow("time line from the topmost Y, lower end 440")
            << Indication([](Form1& f) { placeTimeLine(f, 10, 100, 440); }) << "jikan" << "Line6"
            << "(150, 100)-(150, 440)";
        QTest::newRow("time label at minute 0")
            << Indication([](Form1& f) { placeTimeLabel(f, 0); }) << "atai" << "Text2" << "\" 0\" at (45, 424)";
        QTest::newRow("time label at minute 80")
            << Indication([](Form1& f) { placeTimeLabel(f, 80); }) << "atai" << "Text2" << "\" 80\" at (685, 424)";
    }
    // Unchecked, the update leaves every indicator as it was, text and place; once the box is
    // checked, the next update places its own control and no other.
    void updateFollowsItsBox() {
        QFETCH(Indication, update);
        QFETCH(QString, box);
        QFETCH(QString, control);
        QFETCH(QString, placed);
        LessonFixture f;
        setBoxes(f.form, false);
        scatter(f.form);
        const QString scattered = describeAll(f.form);

        update(f.form);
        QCOMPARE(describeAll(f.form), scattered);

        qobject_cast<QCheckBox*>(f.form.control(box.toLatin1()))->setChecked(true);
        update(f.form);
        QCOMPARE(describeAll(f.form), describeAll(f.form, control, placed));
    }

    void topmostY_data() {
        QTest::addColumn<QList<int>>("ys");
        QTest::addColumn<int>("topmost");
        QTest::newRow("one traveller") << QList<int>{140} << 140;
        QTest::newRow("A at minute 10, then B") << QList<int>{140, 100} << 100;
        QTest::newRow("A at minute 0, then the bus") << QList<int>{100, 420} << 100;
    }
    void topmostY() {
        QFETCH(QList<int>, ys);
        QFETCH(int, topmost);
        std::optional<std::int16_t> result;
        for (int y : ys) lesson::applyTopmostRule(result, static_cast<std::int16_t>(y));
        QCOMPARE(result, std::optional<std::int16_t>(topmost));
    }

    // Whole automatic runs with all four boxes checked, looked at during the wait after a
    // minute (at a display speed of 1) or after the run (at 0, which needs no pump).
    void duringAndAfterRuns_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");

        QTest::newRow("a1: A's line from X 70 at minute 0") << "a1" << 0 << "Line4" << "(70, 100)-(70, 100)";
        QTest::newRow("a1: A's line at the end") << "a1" << afterTheRun << "Line4" << "(70, 420)-(710, 420)";
        QTest::newRow("ab1: A's line from X 0") << "ab1" << 0 << "Line4" << "(0, 100)-(70, 100)";
        QTest::newRow("ab1: B waiting") << "ab1" << 5 << "Text4" << "\" 4000\" at (0, 85)";
        QTest::newRow("ab1: B's line at minute 10") << "ab1" << 10 << "Line3" << "(0, 100)-(150, 100)";
        QTest::newRow("ab1: time line from B at minute 10") << "ab1" << 10 << "Line6" << "(150, 100)-(150, 420)";
        QTest::newRow("abus1: time line from the bus at minute 20")
            << "abus1" << 20 << "Line6" << "(230, 100)-(230, 420)";
        QTest::newRow("b1: waiting label") << "b1" << 5 << "Text3" << "\" 4000\" at (0, 85)";
        QTest::newRow("b1: no time line while B waits") << "b1" << 9 << "Line6" << "(104, 520)-(128, 520)";
        QTest::newRow("b1: time line down to 440") << "b1" << afterTheRun << "Line6" << "(574, 418)-(574, 440)";

        // B is no longer plotted after minute 63: its indicators stay there while A goes on.
        QTest::newRow("ab1 end: B's line") << "ab1" << afterTheRun << "Line3" << "(0, 418)-(574, 418)";
        QTest::newRow("ab1 end: B's label") << "ab1" << afterTheRun << "Text4" << "\" 25\" at (0, 403)";
        QTest::newRow("ab1 end: A's line") << "ab1" << afterTheRun << "Line4" << "(0, 420)-(710, 420)";
        QTest::newRow("ab1 end: A's label") << "ab1" << afterTheRun << "Text3" << "\" 0\" at (0, 405)";
        QTest::newRow("ab1 end: time line from A") << "ab1" << afterTheRun << "Line6" << "(710, 420)-(710, 420)";
        QTest::newRow("ab1 end: time label") << "ab1" << afterTheRun << "Text2" << "\" 80\" at (685, 424)";
    }
    void duringAndAfterRuns() {
        QFETCH(QString, button);
        QFETCH(int, minute);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        LessonFixture f;
        setBoxes(f.form, true);
        QString seen;
        if (minute == afterTheRun) {
            f.setSpeed("0");
        } else {
            f.setSpeed("1");
            f.platform.at([&] { return f.form.lesson().minute == minute; }, [&] { seen = describeNamed(f.form, control); });
        }
        LessonFixture::click(qobject_cast<QPushButton*>(f.form.control(button.toLatin1())));
        if (minute == afterTheRun) seen = describeNamed(f.form, control);
        QCOMPARE(f.form.lesson().minute, button == "b1" ? 64 : 81);
        QCOMPARE(seen, expected);
    }

    // The bus's position label: Text3 when the bus runs alone, Text4 beside A's in Text3.
    // At minute 20 the bus is at 4000 m (Y 100) and A at 3000 m (Y 180).
    void positionLabelOfTheBus_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text3");
        QTest::addColumn<QString>("text4");
        const QString busLabel = "\" 4000\" at (0, 85)";
        const QString parked = "\"4000\" at (280, 512)";
        QTest::newRow("bus1") << "bus1" << busLabel << parked;
        QTest::newRow("bus2") << "bus2" << busLabel << parked;
        QTest::newRow("abus1") << "abus1" << "\" 3000\" at (0, 165)" << busLabel;
        QTest::newRow("abus2") << "abus2" << "\" 3000\" at (0, 165)" << busLabel;
    }
    void positionLabelOfTheBus() {
        QFETCH(QString, button);
        QFETCH(QString, text3);
        QFETCH(QString, text4);
        LessonFixture f;
        setBoxes(f.form, true);
        QString seen3, seen4;
        const auto look = [&] {
            seen3 = describeNamed(f.form, "Text3");
            seen4 = describeNamed(f.form, "Text4");
        };
        std::optional<ScriptedUser> user;
        if (button.endsWith('2')) {
            user.emplace(f);
            user->forward(20).then(look);
        } else {
            f.setSpeed("1");
            f.platform.at([&] { return f.form.lesson().minute == 20; }, look);
        }
        LessonFixture::click(qobject_cast<QPushButton*>(f.form.control(button.toLatin1())));
        QCOMPARE(seen3, text3);
        QCOMPARE(seen4, text4);
    }

    // Boxes changed during a wait: a cleared one keeps its indicator at the last minute before,
    // a newly checked one places its indicator in the next minute.
    void boxesChangedDuringARun() {
        LessonFixture f;
        setBoxes(f.form, true);
        f.form.ui().atai->setChecked(false);
        f.setSpeed("1");
        QString timeLabelAt31;
        f.platform.at([&] { return f.form.lesson().minute == 30; },
                      [&] {
                          f.form.ui().iti->setChecked(false);
                          f.form.ui().atai2->setChecked(false);
                          f.form.ui().atai->setChecked(true);
                      });
        f.platform.at([&] { return f.form.lesson().minute == 31; }, [&] { timeLabelAt31 = describe(*f.form.ui().Text2); });
        LessonFixture::click(f.form.ui().a1);

        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(timeLabelAt31, QString("\" 31\" at (293, 424)"));
        QCOMPARE(describe(*f.form.ui().Line4), QString("(70, 220)-(310, 220)"));
        QCOMPARE(describe(*f.form.ui().Text3), QString("\" 2500\" at (0, 205)"));
        QCOMPARE(describe(*f.form.ui().Line6), QString("(710, 420)-(710, 420)"));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<IndicatorsTest>(argc, argv); }
#include "test_indicators.moc"
