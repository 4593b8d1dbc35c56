/*
 * Hands the card's delay to the play code on waking, then waits for the win. The first won frame
 * swaps the picture, shows and hides objects and notes where the movers stand; later frames ease
 * them along their offsets.
 */
#include "mechanics/Payoff.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void Payoff::Awake() {
    play::SetPayoffSeconds(seconds);
}

void Payoff::Update() {
    if (!play::Won()) return;
    if (!shown_) {
        shown_ = true;
        if (_renderer && _sprite) _renderer->sprite = _sprite;
        for (auto& o : _show) st::SetShown(o, true);
        for (auto& o : _hide) st::SetShown(o, false);
        // An empty mover still gets an entry, so from_ keeps the same indices as _movers.
        for (auto& m : _movers) from_.push_back(m ? m->transform.position() : st::Vec3{});
        return;
    }
    if (t_ >= moveDelay + moveSeconds) return;
    t_ += engine().deltaTime();
    // With moveDelay 0.5 and moveSeconds 1, t_ = 0.75 gives k = 0.25, eased to about 0.16.
    float k = moveSeconds > 0 ? std::clamp((t_ - moveDelay) / moveSeconds, 0.f, 1.f) : 1.f;
    k = k * k * (3 - 2 * k);  // sets off and comes to rest gently
    for (size_t i = 0; i < _movers.size() && i < _moveBy.size(); ++i)
        if (st::Object* m = _movers[i].get())
            m->transform.SetPosition({from_[i].x + _moveBy[i].x * k, from_[i].y + _moveBy[i].y * k, 0});
}

void Payoff::Register() {
    ST_REGISTER(Payoff, seconds, _renderer, _sprite, _show, _hide, _movers, _moveBy, moveDelay, moveSeconds);
}
