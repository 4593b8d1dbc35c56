#pragma once
// A party balloon to hang on the wall with the tape used up. Carried back and forth over the woollen
// jumper, it is rubbed and takes a charge, as a real one does; charged, it crackles, and let go on the wall
// it clings there. Let go on the wall uncharged, it just drops to the floor: a wrong try. Let go anywhere
// else it drifts down to the floor too. A tap on the jumper makes it crackle, the hint that wool carries
// static.
#include "engine/core/Engine.h"
#include "mechanics/RubMeter.h"

class StaticBalloon : public st::Component {
  public:
    st::Ref<st::Object> _balloon;
    st::Ref<st::Object> _sparks;  // on the balloon, shown once it is charged
    st::Ref<st::Object> _jumper;
    st::Ref<st::Object> _jumperSparks;  // a moment's crackle when the jumper is tapped
    st::Vec2 _woolMin, _woolMax;        // where the balloon's middle rubs on the jumper
    st::Vec2 _wallMin, _wallMax;        // where a balloon let go is on the wall
    float _floorY = -2.35f;             // where a balloon's middle comes to rest on the floor
    float _rubSeconds = 1;              // of rubbing, to charge it
    float _minSpeed = 0.3f;             // screen sizes a second; slower is not rubbing
    float _fallSpeed = 2.5f;            // world units a second
    float _crackleSeconds = 0.5f;

    void Start() override;
    void Update() override;
    bool charged() const { return rubbed_ >= _rubSeconds - RubMeter::kSlack; }
    float rubbed() const { return rubbed_; }
    bool falling() const { return falling_; }
    bool clinging() const { return clinging_; }
    static void Register();

  private:
    bool OnWool(st::Vec2 p) const;
    bool OnWall(st::Vec2 p) const;
    void LetGo(st::Vec2 at);
    void Fall();

    RubMeter meter_;
    float rubbed_ = 0;
    bool falling_ = false;
    bool clinging_ = false;
    float crackle_ = 0;  // seconds of the jumper's crackle left
};
