#pragma once
// A polyline of points with a width and a colour, sorted with the sprites by sorting layer and order.
// Points are world positions, or local to the object without useWorldSpace; under a canvas they are
// pixels, as everything there is.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"

namespace st {

class LineRenderer : public Component {
  public:
    DrawRole drawRole() const override { return DrawRole::Lines; }
    std::vector<Vec3> points;
    float width = 0.05f;  // world units
    Color color;
    SortingLayerRef sortingLayer;
    int sortingOrder = 0;
    bool loop = false;  // a segment back from the last point to the first
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int n) { points.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void SetPosition(int i, Vec3 p) {
        if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
    }
    Vec3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? points[static_cast<size_t>(i)] : Vec3{};
    }
    // A point where it is drawn from: world (or canvas pixels) after the object's transform if local.
    Vec3 PlacedPoint(int i) const {
        Vec3 p = GetPosition(i);
        return useWorldSpace ? p : transform().TransformPoint(p);
    }
    static void Register();
};

}  // namespace st
