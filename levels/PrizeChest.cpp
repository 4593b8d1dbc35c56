#include "levels/PrizeChest.h"

#include <algorithm>
#include <cmath>

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kHop = 0.3f;        // world units, the cast's jump for joy
constexpr float kTumbleHop = 0.5f;  // how high the chest leaves the floor as it turns over
constexpr float kBump = 0.12f;      // a tapped chest jumps this high
constexpr float kBumpSeconds = 0.25f;
constexpr float kFallTop = 5.6f;  // confetti starts above the screen and falls past its foot
constexpr float kFallBottom = -5.6f;

// A fixed spread for the i-th piece of confetti, 0..1, the same every play.
float Spread(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000) / 10000.f;
}

bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o == r.get();
}
}  // namespace

void PrizeChest::Start() {
    if (UiControllers::Instance) UiControllers::Instance->CanDrag_TxtQuestion(true);
    if (_key) keyHome_ = _key->transform.position();
    if (_chest) chestAt_ = _chest->transform.position();
    for (auto& c : _cast) castAt_.push_back(c ? c->transform.position() : st::Vec3{});
    st::SetShown(_confetti, false);
}

void PrizeChest::Update() {
    float dt = engine().deltaTime();
    if (play::Won()) {
        Celebrate(dt);
        return;
    }
    if (!Playing()) return;
    HideKey();
    if (!upright_ && tumble_ < 0 && Held(st::DeviceOrientation::PortraitUpsideDown)) tumble_ = 0;
    if (tumble_ >= 0 && !upright_)
        Tumble(dt);
    else
        Bump(dt);
    Rub(dt);
    const st::Input& in = engine().input();
    if (Is(play::Picked(), _key)) {
        if (in.pointerHeld()) play::Drag(*_key);
        if (in.pointerReleased()) LetGoOfKey();
    }
}

// The key lies behind the question wherever the screen puts the question: a taller phone shows more of
// the world above the scene, and a key placed in the world alone would lie in plain sight there.
void PrizeChest::HideKey() {
    UiControllers* ui = UiControllers::Instance.get();
    st::Object* key = _key.get();
    if (keyFound_ || !key || !ui || !ui->txt_Question) return;
    if (Is(play::Picked(), _key)) {
        keyFound_ = true;
        return;
    }
    st::Vec3 at = ui->txt_Question->transform().position();
    st::Vec2 screen = engine().screenSize();
    bool sameScreen = keyHidden_ && screen.x == screen_.x && screen.y == screen_.y;
    if (sameScreen) {
        // Moved on the same screen: a finger dragged it, and what it hid is in sight.
        if (at.x != questionAt_.x || at.y != questionAt_.y) keyFound_ = true;
        return;
    }
    st::Vec3 w = engine().camera().ScreenToWorldPoint(at);
    keyHome_ = {w.x + _keyBehindQuestion.x, w.y + _keyBehindQuestion.y, 0};
    key->transform.SetPosition(keyHome_);
    key->SetActive(true);  // only once it is behind the question
    questionAt_ = at;
    screen_ = screen;
    keyHidden_ = true;
}

// Over on its back and onto its feet: half a turn with a little hop, landing where it stood.
void PrizeChest::Tumble(float dt) {
    tumble_ = std::min(kTumbleSeconds, tumble_ + dt);
    float k = tumble_ / kTumbleSeconds;
    if (st::Object* chest = _chest.get()) {
        chest->transform.SetLocalEulerAngles({0, 0, 180 + 180 * k});
        chest->transform.SetPosition({chestAt_.x, chestAt_.y + kTumbleHop * std::sin(st::kPi * k), 0});
    }
    if (k >= 1) {
        upright_ = true;
        if (_chest) {
            _chest->transform.SetLocalEulerAngles({0, 0, 0});
            _chest->transform.SetPosition(chestAt_);
        }
    }
}

