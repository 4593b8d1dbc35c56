#pragma once
// A second of moving rub on one object, over any number of rubs, brings a hidden object into view; pressing
// the revealed object wins. Something else dragged over the object to rub (a coin on a scratch card)
// rubs it too.
#include "engine/core/Engine.h"
#include "mechanics/RubMeter.h"

class LevelScript_54 : public st::Component {
  public:
    static constexpr float kRubSpeed = 0.1f;  // screen sizes per second
    static constexpr float kRubSeconds = 1;

    st::Ref<st::Object> _objectCanDrag;
    st::Ref<st::Object> _objectDone;  // hidden in the template
    st::Ref<st::Object> _scratcher;   // optional: rubs when dragged with its middle over _objectCanDrag

    void Update() override;
    bool checkDone() const { return _checkDone; }
    float timeCount() const { return _timeCount; }
    static void Register();

  private:
    bool Rubbing(const st::Object& picked) const;

    bool _checkDone = false;
    float _timeCount = kRubSeconds;
    RubMeter rub_;
};
