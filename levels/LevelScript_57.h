#pragma once
// Played in landscape-left: left alone, the loose object slides to the target and gets there first, a
// wrong try that puts it back and pauses the level for a second. Held by a finger it stays still, and the
// other object, hidden until then, comes out and slides there instead for the win. Turned any other way,
// nothing moves.
#include "mechanics/TiltLevel.h"

class LevelScript_57 : public TiltLevel {
  public:
    static constexpr float kReach = 0.5f;        // within this of the target (included) an object is there
    static constexpr float kPauseAfterMiss = 1;  // seconds

    st::Ref<st::Object> _objectCanDrag;
    st::Ref<st::Object> _objectDone;
    st::Vec2 _posTarget{-2, 0};
    // Optional: a picture that stands for the hidden object (a peek of it) and goes when it comes out.
    st::Ref<st::Object> _objectHint;

    void Start() override;
    void Update() override;
    // Lets the level run again after a miss (the delayed call "Ok").
    void Ok();
    static void Register();

  private:
    bool Holding() const;
    st::Vec2 StartOfLoose() const;

    st::Vec2 _startLoose;  // where the loose object stood, for a template without a saved position
    // Opened with the phone already turned, nothing slides before the player's first touch or a turn away:
    // the loose object would otherwise get there before the question is read.
    bool _waitForFinger = false;
};
