/*
 * Checks the conversions between text, numbers and key codes one table row at a time. A text is
 * read into a double by val, and that same double goes on to nearestInt32, so the first table
 * covers both the reading and the rounding. The other tables take the rounding, the number text,
 * the key codes and textToInt32 separately. The slots share no state, so they can run in any
 * order.
 */
#include "core/basic/conversions.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace lesson;

namespace {

// These limits are what the tables expect once a number leaves the 32-bit range: rounding stops at
// the nearer limit instead of wrapping.
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The tables hold QString, while val and textToInt32 are given UTF-16 strings here.
std::u16string utf16(const QString& text) { return text.toStdU16String(); }

}  // namespace

class ConversionsTest : public QObject {
    Q_OBJECT
private slots:
    // Val reads the number a text begins with; the display speed is that number rounded.
    void valAndRounding_data() {
        // Each row gives the text, the exact double that val must read from it, and that double
        // rounded to 32 bits.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("rounded");

        QTest::newRow("list item") << "100" << 100.0 << 100;
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("no number") << "abc" << 0.0 << 0;
        QTest::newRow("trailing letters") << "75x" << 75.0 << 75;
        // 2.5 lies as near to 2 as to 3 and goes to the even 2; 3.5 goes to the even 4.
        QTest::newRow("half rounds to even below") << "2.5" << 2.5 << 2;
        QTest::newRow("half rounds to even above") << "3.5" << 3.5 << 4;
        QTest::newRow("ascii minus") << "-100" << -100.0 << -100;
        QTest::newRow("minus sign U+2212") << QString::fromUtf16(u"\u2212100") << -100.0 << -100;
        QTest::newRow("plus sign") << "+7" << 7.0 << 7;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2 << 1;
        QTest::newRow("point first") << ".75" << 0.75 << 1;
        QTest::newRow("lone sign") << "-" << 0.0 << 0;

        QTest::newRow("exponent") << "1e3" << 1000.0 << 1000;
        QTest::newRow("exponent with sign") << "1E+2" << 100.0 << 100;
        QTest::newRow("exponent letter D") << "1d2" << 100.0 << 100;
        // An exponent letter with no digits after it counts for nothing, so the number read is the
        // 1 before it.
        QTest::newRow("exponent without digits") << "1e" << 1.0 << 1;
        QTest::newRow("negative exponent") << "5e-1" << 0.5 << 0;
        QTest::newRow("exponent then letters") << "2e1ms" << 20.0 << 20;
        // The exponent has ten digits but is worth only 5, giving 100000. Its length must not be
        // mistaken for its size.
        QTest::newRow("exponent with leading zeros") << "1e0000000005" << 100000.0 << 100000;

        QTest::newRow("leading blanks") << "   42" << 42.0 << 42;
        QTest::newRow("leading tabs") << "\t\t42" << 42.0 << 42;
        QTest::newRow("blank inside ends it") << "4 x" << 4.0 << 4;

        QTest::newRow("full-width digits") << QString::fromUtf16(u"１００") << 100.0 << 100;
        QTest::newRow("full-width minus") << QString::fromUtf16(u"－５") << -5.0 << -5;
        QTest::newRow("ideographic blank first") << QString::fromUtf16(u"\u300050") << 50.0 << 50;

        // Reading keeps the infinity; it becomes a 32-bit limit only in the rounding.
        QTest::newRow("overflow") << "1e999" << infinity << int32Max;
        QTest::newRow("negative overflow") << "-1e999" << -infinity << int32Min;
        QTest::newRow("underflow") << "1e-999" << 0.0 << 0;
        // A double holds 3e9 exactly, so val returns it unchanged and nearestInt32 brings it down
        // to 2147483647.
        QTest::newRow("past 32 bits") << "3000000000" << 3e9 << int32Max;
        QTest::newRow("below 32 bits") << "-3000000000" << -3e9 << int32Min;
        QTest::newRow("largest 32-bit") << "2147483647" << 2147483647.0 << int32Max;
    }
    void valAndRounding() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(int, rounded);
        // The value read, not the expected one, is rounded below. A failure prints it with 17
        // significant digits, enough to tell any two doubles apart.
        const double read = val(utf16(text));
        // Exact: every expected value is what the decimal text denotes, to the last bit.
        QVERIFY2(read == number, qPrintable(QString::number(read, 'g', 17)));
        QCOMPARE(nearestInt32(read), rounded);
    }

    void nearestInt32HalvesGoToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("just below a half") << 2.4999999 << 2;
        QTest::newRow("just above a half") << 2.5000001 << 3;
        QTest::newRow("negative, past a half") << -2.6 << -3;
        QTest::newRow("top of the range, below half") << 2147483647.4 << int32Max;
        // The value is halfway between -2147483649 and -2147483648. The even neighbour is the
        // lowest 32-bit value, so the result still fits.
        QTest::newRow("bottom of the range, half") << -2147483648.5 << int32Min;
        // NaN has no nearest integer; the rule kept here is that it gives 0.
        QTest::newRow("not a number") << std::nan("") << 0;
    }
    void nearestInt32HalvesGoToEven() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(nearestInt32(value), expected);
    }

    void numberTextPutsABlankBeforeNonNegatives_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0 << " 0";
        QTest::newRow("minute") << 25 << " 25";
        QTest::newRow("negative") << -1 << "-1";
        QTest::newRow("metres") << 4000 << " 4000";
        // The magnitude 32768 does not fit in a signed 16-bit number, so this row would catch a
        // negation done in 16 bits.
        QTest::newRow("16-bit lowest") << -32768 << "-32768";
    }
    void numberTextPutsABlankBeforeNonNegatives() {
        QFETCH(int, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(numberText(value)), expected);
    }

    // The key handler compares Chr(key code) with "%" and "'"; only the arrow codes may match.
    void keyCodeCharacter_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QChar>("expected");
        QTest::newRow("left arrow") << 37 << QChar(u'%');
        QTest::newRow("right arrow") << 39 << QChar(u'\'');
        QTest::newRow("letter A") << 65 << QChar(u'A');
    }
    void keyCodeCharacter() {
        QFETCH(int, keyCode);
        QFETCH(QChar, expected);
        // The slot has the same name as the function it tests and would hide it, hence the
        // qualified call.
        QCOMPARE(QChar(lesson::keyCodeCharacter(keyCode)), expected);
    }
    // -219 is 37 minus 256, and 65573 is 37 plus 65536, so a cut to 16 bits would show up as well.
    void keyCodesBeyondAByteMatchNoArrow() {
        // 293 and 295 are 37 and 39 plus 256: a truncation to 8 bits would turn them into arrows.
        for (int code : {293, 295, -219, 65573}) {
            const char16_t c = lesson::keyCodeCharacter(code);
            QVERIFY2(c != u'%' && c != u'\'', qPrintable(QString::number(code)));
        }
    }

    void textToInt32_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("background colour") << "&H00C0FFFF" << 12648447;
        QTest::newRow("lower-case prefix and digits") << "&hff" << 255;
        // Hexadecimal digits are taken as a bit pattern: 32 set bits are -1 as a signed number,
        // not a value held at the upper limit.
        QTest::newRow("all bits wrap to -1") << "&HFFFFFFFF" << -1;
        QTest::newRow("decimal") << "42" << 42;
    }
    void textToInt32() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(lesson::textToInt32(utf16(text)), expected);
    }
};

QTEST_APPLESS_MAIN(ConversionsTest)
#include "test_conversions.moc"
