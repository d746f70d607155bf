// The options of a prepared lesson, as the command line and a link give them: every option
// with values it takes and values it refuses, the options together, and the link of a scene.
#include "core/runs/scenarios.h"
#include "core/runs/start_options.h"

#include <QTest>

#include <cstring>
#include <vector>

using namespace lesson;

// Lets StartOptions be a column type in addColumn and be read back with QFETCH. The macro
// specialises a template, so it stands outside any namespace, with the full type name, and ahead
// of the first test that uses it.
Q_DECLARE_METATYPE(lesson::StartOptions)

namespace {

// Returns the address of the element in scenarios() itself, so the callers rely on that list
// outliving the call. The names are compared by content, not by pointer.
const Scenario* scenarioOf(const char* button) {
    for (const Scenario& s : scenarios())
        if (std::strcmp(s.button, button) == 0) return &s;
    // A misspelt button in a data row stops the whole test program here; no null pointer gets into
    // an expected value, where it would read as "no run".
    qFatal("no run %s", button);
}

// Sets the speed alone and leaves the other members at their defaults, so comparing with the
// result also shows that nothing else was changed.
StartOptions withSpeed(int speed) {
    StartOptions o;
    o.speed = speed;
    return o;
}
// The order of the array is iti, atai2, jikan, atai: {false, false, true, false} stands for
// "jikan".
StartOptions withShow(std::array<bool, 4> ticked) {
    StartOptions o;
    o.show = ticked;
    return o;
}
// Without a minute the member stays empty, which is not the same as minute 0. Nothing is checked
// here, so a pair that must be refused, such as b2 at 64, can be built too.
StartOptions withRun(const char* button, std::optional<std::int16_t> minute = {}) {
    StartOptions o;
    o.run = scenarioOf(button);
    o.minute = minute;
    return o;
}

// For the Japanese messages, which are UTF-16; the English ones are UTF-8 and go through
// QString::fromStdString.
QString text(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

// Goes from the small to the whole: one option by setStartOption, the options against each other
// by checkStartOptions, a list or a link by readStartOptions and readFragment, then the wording of
// refusals, and at last fragmentOf, the way back. A slot with a _data twin runs once for each row
// of that twin, and the column names must match those in QFETCH.
class StartOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // The refused rows expect StartOptions{}, since a refusal must leave the options as they were.
    void oneOption_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<StartOptions>("expected");
        QTest::newRow("speed 250") << "speed" << "250" << true << withSpeed(250);
        QTest::newRow("speed 0") << "speed" << "0" << true << withSpeed(0);
        QTest::newRow("speed 9999") << "speed" << "9999" << true << withSpeed(9999);
        // Leading zeros are taken and the number stays decimal: 0100 is 100, not the 64 that an
        // octal reading would give.
        QTest::newRow("speed 0100") << "speed" << "0100" << true << withSpeed(100);
        QTest::newRow("speed 10000") << "speed" << "10000" << false << StartOptions{};
        QTest::newRow("speed -5") << "speed" << "-5" << false << StartOptions{};
        QTest::newRow("speed 2.5") << "speed" << "2.5" << false << StartOptions{};
        QTest::newRow("speed 250ms") << "speed" << "250ms" << false << StartOptions{};
        QTest::newRow("speed empty") << "speed" << "" << false << StartOptions{};
        QTest::newRow("show all") << "show" << "iti,atai2,jikan,atai" << true
                                  << withShow({true, true, true, true});
        QTest::newRow("show jikan") << "show" << "jikan" << true << withShow({false, false, true, false});
        // A name repeated inside one value just ticks its box once. That differs from giving the
        // show setting itself twice, which readFragment refuses.
        QTest::newRow("show twice") << "show" << "atai,atai" << true << withShow({false, false, false, true});
        // An empty value is a choice here, all four boxes off, while speed and run refuse one.
        QTest::newRow("show none") << "show" << "" << true << withShow({false, false, false, false});
        QTest::newRow("show unknown") << "show" << "iti,time" << false << StartOptions{};
        QTest::newRow("show blank") << "show" << "iti, jikan" << false << StartOptions{};
        // The empty name after the comma is refused, although a wholly empty value is taken.
        QTest::newRow("show trailing comma") << "show" << "iti," << false << StartOptions{};
        QTest::newRow("show capitals") << "show" << "ITI" << false << StartOptions{};
        QTest::newRow("run a1") << "run" << "a1" << true << withRun("a1");
        QTest::newRow("run ab1") << "run" << "ab1" << true << withRun("ab1");
        QTest::newRow("run abus2") << "run" << "abus2" << true << withRun("abus2");
        QTest::newRow("run b2") << "run" << "b2" << true << withRun("b2");
        QTest::newRow("run a3") << "run" << "a3" << false << StartOptions{};
        QTest::newRow("run syoki") << "run" << "syoki" << false << StartOptions{};
        QTest::newRow("run empty") << "run" << "" << false << StartOptions{};
        // No run is set in the minute rows, and 0 to 80 is taken all the same: setStartOption
        // looks at one option alone. That a run is needed, and that b2 ends at 63, is left to
        // checkStartOptions.
        QTest::newRow("minute 0") << "minute" << "0" << true << [] { StartOptions o; o.minute = 0; return o; }();
        QTest::newRow("minute 80") << "minute" << "80" << true << [] { StartOptions o; o.minute = 80; return o; }();
        QTest::newRow("minute 81") << "minute" << "81" << false << StartOptions{};
        QTest::newRow("minute -1") << "minute" << "-1" << false << StartOptions{};
        QTest::newRow("minute twelve") << "minute" << "twelve" << false << StartOptions{};
    }
    void oneOption() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, taken);
        QFETCH(StartOptions, expected);
        StartOptions options;
        // An empty result means the value was taken; otherwise it holds the refusal from which the
        // messages are made.
        const auto refused = setStartOption(options, name.toStdString(), value.toStdString());
        QCOMPARE(!refused.has_value(), taken);
        QVERIFY(options == expected);
        if (refused) {
            // The message names the option as each front end spells it, and the bad value.
            const QString english = QString::fromStdString(englishMessage(*refused, OptionSpelling::CommandLine));
            // The value can be compared as given because the refused rows are short, printable
            // ASCII. One of over 60 characters, or with control characters, would appear cut or
            // escaped and fail here.
            QVERIFY2(english.startsWith("--" + name + ": '" + value + "'"), qPrintable(english));
            QVERIFY2(english.contains(" takes "), qPrintable(english));
            const QString japanese = text(japaneseMessage(*refused, OptionSpelling::Link));
            QVERIFY2(japanese.startsWith(name + " の「" + value + "」は使えません。"), qPrintable(japanese));
        }
    }

    // A minute belongs to a manual run and lies in its minutes.
    void together_data() {
        QTest::addColumn<StartOptions>("options");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a2 at 12") << withRun("a2", 12) << true;
        QTest::newRow("a2 at 80") << withRun("a2", 80) << true;
        QTest::newRow("b2 at 63") << withRun("b2", 63) << true;
        // 64 lies within the general 0 to 80, but b2 ends at 63, so only the check against the run
        // refuses it.
        QTest::newRow("b2 at 64") << withRun("b2", 64) << false;
        QTest::newRow("ab1 with a minute") << withRun("ab1", 3) << false;
        QTest::newRow("a minute without a run") << [] { StartOptions o; o.minute = 12; return o; }() << false;
        QTest::newRow("a manual run without a minute") << withRun("bus2") << true;
        QTest::newRow("nothing") << StartOptions{} << true;
    }
    void together() {
        QFETCH(StartOptions, options);
        QFETCH(bool, taken);
        const auto refused = checkStartOptions(options);
        QCOMPARE(!refused.has_value(), taken);
        // The minute is the option named in each refused row, even where the run is missing or
        // automatic.
        if (refused) QCOMPARE(refused->option, std::string("minute"));
    }

    void fragment_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<StartOptions>("expected");
        QTest::newRow("empty") << "" << true << StartOptions{};
        QTest::newRow("speed") << "speed=250" << true << withSpeed(250);
        QTest::newRow("manual at 12") << "run=a2&minute=12" << true << withRun("a2", 12);
        // The minute comes before its run here, so the two can be checked against each other only
        // after the whole fragment has been read.
        QTest::newRow("in any order") << "minute=12&run=a2" << true << withRun("a2", 12);
        QTest::newRow("stray ampersands") << "&run=a2&&minute=12&" << true << withRun("a2", 12);
        // %2C must become a comma before the list is split into names; otherwise "iti%2Cjikan"
        // would be one unknown name.
        QTest::newRow("encoded commas") << "show=iti%2Cjikan" << true << withShow({true, false, true, false});
        QTest::newRow("all four") << "speed=10&show=atai&run=ab1" << true << [] {
            StartOptions o = withRun("ab1");
            o.speed = 10;
            o.show = std::array<bool, 4>{false, false, false, true};
            return o;
        }();
        QTest::newRow("unknown setting") << "colour=red" << false << StartOptions{};
        QTest::newRow("no value") << "speed" << false << StartOptions{};
        // 90 is over the general limit of 80, whatever the run. The 70 of the next row is under it
        // and fails only against b2's 63.
        QTest::newRow("bad value") << "run=a2&minute=90" << false << StartOptions{};
        QTest::newRow("minute past b2") << "run=b2&minute=70" << false << StartOptions{};
        QTest::newRow("bare percent") << "speed=%" << false << StartOptions{};
        // Given twice, neither value wins, even the same value twice or under another spelling.
        QTest::newRow("show twice") << "show=iti&show=jikan" << false << StartOptions{};
        QTest::newRow("run twice, the same") << "run=a2&run=a2" << false << StartOptions{};
        // %65 is the letter e, so the second name is speed again: names are decoded before they
        // are compared for repeats.
        QTest::newRow("speed twice, encoded") << "speed=10&sp%65ed=20" << false << StartOptions{};
        QTest::newRow("a bad value, then twice") << "run=x&run=a2" << false << StartOptions{};
    }
    void fragment() {
        QFETCH(QString, fragment);
        QFETCH(bool, taken);
        QFETCH(StartOptions, expected);
        const auto read = readFragment(fragment.toStdString());
        QCOMPARE(std::holds_alternative<StartOptions>(read), taken);
        // For a refused link there are no options to compare, so the StartOptions{} in those rows
        // is a filler, unlike in oneOption, where it is checked.
        if (taken) QVERIFY(std::get<StartOptions>(read) == expected);
    }

    void unknownSettingNamesTheKnownOnes() {
        const auto read = readFragment("colour=red");
        // This refers into read, which must therefore stay a named variable. std::get throws if
        // the link was taken after all.
        const auto& refused = std::get<OptionRefusal>(read);
        QCOMPARE(QString::fromStdString(englishMessage(refused, OptionSpelling::Link)),
                 QString("unknown setting 'colour'; the settings are speed, show, run, minute."));
        QVERIFY(text(japaneseMessage(refused, OptionSpelling::Link)).startsWith("「colour」という設定はありません。"));
    }

    // What each kind of refusal says, in both spellings: the option named, and for a minute
    // without a manual run, that it needs one (not that the minute is wrong).
    void refusalSays_data() {
        QTest::addColumn<QStringList>("given");  // name=value, in order
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        // The message quotes neither value, since neither of them wins.
        QTest::newRow("show twice")
            << QStringList{"show=iti", "show=jikan"} << true << "--show is given more than once; give it once."
            << "--show が2回以上指定されています。--show は1回だけ指定してください。";
        // Two things are wrong, the value x and the second run. The bad value, which comes first,
        // is the one reported.
        QTest::newRow("run twice, in a link")
            << QStringList{"run=x", "speed=10", "run=a2"} << false
            << "run: 'x' is refused; it takes the run to start, a1, b1, bus1, ab1, abus1 (自動) or a2, b2, bus2, "
               "ab2, abus2 (手動)."
            << "run の「x」は使えません。指定できるのは最初に開く場面で、a1・b1・bus1・ab1・abus1（自動）か "
               "a2・b2・bus2・ab2・abus2（手動）です。";
        QTest::newRow("a minute without a run")
            << QStringList{"minute=12"} << true
            << "--minute: '12' needs a manual run: --run a2, b2, bus2, ab2 or abus2."
            << "--minute の「12」は手動の場面でしか使えません。--run に a2・b2・bus2・ab2・abus2 "
               "のどれかもいっしょに指定してください。";
        QTest::newRow("a minute of an automatic run, in a link")
            << QStringList{"run=ab1", "minute=3"} << false
            << "minute: '3' needs a manual run: run a2, b2, bus2, ab2 or abus2."
            << "minute の「3」は手動の場面でしか使えません。run に a2・b2・bus2・ab2・abus2 "
               "のどれかもいっしょに指定してください。";
        QTest::newRow("a minute past b2's last")
            << QStringList{"run=b2", "minute=70"} << true
            << "--minute: '70' is refused; it takes the minute a manual run opens at, from 0 to 80 (0 to 63 for "
               "b2); needs a manual run."
            << "--minute の「70」は使えません。指定できるのは手動の場面（run に a2・b2・bus2・ab2・abus2）を進めておく"
               "時間（分）で、0 から 80 まで（b2 は 63 まで）の整数です。";
        // ESC and BEL come out as the visible characters \x1B and \x07, and the printable rest of
        // the sequence is kept, so the reader sees what was given.
        QTest::newRow("terminal escapes in a value")
            << QStringList{"speed=\x1B]0;owned\x07\x1B[2J"} << true
            << "--speed: '\\x1B]0;owned\\x07\\x1B[2J' is refused; it takes a display speed in milliseconds per "
               "minute, a whole number from 0 to 9999."
            << "--speed の「\\x1B]0;owned\\x07\\x1B[2J」は使えません。指定できるのは表示速度（1分あたりのミリ秒）で、"
               "0 から 9999 までの整数です。";
    }
    void refusalSays() {
        QFETCH(QStringList, given);
        QFETCH(bool, commandLine);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        std::vector<GivenOption> options;
        // The name ends at the first equals sign and the value is all that follows, further equals
        // signs included. The pairs go to readStartOptions directly, with no percent decoding.
        for (const QString& setting : given)
            options.push_back({setting.section('=', 0, 0).toStdString(), setting.section('=', 1).toStdString()});
        const auto read = readStartOptions(options);
        QVERIFY(std::holds_alternative<OptionRefusal>(read));
        const auto spelling = commandLine ? OptionSpelling::CommandLine : OptionSpelling::Link;
        QCOMPARE(QString::fromStdString(englishMessage(std::get<OptionRefusal>(read), spelling)), english);
        QCOMPARE(text(japaneseMessage(std::get<OptionRefusal>(read), spelling)), japanese);
    }

    // Text from outside as a message shows it: nothing that a terminal acts on, nothing
    // invisible, and no more than 60 characters of it.
    void shownSafely_data() {
        // Bytes, not a QString, so that broken UTF-8 and NUL reach the function unchanged.
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QByteArray("iti,time") << "iti,time";
        QTest::newRow("Japanese") << QByteArray("あ") << "あ";
        QTest::newRow("escape sequence") << QByteArray("\x1B[31mred") << "\\x1B[31mred";
        QTest::newRow("line break and tab") << QByteArray("a\nb\tc\r") << "a\\x0Ab\\x09c\\x0D";
        // The length 4 is given because a plain C string would end at the NUL after the first
        // letter.
        QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7F", 4) << "a\\x00b\\x7F";
        // C2 9B is U+009B in UTF-8, a one-character form of ESC [. The literal is in two parts
        // because the 2 would otherwise be read as a further digit of the hex escape.
        QTest::newRow("C1 CSI") << QByteArray("\xC2\x9B" "2J") << "\\u009B2J";
        QTest::newRow("broken UTF-8") << QByteArray("caf\xE9") << "caf\uFFFD";
        // A lax decoder would turn C0 9B into 1B, which is ESC. Each of the two bytes becomes a
        // replacement character instead.
        QTest::newRow("overlong ESC") << QByteArray("\xC0\x9B") << "\uFFFD\uFFFD";
        QTest::newRow("60 characters") << QByteArray(60, 'a') << QString(60, 'a');
        // The ellipsis comes on top of the 60 characters, and only when something was cut.
        QTest::newRow("61 characters") << QByteArray(61, 'a') << QString(60, 'a') + "…";
        QTest::newRow("100 KB") << QByteArray(100000, '9') << QString(60, '9') + "…";
        // 61 characters are 183 bytes in UTF-8; a limit counted in bytes would cut after 20 of
        // them.
        QTest::newRow("Japanese counts by character") << QString(61, u'あ').toUtf8() << QString(60, u'あ') + "…";
        // Each ESC takes four characters as \x1B, so 15 of the 20 fill the 60, and the cut falls
        // between two escapes.
        QTest::newRow("escapes count as shown") << QByteArray(20, '\x1B') << QString("\\x1B").repeated(15) + "…";
    }
    void shownSafely() {
        QFETCH(QByteArray, given);
        QFETCH(QString, shown);
        // The length is passed along so that the view does not end at a NUL inside the data.
        const std::string_view text(given.constData(), static_cast<std::size_t>(given.size()));
        QCOMPARE(QString::fromStdString(shownText(text)), shown);
        QCOMPARE(QString::fromStdU16String(shownTextJapanese(text)), shown);
    }

    // A 100 KB value gives a message of a line, not of 200 KB.
    void longValueShortMessage() {
        StartOptions options;
        const auto refused = setStartOption(options, "show", std::string(100000, 'x'));
        QVERIFY(refused);
        // The size is in bytes for the English message and in UTF-16 units for the Japanese one.
        QVERIFY(englishMessage(*refused, OptionSpelling::CommandLine).size() < 200);
        QVERIFY(japaneseMessage(*refused, OptionSpelling::CommandLine).size() < 200);
    }

    // The message shows the value as written, also where the link encodes it.
    void refusedValueAsWritten_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Japanese") << "run=%E3%81%82" << "run の「あ」は使えません。";
        // The last byte of the character is missing, and each of the two left over gives its own
        // replacement character.
        QTest::newRow("broken UTF-8") << "run=%E3%81" << "run の「\uFFFD\uFFFD」は使えません。";
        // One character of four bytes in UTF-8 and a surrogate pair in UTF-16, whose halves must
        // stay together.
        QTest::newRow("astral") << "show=%F0%9F%98%80" << "show の「😀」は使えません。";
    }
    void refusedValueAsWritten() {
        QFETCH(QString, fragment);
        QFETCH(QString, shown);
        const auto read = readFragment(fragment.toStdString());
        QVERIFY(std::holds_alternative<OptionRefusal>(read));
        const QString message = text(japaneseMessage(std::get<OptionRefusal>(read), OptionSpelling::Link));
        QVERIFY2(message.startsWith(shown), qPrintable(message));
    }

    // The link of a scene reads back as the same scene.
    void sceneLink_data() {
        QTest::addColumn<QString>("speedText");
        QTest::addColumn<int>("ticked");  // bit i: check box i
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("fragment");
        // With no box ticked show is left out, and with no run the minute 5 is left out too.
        QTest::newRow("plain start") << "100" << 0 << "" << 5 << "speed=100";
        QTest::newRow("manual at 12") << "250" << 0b1111 << "a2" << 12 << "speed=250&show=iti,atai2,jikan,atai&run=a2&minute=12";
        // Bit 2 is jikan. The minute 40 is dropped because ab1 is automatic, and readFragment
        // would refuse a link that had both.
        QTest::newRow("automatic") << "10" << 0b0100 << "ab1" << 40 << "speed=10&show=jikan&run=ab1";
        // "2x" is no speed, so the link goes without one. Minute 0 of a manual run is still
        // written.
        QTest::newRow("typed half-way") << "2x" << 0b0001 << "bus2" << 0 << "show=iti&run=bus2&minute=0";
        // Full-width digits are not taken as a speed, which leaves an empty fragment; readFragment
        // takes that as the defaults.
        QTest::newRow("full-width digits") << "２５０" << 0 << "" << 5 << "";
    }
    void sceneLink() {
        QFETCH(QString, speedText);
        QFETCH(int, ticked);
        QFETCH(QString, run);
        QFETCH(int, minute);
        QFETCH(QString, fragment);
        const std::array<bool, 4> boxes = {(ticked & 1) != 0, (ticked & 2) != 0, (ticked & 4) != 0, (ticked & 8) != 0};
        const Scenario* scenario = run.isEmpty() ? nullptr : scenarioOf(qPrintable(run));
        const std::string made =
            fragmentOf(speedText.toStdU16String(), boxes, scenario, static_cast<std::int16_t>(minute));
        QCOMPARE(QString::fromStdString(made), fragment);
        // The exact text is compared above; this adds that readFragment accepts it.
        QVERIFY(std::holds_alternative<StartOptions>(readFragment(made)));
    }
};

// Starts the tests without an application object, which these checks of plain values and strings
// do not need. The moc file is included after it because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_APPLESS_MAIN(StartOptionsTest)
#include "test_start_options.moc"
