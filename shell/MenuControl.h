/*
 * Declares the component behind the menu screen, with its scene objects held as public Ref fields
 * and its panel and switch actions as methods without arguments. The engine comes in through the
 * Awake, Start and Update overrides, while Instance gives other code one place to reach the
 * controller. Register is static, so it can be called before a controller exists.
 */
#pragma once
// The menu scene's controller: the level grid, the key counter, the video offer and the settings panel
// with music, sound and language.
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"

class MenuControl : public st::Component {
  public:
    // Being inline, this is one variable shared by every file that includes the header. It starts
    // out empty, so test it before use.
    static inline st::Ref<MenuControl> Instance;

    // Editor fields.
    int MaxLevel = 0;
    int MaxLevelWin = 0;
    st::Ref<st::Object> prefabLevel;
    st::Ref<st::Object> parentLevel;
    st::Ref<st::UiScrollbar> scrollVertical;
    st::Ref<st::UiText> txtKey;
    st::Ref<st::Object> panelVideos;
    st::Ref<st::UiButton> btShowPanelADS;
    st::Ref<st::UiButton> btWatchVideos;
    st::Ref<st::UiButton> btClosePanelADS;
    st::Ref<st::UiButton> btShowSetting;
    st::Ref<st::Object> panelSettings;
    st::Ref<st::UiButton> btOnMusic, btOffMusic;
    st::Ref<st::Object> imChoiceMusic;
    st::Ref<st::UiButton> btOnSound, btOffSound;
    st::Ref<st::Object> imChoiceSound;
    st::Ref<st::UiButton> btLanguage1, btLanguage2;
    st::Ref<st::Object> imChoiceLanguage;
    st::Ref<st::UiButton> btCloseSetting;
    st::Ref<st::UiText> txtSound, txtMusic, txtLanguage, txtADS;

    void Awake() override;
    void Start() override;
    void Update() override;

    void AutoAddbtLevel();
    void AddLevel(int _lv);

    void ShowPanelADS();
    void ClosePanelADS();
    void ShowADS();
    void ShowSetting();
    void CloseSetting();
    void OnMusic();
    void OffMusic();
    void OnSound();
    void OffSound();
    void GetLanguage();
    void ChoiceLanguage1();
    void ChoiceLanguage2();
    void GetKeyHelp();
    static void Register();

  private:
    void PlayClick();
    void ShowProgress();
    // Static, so it has no controller to read from: the marker and the button it goes to must both
    // be passed in.
    static void MoveMarker(const st::Ref<st::Object>& marker, const st::Ref<st::UiButton>& onto);
    std::string authoredTxtADS_;  // the offer caption's first-language text, as authored
};
