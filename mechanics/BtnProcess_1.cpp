#include "mechanics/BtnProcess_1.h"

#include <climits>
#include <string>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr float kDelay = 0.2f;
}

void BtnProcess_1::Btn_NextAndPrev(int num) {
    play::ButtonAnim();
    // Each press carries its own step; quick presses each land 0.2 s after their own press.
    StartSequence({{kDelay, [this, num] { Btn_NextAndPrevProcess(num); }}});
}

void BtnProcess_1::Btn_Clear() {
    play::ButtonAnim();
    Invoke<&BtnProcess_1::Btn_ClearProcess>(kDelay);
}

void BtnProcess_1::Btn_Ok() {
    play::ButtonAnim();
    Invoke<&BtnProcess_1::Btn_OkProcess>(kDelay);
}

void BtnProcess_1::Btn_NextAndPrevProcess(int num) {
    // Never below 0; at the top it stops instead of wrapping round to a negative number.
    long long next = static_cast<long long>(_num) + num;
    // From 2, a step of -5 gives -3 and is stored as 0. The sum is made in 64 bits, so going past
    // INT_MAX cannot overflow before it is capped.
    _num = next < 0 ? 0 : next > INT_MAX ? INT_MAX : static_cast<int>(next);
    Show();
}

void BtnProcess_1::Btn_ClearProcess() {
    _num = 0;
    Show();
}

void BtnProcess_1::Btn_OkProcess() {
    play::Verdict(_num == _numAnswer);
}

// Has to follow each change of _num. It is not called at start-up, so the caption keeps its own
// text until the first step or clear.
void BtnProcess_1::Show() {
    if (_txtShowNum) _txtShowNum->text = std::to_string(_num);
}

void BtnProcess_1::Register() {
    ST_REGISTER(BtnProcess_1, _numAnswer, _txtShowNum)
        .Method("Btn_NextAndPrev", &BtnProcess_1::Btn_NextAndPrev)
        .Method("Btn_Clear", &BtnProcess_1::Btn_Clear)
        .Method("Btn_Ok", &BtnProcess_1::Btn_Ok)
        .Method("Btn_NextAndPrevProcess", &BtnProcess_1::Btn_NextAndPrevProcess)
        .Method("Btn_ClearProcess", &BtnProcess_1::Btn_ClearProcess)
        .Method("Btn_OkProcess", &BtnProcess_1::Btn_OkProcess);
}
