/*
 * Reads a collider's shape from JSON, picks the one in force and registers its object with physics
 * on Awake. The readers mark each value as set, which is how shape() tells a given shape from a
 * default one.
 */
#include "engine/physics/Collider2D.h"

#include "engine/physics/Physics.h"

namespace st {

ColliderShape Collider2D::shape() const {
    if (polygon.set) return ColliderShape::Polygon;
    if (circle.set) return ColliderShape::Circle;
    return ColliderShape::Box;
}

void Collider2D::Awake() {
    engine().physics().Track(gameObject());
}

BoxSize FieldTraits<BoxSize>::Read(const Json& j, FieldReader& r) {
    Vec2 s = FieldTraits<Vec2>::Read(j, r);
    // Zero passes; only negative sides are reported.
    if (s.x < 0 || s.y < 0) r.Fail("a box size cannot be negative");
    return {s, true};
}

CircleRadius FieldTraits<CircleRadius>::Read(const Json& j, FieldReader& r) {
    float radius = FieldTraits<float>::Read(j, r);
    if (radius < 0) r.Fail("a radius cannot be negative");
    return {radius, true};
}

PolygonPoints FieldTraits<PolygonPoints>::Read(const Json& j, FieldReader& r) {
    std::vector<Vec2> points = FieldTraits<std::vector<Vec2>>::Read(j, r);
    // Only the number of points is checked here; they are stored in the order given, without
    // taking the hull.
    if (points.size() < 3 || points.size() > Collider2D::kMaxPolygonPoints)
        r.Fail("a polygon needs 3 to 8 points, got " + std::to_string(points.size()));
    return {std::move(points), true};
}

void Collider2D::Register() {
    ClassRegistry::Get()
        .Add<Collider2D>("Collider2D")
        .Field("box", &Collider2D::box)
        .Field("circle", &Collider2D::circle)
        .Field("polygon", &Collider2D::polygon)
        .Field("offset", &Collider2D::offset)
        .Field<bool>("enabled", &Collider2D::enabled);
}

}  // namespace st
