#pragma once
// A ball stuck under a rock too heavy to move: tugged, the rock only rocks on its seat. A lever lifts it,
// and a lever needs something to pivot on. The log dragged beside the rock sits there as the pivot; a
// plank let go with its end under the rock lies over the log, when it is there, or flat on the ground,
// where it lifts nothing. Laid over the log, its far end follows the finger down, the rock tips up as it
// goes, and once that end is down on the ground the ball rolls free. The dry stick can be laid the same
// way, but it snaps under the rock's weight: a wrong try, and it is back in the grass.
#include <algorithm>

#include "engine/core/Engine.h"

class LeverRock : public st::Component {
  public:
    enum class Lay { Loose, Flat, OnLog };
    static constexpr float kSpringBack = 3;  // pushes a second, once the finger lets go

    st::Ref<st::Object> _rock;  // turned about its pivot, the corner it tips on
    st::Ref<st::Object> _ball;
    st::Ref<st::Object> _log;
    st::Ref<st::Object> _plank;
    st::Ref<st::Object> _stick;
    st::Ref<st::Object> _logAt;  // where the log lies as the pivot
    st::Ref<st::Object> _tipAt;  // where a lever's end goes under the rock, on the ground
    float _length = 3;           // of the plank and the stick
    float _logRadius = 0.25f;
    float _reach = 0.7f;       // a log or a lever's end let go this close to its place goes there
    float _rockTips = 26;      // degrees the rock turns at a full push
    float _stickSnaps = 0.3f;  // the share of a full push the stick bears

    void Start() override;
    void Update() override;
    bool logPlaced() const { return logPlaced_; }
    Lay plank() const { return plank_.lay; }
    Lay stick() const { return stick_.lay; }
    float push() const { return std::max(plank_.push, stick_.push); }
    static void Register();

  private:
    struct Lever {
        st::Ref<st::Object> o;
        st::Vec3 home;
        Lay lay = Lay::Loose;
        float push = 0;  // 0 at rest on the log, 1 with the far end on the ground
        float grabY = 0;
    };
    void Carry(Lever& l, Lever& other);
    void Push(Lever& l, bool strong);
    void Place(Lever& l);
    void Home(Lever& l);
    void Log();
    void Rock();
    st::Vec2 Finger() const;
    st::Vec2 Pivot() const;

    Lever plank_, stick_;
    st::Vec3 logHome_;
    bool logPlaced_ = false;
    float jerk_ = 0, rattle_ = 0;
};
