#pragma once
// The play screen's backdrop: one picture for each group of levels, so moving on to a new group looks
// like a new place.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

class LevelBackground : public st::Component {
public:
    std::vector<const st::Sprite*> backgrounds;
    int levelsPerBackground = 5;
    void Start() override;
    // The picture for a 0-based level index; past the last group the last picture stays.
    const st::Sprite* For(int level) const;
    static void Register();
};

// A slow idle sway: the object wanders about its resting place on a lazy figure of eight.
class Drift : public st::Component {
public:
    st::Vec2 amplitude{0.3f, 0.2f};  // world units
    float period = 9;                // seconds for one round
    float phase = 0;                 // 0..1, so several drifts do not move together
    void Start() override;
    void Update() override;
    static void Register();

private:
    st::Vec3 rest_;
    float t_ = 0;
};
