// The lesson's core with no Qt window at all: a window that records what it is told and the
// tests' scripted platform (a fake clock, a scripted pump), as any other front end would.
#include "core/form/layout.h"
#include "core/runs/lesson.h"
#include "core/runs/scenarios.h"
#include "support/recording_window.h"

#include <QLineF>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace lesson;

namespace {

using testing::RecordingWindow;
using testing::ScriptedPlatform;
using testing::Stroke;
using testing::ends;
using testing::scenarioOf;

// Steps a manual run forward to `minute`, then back `back` times, and ends the program there,
// after a last look.
void stepManually(Lesson& lesson, ScriptedPlatform& platform, const char* button, int minute, int back = 0,
                  const std::function<void()>& lastLook = {}) {
    int forward = minute;
    platform.everyPump = [&] {
        if (forward > 0) {
            --forward;
            lesson.tugiheClick();
        } else if (back > 0) {
            --back;
            lesson.modoruClick();
        } else {
            if (lastLook) lastLook();
            lesson.end();
        }
    };
    lesson.run(scenarioOf(button));
}

// The part of gamen's description that tells what is drawn.
std::u16string linesPart(const std::u16string& description) {
    const std::u16string marker = u"描かれている線：";
    const std::size_t at = description.find(marker);
    return at == std::u16string::npos ? u"(none)" : description.substr(at + marker.size());
}

QString q(const std::u16string& text) { return QString::fromStdU16String(text); }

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
        QCOMPARE(window.surface.prints.size(), std::size_t(16));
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

