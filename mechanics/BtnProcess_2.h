#pragma once
// A word typed into an input field, judged a moment after OK: right when it is the answer with letter case
// and surrounding spaces ignored (what a phone keyboard adds), and a time with or without its separator.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"

class BtnProcess_2 : public st::Component {
  public:
    std::string _strAnswer;
    st::Ref<st::UiInputField> _editText;
    float _timeShowEffectCheck = 0.2f;

    void Btn_Ok();
    const std::string& textInput() const { return _strTextInput; }
    static void Register();

    // Lower case of a UTF-8 text, the same in every language setting: basic Latin, Latin-1, Latin
    // Extended-A (İ gives i), Greek and Cyrillic capitals; everything else stays.
    static std::string ToLower(const std::string& utf8);
    // Whether `typed` is `answer` as this keypad judges it.
    static bool Accepts(const std::string& answer, const std::string& typed);

  private:
    void Btn_OkProcess();

    std::string _strTextInput;
};
