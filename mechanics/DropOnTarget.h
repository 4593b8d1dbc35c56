#pragma once
// What the drop-on-target levels share: flat distances between objects and the glide of an accepted answer
// onto its resting point. The levels differ only in when a drop counts and where the answer comes to rest.
#include "engine/core/Engine.h"

namespace drop {

// Distance of the x and y of two world positions; z plays no part.
float Distance(const st::Object& a, const st::Object& b);
float Distance(const st::Object& a, st::Vec2 point);

// One step of `o` the fraction `t` (clamped to 0..1) of the way left to `goal`; z becomes 0.
void GlideStep(st::Object& o, st::Vec2 goal, float t);

// One glide step, then whether `o` has come within `arriveWithin` of the goal.
bool GlideArrived(st::Object& o, st::Vec2 goal, float t, float arriveWithin);

}  // namespace drop
