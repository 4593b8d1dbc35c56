#include "app/GameClasses.h"

#include "core/FileControl.h"
#include "core/GameControllers.h"
#include "core/QuestionManagers.h"
#include "core/UiControllers.h"
#include "engine/runtime/EngineClasses.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/AutoDestroy.h"
#include "mechanics/BtnProcess_1.h"
#include "mechanics/BtnProcess_2.h"
#include "mechanics/BtnProcess_3.h"
#include "mechanics/BtnProcess_4.h"
#include "mechanics/Cigarette.h"
#include "mechanics/CountNumber.h"
#include "mechanics/FindObjects.h"
#include "mechanics/Nivel_Manzanas.h"
#include "mechanics/OnWrongVerdict.h"
#include "mechanics/RandomAnswers.h"
#include "mechanics/ShakeControl.h"
#include "mechanics/TapWhenEnlarged.h"
#include "levels/LevelScript_11.h"
#include "levels/LevelScript_14.h"
#include "levels/LevelScript_2.h"
#include "levels/LevelScript_3.h"
#include "levels/LevelScript_4.h"
#include "levels/LevelScript_5.h"
#include "levels/LevelScript_8.h"
#include "levels/LevelScript_9.h"
#include "levels/LevelScript_16.h"
#include "levels/LevelScript_17.h"
#include "levels/LevelScript_19.h"
#include "levels/LevelScript_23.h"
#include "levels/LevelScript_24.h"
#include "levels/LevelScript_25.h"
#include "levels/LevelScript_28.h"
#include "levels/LevelScript_31.h"
#include "levels/LevelScript_33.h"
#include "levels/LevelScript_35.h"
#include "levels/LevelScript_37.h"
#include "levels/PourToFloat.h"
#include "levels/StrikeMatch.h"
#include "levels/LevelScript_39.h"
#include "mechanics/FitInSlot.h"
#include "levels/FridgeDoor.h"
#include "levels/TvRemote.h"
#include "levels/CrossingLight.h"
#include "mechanics/TapWobble.h"
#include "minigames/Tictactoe.h"
#include "minigames/AutoSpriteSlicer.h"
#include "minigames/RabbitGame.h"
#include "minigames/SlidingPictureGoal.h"
#include "minigames/PegBoardGoal.h"
#include "minigames/Test.h"
#include "minigames/WhackAMole.h"
#include "minigames/WireConnection.h"
#include "shell/AdsManager.h"
#include "shell/GameManager.h"
#include "shell/InputHold.h"
#include "shell/KeyBonusLabel.h"
#include "shell/SoundCue.h"
#include "core/LevelBackground.h"
#include "core/VerdictMark.h"
#include "core/LocalText.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"
#include "shell/SoundManager.h"

void RegisterGameClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    st::RegisterEngineClasses();
    // Add new component classes here, one line each.
    GameControllers::Register();
    UiControllers::Register();
    FileControl::Register();
    QuestionManagers::Register();
    AutoDestroy::Register();
    SoundManager::Register();
    AdsManager::Register();
    MenuControl::Register();
    btLevel::Register();
    GameManager::Register();
    KeyBonusLabel::Register();
    LocalText::Register();
    LevelBackground::Register();
    VerdictMark::Register();
    Drift::Register();
    SoundCue::Register();
    InputHold::Register();
    ScreenExit::Register();
    AnswerManagers::Register();
    Cigarette::Register();
    RandomAnswers::Register();
    LevelScript_2::Register();
    LevelScript_3::Register();
    LevelScript_4::Register();
    LevelScript_5::Register();
    LevelScript_8::Register();
    LevelScript_9::Register();
    LevelScript_16::Register();
    LevelScript_17::Register();
    LevelScript_19::Register();
    LevelScript_23::Register();
    LevelScript_24::Register();
    LevelScript_25::Register();
    LevelScript_28::Register();
    Tictactoe::Register();
    OnWrongVerdict::Register();
    BtnProcess_1::Register();
    BtnProcess_2::Register();
    BtnProcess_3::Register();
    BtnProcess_4::Register();
    CountNumber::Register();
    FindObjects::Register();
    ShakeControl::Register();
    Nivel_Manzanas::Register();
    LevelScript_11::Register();
    LevelScript_14::Register();
    TapWhenEnlarged::Register();
    WireConnection::Register();
    AutoSpriteSlicer::Register();
    SlidingPictureGoal::Register();
    WhackAMole::Register();
    RabbitGame::Register();
    LevelScript_31::Register();
    Test::Register();
    PegBoardGoal::Register();
    LevelScript_33::Register();
    PourToFloat::Register();
    LevelScript_35::Register();
    StrikeMatch::Register();
    LevelScript_37::Register();
    FitInSlot::Register();
    TvRemote::Register();
    LevelScript_39::Register();
    FridgeDoor::Register();
    TapWobble::Register();
    CrossingLight::Register();
}
