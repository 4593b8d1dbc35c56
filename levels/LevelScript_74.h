#pragma once
// Holding the object one unbroken second copies it: the copy appears exactly on it and the button shows.
// A press on the button then pulls the two apart, the object to the right and the copy to the left, for as
// long as the button stays the last thing pressed; 1.8 units apart is the right verdict. No wrong answer.
#include "engine/core/Engine.h"

class LevelScript_74 : public st::Component {
  public:
    static constexpr double kHoldSeconds = 1;
    static constexpr float kSpread = 1;    // each goes this far from where the object stood
    static constexpr float kApart = 1.8f;  // the gap that wins

    st::Ref<st::Object> _objectDone;  // what is held
    st::Ref<st::Object> _buttonShow;  // hidden until the copy exists

    void Start() override;
    void Update() override;
    void Done();
    bool copied() const { return _checkDone; }
    st::Object* copy() const { return _objectCopy.get(); }
    double heldSeconds() const { return _time; }
    static void Register();

  private:
    void Copy();
    void PullApart();

    bool _checkDone = false;  // the copy exists
    st::Ref<st::Object> _objectCopy;
    // Summed in double: sixty float frames of 1/60 s come a hair short of a second.
    double _time = 0;
    st::Vec2 _tempPos;
};
