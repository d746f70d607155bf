#include "core/seam/drawing_surface.h"

#include <array>
#include <cmath>

namespace lesson {

int pointsToPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

std::int32_t qbColor(int index) {
    static constexpr std::array<std::int32_t, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return palette[static_cast<std::size_t>(index) & 15];
}

}  // namespace lesson
