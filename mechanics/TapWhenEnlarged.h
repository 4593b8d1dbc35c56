#pragma once
// Keeps its object's collider off until another object has been enlarged to a given scale: a speck that
// must be looked at closely cannot be found by tapping about at random.
#include "engine/core/Engine.h"

class TapWhenEnlarged : public st::Component {
  public:
    st::Ref<st::Object> _watch;
    float _minScale = 2;

    void Start() override { Update(); }
    void Update() override;
    static void Register();
};
