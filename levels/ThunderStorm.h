#pragma once
// A storm out of the window: each lightning flash is seen at once, and its thunder (a burst, a rattle of
// the window and a clap) comes `_secondsPerKm` seconds later for every kilometre the storm is away, as
// sound does. The flashes repeat with a calm after each boom. The answer keypad takes the storm's distance
// only once a boom has been heard, so that no guess before the thunder counts; a wrong answer brings a new
// storm at another distance. A wall clock ticks the seconds for counting.
#include "engine/core/Engine.h"

class BtnProcess_3;
class SoundCue;

class ThunderStorm : public st::Component {
  public:
    static constexpr int kNoAnswer = -1;  // no typed number matches it

    st::Ref<BtnProcess_3> _keypad;
    st::Ref<st::Object> _flash;   // the lit sky in the window
    st::Ref<st::Object> _boom;    // the thunder's burst, shown while it rolls
    st::Ref<st::Object> _window;  // rattles with the thunder
    st::Ref<st::Object> _hand;    // the clock's second hand
    st::Ref<SoundCue> _thunder;   // played at each boom
    int _minKm = 1;
    int _maxKm = 6;
    float _secondsPerKm = 3;
    float _firstFlash = 1.5f;  // seconds from the storm's start to its first flash
    float _calm = 3;           // seconds from a boom to the next flash
    float _flashSeconds = 0.3f;
    float _boomSeconds = 0.7f;

    void Start() override;
    void Update() override;
    // The storm's distance, 0 until its first flash.
    int km() const { return km_; }
    bool heard() const { return heard_; }
    bool flashing() const { return sinceFlash_ >= 0 && sinceFlash_ < _flashSeconds; }
    bool booming() const { return sinceBoom_ >= 0 && sinceBoom_ < _boomSeconds; }
    // Starts a storm at a distance other than the last one's.
    void NewStorm();
    static void Register();

  private:
    void Strike();
    void Show();

    int km_ = 0, last_ = 0;
    bool heard_ = false;
    double untilFlash_ = 0;  // seconds to the next flash
    double untilBoom_ = -1;  // seconds to the thunder of the last flash, negative when none is on its way
    double sinceFlash_ = -1, sinceBoom_ = -1;
    double clock_ = 0;
};
