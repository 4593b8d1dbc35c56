/*
 * Chooses the backdrop for a level once, at start, and sways objects a little every frame. The
 * level number comes from the play controller when one exists, otherwise from the saved
 * `levelPlay`. Drift takes its resting place in Start, and each Update sets the position from that
 * place, not from the last one, so rounding never adds up.
 */
#include "core/LevelBackground.h"

#include <algorithm>
#include <cmath>

#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"

void LevelBackground::Start() {
    int level = GameControllers::Instance ? GameControllers::Instance->_level
                                          : engine().settings().GetInt(KeySave::levelPlay, 0);
    auto* sr = gameObject().GetComponent<st::SpriteRenderer>();
    if (const st::Sprite* s = For(level); sr && s) sr->sprite = s;
}

const st::Sprite* LevelBackground::For(int level) const {
    if (backgrounds.empty()) return nullptr;
    int per = std::max(1, levelsPerBackground);
    // With 5 levels a picture and 3 pictures, level 7 gives group 1, while level 40 gives 8, held
    // to 2.
    int group = std::clamp(level / per, 0, static_cast<int>(backgrounds.size()) - 1);
    return backgrounds[static_cast<size_t>(group)];
}

void LevelBackground::Register() {
    ST_REGISTER(LevelBackground, backgrounds, levelsPerBackground);
}

void Drift::Start() {
    rest_ = transform().localPosition();
    t_ = 0;
}

void Drift::Update() {
    if (period <= 0) return;
    t_ = std::fmod(t_ + engine().deltaTime(), period);
    // In idle steps and whole screen pixels.
    float a = 2 * 3.14159265f * (phase + engine().IdleTime(t_) / period);
    float ppu = engine().camera().pixelsPerUnit();
    auto snap = [ppu](float v) { return ppu > 0 ? std::round(v * ppu) / ppu : v; };
    // The vertical sine runs twice as fast, which draws the eight: at a quarter turn x is at its
    // full swing and y is back at rest.
    transform().SetLocalPosition(
        {rest_.x + snap(amplitude.x * std::sin(a)), rest_.y + snap(amplitude.y * std::sin(2 * a)), rest_.z});
}

void Drift::Register() {
    ST_REGISTER(Drift, amplitude, period, phase);
}
