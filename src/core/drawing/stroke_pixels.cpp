#include "core/drawing/stroke_pixels.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lesson {

namespace {

// Pixels are sampled a hair off their centres: a centre exactly on the pen's edge then falls
// on one side only, the same side at every position.
constexpr double sampleBias = 1.0 / 1024;

// Y is snapped on the grid of X: a Y coordinate as the X coordinate that lies as far from the
// position axis (X 69, the first line of its band with X 70) as it lies from the 0 m line
// (Y 420, the first of its band with Y 421), then moved back by whole device pixels. On each
// axis's own grid the two bands began at form coordinates of unlike parity, so at 1.5× one
// came out 4 device pixels wide and the other 5; on one grid they round alike.
constexpr double yOnXGrid = 69 - 420;

// Where the middle of the pen lies across form coordinate `v`, in device pixels, snapped to
// the middle of the run of `pen` device pixels nearest to it at `v + shift`, moved back by
// the shift in whole device pixels. At scale 1 a pen of odd width is centred on its pixel,
// one of even width covers as many pixels before it as from it on (width 2 at Y 100: rows 99
// and 100); every scale shows that picture, magnified.
double snapped(float v, double shift, int formWidth, double deviceScale, int pen) {
    const double centre = (v + shift + (formWidth % 2 == 1 ? 0.5 : 0.0)) * deviceScale;
    const double half = pen / 2.0;
    return std::ceil(centre - half - 0.5 - sampleBias) + half - std::floor(shift * deviceScale + 0.5);
}

}  // namespace

int devicePenWidth(int width, double deviceScale) {
    return std::max(1, static_cast<int>(std::lround(width * deviceScale)));
}

std::vector<PixelRun> strokePixels(const PenStroke& stroke, double deviceScale, int width, int height) {
    float x1 = stroke.x1, y1 = stroke.y1, x2 = stroke.x2, y2 = stroke.y2;
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int pen = devicePenWidth(stroke.width, deviceScale);
    const double radius = pen / 2.0;
    const double r2 = radius * radius;
    const int w = stroke.width;
    const double ax = snapped(x1, 0, w, deviceScale, pen), ay = snapped(y1, yOnXGrid, w, deviceScale, pen);
    const double bx = snapped(x2, 0, w, deviceScale, pen), by = snapped(y2, yOnXGrid, w, deviceScale, pen);
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;

    const int left = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - radius)));
    const int right = std::min(width - 1, static_cast<int>(std::ceil(std::max(ax, bx) + radius)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - radius)));
    const int bottom = std::min(height - 1, static_cast<int>(std::ceil(std::max(ay, by) + radius)));

    // The capsule around the segment: every pixel whose centre lies within the pen's half
    // width of it. Round caps come with it, and a zero-length segment is a dot.
    std::vector<PixelRun> runs;
    for (int py = top; py <= bottom; ++py) {
        const double cy = py + 0.5 + sampleBias;
        int first = right + 1, last = left - 1;
        for (int px = left; px <= right; ++px) {
            const double cx = px + 0.5 + sampleBias;
            double t = length2 > 0 ? ((cx - ax) * dx + (cy - ay) * dy) / length2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = cx - (ax + t * dx), ey = cy - (ay + t * dy);
            if (ex * ex + ey * ey > r2) continue;
            first = std::min(first, px);
            last = px;
        }
        // A capsule is convex: its pixels in a row are one run.
        if (first <= last) runs.push_back({py, first, last});
    }
    return runs;
}

}  // namespace lesson
