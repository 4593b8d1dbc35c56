#pragma once
// Four taps on the sleeping object within one second wake it, and the level is won. A series is timed from
// its first tap to its fourth; a slower one starts over, and its fourth tap does not begin the next.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class LevelScript_59 : public st::Component {
  public:
    static constexpr int kTaps = 4;
    static constexpr float kSeconds = 1;

    st::Ref<st::Object> _objectDone;
    const st::Sprite* _spriteWake = nullptr;

    void Update() override;
    int count() const { return _count; }
    float seriesTime() const { return _time; }
    bool checkDone() const { return _checkDone; }
    static void Register();

  private:
    bool _checkDone = false;
    float _time = 0;  // seconds from the series' first tap to this frame
    int _count = 0;
    double _firstTap = 0;  // the play time of that tap
};
