/*
 * Turns one object to face the pointer and tests its angle on release. Update calls RotateObject
 * while the press holds and reads the angle back from the transform, so no angle is stored here.
 */
#include "levels/LevelScript_78.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr float kToDegrees = 180.f / st::kPi;
}

void LevelScript_78::Update() {
    if (play::AnswersDone() || !play::Playing()) return;
    st::Object* o = _objectDone.get();
    if (!o || play::Picked() != o) return;
    const st::Input& in = engine().input();
    if (in.pointerHeld()) RotateObject();
    if (in.pointerReleased()) {
        float z = o->transform.localEulerAngles().z;  // 0..360
        // The angle reads back as 0..360, so atan2's -178 for a finger just below the left comes
        // out as 182 and one range covers both sides.
        if (z > 175 && z < 185) Done();
    }
}

void LevelScript_78::RotateObject() {
    st::Object* o = _objectDone.get();
    if (!o) return;
    st::Vec2 s = engine().input().pointerPosition();
    st::Vec2 p = engine().camera().ScreenToWorldPoint({s.x, s.y, 0}).xy();
    st::Vec2 d = p - o->transform.position().xy();
    if (d.Length() < kNearPin) return;
    o->transform.SetEulerAngles({0, 0, std::atan2(d.y, d.x) * kToDegrees});
}

void LevelScript_78::Done() {
    play::SetAnswersDone();
    play::Verdict(true, {0, 0});
}

void LevelScript_78::Register() {
    ST_REGISTER(LevelScript_78, _objectDone).Method("Done", &LevelScript_78::Done);
}
