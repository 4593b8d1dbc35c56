#pragma once
// What the lake shows of a throw. A stone let go over the water sinks with a splash (its draggable answer
// takes it back to the shore); once the level is won by a flick, the stone skips away over the rings of
// `_hops`, one after another, growing smaller into the distance.
#include <vector>

#include "engine/core/Engine.h"

class StoneSkip : public st::Component {
  public:
    std::vector<st::Ref<st::Object>> _stones;  // what splashes when let go over the water
    st::Ref<st::Object> _skipper;              // what skips once the level is won
    st::Ref<st::Object> _splash;
    std::vector<st::Ref<st::Object>> _hops;  // the rings it touches the water at, in order
    float _shoreY = -1.8f;                   // above this, a stone is over the water
    float _speed = 7;                        // world units a second between hops
    float _splashSeconds = 0.5f;

    void Start() override;
    void Update() override;
    void HideSplash();
    // The hop the skipping stone is heading for; the hop count once it is gone.
    size_t hop() const { return hop_; }
    bool skipping() const { return skipping_; }
    static void Register();

  private:
    void Skip(float dt);

    bool skipping_ = false;
    size_t hop_ = 0;
};
