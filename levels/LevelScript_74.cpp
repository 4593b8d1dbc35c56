/*
 * Runs in two phases divided by _checkDone. First Update sums the unbroken hold on _objectDone
 * until Copy makes its twin; from then on, each frame with the button as the picked object calls
 * PullApart, which ends in Done. Copy saves _tempPos, and both glides aim from it, so the pair
 * spreads evenly about the place where the object stood.
 */
#include "levels/LevelScript_74.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr double kSlack = 1e-6;

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o->name == r->name;
}

// One glide step of the object's own 2D position towards `goal`.
void Glide(st::Object& o, st::Vec2 goal, float t) {
    st::Vec2 at = o.transform.position().xy();
    // Covers a share t of the distance left, so steps shrink near the goal; the clamp keeps a
    // frame longer than a second from overshooting.
    st::Vec2 to = at + (goal - at) * std::clamp(t, 0.f, 1.f);
    o.transform.SetPosition({to.x, to.y, 0});
}
}  // namespace

void LevelScript_74::Start() {
    // Without either the level cannot be won: tell whoever made it.
    if (!_objectDone || !_buttonShow)
        st::Log::Error("LevelScript_74 on \"" + gameObject().name + "\": needs _objectDone and _buttonShow");
}

void LevelScript_74::Update() {
    if (!play::Playing() || play::AnswersDone() || !_objectDone) return;
    const st::Input& in = engine().input();
    if (!_checkDone) {
        if (in.pointerHeld() && Is(play::Picked(), _objectDone)) {
            _time += engine().deltaTime();
            if (_time + kSlack >= kHoldSeconds) Copy();
        }
        if (in.pointerReleased()) _time = 0;  // one unbroken second
        return;
    }
    if (_buttonShow && Is(play::Picked(), _buttonShow)) PullApart();
}

void LevelScript_74::Copy() {
    _checkDone = true;
    st::SetShown(_buttonShow, true);
    const st::Transform& t = _objectDone->transform;
    _tempPos = t.position().xy();
    st::Vec3 euler = t.eulerAngles();
    _objectCopy = engine().Instantiate(*_objectDone, {_tempPos.x, _tempPos.y, 0}, euler, &transform());
}

void LevelScript_74::PullApart() {
    float t = engine().deltaTime();
    Glide(*_objectDone, {_tempPos.x + kSpread, _tempPos.y}, t);
    st::Object* copy = _objectCopy.get();
    if (!copy) return;
    Glide(*copy, {_tempPos.x - kSpread, _tempPos.y}, t);
    // The goals lie 2 units apart and short frames only creep towards them, so the win is taken at
    // 1.8, after roughly 2.3 s of pulling.
    if (st::Vec2::Distance(copy->transform.position().xy(), _objectDone->transform.position().xy()) >=
        kApart) {
        // Update tests this flag first, so later frames neither move the pair nor repeat the
        // verdict.
        play::SetAnswersDone();
        Done();
    }
}

void LevelScript_74::Done() {
    play::Verdict(true);
}

void LevelScript_74::Register() {
    ST_REGISTER(LevelScript_74, _objectDone, _buttonShow).Method("Done", &LevelScript_74::Done);
}
