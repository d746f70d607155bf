// The indicators on the window: one row each that a position line and a value box the core
// places reach the Qt widgets, with the check boxes read from Qt. What the indicators show and
// when is the core's (tests/core/test_indicators.cpp).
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
