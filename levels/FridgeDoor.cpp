#include "levels/FridgeDoor.h"

#include "core/Play.h"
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
    if (!play::Playing()) return;
    st::Object* picked = play::Released();
    if (!picked || (picked != _closed.get() && picked != _open.get())) return;
    play::TakePick();  // one release, one swing
    open_ = !open_;
    Show();
    if (!open_ && _content && _content->fitted()) play::Verdict(true);
}

void FridgeDoor::Register() {
    st::ClassRegistry::Get()
        .Add<FridgeDoor>("FridgeDoor")
        .Field("_closed", &FridgeDoor::_closed)
        .Field("_open", &FridgeDoor::_open)
        .Field("_content", &FridgeDoor::_content);
}
