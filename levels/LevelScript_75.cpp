#include "levels/LevelScript_75.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"

namespace {
// Frame times are floats: five 1/50 s frames sum a hair past a tenth.
constexpr double kSlack = 1e-6;

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o->name == r->name;
}
}  // namespace

void LevelScript_75::Start() {
    _start = false;
    _count = 0;
    _lit = -1;
    _time = 0;
    st::SetShown(_bulbDone, false);
    // Without a short bulb there is nothing to stop on: tell whoever made the level.
    if (static_cast<int>(_arrBulb.size()) <= kShortBulb || !_bulbDone || !_buttonStart)
        st::Log::Error("LevelScript_75 on \"" + gameObject().name +
                       "\": needs at least three bulbs, _bulbDone and _buttonStart");
}

void LevelScript_75::Update() {
    if (!play::Playing() || play::AnswersDone() || _arrBulb.empty()) return;
    const st::Input& in = engine().input();
    if (in.pointerPressed() && Is(play::Picked(), _buttonStart)) {
        bool stopping = _start;
        _start = !_start;
        if (stopping && _lit == kShortBulb) Done();
        return;
    }
    if (!_start) return;
    if (_bulbDone && !_bulbDone->activeSelf()) st::SetShown(_bulbDone, true);
    FlickerBulb();
}

void LevelScript_75::FlickerBulb() {
    const int n = static_cast<int>(_arrBulb.size());
    if (n == 0) return;
    if (_time > 0) _time -= engine().deltaTime();
    // A frame longer than the rest left moves on as far as the time went, which may pass a bulb unseen.
    while (_time <= kSlack) {
        _time += _count == kShortBulb ? kShortRest : kRest;
        _lit = _count;
        if (_bulbDone && _arrBulb[static_cast<size_t>(_count)]) {
            st::Vec3 at = _arrBulb[static_cast<size_t>(_count)]->transform.position();
            _bulbDone->transform.SetPosition({at.x, at.y, 0});
        }
        _count = (_count + 1) % n;
    }
}

void LevelScript_75::Done() {
    play::SetAnswersDone();
    play::Verdict(true);
}

void LevelScript_75::Register() {
    ST_REGISTER(LevelScript_75, _arrBulb, _bulbDone, _buttonStart).Method("Done", &LevelScript_75::Done);
}
