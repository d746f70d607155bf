#include "core/runs/scenarios.h"

#include "core/form/layout.h"

#include <algorithm>
#include <array>

namespace lesson {

namespace {

using enum Update;
using enum Traveller;
using enum Pace;

constexpr Minutes waiting{std::numeric_limits<std::int16_t>::min(), 9};  // B before it sets out
constexpr Minutes walking{10, 63};                                      // B on its way

// One traveller alone: its position label comes last, after the time label.
std::vector<MinuteUpdate> alone(Traveller who) {
    return {{MinuteDisplay}, {Plot, who}, {Topmost, who}, {PositionLine, who}, {TimeLine}, {TimeLabel},
            {PositionLabel, who, TextBox::Text3}};
}

// B alone in one loop: minutes 0..9 are its waiting phase.
std::vector<MinuteUpdate> bWaitingThenAlone() {
    return {{MinuteDisplay},
            {.what = Plot, .who = B, .when = walking},
            {.what = Topmost, .who = B, .when = walking},
            {.what = PositionLine, .who = B, .when = walking},
            {.what = TimeLine, .when = walking},
            {TimeLabel},
            {.what = PositionLabel, .who = B, .box = TextBox::Text3, .when = walking},
            {.what = WaitingLabel, .who = B, .box = TextBox::Text3, .when = waiting}};
}

// A and B: each position label follows its position line; the topmost Y rule comes before
// B's indicators.
std::vector<MinuteUpdate> aAndB() {
    return {{MinuteDisplay},
            {Plot, A},
            {Topmost, A},
            {PositionLine, A},
            {PositionLabel, A, TextBox::Text3},
            {.what = WaitingLabel, .who = B, .box = TextBox::Text4, .when = waiting},
            {.what = Plot, .who = B, .when = walking},
            {.what = Topmost, .who = B, .when = walking},
            {.what = PositionLine, .who = B, .when = walking},
            {.what = PositionLabel, .who = B, .box = TextBox::Text4, .when = walking},
            {TimeLine},
            {TimeLabel}};
}

// A and the bus: the topmost Y rule comes after the bus's indicators.
std::vector<MinuteUpdate> aAndBus() {
    return {{MinuteDisplay}, {Plot, A},   {Topmost, A},
            {PositionLine, A}, {PositionLabel, A, TextBox::Text3},
            {Plot, Bus},     {PositionLine, Bus}, {PositionLabel, Bus, TextBox::Text4},
            {Topmost, Bus},  {TimeLine},  {TimeLabel}};
}

// button, pace, phases {first, last, updates}, position lines from X, time line down to Y
const std::vector<Scenario> table = {
    {"a1", Automatic, {{0, 80, alone(A)}}, 70, 420},
    {"b1", Automatic, {{0, 9, {{MinuteDisplay}, {TimeLabel}, {WaitingLabel, B, TextBox::Text3}}}, {10, 63, alone(B)}},
     0, 440},
    {"bus1", Automatic, {{0, 80, alone(Bus)}}, 0, 440},
    {"ab1", Automatic, {{0, 80, aAndB()}}, 0, 420},
    {"abus1", Automatic, {{0, 80, aAndBus()}}, 0, 420},

    {"a2", Manual, {{0, 80, alone(A)}}, 0, 420},
    {"b2", Manual, {{0, 63, bWaitingThenAlone()}}, 0, 420},
    {"bus2", Manual, {{0, 80, alone(Bus)}}, 0, 440},
    {"ab2", Manual, {{0, 80, aAndB()}}, 0, 420},
    {"abus2", Manual, {{0, 80, aAndBus()}}, 0, 420},
};

}  // namespace

std::vector<Traveller> Phase::plotted() const {
    std::vector<Traveller> travellers;
    for (const MinuteUpdate& update : updates)
        if (update.what == Plot && std::find(travellers.begin(), travellers.end(), update.who) == travellers.end())
            travellers.push_back(update.who);
    return travellers;
}

std::span<const Scenario> scenarios() { return table; }

const Scenario& aloneRun(Traveller who) {
    for (const Scenario& run : scenarios()) {
        if (run.pace != Automatic) continue;
        bool others = false, own = false;
        for (const Phase& phase : run.phases)
            for (Traveller plotted : phase.plotted()) (plotted == who ? own : others) = true;
        if (own && !others) return run;
    }
    return scenarios().front();
}

const std::u16string& travellerName(Traveller who) {
    static const std::array<std::u16string, 3> names = [] {
        std::array<std::u16string, 3> read;
        for (Traveller each : {A, B, Bus}) {
            std::u16string& name = read[static_cast<std::size_t>(each)];
            name = layout::control(aloneRun(each).button).caption;
            std::erase(name, u'\u3000');
        }
        return read;
    }();
    return names[static_cast<std::size_t>(who)];
}

}  // namespace lesson
