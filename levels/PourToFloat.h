#pragma once
// A thing stuck at the bottom of a pipe no finger fits in: let the jug go over the pipe's mouth and it pours,
// the water rises and carries the thing up with it. Only once it is at the top can it be picked (its
// collider is off until then), so a tap on it down in the pipe lands on the pipe.
#include "engine/core/Engine.h"

class PourToFloat : public st::Component {
  public:
    st::Ref<st::Object> _jug;    // dragged; its collider goes off once it pours
    st::Ref<st::Object> _mouth;  // the top of the pipe: where the jug pours and the thing floats to
    st::Ref<st::Object> _water;  // hidden; pivot at the bottom, grows upwards to its full height
    st::Ref<st::Object> _floater;
    float _reach = 0.8f;          // the jug let go strictly closer than this to the mouth pours
    float _fillSeconds = 1.2f;
    st::Vec2 _pourOffset{0.55f, 0.7f};  // where the jug sits while pouring, from the mouth
    float _pourAngle = 115;             // degrees the jug leans over while pouring

    enum class State { Waiting, Pouring, Floated };

    void Start() override;
    void Update() override;
    State state() const { return _state; }
    float fill() const { return _fill; }
    static void Register();

  private:
    State _state = State::Waiting;
    float _fill = 0;
    st::Vec2 _bottom;   // where the floater starts
    st::Vec2 _jugHome;  // where the jug goes back to
};
