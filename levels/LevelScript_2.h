#pragma once
// Puts the right answer at one of several places, chosen anew each time the level starts.
#include "engine/core/Engine.h"

class LevelScript_2 : public st::Component {
  public:
    st::Ref<st::Object> _listobject;  // its children mark the places
    st::Ref<st::Object> _objectRight;

    void Start() override;
    int place() const { return rd; }
    static void Register();

  private:
    int rd = 0;
};
