// The list of every text the lesson can show, from which the page's font is cut, against what
// the lesson really shows: every run played to its end (and a manual one back past its start)
// with every indicator on, and links refused for each reason (quoting values of ASCII only:
// the characters of a link's own text are the user's, in any script). A character outside the list
// would be drawn in whatever font a pupil's device has.
#include "core/runs/lesson.h"
#include "core/runs/scenarios.h"
#include "core/runs/start_options.h"
#include "core/texts/shown_texts.h"
#include "support/scripted_platform.h"

#include <QTest>

#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace lesson;

namespace {

class NullSurface final : public DrawingSurface {
public:
    std::vector<std::u16string>* shown = nullptr;
    void cls() override {}
    void setDrawWidth(int width) override { width_ = width; }
    int drawWidth() const override { return width_; }
    void line(float, float, float, float) override {}
    void line(float, float, float, float, std::int32_t) override {}
    void setCurrentX(float) override {}
    void setCurrentY(float) override {}
    void setFontSize(double points) override { points_ = points; }
    double fontSize() const override { return points_; }
    void print(std::u16string_view text) override { shown->emplace_back(text); }

private:
    int width_ = 1;
    double points_ = 9;
};

// Keeps every text the lesson gives it, whatever the way: a box, a sentence, a description, a
// notice, a label printed on gamen.
class TextKeepingWindow final : public LessonWindow {
public:
    std::vector<std::u16string> shown;
    std::u16string speed = u"0";

    TextKeepingWindow() { surface_.shown = &shown; }
    DrawingSurface& gamen() override { return surface_; }
    void setText(TextBox, std::u16string_view t) override { shown.emplace_back(t); }
    void setTop(TextBox, int) override {}
    void setLeft(TextBox, int) override {}
    void setLine(LineName, float, float, float, float) override {}
    void moveLabel5(int, int) override {}
    bool isChecked(CheckBox) const override { return true; }
    std::u16string combo1Text() const override { return speed; }
    void setCombo1Text(std::u16string_view t) override { speed = t, shown.emplace_back(t); }
    void setChecked(CheckBox, bool) override {}
    void setEnabled(StepButton, bool) override {}
    bool hasFocus(StepButton) const override { return false; }
    void focus(StepButton) override {}
    void focusText5() override {}
    void announce(std::u16string_view t) override { shown.emplace_back(t); }
    void describeGraph(std::u16string_view t) override { shown.emplace_back(t); }
    void describeText5(std::u16string_view t) override { shown.emplace_back(t); }
    void notify(std::u16string_view t) override { shown.emplace_back(t); }

private:
    NullSurface surface_;
};

std::set<char16_t> listed() {
    std::set<char16_t> chars;
    for (char16_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    for (const std::u16string& text : everyShownText()) chars.insert(text.begin(), text.end());
    return chars;
}

void checkAllListed(const std::vector<std::u16string>& shown) {
    static const std::set<char16_t> chars = listed();
    for (const std::u16string& text : shown)
        for (const char16_t c : text)
            if (!chars.contains(c))
                QFAIL(qPrintable(QStringLiteral("U+%1 of 「%2」 is not in the list of shown texts")
                                     .arg(static_cast<unsigned>(c), 4, 16, QChar(u'0'))
                                     .arg(QString::fromStdU16String(text))));
}

}  // namespace

class ShownTextsTest : public QObject {
    Q_OBJECT
private slots:
    void runsShowOnlyListedTexts_data() {
        QTest::addColumn<QString>("button");
        for (const Scenario& s : scenarios()) QTest::newRow(s.button) << QString::fromLatin1(s.button);
    }

    // An automatic run at speed 0 to its end; a manual run stepped on past its last minute in
    // one lesson, and back past its first in another.
    void runsShowOnlyListedTexts() {
        QFETCH(QString, button);
        const Scenario* scenario = nullptr;
        for (const Scenario& s : scenarios())
            if (button == QLatin1String(s.button)) scenario = &s;
        for (const bool forward : {true, false}) {
            TextKeepingWindow window;
            testing::ScriptedPlatform platform;
            Lesson lesson(window, platform);
            lesson.load();
            int steps = 0;
            platform.everyPump = [&] {
                if (++steps > 200) return lesson.end();
                if (forward || steps < 40)
                    lesson.tugiheClick();
                else
                    lesson.modoruClick();
            };
            lesson.run(*scenario);
            QVERIFY(!window.shown.empty());
            checkAllListed(window.shown);
            if (scenario->pace == Pace::Automatic) break;
        }
    }

    void refusedLinksShowOnlyListedTexts_data() {
        QTest::addColumn<QByteArray>("link");
        QTest::newRow("an unknown setting") << QByteArray("colour=red");
        QTest::newRow("speed out of range") << QByteArray("speed=10000");
        QTest::newRow("an unknown indicator") << QByteArray("show=iti,grid");
        QTest::newRow("an unknown run") << QByteArray("run=z9");
        QTest::newRow("minute past a run's end") << QByteArray("run=b2&minute=64");
        QTest::newRow("minute of an automatic run") << QByteArray("run=a1&minute=3");
        QTest::newRow("run given twice") << QByteArray("run=a2&run=b2");
        QTest::newRow("show given twice") << QByteArray("show=iti&show=atai");
        QTest::newRow("a long value, cut") << QByteArray("show=") + QByteArray(200, 'x');
    }

    void refusedLinksShowOnlyListedTexts() {
        QFETCH(QByteArray, link);
        const auto read = readFragment(link.toStdString());
        const auto* refused = std::get_if<OptionRefusal>(&read);
        QVERIFY(refused);
        checkAllListed({linkRefusalNotice(*refused)});
    }
};

QTEST_APPLESS_MAIN(ShownTextsTest)
#include "test_shown_texts.moc"
