// The indicators on the window: one row each that a position line and a value box the core
// places reach the Qt widgets, with the check boxes read from Qt. What the indicators show and
// when is the core's (tests/core/test_indicators.cpp).
#include "core/motion/indicators.h"
#include "support/indicator_controls.h"
#include "support/lesson_fixture.h"
#include "support/scripted_user.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

#include <functional>

using lesson::Form1;
using lesson::LineName;
using lesson::TextBox;
using lesson::LineControl;
using lesson::Traveller;
using namespace lesson::testing;

using Indication = std::function<void(Form1&)>;
Q_DECLARE_METATYPE(Indication)

namespace {

// An indicator's control as the window shows it.
QString describeControl(const Form1& form, const IndicatorControl& i) {
    return i.line ? describe(lineOf(form, *i.line)) : describe(boxOf(form, *i.label));
}
QString describeNamed(const Form1& form, const QString& name) {
    return lesson::testing::describeNamed([&](const IndicatorControl& i) { return describeControl(form, i); }, name);
}
QString describeAll(const Form1& form, const QString& name = {}, const QString& replaced = {}) {
    return lesson::testing::describeAll([&](const IndicatorControl& i) { return describeControl(form, i); }, name, replaced);
}

void scatter(Form1& form) {
    lesson::testing::scatter(
        [&](LineName name, float x1, float y1, float x2, float y2) {
            LineControl& line = lineOf(form, name);
            line.setX1(x1);
            line.setY1(y1);
            line.setX2(x2);
            line.setY2(y2);
        },
        [&](TextBox box, const QString& text, int left, int top) {
            QLineEdit& label = boxOf(form, box);
            label.setText(text);
            label.move(left, top);
        });
}

void setBoxes(Form1& form, bool checked) {
    for (QCheckBox* box : {form.ui().iti, form.ui().atai2, form.ui().jikan, form.ui().atai}) box->setChecked(checked);
}

constexpr int afterTheRun = 1000;

}  // namespace

class IndicatorsTest : public QObject {
    Q_OBJECT
private slots:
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

    // Whole automatic runs with all four boxes checked, looked at during the wait after a
    // minute (at a display speed of 1) or after the run (at 0, which needs no pump).
    void duringAndAfterRuns_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");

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

};

int main(int argc, char** argv) { return lesson::testing::runTests<IndicatorsTest>(argc, argv); }
#include "test_indicators.moc"
