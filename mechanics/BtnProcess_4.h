#pragma once
// Option buttons captioned from a list; pressing one judges its caption 0.2 s later.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class BtnProcess_4 : public st::Component {
  public:
    std::string _strAnswer;
    std::vector<std::string> _answer;           // entry i captions option button i
    std::vector<st::Ref<st::UiText>> _txtShow;  // the option buttons' captions, by button index

    void Start() override;
    // Bound to each option button; `_idButton` is its index into `_txtShow` and `_answer`.
    void Btn_Ok(int _idButton);
    static void Register();

  private:
    void Btn_Process(int _idButton);
};
