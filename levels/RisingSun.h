#pragma once
// The sun of a morning scene, low on the side where it has just risen, and the pointer on a signpost that
// a finger turns. The pointer rocks now and then until it is first taken hold of, so it shows it turns. Let
// go pointing at the sun, it is a wrong try: that is where the sun comes up, not where it goes down. Once the
// level is won the sun goes over the sky and sets behind the far hills as the sky reddens.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

class RisingSun : public st::Component {
  public:
    st::Ref<st::Object> _arrow;
    st::Ref<st::Object> _sun;
    st::Ref<st::Object> _sunset;                     // where the sun goes down
    std::vector<st::Ref<st::SpriteRenderer>> _dusk;  // reddened as it sets
    st::Color _duskColor{1, 0.7f, 0.6f, 1};
    float _towardsSun = 25;    // degrees either side of the sun, seen from the pointer's pin
    float _nudgeEvery = 2.5f;  // seconds between rocks of the untouched pointer
    float _nudgeDegrees = 7;
    float _arcHeight = 2;  // above the straight way from sunrise to sunset
    float _setSeconds = 2.2f;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Where the sun stands, seen from the pointer's pin, in degrees 0..360.
    float SunBearing() const;
    bool touched() const { return touched_; }
    static void Register();

  private:
    void Nudge();
    void Set();

    float base_ = 0;  // the untouched pointer's angle
    float t_ = 0;     // into the rocking
    float setT_ = 0;  // into the sunset
    bool touched_ = false;
    st::Vec3 sunFrom_;
};
