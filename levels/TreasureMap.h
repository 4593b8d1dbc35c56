#pragma once
// A treasure map written in lemon juice: the note looks blank until the lantern beside it has been lit
// for `_secondsToShow` in all, and the ink browns in as it warms (put out, what has shown stays). The map
// marks a spot in the sand; a tap on the sand digs there: at the spot (within `_reach`) the chest comes
// up and the level is won, anywhere else a hole is left and it is a wrong try.
#include "engine/core/Engine.h"

class TreasureMap : public st::Component {
  public:
    st::Ref<st::Object> _lantern;  // a tap lights it or puts it out
    st::Ref<st::Object> _flame;    // shown while it burns
    st::Ref<st::Object> _ink;      // the map's lines, see-through until warmed
    st::Ref<st::Object> _sand;     // where a tap digs
    st::Ref<st::Object> _hole;     // moved to each wrong dig
    st::Ref<st::Object> _chest;    // comes up at the spot
    st::Vec2 _spot;                // world point the map marks
    float _reach = 0.4f;
    float _secondsToShow = 2;

    void Start() override;
    void Update() override;
    float shown() const { return shown_; }
    bool lit() const { return _flame && _flame->activeSelf(); }
    static void Register();

  private:
    void SetInk(float a);
    void Dig(st::Vec2 at);

    float shown_ = 0;  // 0 blank .. 1 the whole map
};
