/*
 * Runs a one-way sequence from Waiting through Pouring to Floated, started by letting the jug go
 * near the mouth. While pouring, _fill climbs from 0 to 1 and drives the jug's lean, the water's
 * height and the floater's place together. At 1 the floater becomes pickable and the jug glides
 * home.
 */
#include "levels/PourToFloat.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kGlide = 5;  // times the frame time, of the way left

void SetPickable(st::Object* o, bool on) {
    if (auto* c = o ? o->GetComponent<st::Collider2D>() : nullptr) c->enabled = on;
}
}  // namespace

void PourToFloat::Start() {
    _state = State::Waiting;
    _fill = 0;
    if (_floater) _bottom = _floater->transform.position().xy();
    if (_jug) _jugHome = _jug->transform.position().xy();
    if (_water) {
        _water->SetActive(false);
        // Only the height is flattened; the width set in the scene is kept, here and as the water
        // grows.
        st::Vec3 s = _water->transform.localScale();
        _water->transform.SetLocalScale({s.x, 0, 0});
    }
    SetPickable(_floater.get(), false);
}

void PourToFloat::Update() {
    st::Object* jug = _jug.get();
    if (!play::Playing() || !jug || !_mouth) return;
    st::Vec2 mouth = _mouth->transform.position().xy();
    float step = kGlide * engine().deltaTime();
    switch (_state) {
        case State::Waiting:
            if (!engine().input().pointerReleased() || drop::Distance(*jug, mouth) >= _reach) return;
            _state = State::Pouring;
            SetPickable(jug, false);  // it pours by itself now; no second pick drags it off
            if (_water) _water->SetActive(true);
            return;
        case State::Pouring: {
            drop::GlideStep(*jug, mouth + _pourOffset, step);
            // At _fill 0.1 the lean is 0.4, so with 115 degrees the jug stands at 46; from 0.25 on
            // it stays at the full angle.
            float lean = std::min(1.f, _fill * 4);  // leans over in the first quarter of the pour
            jug->transform.SetLocalEulerAngles({0, 0, _pourAngle * lean});
            float dt = engine().deltaTime();
            // A fill time of zero or less fills the pipe in one frame instead of dividing by zero.
            _fill = _fillSeconds > 0 ? std::min(1.f, _fill + dt / _fillSeconds) : 1.f;
            break;
        }
        case State::Floated:
            drop::GlideStep(*jug, _jugHome, step);
            // The angle shrinks by the same share as the way home; the cap keeps a long frame from
            // swinging the jug past upright.
            jug->transform.SetLocalEulerAngles(
                {0, 0, jug->transform.localEulerAngles().z * (1 - std::min(1.f, step))});
            // Returning here leaves the floater's position alone, so the player can carry it off.
            return;
    }
    if (_water) {
        st::Vec3 s = _water->transform.localScale();
        _water->transform.SetLocalScale({s.x, _fill, 0});
    }
    if (st::Object* f = _floater.get()) {
        st::Vec2 p = _bottom + (mouth - _bottom) * _fill;
        f->transform.SetPosition({p.x, p.y, 0});
    }
    // Checked after the moves above, so the floater is exactly at the mouth when it becomes
    // pickable.
    if (_fill >= 1) {
        _state = State::Floated;
        SetPickable(_floater.get(), true);
    }
}

void PourToFloat::Register() {
    ST_REGISTER(PourToFloat, _jug, _mouth, _water, _floater, _reach, _fillSeconds, _pourOffset, _pourAngle);
}
