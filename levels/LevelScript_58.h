#pragma once
// Holding a finger on the object reddens it, a fifth of its green and blue a second; after 4.5 s held in
// all, over any number of holds, the level is won. Between holds it shows white and keeps its progress.
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

class LevelScript_58 : public st::Component {
  public:
    static constexpr float kFadePerSecond = 0.2f;
    static constexpr float kWinValue = 0.1f;  // reached after 4.5 s held

    st::Ref<st::Object> _objectDone;
    // Optional: what rises with the time held (a thermometer's column), from its authored height to
    // `_riseTo` times it at the win; it keeps its height between holds, as the shade keeps its progress.
    st::Ref<st::Object> _objectRise;
    float _riseTo = 4;

    void Start() override;
    void Update() override;
    float value() const { return _value; }
    double heldSeconds() const { return _heldSeconds; }
    bool checkDone() const { return _checkDone; }
    static void Register();

  private:
    bool _checkDone = false;
    st::Ref<st::SpriteRenderer> _spriteRenderer;
    float _value = 1;
    float _riseFrom = 1;  // the authored height, as a scale
    // The time held, summed exactly enough that 4.5 s of frames reach the goal at any frame rate; the
    // shade is drawn from it.
    double _heldSeconds = 0;
};
