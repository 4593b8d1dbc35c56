#include "core/GameControllers.h"

#include <algorithm>

#include "core/KeySave.h"
#include "core/ShellHooks.h"
#include "core/UiControllers.h"
#include "core/VerdictMark.h"
#include "engine/core/RegisterClass.h"
#include "engine/pointer/PointerPick.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"

void GameControllers::Awake() {
    if (!Instance) Instance = this;
    engine().input().multiTouchEnabled = true;
    engine().targetFrameRate = 60;
}

void GameControllers::Start() {
    _level = engine().settings().GetInt(KeySave::levelPlay, 0);
    InitLevel(_level);
    GetKey();
    st::SetShown(panelsaltarsin, false);
    if (btClosesaltarsin) btClosesaltarsin->AddListener([this] { Closepanelsaltarsin(); });
    st::SetShown(panelVideos, false);
    if (btShowPanelADS) btShowPanelADS->AddListener([this] { ShowPanelADS(); });
    if (btClosePanelADS) btClosePanelADS->AddListener([this] { ClosePanelADS(); });
    st::SetShown(panelskip, false);
    if (btShowPanelskip) btShowPanelskip->AddListener([this] { ShowPanelskip(); });
    if (btClosePanelskip) btClosePanelskip->AddListener([this] { ClosePanelskip(); });
}

void GameControllers::Update() {
    const st::Input& in = engine().input();
    if (in.pointerHeld() || in.pointerReleased()) lastTouch_ = in.pointerPosition();
    if (in.pointerReleased()) releasedAt_ = engine().time();
    if (!engine().input().pointerPressed()) return;
    EffectTouch();
    TouchDown();
}

void GameControllers::InitLevel(int Lv) {
    _stopDrag = false;
    LetPayoffGo();
    levelPayoff_ = -1;  // the new level's payoff sets its own as it is made
    if (UiControllers* ui = UiControllers::Instance.get()) {
        // The level after the last is never played: the game is complete there.
        if (Lv >= static_cast<int>(_ArrLevel.size()))
            ui->UI_OnGameComplete();
        else
            ui->UI_OnGamePlay();
    }
    _checkFalse = _checkComplete = _checkDone = false;
    winKept_ = false;
    wrongVerdicts = 0;
    ShowTipPrice();
    if (LevelExists(Lv)) {
        if (st::Object* level = _ArrLevel[static_cast<size_t>(Lv)].get())
            _objectLevel = engine().Instantiate(*level, {0, 0, 0}, {0, 0, 0});
    }
}

void GameControllers::EffectCheck(bool check, st::Vec2 Pos, bool toWorld) {
    if (_checkComplete) return;
    if (toWorld) {
        st::Vec3 s = engine().camera().WorldToScreenPoint({Pos.x, Pos.y, 0});
        Pos = {s.x, s.y};
    }
    if (check) {
        _checkComplete = true;
        CloseOffers();
        KeepWin();
        SpawnEffect(_effectRight, Pos);
        MarkTouched(_markRight);
        Invoke<&GameControllers::ProcessCompleteLv>(completeDelay());
        // A level's own payoff plays out before the card covers it, fingers held: a tap then would only
        // be lost under the card, or undo what is being shown.
        if (levelPayoff_ >= 0 && !payoffHeld_) engine().input().Hold();
        payoffHeld_ = payoffHeld_ || levelPayoff_ >= 0;
    } else {
        _checkFalse = true;
        ++wrongVerdicts;
        SpawnEffect(_effectWrong, Pos);
        MarkTouched(_markWrong);
    }
}

void GameControllers::SpawnEffect(const st::Ref<st::Object>& effect, st::Vec2 pos) {
    if (!effect) return;
    st::Object* made = engine().Instantiate(*effect, {pos.x, pos.y, 0}, {0, 0, 0});
    // At the gameplay panel's origin whatever the position was, unless a touch decided: then where the
    // finger was, so the badge reads as the answer to that touch.
    st::Object* panel = UiControllers::Instance ? UiControllers::Instance->_panelGamePlay.get() : nullptr;
    if (panel) made->transform.SetParent(&panel->transform, true);
    made->transform.SetLocalPosition({0, 0, 0});
    auto touch = DecidingTouch();
    if (!touch) return;
    st::Vec2 at = InsideScreen(*made, *touch);
    // On the panel an effect is placed in screen pixels; without one, in the world.
    made->transform.SetPosition(panel ? st::Vec3{at.x, at.y, 0}
                                      : engine().camera().ScreenToWorldPoint({at.x, at.y, 0}));
}

