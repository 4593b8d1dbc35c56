/*
 * Shows full-screen and rewarded adverts through one of two networks and pays keys for a finished
 * video. Awake picks the network from the config, Start turns the choice into flags, and half a
 * second later SettupInfor builds the one client needed; until then both clients are null and show
 * requests play nothing. Requests arrive through the hooks set in Register or the registered
 * methods. Rewards from either network end in BonuesVideosADS, which saves the keys before it
 * refreshes the label.
 */
#include "shell/AdsManager.h"

#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/ShellHooks.h"
#include "engine/ads/LocalOrvane.h"
#include "engine/ads/LocalTelmi.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"
#include "shell/MenuControl.h"
#include "shell/SoundManager.h"

void AdsManager::Awake() {
    if (!Instance) {
        Instance = this;
        engine().DontDestroyOnLoad(&gameObject());
    } else if (Instance.get() != this) {
        // A later copy leaves before reading the config, and Instance keeps pointing at the first
        // controller.
        engine().Destroy(&gameObject());
        return;
    }
    config_ = st::AdsConfig::Load(engine().resources());
    // Only the exact text "telmi" picks Telmi; anything else, an empty name included, falls to
    // Orvane.
    yourTypeADS = config_.network == "telmi" ? typeADS::Telmi : typeADS::Orvane;
    keyBonues = config_.keyBonues;
    gameId = config_.telmiGameId;
    appId = config_.orvaneAppId;
    adUnitId = config_.orvaneInterstitialUnitId;
    adUnitIdRw = config_.orvaneRewardedUnitId;
}

void AdsManager::Start() {
    IsShowTelmi = yourTypeADS == typeADS::Telmi;
    IsShowORV = !IsShowTelmi;
    engine().DontDestroyOnLoad(&gameObject());
    Delaytime();
}

void AdsManager::Delaytime() {
    StartSequence({{0.5f, [this] { SettupInfor(); }}});
}

void AdsManager::SettupInfor() {
    // Set before a client exists, because the reward notice may read both from another thread and
    // drops the reward while engine_ is null.
    engine_ = &engine();
    self_ = this;
    if (IsShowTelmi) {
        telmi_ = std::make_unique<st::LocalTelmi>(engine(), config_.loadDelay, config_.interstitialSeconds,
                                                  config_.videoSeconds);
        InitTelmi();
        return;
    }
    orvane_ = std::make_unique<st::LocalOrvane>(engine(), config_.loadDelay, config_.interstitialSeconds,
                                                config_.videoSeconds);
    RequestInterstitial();
    orvane_->Initialize(appId);
    // A raw pointer to what the client hands out: if orvane_ were ever replaced, this would have
    // to be fetched again and its handler set anew.
    rewardBasedVideo = &orvane_->RewardedVideo();
    rewardBasedVideo->OnAdRewarded = [this](const st::OrvaneRewardedVideo& sender,
                                            const st::AdReward& reward) {
        HandleRewardBasedVideoRewarded(sender, reward);
    };
    RequestRewardBasedVideo();
}

// Runs at set-up and again after Telmi show requests, so Initialize has to accept repeated calls
// with the same id. Does nothing for Orvane or before the client exists.
void AdsManager::InitTelmi() {
    if (IsShowTelmi && telmi_) telmi_->Initialize(gameId, config_.telmiTestMode);
}

void AdsManager::RequestInterstitial() {
    if (!orvane_) return;
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    interstitial = orvane_->CreateInterstitial(adUnitId);
    interstitial->LoadAd(CreateAdRequest());
    interstitial->OnAdClosed = [this] { Interstitial_OnAdClosed(); };
    interstitial->OnAdOpening = [this] { Interstitial_OnAdOpening(); };
}

// Interstitial and rewarded loads both send this empty request, so data added here would go out
// with both.
st::AdRequest AdsManager::CreateAdRequest() {
    return {};
}

void AdsManager::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->LoadAd(CreateAdRequest(), adUnitIdRw);
}

// Decides by the call count, which starts at 1 and is raised after the tests: the first call asks
// for an advert, the second to ninth do not, and the tenth and every later one does. A call counts
// even when no advert was ready.
void AdsManager::ShowFull() {
    st::Log::Info("Call Interstial ADS");
    if (numLevelShow >= 10) ShowInterstitialNow();
    if (numLevelShow == 1) ShowInterstitialNow();
    ++numLevelShow;
}

void AdsManager::ShowInterstitialNow() {
    st::Log::Info("ShowReward Videos");
    if (IsShowTelmi) {
        st::Log::Info("ShowFull  telmi");
        ShowTelmiAds5s();
        InitTelmi();
    } else {
        st::Log::Info("ShowFull orvane");
        ShowOrvaneInterstitial();
        RequestInterstitial();
    }
}

