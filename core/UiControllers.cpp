/*
 * Switches the play screen between its panels and fills the labels from the current level and
 * FileControl's texts. The level is read afresh from GameControllers at each call, so it must be
 * set before a panel is shown. Without those singletons the lookups give level 0 and empty text
 * instead of failing. Dragging and tapping share the question label's raycastTarget, so the later
 * of the two calls decides it.
 */
#include "core/UiControllers.h"

#include "core/FileControl.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/LevelBackground.h"
#include "core/QuestionManagers.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"

namespace {
std::string Question(int number) { return FileControl::Instance ? FileControl::Instance->GetQuestion(number) : std::string(); }
std::string Tips(int number) { return FileControl::Instance ? FileControl::Instance->GetTips(number) : std::string(); }
int Level() { return GameControllers::Instance ? GameControllers::Instance->_level : 0; }
}  // namespace

void UiControllers::Awake() {
    // The first to wake keeps the place; a second one leaves Instance alone.
    if (!Instance) Instance = this;
}

void UiControllers::UI_OnGamePlay() {
    st::SetShown(_panelGamePlay, true);
    st::SetShown(_panelTips, false);
    st::SetShown(_panelCompleteLv, false);
    st::SetShown(_panelGameComplete, false);
    if (txt_Level) txt_Level->text = "n\u00BA " + std::to_string(SavedPlus(Level(), 1));
    if (txt_Question) txt_Question->text = Question(SavedPlus(Level(), 1));
    HideTextShowCountNum();
}

void UiControllers::UI_OnShowTips() {
    st::SetShown(_panelTips, true);
    // The playing panel stays shown together with the tip; _panelGameComplete is left as it was.
    st::SetShown(_panelGamePlay, true);
    st::SetShown(_panelCompleteLv, false);
    if (txt_Tips) txt_Tips->text = Tips(SavedPlus(Level(), 1));
}

void UiControllers::UI_OnCompleteLv() {
    st::SetShown(_panelCompleteLv, true);
    // The backdrop rests behind the dim: its sway would show only as the cost of drawing it again.
    if (st::Object* backdrop = engine().Find("Background")) {
        std::vector<Drift*> drifts;
        backdrop->GetComponentsInChildren(drifts, true);
        for (Drift* d : drifts) d->enabled = false;
    }
    st::SetShown(_panelGamePlay, false);
    st::SetShown(_panelTips, false);
    CanDrag_TxtQuestion(false);
    if (txt_CompleteLevel) {
        // Language 1, also the default when nothing is stored, gives English; every other value
        // gives the second wording.
        bool english = engine().settings().GetInt(KeySave::Language, 1) == 1;
        txt_CompleteLevel->text = (english ? "Level " : "B\u00f6l\u00fcm ") + std::to_string(SavedPlus(Level(), 1));
    }
}

void UiControllers::UI_OnGameComplete() {
    // Nothing of a level stays in reach: no question, no hint, no skip.
    st::SetShown(_panelGamePlay, false);
    st::SetShown(_panelTips, false);
    st::SetShown(_panelCompleteLv, false);
    st::SetShown(_panelGameComplete, true);
    CanDrag_TxtQuestion(false);
}

void UiControllers::CanDrag_TxtQuestion(bool can) {
    if (!txt_Question) return;
    txt_Question->raycastTarget = can;
    // Turning it on needs only the flag. Turning it off also undoes scale, rotation and hiding,
    // but not position, so a dragged label stays where it was dropped.
    if (can) return;
    st::Transform& t = txt_Question->transform();
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 0});
    txt_Question->gameObject().SetActive(true);
}

void UiControllers::CheckClickUiRight(bool bo) {
    if (!txt_Question) return;
    txt_Question->raycastTarget = bo;
    // Set together with raycastTarget, so a press both reaches the label and counts as an answer.
    // CanDrag_TxtQuestion leaves _isRight alone, so turning dragging off does not clear it.
    if (auto* q = txt_Question->gameObject().GetComponent<QuestionManagers>()) q->_isRight = bo;
}

void UiControllers::HideTextShowCountNum() {
    for (auto& label : _arrTextShowCountNum)
        if (label && label->gameObject().activeSelf()) label->gameObject().SetActive(false);
}

void UiControllers::Register() {
    ST_REGISTER(UiControllers, _panelGamePlay, _panelTips, _panelCompleteLv, _panelGameComplete, txt_Level,
                txt_Question, txt_Tips, _arrTextShowCountNum, txt_CompleteLevel)
        .Method("UI_OnGamePlay", &UiControllers::UI_OnGamePlay)
        .Method("UI_OnShowTips", &UiControllers::UI_OnShowTips)
        .Method("UI_OnCompleteLv", &UiControllers::UI_OnCompleteLv)
        .Method("UI_OnGameComplete", &UiControllers::UI_OnGameComplete)
        .Method("HideTextShowCountNum", &UiControllers::HideTextShowCountNum);
}
