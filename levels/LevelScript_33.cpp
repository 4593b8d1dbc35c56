#include "levels/LevelScript_33.h"

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void LevelScript_33::Start() {
    if (_Car) _tempPosCar = _Car->transform.position().xy();
    _arrPosCloud.clear();
    for (auto& cloud : _arrCloud)
        _arrPosCloud.push_back(cloud ? cloud->transform.position().xy() : st::Vec2{});
    InitLevel();
}

void LevelScript_33::InitLevel() {
    _checkDone = _canMove = false;
    if (_Car) _Car->transform.SetPosition({_tempPosCar.x, _tempPosCar.y, 0});
    for (size_t i = 0; i < _arrCloud.size(); ++i)
        if (_arrCloud[i]) _arrCloud[i]->transform.SetPosition({_arrPosCloud[i].x, _arrPosCloud[i].y, 0});
    if (UiControllers::Instance) UiControllers::Instance->CanDrag_TxtQuestion(true);
    // Shown as it was left: a crash during the melt keeps the ice half gone.
    _iceSpriteRenderer = _ice ? _ice->GetComponent<st::SpriteRenderer>() : nullptr;
    st::SetShown(_ice, true);
}

void LevelScript_33::Update() {
    if (!play::Playing()) return;
    // This runs before the clouds' draggable answers, so the release still sees what was picked.
    if (play::Released()) {
        if (!_checkDone && _theSun) {
            size_t away = 0;
            for (auto& cloud : _arrCloud)
                away += !cloud || st::Vec2::Distance(cloud->transform.position().xy(),
                                                     _theSun->transform.position().xy()) > kCover;
            if (away == _arrCloud.size()) _checkDone = true;
        }
        if (play::Picked() == _Car.get()) _canMove = true;
    }
    if (_checkDone) MeltingIce();
    if (_canMove) CarMove();
}

void LevelScript_33::MeltingIce() {
    st::SpriteRenderer* ice = _iceSpriteRenderer.get();
    if (!_ice || !_ice->activeSelf() || !ice) return;
    st::Color col = ice->color;
    if (col.a > 0) {
        // Full ice takes about a second. The last step may take alpha to 0 or just below, and the
        // next tick then hides the object.
        _alpha = col.a - kMeltPerSecond * engine().deltaTime();
        ice->color = {col.r, col.g, col.b, _alpha};
    } else {
        _ice->SetActive(false);
        // Made opaque again while hidden, so the ice is whole if InitLevel shows it again.
        ice->color = {col.r, col.g, col.b, 1};
    }
}

void LevelScript_33::CarMove() {
    if (!_Car) return;
    if (_ice && _ice->activeSelf() &&
        st::Vec2::Distance(_ice->transform.position().xy(), _Car->transform.position().xy()) <= kCrash) {
        _canMove = false;
        // The crash stops the scene until the reset: the ice melting on would be hidden by then and the
        // reset would bring it back whole.
        _checkDone = false;
        play::Verdict(false);
        if (UiControllers::Instance) UiControllers::Instance->CanDrag_TxtQuestion(false);
        Invoke<&LevelScript_33::InitLevel>(kResetDelay);
    }
    if (_Car->transform.position().x < kFinishX) {
        _Car->transform.Translate({kSpeed * engine().deltaTime(), 0, 0});
    } else {
        _canMove = false;
        play::Verdict(true);
    }
}

void LevelScript_33::Register() {
    ST_REGISTER(LevelScript_33, _theSun, _arrCloud, _ice, _Car)
        .Method("InitLevel", &LevelScript_33::InitLevel);
}
