#include "engine/pointer/PointerPick.h"

#include <climits>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace st {

namespace {
// By registered class rather than dynamic_cast: the pick looks at every hit of a deep stack.
SpriteRenderer* RendererOf(const Object& o, const ClassInfo& renderer) {
    for (auto& c : o.components())
        if (&c->classInfo() == &renderer) return static_cast<SpriteRenderer*>(c.get());
    return o.GetComponent<SpriteRenderer>();
}

// The running best of the pick rule, fed the hits in order.
struct OrderedBest {
    int layer = INT_MAX, order = INT_MAX;
    bool any = false;
    // Whether a hit on this sprite would be the choice now.
    bool WouldTake(const SpriteRenderer& r) const {
        int l = r.sortingLayerID();
        return !any || l < layer || (l == layer && r.sortingOrder > order);
    }
    // True when this hit is now the choice.
    bool Offer(const SpriteRenderer& r) {
        if (WouldTake(r)) {
            int l = r.sortingLayerID();
            any = true;
            layer = l;
            order = r.sortingOrder;
            return true;
        }
        return false;
    }
};

// Looked up per pick, not kept: registering the class anew replaces its entry.
const ClassInfo& RendererClass() {
    return ClassRegistry::Get().Of(typeid(SpriteRenderer), "SpriteRenderer");
}
}  // namespace

size_t SpriteOrderedChoice(const std::vector<RaycastHit2D>& hits) {
    const ClassInfo& renderer = RendererClass();
    OrderedBest best;
    size_t chosen = 0;
    for (size_t i = 0; i < hits.size(); ++i) {
        Object* o = hits[i].gameObject();
        SpriteRenderer* r = o ? RendererOf(*o, renderer) : nullptr;
        if (!r) break;
        if (best.Offer(*r)) chosen = i;
    }
    return chosen;
}

RaycastHit2D PickSpriteOrdered(PhysicsWorld& physics, Vec2 origin, Vec2 direction, float distance, int layerMask) {
    if (direction.Length() > 0 && distance > 0) {
        std::vector<RaycastHit2D> hits = physics.RaycastAll(origin, direction, distance, layerMask);
        return hits.empty() ? RaycastHit2D{} : hits[SpriteOrderedChoice(hits)];
    }
    // A point: the rule runs over the hits as the query finds them, with nothing gathered or sorted; a
    // collider whose sprite could not be chosen over the best so far is not even tested.
    struct Rule final : PhysicsWorld::CompanionVisitor {
        OrderedBest best;
        Collider2D* chosen = nullptr;
        bool Wants(Component* companion) override {
            return !companion || best.WouldTake(*static_cast<SpriteRenderer*>(companion));
        }
        bool Visit(Collider2D& c, Object&, Component* companion) override {
            auto* r = static_cast<SpriteRenderer*>(companion);
            if (!r) {
                if (!chosen) chosen = &c;
                return false;
            }
            if (best.Offer(*r)) chosen = &c;
            return true;
        }
    } rule;
    auto find = [](const Object& o) -> Component* { return RendererOf(o, RendererClass()); };
    physics.ForEachAt(origin, layerMask, find, rule);
    return rule.chosen ? RaycastHit2D{rule.chosen, origin, 0} : RaycastHit2D{};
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
