/*
 * Copies the option texts into their captions at the start and judges a press by comparing the
 * option's own text with _strAnswer, so two options with the same text are judged alike. The index
 * is checked only when the delayed step runs.
 */
#include "mechanics/BtnProcess_4.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"

void BtnProcess_4::Start() {
    for (size_t i = 0; i < _txtShow.size() && i < _answer.size(); ++i)
        if (_txtShow[i]) _txtShow[i]->text = _answer[i];
}

void BtnProcess_4::Btn_Ok(int _idButton) {
    play::ButtonAnim();
    // The index is captured by value because the step runs after this call has returned.
    StartSequence({{0.2f, [this, _idButton] { Btn_Process(_idButton); }}});
}

void BtnProcess_4::Btn_Process(int _idButton) {
    // A button index past the option list is a template fault: no verdict rather than a guess.
    if (_idButton < 0 || static_cast<size_t>(_idButton) >= _answer.size()) {
        st::Log::Error("BtnProcess_4 on \"" + gameObject().name + "\": option " + std::to_string(_idButton) +
                       " has no entry in _answer");
        return;
    }
    // An option without a caption is still judged; only the position then keeps its default.
    st::Vec2 pos;
    if (static_cast<size_t>(_idButton) < _txtShow.size() && _txtShow[_idButton])
        pos = _txtShow[_idButton]->transform().position().xy();
    play::VerdictAtScreen(_answer[_idButton] == _strAnswer, pos);
}

void BtnProcess_4::Register() {
    ST_REGISTER(BtnProcess_4, _strAnswer, _answer, _txtShow)
        .Method("Btn_Ok", &BtnProcess_4::Btn_Ok)
        .Method("Btn_Process", &BtnProcess_4::Btn_Process);
}
