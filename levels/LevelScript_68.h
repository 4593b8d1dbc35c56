#pragma once
// Won by shaking the phone: the hidden group shows at the moment of the shake, and the right verdict
// follows half a second later, so the player sees what the shake did before the level ends. There is no
// wrong answer. The scene's shake detector is asked once a tick and its answer alone counts.
#include "mechanics/TiltLevel.h"

class LevelScript_68 : public TiltLevel {
  public:
    static constexpr float kVerdictDelay = 0.5f;  // seconds from the shake

    st::Ref<st::Object> _listStars;  // hidden until the shake

    void Start() override;
    void Update() override;
    // The right verdict, half a second after the shake (the delayed call "Done").
    void Done();
    static void Register();
};
