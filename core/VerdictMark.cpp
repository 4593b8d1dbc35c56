#include "core/VerdictMark.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// The picture's box, or a unit box about the object when it draws nothing itself.
st::Bounds BoxOf(st::Object& o) {
    if (auto* sr = o.GetComponent<st::SpriteRenderer>(); sr && sr->sprite) return sr->bounds();
    st::Vec2 p = o.transform.position().xy();
    return {p - st::Vec2{0.5f, 0.5f}, p + st::Vec2{0.5f, 0.5f}};
}
}  // namespace

void VerdictMark::Mark(st::Object& target) {
    target_ = &target;
    st::Bounds b = BoxOf(target);
    float side = std::max(b.size().x, b.size().y) * margin;
    // The ring's own picture is one world unit across.
    float ring = 1;
    if (auto* sr = gameObject().GetComponent<st::SpriteRenderer>(); sr && sr->sprite)
        ring = std::max(sr->sprite->size.x, sr->sprite->size.y);
    float s = side / std::max(ring, 0.01f);
    transform().SetLocalScale({s, s, 1});
    written_ = base_ = target.transform.localPosition();
    shaking_ = shake > 0;
    t_ = 0;
    Follow();
}

void VerdictMark::Update() {
    st::Object* t = target_.get();
    if (!t || !t->activeInHierarchy()) {
        target_ = nullptr;
        return;
    }
    t_ += engine().deltaTime();
    if (shaking_) {
        if (t_ >= shakeSeconds) {
            ShakeTo({});
            shaking_ = false;
        } else {
            float fade = 1 - t_ / shakeSeconds;
            ShakeTo({shake * fade * std::sin(2 * 3.14159265f * shakeHz * t_), 0, 0});
        }
    }
    Follow();
}

// The shake adds to wherever the level puts the object: when something else moved it since the last
// step, its new place is taken as it stands.
void VerdictMark::ShakeTo(st::Vec3 offset) {
    st::Object* t = target_.get();
    if (!t) return;
    st::Vec3 p = t->transform.localPosition();
    if (p != written_) base_ = p;
    // Kept, not worked back from the offset, so an object nothing else moved ends exactly where it was.
    written_ = offset == st::Vec3{} ? base_ : base_ + offset;
    t->transform.SetLocalPosition(written_);
}

void VerdictMark::Follow() {
    if (st::Object* t = target_.get()) {
        st::Vec2 c = BoxOf(*t).center();
        transform().SetPosition({c.x, c.y, 0});
    }
}

void VerdictMark::Settle() {
    if (shaking_) ShakeTo({});
    shaking_ = false;
}

void VerdictMark::OnDestroy() { Settle(); }

void VerdictMark::Register() {
    ST_REGISTER(VerdictMark, shake, shakeSeconds, shakeHz, margin).Order(kExecutionOrder);
}
