/*
 * Fades three sky layers by the sun's height and tests that height when the pointer is released.
 * Update sets the sky before it checks for play, so the sky matches the sun even while play is
 * off.
 */
#include "levels/LevelScript_8.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kSunStart = -1.0f;  // the sun's place in the template
constexpr float kHorizon = -5.0f;
void SetAlpha(const st::Ref<st::SpriteRenderer>& r, float a) {
    if (r) r->color.a = std::clamp(a, 0.f, 1.f);
}
}  // namespace

float LevelScript_8::Daylight(float sunLocalY) {
    return std::clamp((sunLocalY - kHorizon) / (kSunStart - kHorizon), 0.f, 1.f);
}

void LevelScript_8::SetSky(float day) {
    SetAlpha(_skyDay, day);
    // Peaks at day 0.4, a sun at y -3.4. The 1.6 gain, clamped, keeps it opaque from 0.25 to 0.55,
    // and it fades out at 0 and 0.8.
    SetAlpha(_skyDusk, 1.6f * (1 - std::abs(day - 0.4f) / 0.4f));  // strongest a little above the hills
    SetAlpha(_stars, (0.3f - day) / 0.3f);
}

void LevelScript_8::Update() {
    if (_theSun) SetSky(Daylight(_theSun->transform.localPosition().y));
    if (!play::Playing() || !_theSun || !engine().input().pointerReleased()) return;
    if (!(_theSun->transform.localPosition().y < -5)) return;
    if (auto* r = _owl ? _owl->GetComponent<st::SpriteRenderer>() : nullptr) r->sprite = _spriteWake;
    play::Verdict(true);
}

void LevelScript_8::Register() {
    ST_REGISTER(LevelScript_8, _theSun, _owl, _spriteWake, _skyDay, _skyDusk, _stars);
}
