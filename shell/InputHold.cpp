#include "shell/InputHold.h"

#include "engine/core/RegisterClass.h"
#include "engine/core/Input.h"

void InputHold::Awake() {
    if (onSceneChangeOnly && engine().frameCount() == 0) {
        gameObject().SetActive(false);
        return;
    }
    engine().input().Hold();
    holding_ = true;
    downs_ = engine().input().fingerDowns();
    lastDown_ = engine().time();
    Invoke<&InputHold::Let>(seconds);
}

void InputHold::Update() {
    if (!holding_ || downs_ == engine().input().fingerDowns()) return;
    downs_ = engine().input().fingerDowns();
    lastDown_ = engine().time();
}

void InputHold::OnDestroy() {
    if (holding_) engine().input().Release();
    holding_ = false;
}

void InputHold::Let() {
    if (double still = engine().time() - lastDown_; holding_ && still < quiet) {
        Invoke<&InputHold::Let>(static_cast<float>(quiet - still));
        return;
    }
    if (holding_) engine().input().Release();
    holding_ = false;
    if (hideAfter) gameObject().SetActive(false);
}

void ScreenExit::Awake() {
    engine().WatchSceneChanges(true);
    watching_ = true;
}

void ScreenExit::Update() {
    if (leaving_ || !engine().sceneAsked()) return;
    leaving_ = true;
    // Held until this screen is gone; the next one's cover takes the hold over in the same step.
    engine().input().Hold();
    engine().HoldSceneChange();
    holdingScene_ = true;
    if (st::Object* c = cover.get()) {
        c->SetActive(true);
        // Its way in left it see-through; the way out starts from there and ends opaque.
        if (auto* g = c->GetComponent<st::UiGraphic>()) g->color.a = 1;
        if (auto* anim = c->GetComponent<st::UiAnim>()) {
            anim->autoplay.clear();  // a cover hidden before its first frame would start its way in now
            anim->Play(state);
        }
    }
    Invoke<&ScreenExit::Go>(seconds);
}

void ScreenExit::Go() {
    if (holdingScene_) engine().ReleaseSceneChange();
    holdingScene_ = false;
}

void ScreenExit::OnDestroy() {
    Go();
    if (leaving_) engine().input().Release();
    leaving_ = false;
    if (watching_) engine().WatchSceneChanges(false);
    watching_ = false;
}

void ScreenExit::Register() {
    ST_REGISTER(ScreenExit, cover, state, seconds).Method("Go", &ScreenExit::Go);
}

void InputHold::Register() {
    ST_REGISTER(InputHold, seconds, onSceneChangeOnly, hideAfter, quiet).Method("Let", &InputHold::Let);
}
