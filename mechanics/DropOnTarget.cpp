/*
 * Measures flat distances and moves an object by a fraction of the way left, so a repeated step
 * starts fast and slows down near the goal.
 */
#include "mechanics/DropOnTarget.h"

#include <algorithm>

namespace drop {

float Distance(const st::Object& a, st::Vec2 point) {
    return st::Vec2::Distance(a.transform.position().xy(), point);
}

float Distance(const st::Object& a, const st::Object& b) { return Distance(a, b.transform.position().xy()); }

void GlideStep(st::Object& o, st::Vec2 goal, float t) {
    // A fraction above 1 would overshoot: a rate of 5 over a 0.3 s frame gives 1.5, which becomes
    // 1 and lands on the goal.
    t = std::clamp(t, 0.f, 1.f);
    st::Vec2 p = o.transform.position().xy();
    st::Vec2 n = p + (goal - p) * t;
    o.transform.SetPosition({n.x, n.y, 0});
}

bool GlideArrived(st::Object& o, st::Vec2 goal, float t, float arriveWithin) {
    GlideStep(o, goal, t);
    return Distance(o, goal) <= arriveWithin;
}

}  // namespace drop
