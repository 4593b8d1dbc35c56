/*
 * Reads sprite and sorting-layer references from data, computes a sprite's world box and registers
 * the renderer's fields. Both Read functions resolve names through the running engine's sprite
 * catalog, so the engine must exist before such data is loaded.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace st {

// JSON null means no picture and is no error. The "image:" prefix is optional: "image:hero" and
// "hero" both look up hero.
const Sprite* FieldTraits<const Sprite*>::Read(const Json& j, FieldReader& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) r.Fail("expected a sprite \"image:name\"");
    std::string name = j.get<std::string>();
    if (name.rfind("image:", 0) == 0) name = name.substr(6);
    const Sprite* s = Engine::Get().sprites().Find(name);
    if (!s) r.Fail("missing sprite \"" + name + "\" (no data/art/**/" + name + ".svg)");
    return s;
}

SortingLayerRef FieldTraits<SortingLayerRef>::Read(const Json& j, FieldReader& r) {
    if (!j.is_string()) r.Fail("expected a sorting layer name");
    const SortingLayer* l = Engine::Get().sprites().FindLayer(j.get<std::string>());
    // Fail must not return here, since the next line dereferences l.
    if (!l) r.Fail("unknown sorting layer \"" + j.get<std::string>() + "\" (see data/config/sorting-layers.json)");
    return {l->id};
}

Bounds SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vec2 size = sprite ? sprite->size : Vec2{0, 0};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // Corners are relative to the pivot: size 2 x 1 with pivot (0.5, 0) spans (-1, 0) to (1, 1).
    // Without a sprite the size is zero and the box shrinks to the object's own position.
    Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 hi{lo.x + size.x, lo.y + size.y};
    Vec3 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    // Starts inverted so the first corner sets both ends. All four corners are needed because
    // rotation can make any of them the extreme one.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (auto& c : corners) {
        Vec3 w = t.TransformPoint(c);
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y)};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y)};
    }
    return b;
}

void SpriteRenderer::Register() {
    ClassRegistry::Get()
        .Add<SpriteRenderer>("SpriteRenderer")
        .Field("image", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("layer", &SpriteRenderer::sortingLayer)
        .Field("order", &SpriteRenderer::sortingOrder)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field<bool>("enabled", &SpriteRenderer::enabled)
        .Shorthand("image");
}

}  // namespace st
