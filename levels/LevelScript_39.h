#pragma once
// The key is hidden until the phone is turned upside down; from then on it stays shown, and once it is
// within reach of the lock it slides in by itself and the level is won.
#include "mechanics/TiltLevel.h"

class LevelScript_39 : public TiltLevel {
  public:
    static constexpr float kReach = 1.0f;    // this close, the key slides in on its own
    static constexpr float kArrived = 0.1f;  // this close, it is in

    st::Ref<st::Object> _key;
    st::Ref<st::Object> _lock;

    void Update() override;
    bool checkShowKey() const { return _checkShowKey; }
    bool checkdone() const { return _checkDone; }
    static void Register();

  private:
    bool _checkShowKey = false;
};