void AdsManager::ShowOrvaneInterstitial() {
    if (interstitial) interstitial->Show();
    RequestInterstitial();
}

void AdsManager::ShowInterstital() {
    ShowOrvaneInterstitial();
}

void AdsManager::ShowTelmiAds5s() {
    if (telmi_ && telmi_->IsReady(idADSTelmi5s))
        telmi_->Show(idADSTelmi5s);
    else
        st::Log::Info("Ads not ready for placement '" + idADSTelmi5s + "'");
}

void AdsManager::ShowVIdeoADStelmi() {
    if (IsShowTelmi && telmi_ && telmi_->IsReady(idADSTelmi5s)) {
        ShowTelmiAds5s();
        InitTelmi();
    }
}

void AdsManager::ShowRewardVideo() {
    st::Log::Info("ShowReward Videos");
    if (IsShowTelmi) {
        st::Log::Info("ShowReward Videos telmi");
        ShowRewardVideoTelmi();
        InitTelmi();
    } else {
        st::Log::Info("ShowReward Videos orvane");
        ShowRewardOrvane();
        RequestRewardBasedVideo();
    }
}

bool AdsManager::CheckLoadRewardTELMI() {
    return telmi_ && telmi_->IsReady(idADSTelmiReward);
}

void AdsManager::ShowRewardVideoTelmi() {
    if (CheckLoadRewardTELMI()) ShowTelmiAdsReward();
}

void AdsManager::ShowTelmiAdsReward() {
    if (!CheckLoadRewardTELMI()) {
        st::Log::Info("Ads not ready for placement '" + idADSTelmiReward + "'");
        return;
    }
    // Only a Finished result pays; a skipped or failed video gives no key.
    telmi_->Show(idADSTelmiReward, [this](st::ShowResult r) { HandleShowResult(r); });
}

void AdsManager::ShowRewardOrvane() {
    if (rewardBasedVideo) rewardBasedVideo->Show();
}

void AdsManager::HandleShowResult(st::ShowResult result) {
    switch (result) {
        case st::ShowResult::Failed:
            st::Log::Error("The ad failed to be shown.");
            break;
        case st::ShowResult::Skipped:
            st::Log::Info("The ad was skipped before reaching the end.");
            break;
        case st::ShowResult::Finished:
            BonuesVideosADS();
            st::Log::Info("$$$$$$$$$$$$$$ 1 key ");
            break;
    }
}

// The reward's own amount is ignored: BonuesVideosADS pays keyBonues for both networks.
void AdsManager::HandleRewardBasedVideoRewarded(const st::OrvaneRewardedVideo&, const st::AdReward&) {
    // The settings store and the labels belong to the main thread: the reward is applied there.
    if (!engine_) return;
    // Copied into the posted task, which asks the reference again when it runs and pays nothing if
    // the controller is gone by then.
    st::Ref<AdsManager> self = self_;
    engine_->PostToMainThread([self] {
        if (AdsManager* a = self.get()) a->BonuesVideosADS();
    });
}

void AdsManager::BonuesVideosADS() {
    st::SettingsStore& store = engine().settings();
    // The same default as in the menu's GetKeyHelp, so a first reward adds to the number the
    // player has seen.
    int k = store.GetInt(KeySave::KeyHelp, KeySave::defaultKeys);
    store.SetInt(KeySave::KeyHelp, SavedPlus(k, keyBonues));
    // Written before the label refresh below, since the menu's GetKeyHelp takes its number from
    // the store.
    store.Save();
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayAud(s->audKey);
    const std::string& scene = engine().sceneName();
    if (scene == "Menu") {
        if (MenuControl::Instance) MenuControl::Instance->GetKeyHelp();
    } else if (scene == "GamePlay") {
        if (GameControllers::Instance) GameControllers::Instance->GetKey();
    }
}

void AdsManager::Register() {
    // The play scene's adverts, through its hooks.
    ShellHooks::showFullAdvert = [] {
        // Instance is looked up at each call, so the hook can be set before a controller exists
        // and does nothing until then.
        if (AdsManager* a = Instance.get()) a->ShowFull();
    };
    ShellHooks::showRewardVideo = [] {
        if (AdsManager* a = Instance.get()) a->ShowRewardVideo();
    };
    ST_REGISTER(AdsManager)
        .Method("ShowFull", &AdsManager::ShowFull)
        .Method("ShowRewardVideo", &AdsManager::ShowRewardVideo)
        .Method("ShowVIdeoADStelmi", &AdsManager::ShowVIdeoADStelmi)
        .Method("ShowInterstital", &AdsManager::ShowInterstital)
        .Method("ShowRewardOrvane", &AdsManager::ShowRewardOrvane)
        .Method("ShowRewardVideoTelmi", &AdsManager::ShowRewardVideoTelmi);
}
