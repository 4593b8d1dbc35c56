/*
 * Judges the ship's place each frame in a fixed order: wrap it round the side edges, test for
 * running aground, then test for the goal. Running aground switches the steering off and starts
 * the countdown backIn_, which has to run out before anything else is looked at again. The port is
 * simply where Start found the ship.
 */
#include "levels/RoundWorld.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "levels/LevelScript_79.h"

using State = LevelScript_79::Object_State;

void RoundWorld::Start() {
    if (_steer) port_ = _steer->transform().position();
}

bool RoundWorld::Aground(st::Vec2 at) const {
    if (at.y - _hull.y < _seaMin.y || at.y + _hull.y > _seaMax.y) return true;
    // Corners are read two at a time, and an odd one left at the end is ignored. Edges that merely
    // touch do not count as aground.
    for (size_t i = 0; i + 1 < _land.size(); i += 2) {
        st::Vec2 lo = _land[i], hi = _land[i + 1];
        if (at.x + _hull.x > lo.x && at.x - _hull.x < hi.x && at.y + _hull.y > lo.y && at.y - _hull.y < hi.y)
            return true;
    }
    return false;
}

void RoundWorld::Update() {
    LevelScript_79* steer = _steer.get();
    if (!steer || !play::Playing()) return;
    st::Transform& ship = steer->transform();
    if (backIn_ >= 0) {
        // Stuck until it is towed home: the arrows do nothing meanwhile.
        backIn_ -= engine().deltaTime();
        if (backIn_ < 0) {
            ship.SetPosition(port_);
            steer->enabled = true;
        }
        return;
    }
    if (_picture && (steer->_State == State::Left || steer->_State == State::Right)) {
        st::Vec3 s = _picture->transform.localScale();
        // The sign is set from the heading, not flipped, so repeating it each frame is harmless.
        // The picture has to face right at a positive scale.
        s.x = steer->_State == State::Left ? -std::fabs(s.x) : std::fabs(s.x);
        _picture->transform.SetLocalScale(s);
    }
    st::Vec3 p = ship.position();
    // The overshoot is kept: on a sea from -3 to 3, a ship at 3.1 comes in at -2.9. With the box
    // left unset the width is 0 and nothing wraps.
    float width = _seaMax.x - _seaMin.x;
    if (width > 0) {
        // Off one edge of the map and in at the other: the world goes round.
        if (p.x > _seaMax.x)
            p.x -= width;
        else if (p.x < _seaMin.x)
            p.x += width;
        ship.SetPosition(p);
    }
    if (Aground(p.xy())) {
        // Set to idle as well as disabled, so the old heading is not still there when the steering
        // is switched on again in port.
        steer->_State = State::Idle;
        steer->enabled = false;
        backIn_ = _backSeconds;
        play::Verdict(false, p.xy());
        return;
    }
    if (_goal && st::Vec2::Distance(p.xy(), _goal->transform.position().xy()) < _reach) steer->Done();
}

void RoundWorld::Register() {
    ST_REGISTER(RoundWorld, _steer, _picture, _goal, _reach, _seaMin, _seaMax, _hull, _land, _backSeconds)
        .Order(kExecutionOrder);
}
