// What the lesson is expected to show, as both rooms' tests name it: minutes as Text1 shows
// them, the travellers' schedules as the segments they draw, the runs' last minutes, gamen's
// area, and what one step request did to a waiting run.
#pragma once

#include "core/motion/travellers.h"
#include "core/runs/start_options.h"

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>
#include <QtGlobal>

#include <initializer_list>
#include <utility>
#include <variant>

namespace lesson::testing {

inline constexpr QRect gamenArea(0, 0, 801, 481);

// A number as the value boxes show it: a blank where the sign would stand.
inline QString shown(int number) { return QString::number(number).prepend(number < 0 ? "" : " "); }

// The minutes of the given ranges, one after the other.
inline QList<int> minutes(std::initializer_list<std::pair<int, int>> ranges) {
    QList<int> all;
    for (auto [first, last] : ranges)
        for (int t = first; t <= last; ++t) all.append(t);
    return all;
}

// The last minute of the range of a manual run.
inline int lastMinuteOf(const QString& button) { return button == "b2" ? 63 : 80; }

inline Traveller travellerNamed(const QString& name) {
    if (name == "A") return Traveller::A;
    if (name == "B") return Traveller::B;
    return Traveller::Bus;
}

// Schedules as the segments they draw: A and B are straight, the bus has five legs.
inline constexpr QLine courseOfA(70, 100, 710, 420);
inline constexpr QLine courseOfB(150, 100, 574, 418);
inline const QList<QLine> legsOfTheBus = {QLine(70, 420, 230, 100), QLine(230, 100, 310, 100),
                                          QLine(310, 100, 470, 420), QLine(470, 420, 550, 420),
                                          QLine(550, 420, 710, 100)};

// Each traveller's whole line, as a complete run draws it, corner by corner.
inline QList<QPoint> wholeLineOf(Traveller who) {
    switch (who) {
    case Traveller::A: return {courseOfA.p1(), courseOfA.p2()};
    case Traveller::B: return {courseOfB.p1(), courseOfB.p2()};
    case Traveller::Bus: break;
    }
    QList<QPoint> corners = {legsOfTheBus.front().p1()};
    for (const QLine& leg : legsOfTheBus) corners.append(leg.p2());
    return corners;
}

// The options of a link's fragment; a test whose link is refused fails at once.
inline StartOptions fromLink(const char* fragment) {
    const auto read = readFragment(fragment);
    if (!std::holds_alternative<StartOptions>(read)) qFatal("refused: %s", fragment);
    return std::get<StartOptions>(read);
}

// What one request made at the wait of minute 3 of `a2` did.
struct RequestSeen {
    int step = 0;  // right after the request, inside the wait
    bool tugiheEnabled = false;
    bool modoruEnabled = false;
    int minuteOfNextWait = 0;
    QString text1OfNextWait;
    bool bothEnabledAtNextWait = false;
};

// That request was `request` (-1 back, 1 forward, 0 none): the step it set, the step buttons
// it left enabled, and the wait it led to.
inline void compareRequestSeen(const RequestSeen& seen, int request) {
    QCOMPARE(seen.step, request);
    QCOMPARE(seen.tugiheEnabled, request != 1);
    QCOMPARE(seen.modoruEnabled, request != -1);
    QCOMPARE(seen.minuteOfNextWait, 3 + request);
    QCOMPARE(seen.text1OfNextWait, shown(3 + request));
    QVERIFY(seen.bothEnabledAtNextWait);
}

}  // namespace lesson::testing
