#pragma once
// Counting fish with some under the lily pad: the count is only taken once the pad has been lifted off
// them, and a wrong count puts the pad back and the counter to 0, so counting up on the keypad finds nothing.
#include "engine/core/Engine.h"
#include "mechanics/BtnProcess_1.h"

class LevelScript_4 : public st::Component {
  public:
    static constexpr float kLifted = 1.0f;  // how far the pad must be moved to uncover the fish

    st::Ref<st::Object> _lilyPad;
    st::Ref<BtnProcess_1> _keypad;
    int _numAnswer = 0;

    void Start() override;
    void Update() override;
    bool looked() const { return _looked; }
    static void Register();

  private:
    void Cover();
    st::Vec3 _padStart;
    bool _looked = false;
};
