#pragma once
// Rubbing the dirty object cleans it: every half second of moving rub takes a fifth off its opacity, and
// once it is nearly gone the level is won. Holding the finger still does nothing; short rubs add up.
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/RubMeter.h"

class LevelScript_52 : public st::Component {
  public:
    static constexpr float kRubSpeed = 0.1f;  // screen sizes per second
    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kStepAlpha = 0.2f;

    st::Ref<st::Object> _objectCanCleanUp;

    void Start() override;
    void Update() override;
    float valueA() const { return _valueA; }
    bool checkDone() const { return _checkDone; }
    static void Register();

  private:
    bool _checkDone = false;
    st::Ref<st::SpriteRenderer> _spriteRenderer;
    float _valueA = 1;
    float _timeCount = kStepSeconds;
    RubMeter rub_;
};
