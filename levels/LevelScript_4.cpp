/*
 * Holds the keypad's expected number at -1 until the pad has moved far enough from its starting
 * place, then hands over the real one. After a wrong verdict, Cover restores the hidden state half
 * a second later.
 */
#include "levels/LevelScript_4.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LevelScript_4::Start() {
    if (_lilyPad) _padStart = _lilyPad->transform.position();
    _looked = false;
    // No count is right before the hidden fish have been seen.
    if (_keypad) _keypad->_numAnswer = -1;
}

void LevelScript_4::Update() {
    if (!play::Playing()) return;
    // Dragging the pad back does not hide the number again; that takes Cover.
    if (!_looked && _lilyPad &&
        st::Vec2::Distance(_lilyPad->transform.position().xy(), _padStart.xy()) >= kLifted) {
        _looked = true;
        if (_keypad) _keypad->_numAnswer = _numAnswer;
    }
    if (play::TakeWrong()) {
        Invoke<&LevelScript_4::Cover>(0.5f);
    }
}

void LevelScript_4::Cover() {
    if (_lilyPad) _lilyPad->transform.SetPosition(_padStart);
    _looked = false;
    if (_keypad) {
        _keypad->_numAnswer = -1;
        _keypad->Btn_Clear();
    }
}

void LevelScript_4::Register() {
    ST_REGISTER(LevelScript_4, _lilyPad, _keypad, _numAnswer).Method("Cover", &LevelScript_4::Cover);
}
