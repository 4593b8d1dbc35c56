#pragma once
// Won by holding the phone in landscape-left, its top turned to the left; no other way of holding it
// counts, and there is no wrong answer.
#include "mechanics/TiltLevel.h"

class LevelScript_49 : public TiltLevel {
  public:
    void Update() override;
    static void Register();
};
