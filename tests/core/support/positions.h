// Pixel positions around a segment of gamen and checks of gamen's pixels, for the core's and
// the desktop's tests alike: each reads gamen through its own `pixel(x, y)`.
#pragma once

#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lesson::testing {

// Every pixel whose centre lies within `radius` of the segment from p to q: the band that a
// pen of twice that width covers, round caps included.
inline QList<QPoint> positionsNear(QPoint p, QPoint q, double radius) {
    QList<QPoint> near;
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    const double lengthSquared = dx * dx + dy * dy;
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = std::min(p.y(), q.y()) - r; y <= std::max(p.y(), q.y()) + r; ++y)
        for (int x = std::min(p.x(), q.x()) - r; x <= std::max(p.x(), q.x()) + r; ++x) {
            const double cx = x + 0.5 - p.x();
            const double cy = y + 0.5 - p.y();
            const double along = lengthSquared == 0 ? 0 : std::clamp((cx * dx + cy * dy) / lengthSquared, 0.0, 1.0);
            const double ex = cx - along * dx;
            const double ey = cy - along * dy;
            if (ex * ex + ey * ey <= radius * radius) near.append({x, y});
        }
    return near;
}

// Every pixel along the segment from p to q has the colour.
template <typename PixelAt, typename Colour>
bool segmentHas(QPoint p, QPoint q, Colour colour, const PixelAt& pixel) {
    const int steps = std::max(std::abs(q.x() - p.x()), std::abs(q.y() - p.y()));
    for (int i = 0; i <= steps; ++i) {
        const double f = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(p.x() + f * (q.x() - p.x())));
        const int y = static_cast<int>(std::lround(p.y() + f * (q.y() - p.y())));
        if (pixel(x, y) != colour) return false;
    }
    return true;
}

// Some pixel of the box (cut to `area`) is neither background nor grid: a plotted line, or
// printed text where a font draws it.
template <typename PixelAt, typename Colour>
bool hasInk(QRect box, QRect area, Colour background, Colour grid, const PixelAt& pixel) {
    box &= area;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (pixel(x, y) != background && pixel(x, y) != grid) return true;
    return false;
}

// The positions of a gamen of that size whose pixel differs between two images of it.
template <typename BeforeAt, typename AfterAt>
QList<QPoint> changedPositions(int width, int height, const BeforeAt& before, const AfterAt& after) {
    QList<QPoint> changed;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (before(QPoint(x, y)) != after(QPoint(x, y))) changed.append({x, y});
    return changed;
}

// The positions that an erase followed by the grid repaint did not leave clean: each must
// show the background, or the grid where the empty graph has it. (Labels that the erasing
// stroke crosses are not printed again, so the empty graph is no reference beyond the grid.)
template <typename NowAt, typename EmptyAt, typename Colour>
QList<QPoint> notErasedPositions(const QList<QPoint>& positions, const NowAt& now, const EmptyAt& emptyGraph,
                                 Colour background, Colour grid) {
    QList<QPoint> left;
    for (QPoint p : positions) {
        const Colour shows = now(p);
        const bool clean = emptyGraph(p) == grid ? shows == grid : shows == background || shows == grid;
        if (!clean) left.append(p);
    }
    return left;
}

// Every changed position lies within the band.
inline bool allWithin(const QList<QPoint>& changed, const QList<QPoint>& band) {
    return std::all_of(changed.begin(), changed.end(), [&](QPoint c) { return band.contains(c); });
}

// What gamen shows beyond the empty graph is exactly these segments: `drawn(segment)` holds
// for each, and no pixel of `changed` (those that differ from the empty graph) lies away from
// them. An empty list means a fault-free picture; the entries say what is wrong.
template <typename IsDrawn>
QStringList pictureFaults(const QList<QLine>& segments, const IsDrawn& drawn, const QList<QPoint>& changed) {
    QStringList faults;
    QList<QPoint> band;
    for (const QLine& s : segments) {
        if (!drawn(s))
            faults << QString("not drawn: (%1, %2)-(%3, %4)").arg(s.x1()).arg(s.y1()).arg(s.x2()).arg(s.y2());
        band += positionsNear(s.p1(), s.p2(), 4);
    }
    int outside = 0;
    for (QPoint p : changed)
        if (!band.contains(p) && ++outside <= 5) faults << QString("drawn at (%1, %2)").arg(p.x()).arg(p.y());
    return faults;
}

}  // namespace lesson::testing
