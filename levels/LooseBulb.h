#pragma once
// A ceiling bulb hanging loose in its socket: the wall switch clicks, but a loose bulb only flickers. A
// finger that presses on the bulb and goes round it clockwise screws it in, `_turns` full turns from loose
// to seated; turned the other way it comes out, and past `kDropAt` of a turn it falls, a wrong try, and a
// new one hangs loose in its place. Seated with the switch on, it lights and the level is won.
#include "engine/core/Engine.h"

class LooseBulb : public st::Component {
  public:
    static constexpr float kDropAt = 0.5f;       // turns undone past loose
    static constexpr float kNearCentre = 0.12f;  // closer than this to the bulb, a finger gives no angle

    st::Ref<st::Object> _bulb;
    st::Ref<st::Object> _glow;      // shown while lit, and in the flicker
    st::Ref<st::Object> _switch;    // a tap flips it
    st::Ref<st::Object> _switchOn;  // its lever up, shown while on
    st::Vec2 _seat;                 // where the bulb sits screwed in
    float _looseTilt = 18;          // degrees, as it hangs loose
    float _turns = 2;
    float _blinkEvery = 1.2f;  // a loose bulb's flicker, seconds between blinks
    float _blinkSeconds = 0.12f;

    void Start() override;
    void Update() override;
    float screwed() const { return screwed_; }
    bool on() const { return on_; }
    bool lit() const { return _glow && _glow->activeSelf(); }
    static void Register();

  private:
    void Turn();
    void Place();

    st::Vec2 loose_;     // where it hung at the start
    float screwed_ = 0;  // 0 loose .. 1 seated; below 0 coming out
    bool on_ = false;
    bool tracking_ = false;  // a previous finger point to measure the turn from
    st::Vec2 last_;
    double onSince_ = 0;
};
