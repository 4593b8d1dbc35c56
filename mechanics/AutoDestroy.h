#pragma once
// Removes its own object `time` seconds after its first frame (effects and other short-lived objects).
#include "engine/core/Engine.h"

class AutoDestroy : public st::Component {
public:
    float time = 1.0f;
    void Start() override { engine().Destroy(&gameObject(), time); }
    static void Register();
};
