/*
 * Does the turning arithmetic behind Quat, with degrees outside and radians of the half angle
 * inside. Euler and ToEuler are a pair and must keep the same y * x * z order.
 */
#include "engine/core/Math.h"

namespace st {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.f;

Quat AxisAngle(Vec3 axis, float degrees) {
    float h = degrees * kDeg * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
}  // namespace

float Repeat360(float d) {
    // fmod keeps the sign of d, so -90 needs the added turn to become 270.
    float r = std::fmod(d, 360.f);
    if (r < 0) r += 360.f;
    // Rounding noise just below a full turn reads as 0, as a fresh object would.
    if (r >= 359.9995f) r = 0;
    return r;
}

Quat Quat::Euler(Vec3 e) {
    return AxisAngle({0, 1, 0}, e.y) * AxisAngle({1, 0, 0}, e.x) * AxisAngle({0, 0, 1}, e.z);
}

// The right factor acts first when the product rotates a vector.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q*
    Vec3 u{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    Vec3 t = cross(u, v) * 2.f;
    return v + t * w + cross(u, t);
}

Vec3 Quat::ToEuler() const {
    // Inverse of Y * X * Z composition.
    float sinX = 2.f * (w * x - y * z);
    Vec3 e;
    // Near x = 90 or -90 the y and z turns share an axis, so only their combination can be
    // recovered: z is set to 0 and y takes it all. The limit is crossed about 0.8 degrees short of
    // the pole.
    if (std::fabs(sinX) > 0.9999f) {
        e.x = std::copysign(90.f, sinX);
        e.y = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) / kDeg;
        e.z = 0;
    } else {
        e.x = std::asin(sinX) / kDeg;
        e.y = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) / kDeg;
        e.z = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) / kDeg;
    }
    return {Repeat360(e.x), Repeat360(e.y), Repeat360(e.z)};
}

}  // namespace st
