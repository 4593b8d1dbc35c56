#pragma once
// The last level: the prize chest calls back three tricks of the game. It stands on its lid, and turning
// the phone upside down tumbles it the right way up; dust clogs its lock until a finger rubs it clean; and
// its key lies under the question's words, out of a finger's reach until the question is dragged aside.
// The key dropped on a clean lock of the upright chest opens it and the celebration plays: the trophy
// rises, confetti falls and the cast of earlier levels hops. Dropped on the chest before, it is a wrong
// try and goes back.
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/RubMeter.h"
#include "mechanics/TiltLevel.h"

class PrizeChest : public TiltLevel {
  public:
    static constexpr float kRubSpeed = 0.1f;  // screen sizes per second
    static constexpr float kTumbleSeconds = 0.6f;

    st::Ref<st::Object> _chest;
    st::Ref<st::Object> _lock;          // on the chest, turned with it
    st::Ref<st::SpriteRenderer> _dust;  // over the lock; fades as it is rubbed
    st::Ref<st::Object> _key;
    st::Ref<st::Object> _confetti;               // its children fall once the chest is open
    std::vector<st::Ref<st::Object>> _cast;      // they hop once the chest is open
    float _rubSeconds = 1.2f;                    // of rubbing to clean the lock
    float _reach = 0.7f;                         // a key let go this close to the lock goes in
    st::Vec2 _keyBehindQuestion{1.35f, -0.14f};  // world units from the question's middle

    void Start() override;
    void Update() override;
    bool upright() const { return upright_; }
    bool clean() const { return rubbed_ >= _rubSeconds - RubMeter::kSlack; }
    float rubbed() const { return rubbed_; }
    static void Register();

  private:
    void HideKey();
    void Tumble(float dt);
    void Bump(float dt);
    void Rub(float dt);
    void LetGoOfKey();
    void Celebrate(float dt);

    bool upright_ = false;
    float tumble_ = -1;  // seconds into the tumble, negative before it
    float rubbed_ = 0;
    float bump_ = -1;  // seconds into a tapped chest's jump
    float party_ = 0;  // seconds since the chest opened
    st::Vec3 keyHome_;
    // Where the question rested when the key was put behind it, and on what screen: the key follows a
    // new layout (a turned or resized window) until the question is dragged or the key taken.
    st::Vec3 questionAt_;
    st::Vec2 screen_;
    bool keyHidden_ = false, keyFound_ = false;
    st::Vec3 chestAt_;
    std::vector<st::Vec3> castAt_;
    RubMeter rub_;
};