// The finger that decided the verdict: down now, lifted this frame, or lifted a moment ago (the answer
// glided home since). None for a verdict no touch gave (a shake, a turn, a timer).
std::optional<st::Vec2> GameControllers::DecidingTouch() const {
    const st::Input& in = engine().input();
    if (in.pointerHeld() || in.pointerReleased()) return in.pointerPosition();
    if (releasedAt_ >= 0 && engine().time() - releasedAt_ <= kMarkSeconds) return lastTouch_;
    return std::nullopt;
}

// The screen point `at` moved so that the effect's picture lies inside the screen.
st::Vec2 GameControllers::InsideScreen(st::Object& effect, st::Vec2 at) const {
    const st::Camera& cam = engine().camera();
    st::Vec2 half{0, 0};
    if (auto* sr = effect.GetComponent<st::SpriteRenderer>(); sr && sr->sprite)
        half = sr->sprite->size * (cam.pixelsPerUnit() * 0.5f);
    float w = cam.screenWidth(), h = cam.screenHeight();
    auto fit = [](float v, float margin, float size) {
        return margin * 2 >= size ? size * 0.5f : std::clamp(v, margin, size - margin);
    };
    return {fit(at.x, half.x, w), fit(at.y, half.y, h)};
}

// The verdict is about what the finger touched when it came soon after: the finger is still down, or
// the answer has only glided home since. A picture as big as the screen is the level itself and is
// left alone.
void GameControllers::MarkTouched(const st::Ref<st::Object>& mark) {
    st::Object* t = touched_.get();
    if (!mark || !t || !t->activeInHierarchy()) return;
    const st::Input& in = engine().input();
    // A release at 10.0 s still earns a mark at 11.2 s but not at 11.6 s.
    if (!in.pointerHeld() && !in.pointerReleased() && engine().time() - releasedAt_ > kMarkSeconds) return;
    if (auto* sr = t->GetComponent<st::SpriteRenderer>(); sr && sr->sprite) {
        // A picture of 5 by 4 world units is exactly 20 and still marked; 5 by 5 is not. Objects
        // without a sprite skip this limit.
        st::Vec2 size = sr->bounds().size();
        if (size.x * size.y > kMarkLargestArea) return;
    }
    if (VerdictMark* old = mark_.get()) {
        old->Settle();
        engine().Destroy(&old->gameObject());
    }
    st::Object* made = engine().Instantiate(*mark, t->transform.position(), {0, 0, 0});
    mark_ = made->GetComponent<VerdictMark>();
    if (VerdictMark* m = mark_.get()) m->Mark(*t);
}

// Saved at once: a player who quits at the complete panel keeps the win. The next-level button then
// finds it kept and does not count it again.
void GameControllers::KeepWin() {
    st::SettingsStore& store = engine().settings();
    int w = store.GetInt(KeySave::levelWin, 0);
    // Level 4 with 4 saved gives 5; replaying level 2 leaves the 4 alone. winKept_ is set either
    // way.
    if (_level >= w) {
        store.SetInt(KeySave::levelWin, SavedPlus(w, 1));
        store.Save();
    }
    winKept_ = true;
}

void GameControllers::LetPayoffGo() {
    if (payoffHeld_) engine().input().Release();
    payoffHeld_ = false;
}

void GameControllers::OnDestroy() {
    LetPayoffGo();
}

void GameControllers::ProcessCompleteLv() {
    LetPayoffGo();
    CloseOffers();
    if (UiControllers::Instance) UiControllers::Instance->UI_OnCompleteLv();
}

// An offer left open at the win is moot: it would stand beside the complete panel and its Next.
void GameControllers::CloseOffers() {
    st::SetShown(panelskip, false);
    st::SetShown(panelsaltarsin, false);
    st::SetShown(panelVideos, false);
}

