#pragma once
// One level button of the menu grid: its number, its lock state, and the click that starts the level.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class btLevel : public st::Component {
  public:
    st::Ref<st::UiButton> btChoiceLevel;
    st::Ref<st::UiText> txtnumLevel;
    int Status = 0;
    st::Ref<st::Object> imLock;
    st::Ref<st::Object> imUnlock;
    // How the three states look: won, open (the tile's own picture) and locked.
    const st::Sprite* spriteSolved = nullptr;
    const st::Sprite* spriteLocked = nullptr;
    st::Ref<st::Object> imSolved;  // badge on a won level
    bool isUnlock = true;
    bool isSolved = false;
    int numberLevel = 0;

    void Start() override;
    void SetInforbtLevel(int _numberLevel, int _maxLevelWin);
    void ClickLevel();
    static void Register();
};
