/*
 * Computes where each traveller stands at minute t, as graph coordinates and metres. X moves 8 per
 * minute from 70; Y 100 is 4000 m and Y 420 is 0 m.
 */
#include "core/motion/travellers.h"

#include "core/basic/conversions.h"

namespace lesson {

std::int16_t minuteX(std::int16_t t) { return i16(8 * t + 70); }

// Neither A nor B is checked for range; A reaches 0 m at Y 420 when t is 80.
TravellerPoint pointOfA(std::int16_t t) { return {minuteX(t), i16(4 * t + 100), i16(4000 - 50 * t)}; }

// B's X, (t - 10) · 8 + 150, is minute t's.
TravellerPoint pointOfB(std::int16_t t) { return {minuteX(t), i16((t - 10) * 6 + 100), i16(4000 - (t - 10) * 75)}; }

// Neighbouring pieces must meet: minute 20 gives Y 420 - 320 = 100 and 4000 m, where the wait
// begins. Outside 0 to 80 there is no point.
std::optional<TravellerPoint> pointOfBus(std::int16_t t) {
    const std::int16_t x = minuteX(t);
    if (0 <= t && t <= 20) return TravellerPoint{x, i16(420 - 16 * t), i16(200 * t)};
    if (21 <= t && t <= 30) return TravellerPoint{x, 100, 4000};
    if (31 <= t && t <= 50) return TravellerPoint{x, i16((t - 30) * 16 + 100), i16(4000 - (t - 30) * 200)};
    if (51 <= t && t <= 60) return TravellerPoint{x, 420, 0};
    if (61 <= t && t <= 80) return TravellerPoint{x, i16(420 - (t - 60) * 16), i16((t - 60) * 200)};
    return std::nullopt;
}

std::optional<TravellerPoint> pointOf(Traveller who, std::int16_t t) {
    switch (who) {
    case Traveller::A: return pointOfA(t);
    case Traveller::B: return pointOfB(t);
    case Traveller::Bus: break;
    }
    return pointOfBus(t);
}

// B's start is its point at minute 10.
Point startPoint(Traveller who) {
    switch (who) {
    case Traveller::A: return {70, 100};
    case Traveller::B: return {150, 100};
    case Traveller::Bus: break;
    }
    return {70, 420};
}

}  // namespace lesson
