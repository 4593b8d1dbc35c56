/*
 * Turns taps on the man and the cat into scale readings and decides when the keypad can accept the
 * cat's weight. Start records the resting positions that later resets return to. Update then
 * handles a wrong answer first, next at most one tap, and finally sets the keypad's answer from
 * the readings taken so far.
 */
#include "levels/CatScale.h"

#include <string>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/BtnProcess_3.h"

void CatScale::Start() {
    if (_man) manHome_ = _man->transform.position();
    if (_cat) catHome_ = _cat->transform.position();
    ShowKg(0);
    Arm();
}

void CatScale::Update() {
    if (!play::Playing() || !_man || !_cat || !_deck) return;
    if (play::TakeWrong()) {
        // A guess costs the weighing: both readings have to be taken again.
        CancelInvoke<&CatScale::HopBack>();
        // Must be cleared before ManOff, which leaves a hopping cat where it is.
        hopping_ = false;
        ManOff();
        sawAlone_ = sawHolding_ = false;
        Arm();
    }
    st::Vec3 deck = _deck->transform.position();
    if (play::TappedOn(_man.get())) {
        play::TakePick();
        if (manOn_) {
            // Also sends a held cat home, but keeps the readings already taken.
            ManOff();
        } else if (!hopping_) {
            manOn_ = true;
            _man->transform.SetPosition(deck);
            ShowKg(_manKg);
            sawAlone_ = true;
        }
    } else if (play::TappedOn(_cat.get()) && !hopping_) {
        play::TakePick();
        if (manOn_ && !holding_) {
            holding_ = true;
            if (_arms) _cat->transform.SetPosition(_arms->transform.position());
            // With the default weights this shows 78 + 5 = 83, so the player finds 5 by
            // subtracting the 78 read earlier.
            ShowKg(_manKg + _catKg);
            sawHolding_ = true;
        } else if (holding_) {
            holding_ = false;
            _cat->transform.SetPosition(catHome_);
            ShowKg(_manKg);
        } else {
            // Alone on the scale it never keeps still long enough for a reading.
            hopping_ = true;
            _cat->transform.SetPosition(deck);
            Show("--");
            // Until HopBack runs, hopping_ makes taps on either of them do nothing.
            Invoke<&CatScale::HopBack>(kHopSeconds);
        }
    }
    Arm();
}

void CatScale::HopBack() {
    hopping_ = false;
    if (_cat) _cat->transform.SetPosition(catHome_);
    ShowKg(manOn_ ? _manKg : 0);
}

void CatScale::ManOff() {
    manOn_ = false;
    holding_ = false;
    if (_man) _man->transform.SetPosition(manHome_);
    if (_cat && !hopping_) _cat->transform.SetPosition(catHome_);
    ShowKg(0);
}

void CatScale::Show(const char* text) {
    if (_reading) _reading->text = text;
}

void CatScale::ShowKg(int kg) {
    Show(std::to_string(kg).c_str());
}

void CatScale::Arm() {
    // Until both readings are taken the answer is -1, so typing 5 early does not match.
    if (_keypad) _keypad->_numAnswer = weighedBoth() ? _catKg : kNoAnswer;
}

void CatScale::Register() {
    ST_REGISTER(CatScale, _man, _cat, _deck, _arms, _reading, _keypad, _manKg, _catKg)
        .Method("HopBack", &CatScale::HopBack);
}
