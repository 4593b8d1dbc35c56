#pragma once
// A number stepped up and down with step buttons, then confirmed with OK. Each button's work follows its
// press animation by 0.2 s.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class BtnProcess_1 : public st::Component {
  public:
    int _numAnswer = 0;
    st::Ref<st::UiText> _txtShowNum;

    // Bound to the level's buttons; `num` is the step set on the button.
    void Btn_NextAndPrev(int num);
    void Btn_Clear();
    void Btn_Ok();

    int number() const { return _num; }
    static void Register();

  private:
    void Btn_NextAndPrevProcess(int num);
    void Btn_ClearProcess();
    void Btn_OkProcess();
    void Show();

    int _num = 0;
};
