#pragma once
// A door opened and shut by a tap, or by a drag that starts on it. Shut with its content inside, the
// level is won; shut on an empty shelf, it is only a shut door.
#include "engine/core/Engine.h"

class FitInSlot;

class FridgeDoor : public st::Component {
  public:
    st::Ref<st::Object> _closed;  // the shut door, over the inside
    st::Ref<st::Object> _open;    // the door swung open, beside the inside
    st::Ref<FitInSlot> _content;  // what must be in when the door shuts

    void Start() override;
    void Update() override;
    bool isOpen() const { return open_; }
    static void Register();

  private:
    void Show();
    bool open_ = false;
};
