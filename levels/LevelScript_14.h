#pragma once
// The question text itself is the answer: pressing it wins, until the level is won.
#include "engine/core/Engine.h"

class LevelScript_14 : public st::Component {
  public:
    void Start() override;
    void Update() override;
    static void Register();

  private:
    bool _checkComplete = false;  // the question text's role has been taken back
};
