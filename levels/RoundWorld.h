#pragma once
// The goal of the steered ship on a flat map of the round world: sailing off one side edge of the map
// brings it back in at the other, as on a globe; land and the polar ice along the top and bottom stop it,
// a wrong try that sends it back to port; and it wins once it reaches the island. It runs after the
// steering, so it judges where this frame's move put the ship.
#include <vector>

#include "engine/core/Engine.h"

class LevelScript_79;

class RoundWorld : public st::Component {
  public:
    static constexpr int kExecutionOrder = 10;  // after the steering (0)

    st::Ref<LevelScript_79> _steer;  // on the ship
    st::Ref<st::Object> _picture;    // the ship's picture, turned to face the way it sails
    st::Ref<st::Object> _goal;       // the island's harbour
    float _reach = 0.45f;
    st::Vec2 _seaMin{0, 0};  // the map's open sea, a box in world units; its side edges meet
    st::Vec2 _seaMax{0, 0};
    st::Vec2 _hull{0.2f, 0.15f};  // half the ship's size, for running aground
    std::vector<st::Vec2> _land;  // boxes as pairs of corners: min, max, min, max, ...
    float _backSeconds = 0.8f;    // aground, it waits this long, then is back in port

    void Start() override;
    void Update() override;
    bool aground() const { return backIn_ >= 0; }
    // Whether a ship at `at` touches land or ice.
    bool Aground(st::Vec2 at) const;
    static void Register();

  private:
    st::Vec3 port_;
    float backIn_ = -1;  // seconds until it is back in port, while aground
};
