#pragma once
// A bike's inner tube with a slow puncture too small to see. It starts flat; the pump dropped on it blows it
// up, and it goes down again over `_leakSeconds`, so it plainly leaks. Dropped into the basin of water, it
// floats, and while there is air in it a trail of bubbles rises from the hole, as from a real one; out of
// the water, or flat, nothing shows. The
// patch from the repair tin mends it when let go over the hole, wherever the tube lies; let go on any
// other part of the tube it is a wrong try and goes back to the tin. The hole is one of `_spots` places
// round the tube, drawn the first time it matters (in the water, or a patch on the tube), so a replay
// that sets the random seed as it starts meets the same hole.
#include "engine/core/Engine.h"

class Puncture : public st::Component {
  public:
    st::Ref<st::Object> _tube;
    st::Ref<st::Object> _full;  // the tube's picture with air in it
    st::Ref<st::Object> _flat;  // and without
    st::Ref<st::Object> _pump;
    st::Ref<st::Object> _leak;  // a child of the tube: the bubbles, placed over the hole
    st::Ref<st::Object> _patch;
    st::Ref<st::Object> _water;        // the middle of the basin's water, where a dropped tube floats
    st::Vec2 _waterHalf{1.1f, 0.55f};  // half the water's width and depth, in world units
    float _rx = 0.9f;                  // the tube's half width and half depth, round its middle line
    float _ry = 0.45f;
    int _spots = 8;
    float _reach = 0.22f;     // a patch let go this close to the hole covers it
    float _pumpReach = 0.9f;  // a pump let go this close to the tube's middle blows it up
    float _leakSeconds = 10;  // from blown up to flat again

    void Start() override;
    void Update() override;
    int spot() const { return spot_; }  // -1 until drawn
    bool inWater() const { return inWater_; }
    float air() const { return air_; }  // 1 blown up, 0 flat
    bool patched() const { return patched_; }
    // The hole's offset from the tube's middle for a spot.
    st::Vec2 SpotOffset(int spot) const;
    static void Register();

  private:
    int Spot();
    void LetGoTube();
    void LetGoPatch();
    void LetGoPump();
    void Show();

    int spot_ = -1;
    bool inWater_ = false, patched_ = false;
    st::Vec3 patchHome_, pumpHome_;
    float air_ = 0;
    float bob_ = 0;
};
