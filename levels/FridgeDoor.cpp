/*
 * Swings a door by flipping open_ on a release of either door picture, and judges the level at
 * that moment.
 */
#include "levels/FridgeDoor.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/FitInSlot.h"

void FridgeDoor::Start() {
    open_ = false;
    Show();
}

void FridgeDoor::Show() {
    st::SetShown(_closed, !open_);
    st::SetShown(_open, open_);
}

void FridgeDoor::Update() {
    if (!play::Playing()) return;
    st::Object* picked = play::Released();
    if (!picked || (picked != _closed.get() && picked != _open.get())) return;
    play::TakePick();  // one release, one swing
    open_ = !open_;
    Show();
    // Tested after the flip, so content fitted while the door stands open wins nothing until it is
    // shut.
    if (!open_ && _content && _content->fitted()) play::Verdict(true);
}

void FridgeDoor::Register() {
    ST_REGISTER(FridgeDoor, _closed, _open, _content);
}
