#pragma once
// A digit keypad with a clear key and OK. The digit is the pressed button's name ("0" ... "9"); the label
// always holds a decimal integer.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class BtnProcess_3 : public st::Component {
  public:
    int _numAnswer = 0;
    st::Ref<st::UiText> _txtShowNum;
    st::Ref<st::Object> _question;  // optional: hidden when the right number is confirmed
    st::Ref<st::Object> _answer;    // optional: shown when the right number is confirmed

    void Btn_Number();
    void Btn_Clear();
    void Btn_Ok();
    static void Register();

  private:
    void Btn_NumProcess(int digit);
    void Btn_ClearProcess();
    void Btn_OkProcess(int confirmed);
    int Shown() const;

    int _num = 0;
};
