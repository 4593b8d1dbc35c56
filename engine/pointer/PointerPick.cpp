#include "engine/pointer/PointerPick.h"

#include <climits>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"

namespace st {

namespace {
// By registered class rather than dynamic_cast: the pick looks at every hit of a deep stack.
SpriteRenderer* RendererOf(const Object& o, const ClassInfo& renderer) {
    for (auto& c : o.components())
        if (&c->classInfo() == &renderer) return static_cast<SpriteRenderer*>(c.get());
    return o.GetComponent<SpriteRenderer>();
}
}  // namespace

size_t SpriteOrderedChoice(const std::vector<RaycastHit2D>& hits) {
    if (hits.empty()) return 0;
    const ClassInfo& renderer = ClassRegistry::Get().Of(typeid(SpriteRenderer), "SpriteRenderer");
    int bestLayer = INT_MAX, bestOrder = INT_MAX;
    size_t chosen = 0;
    for (size_t i = 0; i < hits.size(); ++i) {
        Object* o = hits[i].gameObject();
        SpriteRenderer* r = o ? RendererOf(*o, renderer) : nullptr;
        if (!r) break;
        int layer = r->sortingLayerID();
        if (layer < bestLayer) {
            bestLayer = layer;
            bestOrder = r->sortingOrder;
            chosen = i;
        } else if (layer == bestLayer && r->sortingOrder > bestOrder) {
            bestOrder = r->sortingOrder;
            chosen = i;
        }
    }
    return chosen;
}

RaycastHit2D PickSpriteOrdered(PhysicsWorld& physics, Vec2 origin, Vec2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits = physics.RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits[SpriteOrderedChoice(hits)];
}

void PointerNotices::Pointers() {
    const Input& in = engine_.input();
    auto send = [](Object* o, void (Component::*method)()) {
        if (!o || !o->activeInHierarchy()) return;
        for (size_t i = 0; i < o->components().size(); ++i)
            if (Component* c = o->components()[i].get(); c->enabled) (c->*method)();
    };
    if (in.pointerReleased() && pressed_) {
        Object* o = pressed_.get();
        pressed_ = nullptr;
        send(o, &Component::OnMouseUp);
    }
    if (in.pointerPressed()) {
        Vec2 p = in.pointerPosition();
        Vec2 w = engine_.camera().ScreenToWorldPoint({p.x, p.y, 0}).xy();
        RaycastHit2D hit = PickSpriteOrdered(engine_.physics(), w);
        if (!hit) return;
        Object* o = hit.gameObject();
        pressed_ = o;
        send(o, &Component::OnMouseDown);
    }
}

}  // namespace st
