#include "mechanics/BtnProcess_3.h"

#include <charconv>
#include <climits>
#include <string>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
// The whole text as a decimal number, if it is one.
bool ReadNumber(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

void Anim() {
    play::ButtonAnim();
}
}  // namespace

void BtnProcess_3::Btn_Number() {
    Anim();
    // The digit is taken now, from the button just pressed: two digits pressed within the delay must not
    // both read whichever button was selected last.
    st::Object* pressed = engine().ui().selected();
    long long digit = 0;
    if (!pressed || !ReadNumber(pressed->name, digit) || digit < 0 || digit > 9) return;
    Invoke<&BtnProcess_3::Btn_NumProcess>(0.1f, static_cast<int>(digit));
}

void BtnProcess_3::Btn_Clear() {
    Anim();
    Invoke<&BtnProcess_3::Btn_ClearProcess>(0.2f);
}

void BtnProcess_3::Btn_Ok() {
    Anim();
    _num = Shown();
    if (_num == _numAnswer) {
        if (_question) _question->SetActive(false);
        if (_answer) _answer->SetActive(true);
    }
    // The number confirmed now is the one judged, whatever is typed before the verdict.
    Invoke<&BtnProcess_3::Btn_OkProcess>(0.2f, _num);
}

void BtnProcess_3::Btn_NumProcess(int digit) {
    _num = digit;
    std::string joined = std::to_string(Shown()) + std::to_string(digit);
    long long value = 0;
    // Past the 32-bit range the digit is dropped and the display stays as it was.
    if (!ReadNumber(joined, value) || value > INT_MAX || value < INT_MIN) return;
    if (_txtShowNum) _txtShowNum->text = std::to_string(value);
}

void BtnProcess_3::Btn_ClearProcess() {
    _num = 0;
    if (_txtShowNum) _txtShowNum->text = "0";
}

void BtnProcess_3::Btn_OkProcess(int confirmed) {
    bool right = confirmed == _numAnswer;
    play::Verdict(right);
    if (!right) Btn_ClearProcess();
}

int BtnProcess_3::Shown() const {
    // A caption that is no number (a template slip) counts as 0, so the keypad still works.
    long long v = 0;
    if (!_txtShowNum || !ReadNumber(_txtShowNum->text, v) || v > INT_MAX || v < INT_MIN) return 0;
    return static_cast<int>(v);
}

void BtnProcess_3::Register() {
    ST_REGISTER(BtnProcess_3, _numAnswer, _txtShowNum, _question, _answer)
        .Method("Btn_Number", &BtnProcess_3::Btn_Number)
        .Method("Btn_Clear", &BtnProcess_3::Btn_Clear)
        .Method("Btn_Ok", &BtnProcess_3::Btn_Ok)
        .Method("Btn_NumProcess", &BtnProcess_3::Btn_NumProcess)
        .Method("Btn_ClearProcess", &BtnProcess_3::Btn_ClearProcess)
        .Method("Btn_OkProcess", &BtnProcess_3::Btn_OkProcess);
}
