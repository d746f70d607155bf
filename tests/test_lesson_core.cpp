// The lesson's core with no Qt window at all: a window that records what it is told and the
// tests' scripted platform (a fake clock, a scripted pump), as any other front end would.
#include "core/runs/lesson.h"
#include "core/runs/scenarios.h"
#include "support/scripted_platform.h"

#include <QLineF>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace lesson;

namespace {

struct Stroke {
    float x1, y1, x2, y2;
    int width;
    std::int32_t colour;  // -1: ForeColor
};

QLineF ends(const Stroke& s) { return {s.x1, s.y1, s.x2, s.y2}; }

class RecordingSurface final : public DrawingSurface {
public:
    std::vector<Stroke> strokes;
    std::vector<std::u16string> printed;

    void cls() override { strokes.clear(), printed.clear(); }
    void setDrawWidth(int width) override { width_ = width; }
    int drawWidth() const override { return width_; }
    void line(float x1, float y1, float x2, float y2) override { strokes.push_back({x1, y1, x2, y2, width_, -1}); }
    void line(float x1, float y1, float x2, float y2, std::int32_t colour) override {
        strokes.push_back({x1, y1, x2, y2, width_, colour});
    }
    void setCurrentX(float) override {}
    void setCurrentY(float) override {}
    void setFontSize(double points) override { points_ = points; }
    double fontSize() const override { return points_; }
    void print(std::u16string_view text) override { printed.emplace_back(text); }

private:
    int width_ = 1;
    double points_ = 9;
};

class RecordingWindow final : public LessonWindow {
public:
    RecordingSurface surface;
    std::u16string text[4];
    bool enabled[2] = {false, false};
    bool checked[4] = {false, false, false, false};
    std::u16string speed = u"100";
    std::vector<std::u16string> notices;

    DrawingSurface& gamen() override { return surface; }
    void setText(TextBox box, std::u16string_view t) override { text[static_cast<int>(box)] = t; }
    void setTop(TextBox, int) override {}
    void setLeft(TextBox, int) override {}
    void setLine(LineName, float, float, float, float) override {}
    void moveLabel5(int, int) override {}
    bool isChecked(CheckBox box) const override { return checked[static_cast<int>(box)]; }
    std::u16string combo1Text() const override { return speed; }
    void setCombo1Text(std::u16string_view t) override { speed = t; }
    void setChecked(CheckBox box, bool on) override { checked[static_cast<int>(box)] = on; }
    void setEnabled(StepButton button, bool on) override { enabled[static_cast<int>(button)] = on; }
    bool hasFocus(StepButton) const override { return false; }
    void focus(StepButton) override {}
    void focusText5() override {}
    void notify(std::u16string_view notice) override { notices.emplace_back(notice); }
};

using testing::ScriptedPlatform;

const Scenario& scenarioOf(const char* button) {
    for (const Scenario& s : scenarios())
        if (std::strcmp(s.button, button) == 0) return s;
    qFatal("no run %s", button);
}

}  // namespace

class LessonCoreTest : public QObject {
    Q_OBJECT
private slots:
    void loadDrawsTheFrame() {
        RecordingWindow window;
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        lesson.load();
        QCOMPARE(window.text[0], std::u16string(u"0"));
        QCOMPARE(window.surface.strokes.size(), std::size_t(18));  // 6 + 10 grid lines, 2 axes
        QCOMPARE(window.surface.printed.size(), std::size_t(16));
        QCOMPARE(lesson.minute, std::int16_t(5));
        QCOMPARE(lesson.step, std::int16_t(1));
        QCOMPARE(window.surface.drawWidth(), 5);
    }

    // An automatic run of A at speed 0: 81 forward segments chained from the start point.
    void automaticRunOfA() {
        RecordingWindow window;
        window.speed = u"0";
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        lesson.run(scenarioOf("a1"));
        const auto& strokes = window.surface.strokes;
        QCOMPARE(strokes.size(), std::size_t(18 + 81));
        const Stroke& first = strokes[18];
        QCOMPARE(ends(first), QLineF(70, 100, 70, 100));  // the first segment is a dot
        const Stroke& last = strokes.back();
        QCOMPARE(ends(last), QLineF(702, 416, 710, 420));
        QCOMPARE(last.colour, -1);
        QCOMPARE(window.text[0], std::u16string(u" 80"));
        QCOMPARE(lesson.minute, std::int16_t(81));
    }

    // A manual run stepped forward twice and back once: the back step strokes the last
    // segment in the background colour, then the grid once more.
    void manualStepBackErases() {
        RecordingWindow window;
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        std::vector<void (Lesson::*)()> moves = {&Lesson::tugiheClick, &Lesson::tugiheClick, &Lesson::modoruClick};
        std::size_t strokesBeforeBack = 0;
        platform.everyPump = [&] {
            if (moves.empty()) return lesson.end();
            if (moves.size() == 1) strokesBeforeBack = window.surface.strokes.size();
            (lesson.*moves.front())();
            moves.erase(moves.begin());
        };
        lesson.run(scenarioOf("a2"));
        const auto& strokes = window.surface.strokes;
        QCOMPARE(strokes.size(), strokesBeforeBack + 1 + 18);
        const Stroke& erase = strokes[strokesBeforeBack];
        QCOMPARE(erase.colour, std::int32_t(0xC0FFFF));
        QCOMPARE(ends(erase), QLineF(86, 108, 78, 104));  // from minute 2's point back to minute 1's
        QCOMPARE(window.text[0], std::u16string(u" 1"));
        QVERIFY(window.enabled[0] && window.enabled[1]);
    }

    // Every pump clicks the same run button again, far more often than the limit: the runs
    // nest no deeper than it, the refused clicks are told once, and all of them unwind when
    // the innermost run ends. A second burst after that is told again.
    void runsNestNoDeeperThanTheLimit_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("manual Ａさん") << "a2";
        QTest::newRow("automatic Ａさん") << "a1";
    }
    void runsNestNoDeeperThanTheLimit() {
        QFETCH(QString, button);
        const Scenario& scenario = scenarioOf(qPrintable(button));
        RecordingWindow window;
        window.speed = u"1";
        ScriptedPlatform platform;
        platform.tickPerReading = 1;  // with speed 1: one pump a minute
        Lesson lesson(window, platform);
        int clicksLeft = 0;
        int deepest = 0;
        platform.everyPump = [&] {
            deepest = std::max(deepest, lesson.nestedRuns());
            if (clicksLeft > 0) {
                --clicksLeft;
                lesson.run(scenario);
            } else {
                lesson.tugiheClick();  // lets the innermost manual run reach its end
            }
        };
        for (int burst = 1; burst <= 2; ++burst) {
            clicksLeft = 3000;
            lesson.run(scenario);
            QCOMPARE(deepest, Lesson::kMaxNestedRuns);
            QCOMPARE(lesson.nestedRuns(), 0);
            QCOMPARE(window.notices.size(), std::size_t(burst));
        }
        QVERIFY(window.notices.front().find(u"400") != std::u16string::npos);
        QVERIFY(!lesson.ended());
    }
};

QTEST_APPLESS_MAIN(LessonCoreTest)
#include "test_lesson_core.moc"
