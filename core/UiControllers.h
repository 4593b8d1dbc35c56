#pragma once
// The play screen: playing, tip and level-complete panels, the level and question labels, the tip label
// and the spare number labels of counting levels.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class UiControllers : public st::Component {
public:
    static inline st::Ref<UiControllers> Instance;
    st::Ref<st::Object> _panelGamePlay;
    st::Ref<st::Object> _panelTips;
    st::Ref<st::Object> _panelCompleteLv;
    st::Ref<st::Object> _panelGameComplete;  // past the last level: the end of the game
    st::Ref<st::UiText> txt_Level;
    st::Ref<st::UiText> txt_Question;
    st::Ref<st::UiText> txt_Tips;
    std::vector<st::Ref<st::UiText>> _arrTextShowCountNum;
    st::Ref<st::UiText> txt_CompleteLevel;  // "Level 3" on the complete panel

    void Awake() override;
    void UI_OnGamePlay();
    void UI_OnShowTips();
    void UI_OnCompleteLv();
    // The end of the game, shown in place of a level past the last one. A finale takes over here.
    void UI_OnGameComplete();
    void CanDrag_TxtQuestion(bool can);
    void CheckClickUiRight(bool bo);
    void HideTextShowCountNum();
    static void Register();
};
