#pragma once
// Level 46: the key lies at the bottom of the fish bowl, out of a finger's reach. The fridge magnet, let
// go over the bowl, pulls the key up and holds it at its poles; carried to the lock and let go there, the
// key goes in and the door opens. Taken off the fridge, the magnet drops the note it held.
#include "engine/core/Engine.h"

class MagnetFishing : public st::Component {
  public:
    // After the draggable answers, so the key hangs where the magnet is drawn this frame.
    static constexpr int kExecutionOrder = 150;
    static constexpr float kSettled = 0.02f;

    st::Ref<st::Object> _magnet;
    st::Ref<st::Object> _key;
    st::Ref<st::Object> _bowl;  // the magnet let go this close to it reaches into the water
    float _reach = 0.8f;
    st::Ref<st::Object> _lock;  // the key let go this close to it goes in
    float _lockReach = 0.7f;
    st::Vec2 _poles{0, -0.42f};  // where the key hangs, from the magnet's middle
    st::Ref<st::Object> _note;   // falls to the floor once the magnet leaves the fridge
    float _floorY = -3.3f;
    st::Ref<st::Object> _doorShut;
    st::Ref<st::Object> _doorOpen;  // hidden until the key is in

    void Start() override;
    void Update() override;
    bool keyHeld() const { return state_ == State::Held; }
    bool keyIn() const { return state_ == State::In; }
    static void Register();

  private:
    enum class State { InBowl, Rising, Held, GoingIn, In };
    st::Vec2 Poles() const;
    bool MagnetLetGo() const;

    State state_ = State::InBowl;
    st::Vec2 magnetStart_;
    bool noteFalling_ = false;
};
