#pragma once
// Something dragged and let go over its slot goes in, if it fits: no larger than the slot takes and, where
// the slot has a door, while the door stands open. Taken in, it glides onto the slot and stays there, no
// longer to be picked. Too big, or shut out, it bounces back to where it was picked up, with a wrong
// verdict. A release farther from the slot is no try: the thing stays where it was let go.
#include "engine/core/Engine.h"

class FitInSlot : public st::Component {
  public:
    st::Ref<st::Object> _item;
    st::Ref<st::Object> _slot;    // where the item comes to rest
    float _reach = 0.8f;          // a release this close to the slot is a try to put the item in
    float _maxFitScale = 1;       // the item fits only at this scale or smaller
    st::Ref<st::Object> _open;    // when set, the slot takes the item only while this is shown (a door open)
    st::Ref<st::Object> _behind;  // when set, the item taken in is drawn just under this (the shut door)

    void Update() override;
    // Taken in: gliding onto the slot or resting there, for good.
    bool fitted() const { return state_ == State::GoingIn || state_ == State::In; }
    bool resting() const { return state_ == State::In; }
    bool bouncing() const { return state_ == State::Bouncing; }
    // Whether the item, as it is now, would go in.
    bool Fits() const;
    static void Register();

  private:
    enum class State { Out, Bouncing, GoingIn, In };
    void TakeIn(st::Object& item);

    State state_ = State::Out;
    st::Vec2 from_;  // where the item was picked up
};
