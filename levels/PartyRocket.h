#pragma once
// The party's firework: a rocket in a bottle, lit by bringing the candle to its fuse. It flies the way its
// nose points, so put in upside down (as it starts) it fizzles into the bottle; a tap turns it over. Under
// the tree it hits the branches. Lit the right way up in the open, it bursts over the party. Each failed
// launch is a wrong try, and a new rocket stands in the bottle as the old one did.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class PartyRocket : public st::Component {
  public:
    st::Ref<st::Object> _bottle;  // its pivot at its foot, on the ground
    st::Ref<st::Object> _rocket;  // a child of the bottle, standing in its mouth
    st::Ref<st::Object> _fuse;    // a child of the rocket, at its tail
    st::Ref<st::Object> _spark;   // shown while the fuse burns
    st::Ref<st::Object> _candle;
    st::Ref<st::Object> _flame;   // the candle's flame, a child of it
    st::Ref<st::Object> _smoke;   // the fizzle
    st::Ref<st::Object> _leaves;  // knocked off the branch
    std::vector<st::Ref<st::Object>> _bursts;
    const st::Sprite* _upright = nullptr;  // the rocket's picture nose up
    const st::Sprite* _upsideDown = nullptr;
    st::Vec2 _fuseUpright{0.12f, 0.3f};  // where the tail is, for each way round, on the rocket
    st::Vec2 _fuseUpsideDown{0.12f, 1.0f};
    float _branchEdge = -0.6f;  // a bottle left of this stands under the branches
    float _branchY = -0.7f;     // how high a rocket goes there before it hits them
    float _skyY = 2.2f;         // where it bursts
    float _ground = -2.3f;
    float _minX = -2.4f, _maxX = 0.55f;  // where the bottle can stand: the lawn left of the table
    float _reach = 0.45f;                // the candle this close to the fuse lights it
    float _fuseSeconds = 0.8f;
    float _resetSeconds = 1.2f;
    float _accel = 9;             // world units a second per second, up
    float _rocketHeight = 1.05f;  // from the bottle's mouth to the nose

    void Start() override;
    void Update() override;
    bool upright() const { return upright_; }
    bool underTree() const;
    bool idle() const { return state_ == State::Idle; }
    bool burst() const { return state_ == State::Burst; }
    static void Register();

  private:
    enum class State { Idle, Burning, Flying, Fizzled, Hit, Burst };
    void ShowRocket();
    void Handle();
    void Light();
    void Launch(float dt);
    void NewRocket();
    bool NearFuse() const;

    State state_ = State::Idle;
    bool upright_ = false;
    float t_ = 0, speed_ = 0;
    st::Vec3 rocketHome_, candleHome_;
    std::vector<st::Vec3> burstScale_;
};
