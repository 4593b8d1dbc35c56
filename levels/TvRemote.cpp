#include "levels/TvRemote.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/FitInSlot.h"

void TvRemote::Start() {
    st::SetShown(_screenOn, false);
    st::SetShown(_cueEmpty, false);
}

void TvRemote::Update() {
    st::Object* button = _button.get();
    if (!play::Playing() || !play::TappedOn(button)) return;
    play::TakePick();  // one release, one press of the button
    st::Vec2 at = button->transform.position().xy();
    // A battery still gliding into its bay is in: the press comes after the drop.
    if (_battery && _battery->fitted()) {
        st::SetShown(_screenOn, true);
        play::Verdict(true, at);
        return;
    }
    st::SetShown(_cueEmpty, true);
    CancelInvoke();
    Invoke<&TvRemote::HideCue>(kCueSeconds);
    play::Verdict(false, at);
}

void TvRemote::HideCue() {
    st::SetShown(_cueEmpty, false);
}

void TvRemote::Register() {
    ST_REGISTER(TvRemote, _button, _battery, _screenOn, _cueEmpty).Method("HideCue", &TvRemote::HideCue);
}
