// Pixel positions around a segment of gamen, for the core's and the desktop's pixel checks.
#pragma once

#include <QList>
#include <QPoint>

#include <algorithm>
#include <cmath>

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

}  // namespace lesson::testing
