#pragma once
// A sum to work out with multiplication first. A wrong answer brings a new sum (a hundred and more plus a
// small product), so counting up on the keypad does not stumble on the answer.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "mechanics/BtnProcess_3.h"

class LevelScript_9 : public st::Component {
  public:
    st::Ref<BtnProcess_3> _keypad;
    st::Ref<st::UiText> _sum;     // "a + b × c = ?"
    st::Ref<st::UiText> _solved;  // the same with the result, shown by the keypad when right

    void Update() override;
    static void Register();

  private:
    void NewSum();
};