// A tapped chest jumps a little under the finger: it is heavy, and a tap does not turn it over.
void PrizeChest::Bump(float dt) {
    st::Object* chest = _chest.get();
    if (!chest) return;
    if (play::TappedOn(chest)) bump_ = 0;
    if (bump_ < 0) return;
    bump_ += dt;
    float k = std::min(1.f, bump_ / kBumpSeconds);
    chest->transform.SetPosition({chestAt_.x, chestAt_.y + kBump * std::sin(st::kPi * k), 0});
    if (k >= 1) bump_ = -1;
}

void PrizeChest::Rub(float dt) {
    if (clean()) return;
    const st::Input& in = engine().input();
    bool onLock = Is(play::Picked(), _lock);
    // Only a finger that went down on the lock rubs it; the meter still sees every frame.
    float rubbed = rub_.Step(onLock && in.pointerPressed(), onLock && in.pointerHeld(), in.pointerPosition(),
                             engine().screenSize(), dt, kRubSpeed);
    rubbed_ = std::min(_rubSeconds, rubbed_ + rubbed);
    if (st::SpriteRenderer* dust = _dust.get()) {
        dust->color.a = std::clamp(1 - rubbed_ / _rubSeconds, 0.f, 1.f);
        if (clean()) dust->gameObject().SetActive(false);
    }
}

void PrizeChest::LetGoOfKey() {
    st::Object* key = _key.get();
    st::Object* lock = _lock.get();
    if (!key || !lock) return;
    st::Vec2 at = key->transform.position().xy();
    bool onLock = drop::Distance(*key, lock->transform.position().xy()) < _reach;
    bool onChest = onLock || (_chest && drop::Distance(*key, *_chest) < 1.3f);
    if (onLock && upright_ && clean()) {
        st::Vec3 hole = lock->transform.position();
        key->transform.SetPosition({hole.x, hole.y, 0});
        key->transform.SetLocalEulerAngles({0, 0, 90});  // turned in the lock
        play::TakePick();
        Verdict(true);
        return;
    }
    if (!onChest) return;  // put down somewhere else, it stays there
    // Into a clogged lock, or a chest on its lid: it will not turn.
    key->transform.SetPosition(keyHome_);
    play::TakePick();
    play::Verdict(false, at);
}

void PrizeChest::Celebrate(float dt) {
    if (party_ == 0) {
        // The question has been answered: it leaves the stage to the celebration, wherever it was dragged.
        UiControllers* ui = UiControllers::Instance.get();
        if (ui && ui->txt_Question) ui->txt_Question->gameObject().SetActive(false);
    }
    party_ += dt;
    st::SetShown(_confetti, true);
    if (st::Object* confetti = _confetti.get()) {
        int n = confetti->transform.childCount();
        float span = kFallTop - kFallBottom;
        for (int i = 0; i < n; ++i) {
            st::Transform& piece = confetti->transform.GetChild(i)->gameObject().transform;
            float speed = 1.4f + 1.6f * Spread(i, 1);
            float y = kFallTop - std::fmod(Spread(i, 2) * span * 0.6f + speed * party_, span);
            float x = -2.7f + 5.4f * Spread(i, 3) +
                      0.25f * std::sin(party_ * (2 + 2 * Spread(i, 4)) + 6 * Spread(i, 5));
            piece.SetPosition({x, y, 0});
            piece.SetLocalEulerAngles({0, 0, party_ * (200 + 300 * Spread(i, 6)) * (i % 2 ? 1.f : -1.f)});
        }
    }
    for (size_t i = 0; i < _cast.size() && i < castAt_.size(); ++i)
        if (st::Object* c = _cast[i].get()) {
            float phase = party_ * 2.2f + 0.37f * static_cast<float>(i);
            float up = kHop * std::fabs(std::sin(st::kPi * phase));
            c->transform.SetPosition({castAt_[i].x, castAt_[i].y + up, 0});
        }
}

void PrizeChest::Register() {
    ST_REGISTER(PrizeChest, _chest, _lock, _dust, _key, _confetti, _cast, _rubSeconds, _reach,
                _keyBehindQuestion);
}
