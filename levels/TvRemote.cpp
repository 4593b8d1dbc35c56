/*
 * Acts on a release that the controller counts as a tap on the button. With the battery fitted it
 * shows the screen and reports a win; otherwise it shows the empty-bay cue, reports a wrong answer
 * and schedules HideCue.
 */
#include "levels/TvRemote.h"

#include "core/GameControllers.h"
#include "engine/core/Registry.h"
#include "mechanics/FitInSlot.h"

void TvRemote::Start() {
    st::SetShown(_screenOn, false);
    st::SetShown(_cueEmpty, false);
}

void TvRemote::Update() {
    GameControllers* c = GameControllers::Instance.get();
    st::Object* button = _button.get();
    if (!c || c->_checkComplete || !button || !engine().input().pointerReleased()) return;
    if (c->_curentObject.get() != button || !c->ReleaseIsTap()) return;
    c->_curentObject = nullptr;  // one release, one press of the button
    st::Vec2 at = button->transform.position().xy();
    // A battery still gliding into its bay is in: the press comes after the drop.
    if (_battery && _battery->fitted()) {
        st::SetShown(_screenOn, true);
        c->EffectCheck(true, at, true);
        return;
    }
    st::SetShown(_cueEmpty, true);
    // Restarts the cue's time. Without this, a second press 0.4 s after the first would lose its
    // cue after 0.2 s, to the first press's pending call.
    CancelInvoke();
    Invoke<&TvRemote::HideCue>(kCueSeconds);
    c->EffectCheck(false, at, true);
}

void TvRemote::HideCue() { st::SetShown(_cueEmpty, false); }

void TvRemote::Register() {
    st::ClassRegistry::Get()
        .Add<TvRemote>("TvRemote")
        .Field("_button", &TvRemote::_button)
        .Field("_battery", &TvRemote::_battery)
        .Field("_screenOn", &TvRemote::_screenOn)
        .Field("_cueEmpty", &TvRemote::_cueEmpty)
        .Method("HideCue", &TvRemote::HideCue);
}
