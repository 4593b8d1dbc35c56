#include "levels/StuckLid.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kTiltDegrees = -40;  // the spout down over the jar
constexpr float kJerkDegrees = 5;
constexpr float kRattleSeconds = 0.3f;

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o->name == r->name;
}
void SetPickable(const st::Ref<st::Object>& o, bool on) {
    if (auto* c = o ? o->GetComponent<st::Collider2D>() : nullptr) c->enabled = on;
}
void Tilt(const st::Ref<st::Object>& o, float degrees) {
    if (o) o->transform.SetLocalEulerAngles({0, 0, degrees});
}
}  // namespace

void StuckLid::Start() {
    if (_lid) seat_ = _lid->transform.position();
    if (_kettle) kettleHome_ = _kettle->transform.position();
    st::SetShown(_stream, false);
    st::SetShown(_flame, false);
    st::SetShown(_steam, false);
}

void StuckLid::Update() {
    if (!play::Playing() || !_lid || !_kettle) return;
    const st::Input& in = engine().input();
    if (play::TappedOn(_knob.get())) {
        play::TakePick();
        lit_ = !lit_;
        st::SetShown(_flame, lit_);
    }
    // The kettle warms only on the lit stove, and it keeps its heat once it is hot.
    if (lit_ && !hot() && !pouring_ && drop::Distance(*_kettle, kettleHome_.xy()) < 0.05f) {
        heat_ += engine().deltaTime();
        if (hot()) st::SetShown(_steam, true);
    }
    if (Is(play::Released(), _kettle) && !pouring_) {
        if (_pourAt && drop::Distance(*_kettle, *_pourAt) < _reach)
            Pour();
        else
            KettleHome();
    }
    Lid(in);
}

void StuckLid::Pour() {
    pouring_ = true;
    SetPickable(_kettle, false);
    _kettle->transform.SetPosition(_pourAt->transform.position());
    Tilt(_kettle, kTiltDegrees);
    st::SetShown(_stream, true);
    Invoke<&StuckLid::EndPour>(_pourSeconds);
    if (hot())
        loose_ = true;
    else
        play::Verdict(false, _lid->transform.position().xy());  // cold water leaves it as tight as it was
}

void StuckLid::EndPour() {
    pouring_ = false;
    st::SetShown(_stream, false);
    Tilt(_kettle, 0);
    SetPickable(_kettle, true);
    KettleHome();
}

void StuckLid::KettleHome() {
    if (_kettle) _kettle->transform.SetPosition(kettleHome_);
}

void StuckLid::Lid(const st::Input& in) {
    st::Object* picked = play::Picked();
    bool onLid = Is(picked, _lid);
    if (onLid && in.pointerHeld() && loose_) play::Drag(*_lid);
    // Stuck fast, it jerks on its seat while it is pulled and rattles a moment after a tap.
    bool tugged = onLid && in.pointerHeld() && !loose_;
    if (tugged) rattle_ = kRattleSeconds;
    if (rattle_ > 0) {
        jerk_ += engine().deltaTime();
        rattle_ -= tugged ? 0 : engine().deltaTime();
        Tilt(_lid, rattle_ > 0 ? kJerkDegrees * std::sin(jerk_ * 40) : 0);
    }
    if (!onLid || !in.pointerReleased() || !loose_) return;
    if (drop::Distance(*_lid, seat_.xy()) > _offDistance)
        play::Verdict(true, _lid->transform.position().xy());
    else
        _lid->transform.SetPosition(seat_);  // not off yet: it settles back on the jar
}

void StuckLid::Register() {
    ST_REGISTER(StuckLid, _lid, _kettle, _pourAt, _stream, _knob, _flame, _steam, _heatSeconds, _pourSeconds,
                _reach, _offDistance)
        .Method("EndPour", &StuckLid::EndPour);
}
