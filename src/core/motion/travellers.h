// Where each traveller is at each minute: plain 16-bit integer formulas, no window.
// Pixels of gamen: minute t at X = 70 + 8t (minuteX), p metres at Y = 420 - 0.08p.
#pragma once

#include <cstdint>
#include <optional>

namespace lesson {

enum class Traveller { A, B, Bus };

struct Point {
    std::int16_t x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

struct TravellerPoint {
    std::int16_t x, y;   // pixels
    std::int16_t value;  // position value, metres
    Point point() const { return {x, y}; }
    friend bool operator==(const TravellerPoint&, const TravellerPoint&) = default;
};

// The X of minute t on gamen.
std::int16_t minuteX(std::int16_t t);

// A walks from 4000 m to 0 m at 50 m a minute; a point for any minute.
TravellerPoint pointOfA(std::int16_t t);
// B waits at 4000 m until minute 10, then goes at 75 m a minute; the formulas give a point
// for any minute, though B is plotted only in minutes 10..63.
TravellerPoint pointOfB(std::int16_t t);
// The bus shuttles between 0 m and 4000 m in five legs; no point outside minutes 0..80.
std::optional<TravellerPoint> pointOfBus(std::int16_t t);

std::optional<TravellerPoint> pointOf(Traveller who, std::int16_t t);

// The point each traveller's chain of segments begins at: its first point, so the first
// segment is a dot.
Point startPoint(Traveller who);

}  // namespace lesson
