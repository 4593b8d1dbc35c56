#pragma once
// A 2D collider: a box, a circle or a convex polygon in the object's own space, moved by an offset. Data
// gives one of "box": [w, h], "circle": r, "polygon": [[x, y], ...] (its convex hull is used); with none,
// a 1 x 1 box. Should several be given, polygon wins over circle, circle over box.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace st {

enum class ColliderShape { Box, Circle, Polygon };

struct BoxSize {
    Vec2 size{1, 1};
    bool set = false;
    bool operator==(const BoxSize&) const = default;
};
struct CircleRadius {
    float radius = 0.5f;
    bool set = false;
    bool operator==(const CircleRadius&) const = default;
};
// 3 to 8 points of a convex outline, in any winding.
struct PolygonPoints {
    std::vector<Vec2> points;
    bool set = false;
    bool operator==(const PolygonPoints&) const = default;
};

class Collider2D : public Component {
  public:
    static constexpr int kMaxPolygonPoints = 8;

    BoxSize box;
    CircleRadius circle;
    PolygonPoints polygon;
    Vec2 offset;

    ColliderShape shape() const;
    void SetBox(Vec2 size) { box = {size, true}, circle.set = false, polygon.set = false; }
    void SetCircle(float radius) { circle = {radius, true}, box.set = false, polygon.set = false; }
    void SetPolygon(std::vector<Vec2> points) {
        polygon = {std::move(points), true}, box.set = false, circle.set = false;
    }

    void Awake() override;
    static void Register();
};

template <>
struct FieldTraits<BoxSize> {
    static BoxSize Read(const Json& j, FieldReader& r);
    static BoxSize Copy(const BoxSize& b, const CopyMap&) { return b; }
};
template <>
struct FieldTraits<CircleRadius> {
    static CircleRadius Read(const Json& j, FieldReader& r);
    static CircleRadius Copy(const CircleRadius& c, const CopyMap&) { return c; }
};
template <>
struct FieldTraits<PolygonPoints> {
    static PolygonPoints Read(const Json& j, FieldReader& r);
    static PolygonPoints Copy(const PolygonPoints& p, const CopyMap&) { return p; }
};

}  // namespace st
