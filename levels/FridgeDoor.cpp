/*
 * Swings a door between its shut and open objects when the pointer is released with either one as
 * the pick, and reports a win when it shuts on fitted content.
 */
#include "levels/FridgeDoor.h"

#include "core/GameControllers.h"
#include "engine/core/Registry.h"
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
    GameControllers* c = GameControllers::Instance.get();
    // Once the level's check is complete the door no longer reacts, so the final picture stays.
    if (!c || c->_checkComplete || !engine().input().pointerReleased() || !c->_curentObject) return;
    st::Object* picked = c->_curentObject.get();
    // Both objects are accepted, whichever one is shown.
    if (picked != _closed.get() && picked != _open.get()) return;
    c->_curentObject = nullptr;  // one release, one swing
    open_ = !open_;
    Show();
    if (!open_ && _content && _content->fitted()) c->EffectCheck(true, {0, 0}, true);
}

void FridgeDoor::Register() {
    st::ClassRegistry::Get()
        .Add<FridgeDoor>("FridgeDoor")
        .Field("_closed", &FridgeDoor::_closed)
        .Field("_open", &FridgeDoor::_open)
        .Field("_content", &FridgeDoor::_content);
}
