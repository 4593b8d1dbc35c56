#include "mechanics/CountNumber.h"

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"

void CountNumber::Start() {
    RestartLevel();
    _checkDone = true;
    _count = 0;
    if (!_isClickInTheOrder) {
        _arrTemp = _arrValueObjectDone;
        _tempTaken = true;
    }
}

void CountNumber::Update() {
    if (!play::Playing()) return;
    if (_isClickInTheOrder)
        Process_ClickIntheOder();
    else
        Process_ClickTovalue();
}

bool CountNumber::ReleasedOnPick() const {
    return play::Released() != nullptr;
}

void CountNumber::CountTap(st::Object& picked) {
    if (_count >= _maxCount || !_listAnswer) return;
    st::Transform& list = _listAnswer->transform;
    for (int i = 0; i < list.childCount(); ++i) {
        if (list.GetChild(i)->gameObject().name != picked.name) continue;
        UiControllers* ui = UiControllers::Instance.get();
        if (ui && _count < static_cast<int>(ui->_arrTextShowCountNum.size())) {
            if (st::UiText* label = ui->_arrTextShowCountNum[static_cast<size_t>(_count)].get()) {
                label->gameObject().SetActive(true);
                st::Vec3 s = engine().camera().WorldToScreenPoint(picked.transform.position());
                label->transform().SetPosition({s.x, s.y, 0});
            }
        }
        if (_isClickInTheOrder) {
            size_t k = static_cast<size_t>(_count);
            if (k >= _arrObjectDone.size() || !_arrObjectDone[k] || _arrObjectDone[k]->name != picked.name)
                _checkDone = false;
        } else {
            for (size_t j = 0; j < _arrObjectDone.size() && j < _arrValueObjectDone.size(); ++j)
                if (_arrObjectDone[j] && _arrObjectDone[j]->name == picked.name) --_arrValueObjectDone[j];
        }
        ++_count;
    }
}

void CountNumber::Process_ClickIntheOder() {
    if (!ReleasedOnPick()) return;
    CountTap(*play::Picked());
    // Won one tap early; a mismatch shows only once the last counted tap is made.
    if (_count < _maxCount - 1) return;
    if (_checkDone) {
        _checkDone = false;
        play::Verdict(true);
    } else if (_count == _maxCount) {
        play::Verdict(false);
        Invoke<&CountNumber::RestartLevel>(0.5f);
    }
}

void CountNumber::Process_ClickTovalue() {
    if (!ReleasedOnPick()) return;
    st::Object* picked = play::Picked();
    CountTap(*picked);
    if (Btn_Ok && picked->name == Btn_Ok->name) ClickOk();
}

void CountNumber::ClickOk() {
    // Tapping a target more often than needed is no error.
    for (int v : _arrValueObjectDone)
        if (v > 0) _checkDone = false;
    if (!play::InPlay()) return;
    if (_checkDone) {
        play::Verdict(true);
        return;
    }
    play::Verdict(false);
    CancelInvoke("RestartLevel");
    Invoke<&CountNumber::RestartLevel>(0.5f);
}

void CountNumber::RestartLevel() {
    InIt();
    if (UiControllers::Instance) UiControllers::Instance->HideTextShowCountNum();
    _checkDone = true;
    _count = 0;
    if (_tempTaken)
        for (size_t i = 0; i < _arrValueObjectDone.size() && i < _arrTemp.size(); ++i) _arrValueObjectDone[i] = _arrTemp[i];
}

void CountNumber::Register() {
    st::ClassRegistry::Get()
        .Add<CountNumber>("CountNumber")
        .Field<st::Ref<st::Object>>("_listAnswer", &CountNumber::_listAnswer)
        .Field("_isClickInTheOrder", &CountNumber::_isClickInTheOrder)
        .Field("_arrObjectDone", &CountNumber::_arrObjectDone)
        .Field("_maxCount", &CountNumber::_maxCount)
        .Field("_arrValueObjectDone", &CountNumber::_arrValueObjectDone)
        .Field("Btn_Ok", &CountNumber::Btn_Ok)
        .Method("InIt", &CountNumber::InIt)
        .Method("RandomPos", &CountNumber::RandomPos)
        .Method("ClickOk", &CountNumber::ClickOk)
        .Method("RestartLevel", &CountNumber::RestartLevel);
}
