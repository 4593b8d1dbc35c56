#pragma once
// A butterfly that beats its wings now and then: a short burst of beats (its picture swapped for the wings
// mid-beat and back), then a rest with the wings open, so the one in the air reads as flying.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class Flutter : public st::Component {
  public:
    const st::Sprite* _beat = nullptr;  // the wings mid-beat
    float beatSeconds = 0.1f;           // each half of a beat
    int beats = 3;                      // beats in a burst
    float restSeconds = 1.1f;           // wings open between bursts

    void Start() override;
    void Update() override;
    bool beating() const;
    static void Register();

  private:
    const st::Sprite* open_ = nullptr;
    float t_ = 0;
};
