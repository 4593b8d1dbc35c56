#pragma once
// What a right answer does in the scene, played out before the complete card comes: an object shows its
// winning picture, things appear and go, and some move off (the boat sails, the butterfly flies away).
// The card waits `seconds` for it, fingers held, so the player sees what the trick did.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class Payoff : public st::Component {
  public:
    float seconds = 1.5f;  // from the right answer to the complete card
    st::Ref<st::SpriteRenderer> _renderer;
    const st::Sprite* _sprite = nullptr;  // the winning picture of `_renderer`
    std::vector<st::Ref<st::Object>> _show;
    std::vector<st::Ref<st::Object>> _hide;
    std::vector<st::Ref<st::Object>> _movers;
    std::vector<st::Vec2> _moveBy;  // world units, one for each mover
    float moveDelay = 0;            // after the win
    float moveSeconds = 1;

    void Awake() override;
    void Update() override;
    bool shown() const { return shown_; }
    static void Register();

  private:
    bool shown_ = false;
    float t_ = 0;
    std::vector<st::Vec3> from_;
};
