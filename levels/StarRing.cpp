/*
 * Turns one shared angle each frame and works out every star's place from it, so the stars stay
 * evenly spaced with no state of their own.
 */
#include "levels/StarRing.h"

#include <cmath>

#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void StarRing::Update() {
    // The remainder keeps the angle small however long it runs. It goes negative, which sine and
    // cosine take as well.
    angle_ = std::fmod(angle_ - _degreesPerSecond * engine().deltaTime(), 360.f);
    if (_stars.empty()) return;
    // Five stars stand 72 degrees apart, and an empty entry leaves its gap open.
    float step = 360.f / static_cast<float>(_stars.size());
    for (size_t i = 0; i < _stars.size(); ++i) {
        st::Object* star = _stars[i].get();
        if (!star) continue;
        float a = (angle_ + step * static_cast<float>(i)) * 3.14159265f / 180;
        float s = std::sin(a);
        star->transform.SetLocalPosition({_radii.x * std::cos(a), _radii.y * s, 0});
        if (auto* r = star->GetComponent<st::SpriteRenderer>())
            r->sortingOrder = s > 0 ? _backOrder : _frontOrder;
    }
}

void StarRing::Register() {
    ST_REGISTER(StarRing, _stars, _radii, _degreesPerSecond, _backOrder, _frontOrder);
}
