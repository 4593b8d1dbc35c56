#pragma once
// Draws a sprite at its object's place: colour with alpha, sorting layer and order, enabled flag, bounds.
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/Sprite.h"

namespace st {

struct Bounds {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A sorting layer as data names it; the id is what picks compare.
struct SortingLayerRef {
    int id = 0;
};

class SpriteRenderer : public Component {
public:
    DrawRole drawRole() const override { return DrawRole::Sprite; }
    const Sprite* sprite = nullptr;
    Color color;
    SortingLayerRef sortingLayer;
    int sortingOrder = 0;
    bool flipX = false, flipY = false;

    int sortingLayerID() const { return sortingLayer.id; }
    // World-space box around the turned and scaled picture.
    Bounds bounds() const;
    static void Register();
};

template <>
struct FieldTraits<const Sprite*> {
    static const Sprite* Read(const Json& j, FieldReader& r);
    static const Sprite* Copy(const Sprite* s, const CopyMap&) { return s; }
};

template <>
struct FieldTraits<SortingLayerRef> {
    static SortingLayerRef Read(const Json& j, FieldReader& r);
    static SortingLayerRef Copy(SortingLayerRef s, const CopyMap&) { return s; }
};

}  // namespace st
