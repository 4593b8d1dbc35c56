#pragma once
// Puts the answers (the direct children of one container) onto each other's places in a random order when
// the level starts, and again half a second after every wrong verdict. Also a base class: a subclass with
// its own first frame or frame tick replaces the base's.
#include <vector>

#include "engine/core/Engine.h"

class RandomAnswers : public st::Component {
  public:
    st::Ref<st::Object> _listAnswer;
    // Seconds from a wrong verdict to the new arrangement. A level whose answers sit under the wrong
    // effect waits until the effect has gone, so nothing moves under the player's eyes and finger.
    float reshuffleDelay = 0.5f;
    std::vector<int> _tempRd;       // entry i: the child put on place i
    std::vector<st::Vec2> _arrPos;  // entry i: where child i stood at the last InIt

    void Start() override;
    void Update() override;
    void InIt();
    void RandomPos();
    static void Register();

  private:
    void RandomNum();
    int n() const { return static_cast<int>(_tempRd.size()); }
    int d = 0;
};
