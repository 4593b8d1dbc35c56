#include "levels/Flutter.h"

#include <cmath>

#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void Flutter::Start() {
    if (auto* sr = gameObject().GetComponent<st::SpriteRenderer>()) open_ = sr->sprite;
    t_ = 0;
}

bool Flutter::beating() const {
    float burst = 2 * static_cast<float>(beats) * beatSeconds;
    float cycle = burst + restSeconds;
    if (cycle <= 0 || beatSeconds <= 0) return false;
    // On the screen's idle steps, as every idle motion moves, so a still frame stays still.
    float idle = engine().IdleTime(t_);
    if (idle < 0) return false;  // before the first idle step: at rest
    float phase = std::fmod(idle, cycle);
    return phase < burst && static_cast<int>(phase / beatSeconds) % 2 == 0;
}

void Flutter::Update() {
    auto* sr = gameObject().GetComponent<st::SpriteRenderer>();
    if (!sr || !_beat || !open_) return;
    t_ += engine().deltaTime();
    const st::Sprite* want = beating() ? _beat : open_;
    if (sr->sprite != want) sr->sprite = want;
}

void Flutter::Register() {
    ST_REGISTER(Flutter, _beat, beatSeconds, beats, restSeconds);
}