void GameControllers::Btn_OnPlay() {
    // One press leaves: a second tap before the scene changes must not save or ask for an advert again.
    // Past the last level there is nothing to pass.
    if (leaving_ || !LevelExists(_level)) return;
    leaving_ = true;
    st::SettingsStore& store = engine().settings();
    store.SetInt(KeySave::levelPlay, SavedPlus(_level, 1));
    int w = store.GetInt(KeySave::levelWin, 0);
    if (_level >= w && !winKept_) store.SetInt(KeySave::levelWin, SavedPlus(w, 1));
    store.Save();
    engine().LoadScene("GamePlay");
    PlayClick();
    // The advert comes between levels: after the last one the game-complete screen follows the finale
    // without one.
    if (LevelExists(_level + 1)) ShellHooks::Call(ShellHooks::showFullAdvert);
}

void GameControllers::Btn_Reload() {
    engine().LoadScene("GamePlay");
    PlayClick();
}

void GameControllers::Btn_BackHome() {
    engine().LoadScene("Menu");
    PlayClick();
}

// Moves on within the running scene and does not save levelPlay. _checkComplete must be read
// before InitLevel clears it; without a win the same level starts again.
void GameControllers::Btn_OnPlay_Process() {
    if (_objectLevel) engine().Destroy(_objectLevel.get());
    if (_checkComplete) _level = SavedPlus(_level, 1);
    InitLevel(_level);
    PlayClick();
}

void GameControllers::ButtonAnim() {
    st::Object* selected = engine().ui().selected();
    if (!selected) return;
    if (auto* anim = selected->GetComponent<st::UiAnim>()) anim->Play("Scale");
}

void GameControllers::PlayClick() {
    ShellHooks::Call(ShellHooks::playClick);
}

// ---- hints and keys ----

void GameControllers::GetKey() {
    if (txtKey)
        txtKey->text = std::to_string(engine().settings().GetInt(KeySave::KeyHelp, KeySave::defaultKeys));
}

// Nothing is sold once the level is won: the tip panel would cover the complete panel and its Next, and
// a skip would pay for a win already made. Nor for a level that does not exist.
bool GameControllers::ShopClosed() const {
    return _checkComplete || skipPaid_ || leaving_ || !LevelExists(_level);
}

bool GameControllers::TipBought() const {
    return engine().settings().GetInt(KeySave::tipBought(_level), 0) != 0;
}

void GameControllers::ShowTipPrice() {
    st::SetShown(tipCost, !TipBought());
}

void GameControllers::Btn_Tips() {
    if (ShopClosed()) return;
    st::SettingsStore& store = engine().settings();
    bool bought = TipBought();
    int k = store.GetInt(KeySave::KeyHelp, KeySave::defaultKeys);
    if (!bought && k < 1) {
        st::SetShown(panelsaltarsin, true);
        return;
    }
    ButtonAnim();
    Invoke<&GameControllers::Btn_Tips_Process>(0.2f);
    PlayClick();
    if (bought) return;
    // The key and the tip it bought are saved together.
    store.SetInt(KeySave::KeyHelp, k - 1);
    store.SetInt(KeySave::tipBought(_level), 1);
    store.Save();
    GetKey();
    ShowTipPrice();
}

void GameControllers::Btn_Tips_Process() {
    if (UiControllers::Instance) UiControllers::Instance->UI_OnShowTips();
    PlayClick();
    ShellHooks::Call(ShellHooks::playHint);
}

// Takes no keys: it checks that the two a skip costs are there and opens the panel, and Btn_Tips1
// takes them.
void GameControllers::ShowPanelskip() {
    if (ShopClosed()) return;
    int k = engine().settings().GetInt(KeySave::KeyHelp, KeySave::defaultKeys);
    if (k < 2) {
        st::SetShown(panelsaltarsin, true);
        return;
    }
    st::SetShown(panelskip, true);
    PlayClick();
}

void GameControllers::Btn_Tips1() {
    st::SettingsStore& store = engine().settings();
    int k = store.GetInt(KeySave::KeyHelp, KeySave::defaultKeys);
    if (ShopClosed() || k < 2) return;
    skipPaid_ = true;  // a second press of the confirm in the 0.2 s before the skip pays nothing
    ButtonAnim();
    Invoke<&GameControllers::Btn_Tips_Process1>(0.2f);
    PlayClick();
    ShellHooks::Call(ShellHooks::playSkip);
    store.SetInt(KeySave::KeyHelp, k - 2);
    store.Save();
    GetKey();
}

