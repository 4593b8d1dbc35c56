/*
 * Moves an item through a few states: a release within reach of the slot either sends it gliding
 * in, which ends in In for good, or bounces it back to where it was grabbed. Update drives both
 * glides and decides by Fits, which looks at the item's scale and the optional opening. Only a
 * misfit gives a verdict here.
 */
#include "mechanics/FitInSlot.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kSettled = 0.01f;  // this close, a glide ends on its point
constexpr float kScaleSlack = 1e-4f;  // a pinch that stopped on the bound still counts as at the bound
}  // namespace

bool FitInSlot::Fits() const {
    const st::Object* item = _item.get();
    // Only the x scale is read, so the item is expected to be scaled evenly.
    if (!item || item->transform.localScale().x > _maxFitScale + kScaleSlack) return false;
    return !_open || _open->activeInHierarchy();
}

void FitInSlot::Update() {
    st::Object* item = _item.get();
    st::Object* slot = _slot.get();
    if (!play::InPlay() || !item || !slot || state_ == State::In) return;
    float dt = engine().deltaTime();
    st::Vec2 goal = slot->transform.position().xy();
    if (state_ == State::GoingIn) {
        // Each step covers a share of what is left, about 0.08 at 60 frames a second, so the glide
        // slows down and needs the threshold and the snap to end.
        if (drop::GlideArrived(*item, goal, 5 * dt, kSettled)) {
            item->transform.SetPosition({goal.x, goal.y, 0});
            state_ = State::In;
        }
        return;
    }
    // Stands after the glide, so a win by itself stops new grabs and bounces but not an item
    // already accepted.
    if (play::Won()) return;
    const st::Input& in = engine().input();
    bool picked = play::Picked() == item;
    if (in.pointerPressed() && picked) {
        // A new grab ends a bounce where it is.
        from_ = item->transform.position().xy();
        state_ = State::Out;
    }
    if (state_ == State::Bouncing && drop::GlideArrived(*item, from_, 10 * dt, kSettled)) {
        item->transform.SetPosition({from_.x, from_.y, 0});
        state_ = State::Out;
    }
    // A drop out of reach is no attempt: the item stays there without a verdict.
    if (!in.pointerReleased() || !picked || drop::Distance(*item, goal) > _reach) return;
    if (Fits()) {
        TakeIn(*item);
    } else {
        state_ = State::Bouncing;
        play::Verdict(false, item->transform.position().xy());
    }
}

void FitInSlot::TakeIn(st::Object& item) {
    state_ = State::GoingIn;
    // Dragging and scaling end here so that the pointer does not work against the glide.
    if (auto* a = item.GetComponent<AnswerManagers>()) a->_canDrag = a->_canScale = false;
    if (auto* box = item.GetComponent<st::Collider2D>()) box->enabled = false;
    auto* r = item.GetComponent<st::SpriteRenderer>();
    auto* door = _behind ? _behind->GetComponent<st::SpriteRenderer>() : nullptr;
    if (r && door) {
        r->sortingLayer = door->sortingLayer;
        // One below the door in the same layer draws the item behind it: a door at 5 puts the item
        // at 4.
        r->sortingOrder = door->sortingOrder - 1;
    }
}

void FitInSlot::Register() {
    ST_REGISTER(FitInSlot, _item, _slot, _reach, _maxFitScale, _open, _behind);
}
