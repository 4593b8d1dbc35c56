#pragma once
// The screen is a camera's viewfinder, and a phone's camera is on its back: what it shows follows how the
// phone is held. Upright it sees the hedge and the lawn, laid flat on its back the grass at one's feet,
// and held screen down over one's head the sky. The shutter takes what is in view: the sky is the right
// photo, anything else a wrong try, and the level goes on.
#include "mechanics/TiltLevel.h"

class SkyCamera : public TiltLevel {
  public:
    enum class View { Ahead, Down, Up };
    static constexpr float kFlashSeconds = 0.35f;

    st::Ref<st::Object> _viewAhead;  // held upright, or any way not named below
    st::Ref<st::Object> _viewDown;   // face up: the camera looks at the ground
    st::Ref<st::Object> _viewUp;     // face down: the camera looks at the sky
    st::Ref<st::Object> _shutter;
    st::Ref<st::Object> _flash;       // a white sheet over the view, faded out after each photo
    st::Ref<st::Object> _photoAhead;  // the last photo's thumbnail, one for each view
    st::Ref<st::Object> _photoDown;
    st::Ref<st::Object> _photoUp;

    void Start() override;
    void Update() override;
    View view() const { return view_; }
    int photos() const { return photos_; }
    static void Register();

  private:
    View Looking() const;
    void Show(View v);
    void Snap();

    View view_ = View::Ahead;
    int photos_ = 0;
    float flash_ = 0;  // seconds of flash left
};
