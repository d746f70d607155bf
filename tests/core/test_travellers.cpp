/*
 * Checks where each traveller stands at a given minute, as pixel coordinates and as metres from
 * the station. Rows of fixed expectations cover departures, arrivals and the ends of the bus's
 * legs, and a sweep then recomputes the pixels from the metres for each plotted minute. Both rest
 * on pointOf(), which gives an empty optional where a traveller has no point.
 */
#include "core/motion/travellers.h"

#include <QTest>

#include <cstdint>
#include <optional>

using lesson::Point;
using lesson::Traveller;
using lesson::TravellerPoint;

// Lets the data tables carry these types through addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stay outside any namespace.
Q_DECLARE_METATYPE(lesson::Traveller)
Q_DECLARE_METATYPE(std::optional<lesson::TravellerPoint>)

namespace {

const char* nameOf(Traveller who) {
    switch (who) {
    case Traveller::A: return "A";
    case Traveller::B: return "B";
    case Traveller::Bus: break;
    }
    return "bus";
}

// The minutes in which a run plots the traveller.
struct Active {
    Traveller who;
    std::int16_t first, last;
};
// Both ends are inclusive. B stops at 63 because 4000 - 75 * 53 leaves 25 m, while minute 64 would
// give -50.
constexpr Active activeMinutes[] = {{Traveller::A, 0, 80}, {Traveller::B, 10, 63}, {Traveller::Bus, 0, 80}};

std::optional<TravellerPoint> at(std::int16_t x, std::int16_t y, std::int16_t value) {
    return TravellerPoint{x, y, value};
}

}  // namespace

namespace QTest {
// QCOMPARE uses this to print both values when they differ. It releases the result with delete[],
// hence qstrdup, which allocates with new[].
template <>
char* toString(const std::optional<TravellerPoint>& p) {
    if (!p) return qstrdup("no point");
    return qstrdup(QByteArray("(%1, %2) at %3 m")
                       .replace("%1", QByteArray::number(p->x))
                       .replace("%2", QByteArray::number(p->y))
                       .replace("%3", QByteArray::number(p->value))
                       .constData());
}
}  // namespace QTest

// QTest pairs slots by name: the one ending in _data fills the table, then its partner runs once
// per row.
class TravellersTest : public QObject {
    Q_OBJECT
private slots:
    void pointAtMinute_data() {
        QTest::addColumn<Traveller>("who");
        QTest::addColumn<int>("t");
        QTest::addColumn<std::optional<TravellerPoint>>("expected");

        QTest::newRow("A sets out") << Traveller::A << 0 << at(70, 100, 4000);
        QTest::newRow("A arrives") << Traveller::A << 80 << at(710, 420, 0);

        QTest::newRow("B sets out") << Traveller::B << 10 << at(150, 100, 4000);
        QTest::newRow("B last plotted") << Traveller::B << 63 << at(574, 418, 25);
        // Plain formulas: B has a point while it still waits, above the 4000 m line.
        QTest::newRow("B while waiting") << Traveller::B << 6 << at(118, 76, 4300);

        // The bus at both ends of each of its five legs.
        QTest::newRow("bus 0, out") << Traveller::Bus << 0 << at(70, 420, 0);
        QTest::newRow("bus 20, out") << Traveller::Bus << 20 << at(230, 100, 4000);
        QTest::newRow("bus 21, standing") << Traveller::Bus << 21 << at(238, 100, 4000);
        QTest::newRow("bus 30, standing") << Traveller::Bus << 30 << at(310, 100, 4000);
        // The first minute of a new leg shows the change of direction: 4000 - 200 = 3800 m, so Y =
        // 420 - 304 = 116.
        QTest::newRow("bus 31, back") << Traveller::Bus << 31 << at(318, 116, 3800);
        QTest::newRow("bus 50, back") << Traveller::Bus << 50 << at(470, 420, 0);
        QTest::newRow("bus 51, standing") << Traveller::Bus << 51 << at(478, 420, 0);
        QTest::newRow("bus 60, standing") << Traveller::Bus << 60 << at(550, 420, 0);
        QTest::newRow("bus 61, out again") << Traveller::Bus << 61 << at(558, 404, 200);
        QTest::newRow("bus 80, out again") << Traveller::Bus << 80 << at(710, 100, 4000);
        // Unlike B, the bus has no point outside its minutes. The empty optional is spelled out
        // because the value must have exactly the column's type.
        QTest::newRow("bus before its schedule") << Traveller::Bus << -1 << std::optional<TravellerPoint>{};
        QTest::newRow("bus after its schedule") << Traveller::Bus << 81 << std::optional<TravellerPoint>{};
    }
    void pointAtMinute() {
        QFETCH(Traveller, who);
        QFETCH(int, t);
        QFETCH(std::optional<TravellerPoint>, expected);
        QCOMPARE(lesson::pointOf(who, static_cast<std::int16_t>(t)), expected);
    }

    // Each chain of segments begins with a dot: the start point is the first plotted point.
    void startPoint_data() {
        QTest::addColumn<Traveller>("who");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("firstMinute");

        QTest::newRow("A") << Traveller::A << 70 << 100 << 0;
        QTest::newRow("B") << Traveller::B << 150 << 100 << 10;
        QTest::newRow("bus") << Traveller::Bus << 70 << 420 << 0;
    }
    void startPoint() {
        QFETCH(Traveller, who);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, firstMinute);
        const Point start = lesson::startPoint(who);
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
        QCOMPARE(start, (Point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
        // The optional is read unchecked, so firstMinute has to be a minute that has a point.
        QCOMPARE(lesson::pointOf(who, static_cast<std::int16_t>(firstMinute))->point(), start);
    }

    // In every plotted minute the pixels are the scales applied to the minute and the metres
    // exactly: X = 70 + 8t, Y = 420 - 2 * value / 25 with no remainder, value within the road.
    void pixelsFollowTheScales() {
        for (const Active& active : activeMinutes) {
            for (std::int16_t t = active.first; t <= active.last; ++t) {
                const auto p = lesson::pointOf(active.who, t);
                const QByteArray where = QByteArray(nameOf(active.who)) + " at minute " + QByteArray::number(t);
                // A failed check returns from the test, so the lines below can dereference p.
                QVERIFY2(p.has_value(), where);
                QVERIFY2(p->x == 70 + 8 * t, where);
                QVERIFY2(0 <= p->value && p->value <= 4000, where);
                // Must accompany the next check, whose integer division would hide a remainder:
                // 3990 m gives 7980 / 25 = 319.2, cut to 319.
                QVERIFY2(2 * p->value % 25 == 0, where);
                QVERIFY2(p->y == 420 - 2 * p->value / 25, where);
            }
        }
    }
};

QTEST_APPLESS_MAIN(TravellersTest)
#include "test_travellers.moc"