// Leaves through Btn_OnPlay, so leaving_ covers the skip and the next-level button alike.
void GameControllers::Btn_Tips_Process1() {
    if (Instance) Instance->Btn_OnPlay();
    PlayClick();
}

void GameControllers::ClosePanelskip() {
    st::SetShown(panelskip, false);
    PlayClick();
}

void GameControllers::Closepanelsaltarsin() {
    st::SetShown(panelsaltarsin, false);
    PlayClick();
}

void GameControllers::ShowPanelADS() {
    if (_checkComplete || leaving_) return;  // it would stay up beside the complete panel
    st::SetShown(panelVideos, true);
    PlayClick();
}

void GameControllers::ClosePanelADS() {
    st::SetShown(panelVideos, false);
    PlayClick();
}

void GameControllers::WatchVideosADS() {
    ShellHooks::Call(ShellHooks::showRewardVideo);
    PlayClick();
}

// ---- pointer ----

st::Vec2 GameControllers::PointerWorld(st::Vec2 screen) const {
    return engine().camera().ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
}

void GameControllers::EffectTouch() {
    if (!_effectTouch) return;
    st::Vec2 w = PointerWorld(engine().input().pointerPosition());
    _effectTouch->transform.SetPosition({w.x, w.y, 0});
    engine().Instantiate(*_effectTouch, {w.x, w.y, 0}, {0, 0, 0});
}

st::Object* GameControllers::ChooseObject() {
    const st::Input& in = engine().input();
    st::Vec2 s = in.pointerPosition();
    // With several fingers down the last one in the touch list decides.
    if (in.touchCount() >= 2) s = in.touches().back().position;
    // The zero direction makes this a query at one point rather than along a line.
    st::RaycastHit2D hit = Raycast2DWithOrder(PointerWorld(s), {0, 0}, st::PhysicsWorld::kInfinity, -5);
    return hit ? hit.gameObject() : nullptr;
}

st::RaycastHit2D GameControllers::Raycast2DWithOrder(st::Vec2 origin, st::Vec2 direction, float distance,
                                                     int layerMask) {
    return st::PickSpriteOrdered(st::Engine::Get().physics(), origin, direction, distance, layerMask);
}

// Starts a gesture by storing the pick, the press point and the drag offset. Over the UI
// _curentObject still holds the pick, but _checkCanDrag is false and touched_ is empty, so
// DragObject does not move it and no mark is placed.
void GameControllers::TouchDown() {
    _curentObject = ChooseObject();
    touched_ = nullptr;
    releasedAt_ = -1;
    if (!_curentObject || IsMouseOverUi()) {
        _checkCanDrag = false;
        return;
    }
    _checkCanDrag = true;
    touched_ = _curentObject;
    _tempPosMouse = engine().input().pointerPosition();
    st::Vec2 w = PointerWorld(_tempPosMouse);
    st::Vec3 p = _curentObject->transform.position();
    // Keeps the object from jumping to the finger: an object at (2, 1) pressed at (1.5, 1) stores
    // (0.5, 0), and with the finger at (3, 2) DragObject puts it at (3.5, 2).
    _mOffset = {p.x - w.x, p.y - w.y};
}

void GameControllers::DragObject(st::Object* _object) {
    if (!_object || !_checkCanDrag) return;
    st::Vec2 w = PointerWorld(engine().input().pointerPosition());
    _object->transform.SetPosition({w.x + _mOffset.x, w.y + _mOffset.y, 0});
}

// The pick is emptied after a tap and a drag alike, but only a tap gets a verdict. touched_ is
// kept, so MarkTouched can still find the object.
void GameControllers::TouchUp(bool check, st::Vec2 pos) {
    if (_curentObject) _curentObject = nullptr;
    if (ReleaseIsTap()) EffectCheck(check, pos, true);
}

// Measures from _tempPosMouse, which TouchDown sets only when the press picked an object outside
// the UI. A move of (6, 8) is exactly 10 long and still a tap.
bool GameControllers::ReleaseIsTap() const {
    st::Vec2 p = engine().input().pointerPosition();
    // Further than this from the press it was a drag, not a tap.
    return st::Vec3(_tempPosMouse.x - p.x, _tempPosMouse.y - p.y, 0).Length() <= 10;
}

