#include "levels/TreasureMap.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void TreasureMap::Start() {
    st::SetShown(_flame, false);
    st::SetShown(_hole, false);
    st::SetShown(_chest, false);
    SetInk(0);
}

void TreasureMap::SetInk(float a) {
    shown_ = a;
    if (auto* r = _ink ? _ink->GetComponent<st::SpriteRenderer>() : nullptr) r->color.a = a;
}

void TreasureMap::Update() {
    if (!play::Playing()) return;
    if (lit() && shown_ < 1 && _secondsToShow > 0)
        SetInk(std::min(1.f, shown_ + engine().deltaTime() / _secondsToShow));
    if (_lantern && play::TappedOn(_lantern.get())) {
        st::SetShown(_flame, !lit());
        return;
    }
    if (_sand && play::TappedOn(_sand.get())) {
        st::Vec2 p = engine().input().pointerPosition();
        st::Vec3 w = engine().camera().ScreenToWorldPoint({p.x, p.y, 0});
        Dig(w.xy());
    }
}

void TreasureMap::Dig(st::Vec2 at) {
    if (st::Vec2::Distance(at, _spot) <= _reach) {
        st::SetShown(_hole, false);
        if (st::Object* chest = _chest.get()) {
            chest->transform.SetPosition({_spot.x, _spot.y, 0});
            chest->SetActive(true);
        }
        play::Verdict(true, _spot);
        return;
    }
    if (st::Object* hole = _hole.get()) {
        hole->transform.SetPosition({at.x, at.y, 0});
        hole->SetActive(true);
    }
    play::Verdict(false, at);
}

void TreasureMap::Register() {
    ST_REGISTER(TreasureMap, _lantern, _flame, _ink, _sand, _hole, _chest, _spot, _reach, _secondsToShow);
}
