// A motion path: a polyline of points in room coordinates that an instance can
// follow at a speed in pixels per frame. Position along it is a fraction 0..1 of
// its length.
#pragma once
#include <string>
#include <vector>

namespace sw {

struct Point {
    double x = 0, y = 0;
};

class Path {
public:
    Path() = default;
    Path(std::string name, std::vector<Point> points, bool closed = false);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    Point start() const { return at(0); }
    Point end() const { return at(1); }
    // The point at a fraction of the length, clamped to 0..1.
    Point at(double position) const;

    // A smooth closed or open path through control points (Catmull-Rom), sampled finely.
    static Path smooth(std::string name, const std::vector<Point>& controls, bool closed, int steps_per_segment = 16);

private:
    std::string name_;
    std::vector<Point> points_;
    std::vector<double> cumulative_;  // distance from the start to each point
    double length_ = 0;
};

// What an instance does when it reaches the end of its path.
enum class PathEnd {
    Stop,      // stays at the end point
    Restart,   // jumps back to the start point and goes on
    Continue,  // goes on from the end point, the path shifted to start there
};

}  // namespace sw