void GameControllers::ScaleControl(st::Object* _object, float minSize, float maxSize) {
    const st::Input& in = engine().input();
    if (in.touchCount() != 2) {
        Scale(_object, in.scroll(), minSize, maxSize);
        return;
    }
    const st::Touch& t0 = in.touches()[0];
    const st::Touch& t1 = in.touches()[1];
    // Taking off the delta gives where each finger was before. Spreading from 100 to 150 pixels
    // makes the size 50 * -0.01 = -0.5, which Scale subtracts, so 1 grows to 1.5 if maxSize
    // allows.
    st::Vec2 p0 = t0.position - t0.deltaPosition, p1 = t1.position - t1.deltaPosition;
    float dPrev = st::Vec2::Distance(p0, p1), dNow = st::Vec2::Distance(t0.position, t1.position);
    // A pinch never shrinks below the natural size.
    Scale(_object, (dNow - dPrev) * -0.01f, 1, maxSize);
}

// A positive size shrinks the object. Only the x scale is read and the result goes to all three
// axes, so uneven scales become uniform. A size of 0 still applies the limits.
void GameControllers::Scale(st::Object* _object, float size, float minSize, float maxSize) {
    if (!_object) return;
    float v = _object->transform.localScale().x - size;
    if (v < minSize)
        v = minSize;
    else if (v > maxSize)
        v = maxSize;
    _object->transform.SetLocalScale({v, v, v});
}

bool GameControllers::IsMouseOverUi() {
    return engine().ui().IsPointerOverUi();
}

// Gives the speed in screen fractions per second: 100 pixels across a width of 1000 in 0.02 s is
// 0.1 / 0.02 = 5. Call it once a frame from the press on, since each held call moves lastPos and a
// second one would measure 0.
float GameControllers::GetSpeedMouseDrag() {
    const st::Input& in = engine().input();
    st::Vec2 p = in.pointerPosition();
    if (in.pointerPressed()) {
        lastPos = {p.x, p.y, 0};
        return 0;
    }
    if (!in.pointerHeld()) return 0;
    st::Vec2 screen = engine().screenSize();
    delta = st::Vec3{p.x, p.y, 0} - lastPos;
    delta.x = delta.x / screen.x;
    delta.y = delta.y / screen.y;
    lastPos = {p.x, p.y, 0};
    float dt = engine().deltaTime();
    return dt > 0 ? delta.Length() / dt : 0;
}

void GameControllers::Register() {
    ST_REGISTER(GameControllers, txtKey, _effectTouch, _effectRight, _effectWrong, _markRight, _markWrong,
                panelVideos, panelskip, btShowPanelADS, btClosePanelADS, btShowPanelskip, btClosePanelskip,
                panelsaltarsin, btClosesaltarsin, tipCost, _ArrLevel, _payoffSeconds)
        .Order(kExecutionOrder)
        .Method("InitLevel", &GameControllers::InitLevel)
        .Method("ProcessCompleteLv", &GameControllers::ProcessCompleteLv)
        .Method("Btn_OnPlay", &GameControllers::Btn_OnPlay)
        .Method("Btn_Reload", &GameControllers::Btn_Reload)
        .Method("Btn_BackHome", &GameControllers::Btn_BackHome)
        .Method("Btn_OnPlay_Process", &GameControllers::Btn_OnPlay_Process)
        .Method("ButtonAnim", &GameControllers::ButtonAnim)
        .Method("GetKey", &GameControllers::GetKey)
        .Method("Btn_Tips", &GameControllers::Btn_Tips)
        .Method("Btn_Tips1", &GameControllers::Btn_Tips1)
        .Method("Btn_Tips_Process", &GameControllers::Btn_Tips_Process)
        .Method("Btn_Tips_Process1", &GameControllers::Btn_Tips_Process1)
        .Method("ShowPanelskip", &GameControllers::ShowPanelskip)
        .Method("ClosePanelskip", &GameControllers::ClosePanelskip)
        .Method("Closepanelsaltarsin", &GameControllers::Closepanelsaltarsin)
        .Method("ShowPanelADS", &GameControllers::ShowPanelADS)
        .Method("ClosePanelADS", &GameControllers::ClosePanelADS)
        .Method("WatchVideosADS", &GameControllers::WatchVideosADS)
        .Method("EffectTouch", &GameControllers::EffectTouch)
        .Method("TouchDown", &GameControllers::TouchDown);
}
