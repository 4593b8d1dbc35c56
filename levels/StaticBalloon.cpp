#include "levels/StaticBalloon.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
bool Inside(st::Vec2 p, st::Vec2 lo, st::Vec2 hi) {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}
}  // namespace

void StaticBalloon::Start() {
    st::SetShown(_sparks, false);
    st::SetShown(_jumperSparks, false);
}

bool StaticBalloon::OnWool(st::Vec2 p) const {
    return Inside(p, _woolMin, _woolMax);
}

// The jumper hangs in front of the wall: there the balloon is on the jumper, not the wall.
bool StaticBalloon::OnWall(st::Vec2 p) const {
    return Inside(p, _wallMin, _wallMax) && !OnWool(p);
}

void StaticBalloon::Update() {
    if (crackle_ > 0 && (crackle_ -= engine().deltaTime()) <= 0) st::SetShown(_jumperSparks, false);
    st::Object* balloon = _balloon.get();
    if (!play::Playing() || !balloon) return;
    const st::Input& in = engine().input();
    if (_jumper && play::TappedOn(_jumper.get())) {
        crackle_ = _crackleSeconds;
        st::SetShown(_jumperSparks, true);
    }
    bool holding = play::Picked() == balloon && in.pointerHeld();
    // The meter follows the finger all along, so a stroke that starts off the jumper counts once on it.
    float rub = meter_.Step(in, engine().screenSize(), engine().deltaTime(), _minSpeed);
    if (holding) {
        falling_ = false;
        play::Drag(*balloon);
        if (OnWool(balloon->transform.position().xy()) && !charged()) {
            rubbed_ += rub;
            if (charged()) st::SetShown(_sparks, true);
        }
    }
    if (play::Released() == balloon) LetGo(balloon->transform.position().xy());
    if (falling_) Fall();
}

void StaticBalloon::LetGo(st::Vec2 at) {
    if (OnWall(at) && charged()) {
        clinging_ = true;
        play::SetAnswersDone();
        play::Verdict(true, at);
        return;
    }
    falling_ = true;
    if (OnWall(at)) play::Verdict(false, at);
}

void StaticBalloon::Fall() {
    st::Object* balloon = _balloon.get();
    st::Vec3 p = balloon->transform.position();
    if (p.y <= _floorY) {  // let go low on the floor, it stays there
        falling_ = false;
        return;
    }
    p.y = std::max(_floorY, p.y - _fallSpeed * engine().deltaTime());
    balloon->transform.SetPosition({p.x, p.y, 0});
    if (p.y <= _floorY) falling_ = false;
}

void StaticBalloon::Register() {
    ST_REGISTER(StaticBalloon, _balloon, _sparks, _jumper, _jumperSparks, _woolMin, _woolMax, _wallMin,
                _wallMax, _floorY, _rubSeconds, _minSpeed, _fallSpeed, _crackleSeconds);
}
