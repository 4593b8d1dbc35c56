#include "levels/StrikeMatch.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void StrikeMatch::Start() {
    _lit = false;
    _rubbed = 0;
    _onStrip = false;
    st::SetShown(_matchFlame, false);
    st::SetShown(_candleFlame, false);
}

st::Vec2 StrikeMatch::HeadPoint() const {
    if (!_match) return {};
    // Goes through the match's transform, so the point stays on the head when the match is turned
    // or scaled.
    return _match->transform.TransformPoint({_head.x, _head.y, 0}).xy();
}

bool StrikeMatch::OnStrip(st::Vec2 p) const {
    if (!_strip) return false;
    st::Vec2 c = _strip->transform.position().xy();
    // The edges count as inside: the default strip reaches 0.6 to each side and 0.15 up and down.
    return std::abs(p.x - c.x) <= _stripSize.x * 0.5f && std::abs(p.y - c.y) <= _stripSize.y * 0.5f;
}

void StrikeMatch::Update() {
    if (!play::Playing() || !_match) return;
    st::Vec2 head = HeadPoint();
    if (!_lit) {
        const st::Input& in = engine().input();
        bool dragging = in.pointerHeld() && play::Picked() == _match.get();
        bool on = dragging && OnStrip(head);
        // One stroke: leaving the strip or letting go starts the count again.
        if (!on)
            _rubbed = 0;
        else if (_onStrip)
            _rubbed += std::abs(head.x - _lastHead.x);  // along the strip; across it strikes nothing
        _onStrip = on;
        _lastHead = head;
        if (_rubbed >= _strikeLength) {
            _lit = true;
            st::SetShown(_matchFlame, true);
        }
        return;
    }
    if (_wick && st::Vec2::Distance(head, _wick->transform.position().xy()) < _reach) {
        st::SetShown(_candleFlame, true);
        play::Verdict(true, _wick->transform.position().xy());
    }
}

void StrikeMatch::Register() {
    ST_REGISTER(StrikeMatch, _match, _head, _matchFlame, _strip, _stripSize, _strikeLength, _wick,
                _candleFlame, _reach);
}
