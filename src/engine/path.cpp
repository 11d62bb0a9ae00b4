/*
 * Turns a list of points into a polyline that can be sampled by travelled distance. The
 * constructor stores a running distance for each point, and at() searches that table to place a
 * fraction of the length on one segment. smooth() samples a curve into a dense point list and
 * hands it to the same constructor, so both kinds of path are read alike.
 */
#include "path.h"

#include <algorithm>
#include <cmath>

namespace sw {

Path::Path(std::string name, std::vector<Point> points, bool closed) : name_(std::move(name)), points_(std::move(points)) {
    // Repeating the first point makes the way back count towards the length, and at(1) then lands
    // on the start.
    if (closed && !points_.empty()) points_.push_back(points_.front());
    cumulative_.reserve(points_.size());
    double d = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) d += std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
        cumulative_.push_back(d);
    }
    length_ = d;
}

Point Path::at(double position) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || length_ <= 0) return points_.front();
    const double target = std::clamp(position, 0.0, 1.0) * length_;
    // Finds the first distance beyond the target, which skips repeated points. With distances 0,
    // 10, 30 and position 0.5, target 15 gives i = 2 and t = 0.25.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    if (it == cumulative_.end()) return points_.back();
    const size_t i = size_t(it - cumulative_.begin());
    if (i == 0) return points_.front();
    const double seg = cumulative_[i] - cumulative_[i - 1];
    const double t = seg > 0 ? (target - cumulative_[i - 1]) / seg : 0;
    return {points_[i - 1].x + (points_[i].x - points_[i - 1].x) * t,
            points_[i - 1].y + (points_[i].y - points_[i - 1].y) * t};
}

Path Path::smooth(std::string name, const std::vector<Point>& c, bool closed, int steps) {
    std::vector<Point> out;
    const int n = int(c.size());
    if (n < 2) return Path(std::move(name), c, false);
    auto get = [&](int i) {
        if (closed) return c[size_t(((i % n) + n) % n)];
        return c[size_t(std::clamp(i, 0, n - 1))];
    };
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const Point p0 = get(s - 1), p1 = get(s), p2 = get(s + 1), p3 = get(s + 2);
        for (int k = 0; k < steps; ++k) {
            const double t = double(k) / steps, t2 = t * t, t3 = t2 * t;
            auto cr = [&](double a, double b, double cc, double d) {
                return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
            };
            out.push_back({cr(p0.x, p1.x, p2.x, p3.x), cr(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // The samples stop short of t = 1, so the last point is added here; passing closed again would
    // add the start twice.
    out.push_back(closed ? c.front() : c.back());
    return Path(std::move(name), std::move(out), false);
}

}  // namespace sw
