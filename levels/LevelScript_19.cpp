/*
 * Runs a three-way race in which two runners advance by elapsed time and the third only by button
 * presses. Start stores the starting places and calls Init, which a lost race calls again after a
 * delay. ClickButton first starts the race and from then on moves the bunny, while Update moves
 * the other two, follows the fingers that hold them and checks the finish. The flags _isStarted
 * and _canClick tie the button to Update.
 */
#include "levels/LevelScript_19.h"

#include "core/LocalText.h"
#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kMonkeySpeed = 1.0f;
constexpr float kPonySpeed = 1.5f;
// At one step per 0.15 seconds the bunny makes at most about 1.33 units a second, which is more
// than the monkey's 1.0 but less than the pony's 1.5.
constexpr float kBunnyStep = 0.2f;
constexpr float kHoldReach = 0.5f;
constexpr float kFinishX = 1.5f;
constexpr float kResetDelay = 1.0f;
// The button takes at most one step per this many seconds: no finger taps that fast anyway, and it keeps
// a tapping machine from out-running the pony (which needs more than 7.5 steps a second).
constexpr double kMinStepGap = 0.15;
// The button's captions, English and Turkish.
constexpr const char* kCaptionReady[] = {"Start", "Ba\u015fla"};
constexpr const char* kCaptionRunning[] = {"Go", "Ko\u015f"};
}  // namespace

void LevelScript_19::Start() {
    const st::Ref<st::Object>* runners[] = {&_Monkey, &_Pony, &_Bunny};
    // The places must be stored before Init runs, because Init moves each runner to its stored
    // place.
    for (int i = 0; i < 3; ++i)
        if (st::Object* r = runners[i]->get()) _tempPos[i] = r->transform.position().xy();
    Init();
}

void LevelScript_19::Init() {
    _isStarted = false;
    _canClick = true;
    if (st::UiText* t = _txtShowButton.get()) LocalText::Show(*t, kCaptionReady[0], kCaptionReady[1]);
    // A reset drops both holds, even under a finger that is still down; that finger must come down
    // again to hold a runner.
    _canMoveMonkey = _canMovePony = true;
    idMonkey = idPony = -1;
    const st::Ref<st::Object>* runners[] = {&_Monkey, &_Pony, &_Bunny};
    for (int i = 0; i < 3; ++i)
        if (st::Object* r = runners[i]->get()) r->transform.SetPosition({_tempPos[i].x, _tempPos[i].y, 0});
}

void LevelScript_19::ClickButton() {
    if (!_canClick) return;
    if (!_isStarted) {
        _isStarted = true;
        if (st::UiText* t = _txtShowButton.get()) LocalText::Show(*t, kCaptionRunning[0], kCaptionRunning[1]);
        // The press that starts the race moves nothing; steps begin with the next press.
        return;
    }
    double now = engine().time();
    // A negative _lastStep means no step has been taken yet, so the first one is never refused.
    if (_lastStep >= 0 && now - _lastStep < kMinStepGap) return;
    _lastStep = now;
    if (st::Object* b = _Bunny.get()) {
        st::Vec3 p = b->transform.position();
        b->transform.SetPosition({p.x + kBunnyStep, p.y, 0});
    }
}

void LevelScript_19::TakeHold(bool& canMove, int& holder, const st::Object& runner, st::Vec2 w,
                              int fingerId) {
    // A second finger on a runner already held becomes its holder, and from then on only that
    // finger's lift frees the runner.
    if (drop::Distance(runner, w) < kHoldReach) {
        canMove = false;
        holder = fingerId;
    }
}

void LevelScript_19::LetGo(bool& canMove, int holder) {
    if (canMove) return;
    for (const st::Touch& t : engine().input().touches())
        if (t.fingerId == holder && t.phase == st::TouchPhase::Ended) canMove = true;
}

void LevelScript_19::Update() {
    st::Object *monkey = _Monkey.get(), *pony = _Pony.get(), *bunny = _Bunny.get();
    if (!play::Playing() || !monkey || !pony || !bunny) return;
    if (_isStarted) {
        float dt = engine().deltaTime();
        if (_canMoveMonkey) monkey->transform.Translate({kMonkeySpeed * dt, 0, 0});
        if (_canMovePony) pony->transform.Translate({kPonySpeed * dt, 0, 0});
    }
    // Fingers are followed before the start too: a runner held when the race starts stays held.
    const st::Input& in = engine().input();
    if (in.touchCount() >= 1) {
        for (const st::Touch& t : in.touches()) {
            if (t.phase != st::TouchPhase::Began) continue;  // sliding onto a runner holds nothing
            st::Vec3 w = engine().camera().ScreenToWorldPoint({t.position.x, t.position.y, 10});
            TakeHold(_canMoveMonkey, idMonkey, *monkey, w.xy(), t.fingerId);
            TakeHold(_canMovePony, idPony, *pony, w.xy(), t.fingerId);
        }
        // Only a lifted finger lets go; a cancelled one keeps holding.
        LetGo(_canMoveMonkey, idMonkey);
        LetGo(_canMovePony, idPony);
    }
    if (!_isStarted) return;
    // The losing check comes first, so a frame in which the bunny crosses together with a rival
    // counts as lost.
    if (monkey->transform.position().x > kFinishX || pony->transform.position().x > kFinishX) {
        _isStarted = false;
        // The button stays dead until Init runs, so no press can restart the race from the finish.
        _canClick = false;
        play::Verdict(false);
        Invoke<&LevelScript_19::Init>(kResetDelay);
    } else if (bunny->transform.position().x > kFinishX) {
        play::Verdict(true);
    }
}

void LevelScript_19::Register() {
    ST_REGISTER(LevelScript_19, _Monkey, _Pony, _Bunny, _txtShowButton)
        .Method("ClickButton", &LevelScript_19::ClickButton)
        .Method("Init", &LevelScript_19::Init);
}
