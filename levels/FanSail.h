#pragma once
// A toy sailboat that moves only in wind, and a fan that makes wind only once its plug is in the wall
// socket, and blows only where its head faces: it starts turned away, and a tap turns it round. The plug
// drags; let go by the socket it plugs in, and a fan facing the boat blows it to the goal.
// Let go over the water it is a wrong try (water and mains do not mix) and it goes back to the grass.
#include "engine/core/Engine.h"

class FanSail : public st::Component {
  public:
    st::Ref<st::Object> _plug;
    st::Ref<st::Object> _socket;
    st::Ref<st::Object> _cordLoose;  // the cord lying on the grass
    st::Ref<st::Object> _cordIn;     // the cord up the wall, shown once plugged in
    st::Ref<st::Object> _blades;
    st::Ref<st::Object> _fan;
    st::Ref<st::Object> _wind;      // the gusts towards the boat
    st::Ref<st::Object> _windAway;  // the gusts the other way, while it faces away
    st::Ref<st::Object> _boat;
    st::Ref<st::Object> _goal;
    st::Vec2 _waterMin{0, 0};  // the pool's water, a box in world units
    st::Vec2 _waterMax{0, 0};
    float _reach = 0.6f;      // a plug let go this close to the socket goes in
    float _sailSpeed = 1.4f;  // world units a second with the fan on

    void Start() override;
    void Update() override;
    bool plugged() const { return plugged_; }
    bool facingBoat() const { return facingBoat_; }
    static void Register();

  private:
    void LetGo();
    void Turn();
    void ShowWind();

    st::Vec3 plugHome_;
    bool plugged_ = false, facingBoat_ = false;
    float spin_ = 0;
};
