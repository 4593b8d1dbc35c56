#pragma once
// A second of moving rub on one object, over any number of rubs, brings a hidden object into view; pressing
// the revealed object wins.
#include "engine/core/Engine.h"
#include "mechanics/RubMeter.h"

class LevelScript_54 : public st::Component {
  public:
    static constexpr float kRubSpeed = 0.1f;  // screen sizes per second
    static constexpr float kRubSeconds = 1;

    st::Ref<st::Object> _objectCanDrag;
    st::Ref<st::Object> _objectDone;  // hidden in the template

    void Update() override;
    bool checkDone() const { return _checkDone; }
    float timeCount() const { return _timeCount; }
    static void Register();

  private:
    bool _checkDone = false;
    float _timeCount = kRubSeconds;
    RubMeter rub_;
};
