#pragma once
// A picture that is not the answer rocks for a moment and clicks when it is tapped, so a decoy answers a
// finger and never reads as broken, with no wrong verdict and nothing spent. A drag across it does nothing.
// Levels give it to a decoy that needs a sound or a line of its own; every other quiet tap gets one from
// DefaultTapWobble.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

class TapWobble : public st::Component {
  public:
    float degrees = 9;  // the first swing; it dies away over `seconds`
    float seconds = 0.4f;
    float hz = 6;
    const st::AudioClip* clip = nullptr;  // its own sound; the click when none
    // What the object says when tapped, in each language (none: it only rocks).
    std::string _strLine1;
    std::string _strLine2;
    st::Ref<st::Object> _line;  // the label template the line is shown in
    // Rocks at its own taps; one that DefaultTapWobble gave is rocked by it alone, after the level had its
    // say.
    bool byTap = true;

    void Update() override;
    // Rocks from where it rests now, clicks and says its line.
    void Rock();
    bool wobbling() const { return t_ >= 0; }
    static void Register();

  private:
    void Say();
    float t_ = -1;  // time into the wobble, negative while still
    float baseZ_ = 0;
    float written_ = 0;  // the turn the wobble last gave, to notice another hand turning the object
};