    // What a screen reader hears after a minute of a manual run: the minute and each
    // traveller's position value, as the value boxes show them.
    void minuteAnnouncement_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("heard");
        QTest::newRow("A at the start") << "a2" << 0 << u"0分：Ａさん 4000 メートル"_qs;
        QTest::newRow("A and B, B waiting") << "ab2" << 3 << u"3分：Ａさん 3850 メートル、Ｂさん 4000 メートル 出発前"_qs;
        QTest::newRow("A and B, both going") << "ab2" << 12 << u"12分：Ａさん 3400 メートル、Ｂさん 3850 メートル"_qs;
        QTest::newRow("A and B, B past its last minute") << "ab2" << 70 << u"70分：Ａさん 500 メートル、Ｂさん 25 メートル"_qs;
        QTest::newRow("B alone, waiting") << "b2" << 0 << u"0分：Ｂさん 4000 メートル 出発前"_qs;
        QTest::newRow("A and the bus, the bus standing") << "abus2" << 25 << u"25分：Ａさん 2750 メートル、バス 4000 メートル"_qs;
        QTest::newRow("the bus at the end") << "bus2" << 80 << u"80分：バス 4000 メートル"_qs;
    }
    void minuteAnnouncement() {
        QFETCH(QString, button);
        QFETCH(int, minute);
        QFETCH(QString, heard);
        RecordingWindow window;
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        stepManually(lesson, platform, button.toLatin1().constData(), minute);
        QCOMPARE(window.announced.size(), std::size_t(minute + 1));  // one for every minute
        QCOMPARE(q(window.announced.back()), heard);
    }

    // A step back tells the minute before; a step past either end tells that the run is over.
    void manualRunEndsAndStepsBack_data() {
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("back");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("a step back") << 2 << 1
                                     << QStringList{u"0分：Ａさん 4000 メートル"_qs, u"1分：Ａさん 3950 メートル"_qs,
                                                    u"2分：Ａさん 3900 メートル"_qs, u"1分：Ａさん 3950 メートル"_qs};
        // The minute the run ended at has just been heard: the end is told alone.
        QTest::newRow("back past minute 0")
            << 0 << 1 << QStringList{u"0分：Ａさん 4000 メートル"_qs, u"グラフの実行が終わりました"_qs};
        QTest::newRow("on past minute 80")
            << 81 << 0 << QStringList{u"79分：Ａさん 50 メートル"_qs, u"80分：Ａさん 0 メートル"_qs, u"グラフの実行が終わりました"_qs};
    }
    void manualRunEndsAndStepsBack() {
        QFETCH(int, forward);
        QFETCH(int, back);
        QFETCH(QStringList, heard);
        RecordingWindow window;
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        stepManually(lesson, platform, "a2", forward, back);
        QStringList last;
        for (std::size_t i = window.announced.size() - std::min<std::size_t>(window.announced.size(), heard.size());
             i < window.announced.size(); ++i)
            last << q(window.announced[i]);
        QCOMPARE(last, heard);
    }

    // How long a voice takes to read the sentences: their morae, the numbers read in Japanese.
    void morae_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("morae");
        QTest::newRow("0分 れいふん") << u"0分"_qs << 4;
        QTest::newRow("12分 じゅうにふん") << u"12分"_qs << 5;
        QTest::newRow("40分 よんじゅっぷん") << u"40分"_qs << 6;
        QTest::newRow("80分 はちじゅっぷん") << u"80分"_qs << 6;
        QTest::newRow("25 にじゅうご") << u"25"_qs << 4;
        QTest::newRow("100 ひゃく") << u"100"_qs << 2;
        QTest::newRow("1000 せん") << u"1000"_qs << 2;
        QTest::newRow("3400 さんぜんよんひゃく") << u"3400"_qs << 8;
        QTest::newRow("3850 さんぜんはっぴゃくごじゅう") << u"3850"_qs << 11;
        QTest::newRow("3925 さんぜんきゅうひゃくにじゅうご") << u"3925"_qs << 12;
        QTest::newRow("4000 よんせん") << u"4000"_qs << 4;
        QTest::newRow("10000 いちまん") << u"10000"_qs << 4;
        QTest::newRow("full-width digits") << u"１２"_qs << 3;
        QTest::newRow("leading zeros") << u"007"_qs << 2;
        QTest::newRow("メートル") << u"メートル"_qs << 4;
        QTest::newRow("small kana join: しゅっぱつ") << u"しゅっぱつ"_qs << 4;
        QTest::newRow("Ａさん えーさん") << u"Ａさん"_qs << 4;
        QTest::newRow("バス, blanks unheard") << u"　バス "_qs << 2;
        QTest::newRow("出発前 しゅっぱつまえ") << u"出発前"_qs << 6;
        QTest::newRow("the run's end") << u"グラフの実行が終わりました"_qs << 15;
        QTest::newRow("a pause at each mark") << u"12分：Ａさん 3400 メートル、Ｂさん 3850 メートル"_qs << 42;
        QTest::newRow("an unknown kanji counts two") << u"線"_qs << 2;
        QTest::newRow("nothing") << QString() << 0;
    }
    void morae() {
        QFETCH(QString, text);
        QFETCH(int, morae);
        QCOMPARE(lesson::morae(text.toStdU16String()), morae);
        QCOMPARE(speakingMs(text.toStdU16String()), morae * 125);
    }

    // An automatic run speaks no faster than a voice reads, eight morae a second: a sentence
    // is said only once the one before has been heard, shortened to the minute alone where the
    // whole would still be heard at the run's end, and the end is heard within two seconds of
    // the last minute shown. The last minute is told once, with the end.
    void automaticSpeechKeepsPace_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("tickPerReading");  // the clock also moves while the lesson works
        for (const char* button : {"a1", "ab1", "abus1", "b1", "bus1"})
            for (const int speed : {0, 1, 10, 50, 100, 250, 1000, 9999})
                QTest::addRow("%s at %d ms", button, speed) << QString(button) << speed << 0;
        QTest::newRow("ab1 at -50 ms") << "ab1" << -50 << 0;
        for (const int speed : {0, 10, 250})
            QTest::addRow("ab1 at %d ms, 7 ms a clock reading", speed) << "ab1" << speed << 7;
    }
    void automaticSpeechKeepsPace() {
        QFETCH(QString, button);
        QFETCH(int, speed);
        QFETCH(int, tickPerReading);
        RecordingWindow window;
        window.speed = QString::number(speed).toStdU16String();
        ScriptedPlatform platform;
        platform.tickPerReading = tickPerReading;
        window.clock = &platform.now;
        Lesson lesson(window, platform);
        const Scenario& scenario = scenarioOf(qPrintable(button));
        lesson.run(scenario);

        const std::int16_t last = scenario.phases.back().last;
        const std::u16string lastShown = QString(" %1").arg(last).toStdU16String();
        QVERIFY(window.minuteShownAt.contains(lastShown));
        const std::int64_t lastMinuteAt = window.minuteShownAt[lastShown];
        std::vector<std::int64_t> shownAt;
        for (const auto& [text, at] : window.minuteShownAt) shownAt.push_back(at);
        std::sort(shownAt.begin(), shownAt.end());
        std::int64_t longestMinute = 0;
        for (std::size_t m = 1; m < shownAt.size(); ++m) longestMinute = std::max(longestMinute, shownAt[m] - shownAt[m - 1]);
        const QString ended = u"グラフの実行が終わりました"_qs;
        const QString lastMinute = u"%1分："_qs.arg(last);
        // The voice: each sentence begins once it is said and the one before is over. The
        // clock starts at 1000 and does not wrap here.
        std::int64_t voiceFree = 0;
        int lastMinuteTold = 0;
        for (std::size_t i = 0; i < window.announced.size(); ++i) {
            const QString sentence = q(window.announced[i]);
            const std::int64_t said = window.announcedAt[i];
            const std::int64_t begins = std::max(said, voiceFree);
            const bool isEnd = i + 1 == window.announced.size();
            if (!isEnd) {
                QVERIFY2(begins == said, qPrintable(QString("%1 said %2 ms before the voice was free")
                                                        .arg(sentence).arg(voiceFree - said)));
                QVERIFY2(!sentence.contains(ended), qPrintable(sentence));
                // No silence longer than one minute while sentences are still to come.
                if (i > 0) QVERIFY2(said - voiceFree <= longestMinute, qPrintable(sentence));
            } else {
                QVERIFY2(sentence.endsWith(ended), qPrintable(sentence));
                QVERIFY2(begins - lastMinuteAt <= 2000,
                         qPrintable(QString("the end begins %1 ms after the last minute").arg(begins - lastMinuteAt)));
            }
            if (sentence.startsWith(lastMinute)) ++lastMinuteTold;
            voiceFree = begins + speakingMs(window.announced[i]);
        }
        QCOMPARE(lastMinuteTold, 1);
        QVERIFY(q(window.announced.back()).startsWith(lastMinute));
        // Slow enough, every minute is heard whole.
        if (speed >= 9999) QCOMPARE(window.announced.size(), std::size_t(last + 1));
    }

    // What the keys do is said on Text5 only while a manual run has the focus there.
    void keyHintOnlyForManualRuns_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("description");
        QTest::newRow("manual") << "a2" << u"右矢印キーで1分進め、左矢印キーで1分戻す"_qs;
        QTest::newRow("automatic") << "a1" << QString();
    }
    void keyHintOnlyForManualRuns() {
        QFETCH(QString, button);
        QFETCH(QString, description);
        RecordingWindow window;
        window.speed = u"0";
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        platform.everyPump = [&] { lesson.end(); };
        lesson.run(scenarioOf(qPrintable(button)));
        QCOMPARE(window.text5Descriptions.size(), std::size_t(1));
        QCOMPARE(q(window.text5Descriptions.front()), description);
    }

    // A run that another run ended, nested in its wait, keeps quiet: the nested run's last
    // words tell what the graph shows.
    void interruptedRunKeepsQuietAtItsEnd() {
        RecordingWindow window;
        window.speed = u"0";
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        bool nested = false;
        platform.everyPump = [&] {
            if (nested) return;
            nested = true;
            lesson.run(scenarioOf("b1"));
            lesson.end();  // a2 would wait for ever
        };
        lesson.run(scenarioOf("a2"));
        QCOMPARE(q(window.announced.back()), u"63分：Ｂさん 25 メートル。グラフの実行が終わりました"_qs);
    }

    // gamen's description tells each line from where it begins to where it reaches; a step
    // back shortens it and a reset clears it.
    void graphDescription_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("back");
        QTest::addColumn<QString>("lines");
        QTest::newRow("a dot") << "a2" << 0 << 0 << u"Ａさん 0分 4000 メートル から 0分 4000 メートル まで"_qs;
        QTest::newRow("A to minute 3") << "a2" << 3 << 0 << u"Ａさん 0分 4000 メートル から 3分 3850 メートル まで"_qs;
        QTest::newRow("a step back") << "a2" << 3 << 1 << u"Ａさん 0分 4000 メートル から 2分 3900 メートル まで"_qs;
        QTest::newRow("B still waiting") << "ab2" << 5 << 0 << u"Ａさん 0分 4000 メートル から 5分 3750 メートル まで"_qs;
        QTest::newRow("A and B") << "ab2" << 12 << 0
                                 << u"Ａさん 0分 4000 メートル から 12分 3400 メートル まで、Ｂさん 10分 4000 メートル から 12分 3850 メートル まで"_qs;
    }
    void graphDescription() {
        QFETCH(QString, button);
        QFETCH(int, forward);
        QFETCH(int, back);
        QFETCH(QString, lines);
        RecordingWindow window;
        ScriptedPlatform platform;
        Lesson lesson(window, platform);
        lesson.load();
        QCOMPARE(q(linesPart(window.graphDescription)), u"まだ線はありません"_qs);
        QVERIFY(window.graphDescription.starts_with(u"横軸は"));
        QString shown, afterReset;
        stepManually(lesson, platform, button.toLatin1().constData(), forward, back, [&] {
            shown = q(linesPart(window.graphDescription));
            lesson.reset();
            afterReset = q(linesPart(window.graphDescription));
        });
        QCOMPARE(shown, lines);
        QCOMPARE(afterReset, u"まだ線はありません"_qs);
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
#include "test_lesson.moc"
