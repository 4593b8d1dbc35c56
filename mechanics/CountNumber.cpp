/*
 * Runs one attempt after another at a tap puzzle, with _isClickInTheOrder choosing how it is
 * judged. Update hands each release on a picked object to that mode's handler; both count it
 * through CountTap, which matches objects by name and has ShowCount label them. _count and
 * _checkDone hold the state of the attempt, and RestartLevel resets them both at the start and
 * after a wrong verdict.
 */
#include "mechanics/CountNumber.h"

#include <algorithm>
#include <string>

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "engine/ui/Ui.h"

void CountNumber::Start() {
    RestartLevel();
    _checkDone = true;
    _count = 0;
    if (!_isClickInTheOrder) {
        // Taken after the first RestartLevel and before any tap has lowered the counts, so that
        // later restarts can put them back.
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
    // Once _maxCount is reached, further taps change nothing until a restart, in both modes.
    if (_count >= _maxCount || !_listAnswer) return;
    st::Transform& list = _listAnswer->transform;
    for (int i = 0; i < list.childCount(); ++i) {
        // The loop goes on after a match, so names under the list must be unique for one tap to
        // count once.
        if (list.GetChild(i)->gameObject().name != picked.name) continue;
        ShowCount(picked);
        if (_isClickInTheOrder) {
            // _count is not yet raised here, so the first tap is compared with entry 0.
            size_t k = static_cast<size_t>(_count);
            if (k >= _arrObjectDone.size() || !_arrObjectDone[k] || _arrObjectDone[k]->name != picked.name)
                _checkDone = false;
        } else {
            // A count may fall below zero; ClickOk looks only for those still above it.
            for (size_t j = 0; j < _arrObjectDone.size() && j < _arrValueObjectDone.size(); ++j)
                if (_arrObjectDone[j] && _arrObjectDone[j]->name == picked.name) --_arrValueObjectDone[j];
        }
        ++_count;
    }
}

// In order the labels number the taps; when counting, each object keeps one label showing its own taps, so
// two taps on one die and one on another read "2" and "1", not "2" and "3".
void CountNumber::ShowCount(st::Object& picked) {
    UiControllers* ui = UiControllers::Instance.get();
    if (!ui) return;
    size_t slot = static_cast<size_t>(_count);
    int shown = -1;
    if (!_isClickInTheOrder) {
        auto it = std::find_if(_tapped.begin(), _tapped.end(),
                               [&](const Tapped& t) { return t.name == picked.name; });
        // The insert may move the vector's storage, so the iterator is taken anew from its result.
        if (it == _tapped.end()) it = _tapped.insert(_tapped.end(), {picked.name, 0});
        shown = ++it->taps;
        slot = static_cast<size_t>(it - _tapped.begin());
    }
    // With more objects than labels the tap still counts, it just shows no number.
    if (slot >= ui->_arrTextShowCountNum.size()) return;
    st::UiText* label = ui->_arrTextShowCountNum[slot].get();
    if (!label) return;
    label->gameObject().SetActive(true);
    // In order mode shown stays -1 and the label keeps the text it already has.
    if (shown > 0) label->text = std::to_string(shown);
    st::Vec3 s = engine().camera().WorldToScreenPoint(picked.transform.position());
    label->transform().SetPosition({s.x, s.y, 0});
}

// CountTap has raised _count by the time it is tested: with _maxCount 6, the fifth matching tap
// makes it 5 and wins.
void CountNumber::Process_ClickIntheOder() {
    if (!ReleasedOnPick() || _restarting) return;
    CountTap(*play::Picked());
    // Judged at the tap that breaks the order; a matching run wins one tap early, at _maxCount - 1.
    if (!_checkDone) {
        play::Verdict(false);
        // Taps until the reshuffle give no second verdict.
        _restarting = true;
        Invoke<&CountNumber::RestartLevel>(0.5f);
    } else if (_count >= _maxCount - 1) {
        _checkDone = false;
        play::Verdict(true);
    }
}

void CountNumber::Process_ClickTovalue() {
    if (!ReleasedOnPick()) return;
    st::Object* picked = play::Picked();
    CountTap(*picked);
    // The OK object is recognised by name too. It passes through CountTap first, which ignores it
    // unless the list has a child of that name.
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
    // A second wrong OK within the half second moves the restart back instead of adding another.
    CancelInvoke<&CountNumber::RestartLevel>();
    Invoke<&CountNumber::RestartLevel>(0.5f);
}

void CountNumber::RestartLevel() {
    InIt();
    if (UiControllers::Instance) UiControllers::Instance->HideTextShowCountNum();
    _checkDone = true;
    _count = 0;
    _restarting = false;
    // Labels are given out by position in this list, so the next attempt hands them out afresh, in
    // the order of its own first taps.
    _tapped.clear();
    // Skipped during the call from Start, when there is no copy to restore from yet.
    if (_tempTaken)
        for (size_t i = 0; i < _arrValueObjectDone.size() && i < _arrTemp.size(); ++i) _arrValueObjectDone[i] = _arrTemp[i];
}

void CountNumber::Register() {
    ST_REGISTER(CountNumber, _listAnswer, _isClickInTheOrder, _arrObjectDone, _maxCount, _arrValueObjectDone,
                Btn_Ok)
        .Method("InIt", &CountNumber::InIt)
        .Method("RandomPos", &CountNumber::RandomPos)
        .Method("ClickOk", &CountNumber::ClickOk)
        .Method("RestartLevel", &CountNumber::RestartLevel);
}
