// The advert controller with the two local networks: interstitial frequency, the advert card, rewarded
// videos that finish, are skipped, fail or are not ready, rewards in either scene, and the first network's
// reward notice from a worker thread.
#include <gtest/gtest.h>

#include <thread>

#include "ShellSupport.h"
#include "TestSupport.h"
#include "app/CommandLine.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "engine/ads/AdCard.h"
#include "engine/ads/AdsConfig.h"
#include "engine/ads/LocalOrvane.h"
#include "engine/ads/LocalTelmi.h"
#include "engine/ads/RatingPrompt.h"
#include "engine/core/Log.h"
#include "shell/MenuControl.h"

using namespace st;
using shell_support::Shell;

namespace {

// Drives the advert controller through the real scenes in a headless engine, with time advanced by
// frames instead of a clock. A fixture test first opens a scene with a chosen network, then asks
// for adverts through the controller or the buttons, and reads the result from the card, the log,
// the stored keys and the counter labels. Rewards of the first network cross from a worker thread,
// so tests join that worker and run a frame before they count keys. The tests at the end cover the
// configuration parsers and the command line without the fixture.
constexpr float kReady = 2;  // set-up 0.5 s after the first frame, then the load delay of 1 s

struct AdsTest : ::testing::Test {
    Shell shell;
    // Belongs to the engine that Open built last. Open has to run before the helpers below, which
    // go through this pointer, and each further Open replaces it.
    AdsManager* ads = nullptr;

    // Opens `scene` with the network chosen as the command line would, and waits until adverts are loaded.
    void Open(const std::string& scene, const std::string& network, float wait = kReady) {
        shell.Reset();
        // Set after Reset, which clears the override, and before the scene with the controller is
        // loaded.
        AdsConfig::networkOverride = network;
        shell.Load(scene);
        ads = AdsManager::Instance.get();
        ASSERT_NE(ads, nullptr);
        // The set-up delay counts from the first frame, so even a wait of 0 runs this one.
        shell.Frames(1);
        shell.Seconds(wait);
    }
    // Null when the other network is in use or nothing is set up yet, so the tests also use it to
    // ask which network is running.
    LocalOrvane* orvane() { return dynamic_cast<LocalOrvane*>(ads->orvane()); }
    LocalTelmi* telmi() { return dynamic_cast<LocalTelmi*>(ads->telmi()); }
    int Keys() { return shell.store().GetInt(KeySave::KeyHelp, KeySave::defaultKeys); }
    // Lets the card run out, then waits for the reward notice of the first network to come through.
    void WatchToTheEnd() {
        ASSERT_NE(AdCard::Current(), nullptr);
        shell.Seconds(10.2f);
        EXPECT_EQ(AdCard::Current(), nullptr);
        // The notice has to arrive before the frame that applies it; without the join that frame
        // could run too early and the reward would be missed.
        if (orvane()) orvane()->JoinWorker();
        shell.Frames(1);
    }
    // The override is static and would otherwise carry over into the next test.
    void TearDown() override { AdsConfig::networkOverride.clear(); }
};

TEST_F(AdsTest, InterstitialsShowOnTheFirstRequestAndFromTheTenthOn) {
    for (const char* network : {"orvane", "telmi"}) {
        Open("GamePlay", network);
        // The two spaces in the second line are part of the logged text, and the search needs
        // them.
        std::string line = std::string(network) == "orvane" ? "ShowFull orvane" : "ShowFull  telmi";
        for (int call = 1; call <= 12; ++call) {
            // A fresh capture for each call, so a line logged by an earlier request cannot satisfy
            // this one. No frames run in the loop, so the log line is what tells a shown request
            // from a counted one.
            LogCapture log;
            ads->ShowFull();
            EXPECT_TRUE(log.Contains("Call Interstial ADS", LogLevel::Info));
            EXPECT_EQ(log.Contains(line, LogLevel::Info), call == 1 || call >= 10)
                << network << " call " << call;
        }
        // Open puts the counter back to 1 and each request adds one, shown or not: 1 + 12 = 13.
        EXPECT_EQ(AdsManager::numLevelShow, 13);
    }
}

TEST_F(AdsTest, AnInterstitialIsACardThatOutlivesTheSceneChangeAndCountsDown) {
    Open("GamePlay", "orvane");
    GameControllers::Instance->Btn_OnPlay();  // next level: the first request of the run shows
    ASSERT_NE(AdCard::Current(), nullptr);
    EXPECT_EQ(orvane()->interstitialsShown(), 1);
    shell.Frames(2);
    EXPECT_EQ(shell.engine->sceneName(), "GamePlay");
    ASSERT_NE(AdCard::Current(), nullptr);  // survived the reload
    Object* countdown = shell.engine->Find("AdCountdown");
    ASSERT_NE(countdown, nullptr);
    // The seconds left are rounded up: two frames in, about 4.97 s remain and read as 5. After
    // another 1.1 s about 3.87 s remain and read as 4.
    EXPECT_EQ(countdown->GetComponent<UiText>()->text, "5");
    shell.Seconds(1.1f);
    EXPECT_EQ(countdown->GetComponent<UiText>()->text, "4");
    // Touches land on the card, not on the play screen under it.
    EXPECT_TRUE(shell.engine->ui().HitTest({360, 200}));
    // Brings the card to about 5.1 s, just past its 5 s.
    shell.Seconds(4);
    EXPECT_EQ(AdCard::Current(), nullptr);
    // The next interstitial was requested at once; its close control ends it early.
    shell.Seconds(1.1f);
    // Requests two to nine show nothing, so the counter is moved to where they show again. The 1.1
    // s before this covers the load delay of 1 s.
    AdsManager::numLevelShow = 10;
    ads->ShowFull();
    ASSERT_NE(AdCard::Current(), nullptr);
    shell.Run(R"([{"click": "AdClose"}])");
    EXPECT_EQ(AdCard::Current(), nullptr);
    EXPECT_EQ(orvane()->interstitialsShown(), 2);
}

TEST_F(AdsTest, NothingShowsBeforeTheNetworksAreSetUpAndLoaded) {
    for (const char* network : {"orvane", "telmi"}) {
        Open("Menu", network, 0);
        ads->ShowFull();
        ads->ShowRewardVideo();
        EXPECT_EQ(AdCard::Current(), nullptr) << network;  // not set up yet
        // Past the set-up at 0.5 s but short of the end of loading at 1.5 s. The further second
        // below brings the time to 1.6 s, when the video is ready.
        shell.Seconds(0.6f);
        ASSERT_TRUE(ads->orvane() || ads->telmi()) << network;
        ads->ShowRewardVideo();
        EXPECT_EQ(AdCard::Current(), nullptr) << network;  // set up, still loading
        shell.Seconds(1);
        ads->ShowRewardVideo();
        EXPECT_NE(AdCard::Current(), nullptr) << network;
    }
}

TEST_F(AdsTest, AFinishedVideoPaysInWhicheverSceneIsLoaded) {
    struct Case {
        const char* scene;
        const char* network;
        const char* steps;  // how the player asks for the video
    } cases[] = {
        {"Menu", "orvane", R"([{"click": "BtnVideo"}, {"click": "BtnWatch"}])"},
        {"Menu", "telmi", R"([{"click": "BtnVideo"}, {"click": "BtnWatch"}])"},
        {"GamePlay", "orvane", R"([{"click": "BtnVideo"}, {"click": "BtnWatch"}])"},
        {"GamePlay", "telmi", R"([{"click": "BtnVideo"}, {"click": "BtnWatch"}])"},
    };
    for (auto& c : cases) {
        Open(c.scene, c.network);
        LogCapture log;
        shell.Run(c.steps);
        // Forgets the sounds made on the way to the video, so the count below covers only what
        // follows.
        shell.engine->audio().ClearPlayed();
        WatchToTheEnd();
        EXPECT_EQ(Keys(), 3 + ads->keyBonues) << c.scene << " " << c.network;
        EXPECT_EQ(shell.Played("key"), 1) << c.scene << " " << c.network;  // the key earned is heard
        // Nothing is left unsaved, so the reward has already been written and does not depend on a
        // later save.
        EXPECT_FALSE(shell.store().dirty());
        // Each scene has its own controller and key label; only the one of the loaded scene can be
        // read here.
        UiText* counter = std::string(c.scene) == "Menu" ? MenuControl::Instance->txtKey.get()
                                                         : GameControllers::Instance->txtKey.get();
        EXPECT_EQ(counter->text, std::to_string(3 + ads->keyBonues)) << c.scene << " " << c.network;
        if (std::string(c.network) == "telmi") {
            EXPECT_TRUE(log.Contains("$$$$$$$$$$$$$$ 1 key ", LogLevel::Info));
        }
    }
}

TEST_F(AdsTest, SkippedFailedAndUnreadyVideosPayNothing) {
    // With Play a card opens and is closed before its end; the other outcomes are settled without
    // a card. Each row has to leave the keys as they were.
    struct Case {
        const char* network;
        AdOutcome outcome;
        bool card;
        const char* logged;  // nullptr: nothing to tell
        LogLevel level;
    } cases[] = {
        {"orvane", AdOutcome::Play, true, nullptr, LogLevel::Info},  // closed early below
        {"telmi", AdOutcome::Play, true, "The ad was skipped before reaching the end.", LogLevel::Info},
        {"orvane", AdOutcome::Skipped, false, nullptr, LogLevel::Info},
        {"telmi", AdOutcome::Skipped, false, "The ad was skipped before reaching the end.", LogLevel::Info},
        {"orvane", AdOutcome::Failed, false, nullptr, LogLevel::Info},
        {"telmi", AdOutcome::Failed, false, "The ad failed to be shown.", LogLevel::Error},
        {"orvane", AdOutcome::NotReady, false, nullptr, LogLevel::Info},
        {"telmi", AdOutcome::NotReady, false, nullptr, LogLevel::Info},
    };
    for (auto& c : cases) {
        Open("Menu", c.network);
        // Changed after the label was filled in with 3. The two numbers now differ, so any refresh
        // of the label would show as 5 in the check below.
        shell.store().SetInt(KeySave::KeyHelp, 5);
        // The script sits on the network object, which Open builds anew, so it can only be set
        // after Open.
        if (orvane()) orvane()->script = c.outcome;
        if (telmi()) telmi()->script = c.outcome;
        LogCapture log;
        shell.Run(R"([{"click": "BtnVideo"}, {"click": "BtnWatch"}])");
        EXPECT_EQ(AdCard::Current() != nullptr, c.card) << c.network;
        if (c.card) shell.Run(R"([{"wait": 3}, {"click": "AdClose"}])");
        // Gives a wrongly sent reward the time to arrive and be applied, so that the unchanged key
        // count means something.
        if (orvane()) orvane()->JoinWorker();
        shell.Frames(2);
        EXPECT_EQ(AdCard::Current(), nullptr);
        EXPECT_EQ(Keys(), 5) << c.network << " " << static_cast<int>(c.outcome);
        EXPECT_EQ(MenuControl::Instance->txtKey->text, "3");  // shown at opening, never refreshed
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged, c.level)) << c.logged;
        }
        EXPECT_FALSE(log.Contains("$$$$", LogLevel::Info));
    }
}

TEST_F(AdsTest, TheFirstNetworksRewardComesFromAWorkerAndIsAppliedOnTheMainThread) {
    Open("Menu", "orvane");
    OrvaneRewardedVideo& video = ads->orvane()->RewardedVideo();
    // A copy of the controller's own handler, taken before it is replaced. The wrapper notes the
    // thread and passes the notice on, so the reward still takes its usual path.
    auto handler = video.OnAdRewarded;
    std::thread::id noticeOn;
    video.OnAdRewarded = [&, handler](const OrvaneRewardedVideo& sender, const AdReward& reward) {
        noticeOn = std::this_thread::get_id();
        handler(sender, reward);
    };
    orvane()->script = AdOutcome::Finished;  // watched to its end at once, between two frames
    ads->ShowRewardVideo();
    // The join also makes it safe to read noticeOn here, since the worker has finished writing it.
    orvane()->JoinWorker();
    // A default id stands for no thread, so this fails if the notice never came; the next line
    // rules out the main thread.
    EXPECT_NE(noticeOn, std::thread::id());
    EXPECT_NE(noticeOn, std::this_thread::get_id());
    EXPECT_EQ(Keys(), 3);  // delivered, not yet applied
    shell.Frames(1);
    EXPECT_EQ(Keys(), 4);
    EXPECT_EQ(MenuControl::Instance->txtKey->text, "4");
    // A notice from a thread of the test's own, several at once: each pays once, in frames.
    std::thread worker([&] {
        // Calls the controller directly, without the network. The three notices wait together and
        // one frame pays them all: 4 + 3 = 7.
        for (int i = 0; i < 3; ++i) ads->HandleRewardBasedVideoRewarded(video, AdReward{"key", 1});
    });
    worker.join();
    EXPECT_EQ(Keys(), 4);
    shell.Frames(1);
    EXPECT_EQ(Keys(), 7);
}

TEST_F(AdsTest, AfterLeavingTheMenuARewardRefreshesThePlayScreenOnly) {
    Open("Menu", "orvane");
    shell.engine->LoadScene("GamePlay");
    // LoadScene only asks for the change; the old screen plays its way out before the new scene is
    // in.
    shell.SceneIn();
    EXPECT_FALSE(MenuControl::Instance);  // the menu's controller counts as gone
    // A text no key count can produce, so the 4 below proves that the reward rewrote the label.
    GameControllers::Instance->txtKey->text = "x";
    ads->HandleRewardBasedVideoRewarded(ads->orvane()->RewardedVideo(), AdReward{});
    shell.Frames(1);
    EXPECT_EQ(Keys(), 4);
    EXPECT_EQ(GameControllers::Instance->txtKey->text, "4");
}

TEST_F(AdsTest, AccountIdsAndTheNetworkComeFromTheConfiguration) {
    Open("Menu", "");
    EXPECT_EQ(ads->yourTypeADS, typeADS::Orvane);
    ASSERT_NE(orvane(), nullptr);
    EXPECT_EQ(orvane()->appId(), "orv-app-pub-4718203956127384~6029184735");
    EXPECT_TRUE(orvane()->initialized());
    EXPECT_EQ(ads->keyBonues, 1);
    Open("Menu", "telmi");
    EXPECT_EQ(ads->yourTypeADS, typeADS::Telmi);
    ASSERT_NE(telmi(), nullptr);
    EXPECT_EQ(telmi()->gameId(), "3846152");
    EXPECT_TRUE(ads->CheckLoadRewardTELMI());
    // The watch button's offer shows the configured reward.
    shell.Run(R"([{"click": "BtnVideo"}])");
    Object* bonus = shell.engine->Find("TxtBonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetComponent<UiText>()->text, "+1");
}

TEST_F(AdsTest, ALaterScenesControllerRemovesItself) {
    Open("Menu", "orvane");
    // Both scenes bring a controller of their own. Going back to the menu also covers a second
    // copy of the very scene the first one came from.
    for (const char* scene : {"GamePlay", "Menu"}) {
        shell.engine->LoadScene(scene);
        shell.Frames(2);
        // Compared with the pointer from Open: the first controller has to survive, not merely
        // some controller.
        EXPECT_EQ(AdsManager::Instance.get(), ads);
        EXPECT_EQ(shell.Count("Ads"), 1);
    }
    EXPECT_NE(ads->orvane(), nullptr);  // set up once, still serving
}

}  // namespace

namespace {

// A bad field falls back alone: in the fifth row keyBonues is taken as 2 while interstitialSeconds
// stays at its default of 5. The value 4294967299 is 2^32 + 3, which would pass for 3 if it were
// cut to 32 bits, so the expected 1 shows that it was refused.
TEST(AdsConfigTest, ANumberThatDoesNotFitIsRefusedAndKeepsItsDefault) {
    struct Case {
        const char* text;
        const char* logged;  // nullptr: nothing
        int keyBonues;
        float interstitialSeconds;
    } cases[] = {
        {R"({"keyBonues": 3, "simulation": {"interstitialSeconds": 2}})", nullptr, 3, 2},
        {R"({"keyBonues": 1e20})", R"(data/config/ads.json: field "keyBonues": expected a whole number)", 1, 5},
        {R"({"keyBonues": 4294967299})", R"(field "keyBonues")", 1, 5},
        {R"({"keyBonues": "3"})", R"(field "keyBonues")", 1, 5},
        {R"({"keyBonues": 2, "simulation": {"interstitialSeconds": 1e20}})",
         R"(object "simulation": field "interstitialSeconds": expected a number from 0 to 3600)", 2, 5},
        {R"({"simulation": {"interstitialSeconds": -1}})", R"(field "interstitialSeconds")", 1, 5},
        {R"({"simulation": {"interstitialSeconds": [5]}})", R"(field "interstitialSeconds")", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        AdsConfig config = AdsConfig::Parse(std::string(c.text));
        EXPECT_EQ(config.keyBonues, c.keyBonues);
        EXPECT_FLOAT_EQ(config.interstitialSeconds, c.interstitialSeconds);
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

// A single number is read as a list of one, and null as an empty list. One bad entry refuses the
// whole list: [3, 1e20] does not come through as [3].
TEST(RatingConfigTest, OpeningCountsMustBeWholeNumbersThatFit) {
    struct Case {
        const char* showAt;
        std::vector<int> counts;  // empty with `ok` false: refused
        bool ok;
    } cases[] = {
        {"[3, 10, 25]", {3, 10, 25}, true},
        {"7", {7}, true},
        {"null", {}, true},
        {"[3, 1e20]", {}, false},
        {"[4294967299]", {}, false},
        {"[3, \"10\"]", {}, false},
        {"[2.5]", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showAt);
        LogCapture log;
        RatingPrompt::Config config;
        // The row's text is spliced in as raw JSON, which lets a row hold a list, a number or
        // null.
        bool ok = RatingPrompt::ParseConfig(std::string(R"({"showAt": )") + c.showAt + "}", config);
        EXPECT_EQ(ok, c.ok);
        if (ok) EXPECT_EQ(config.showAt, c.counts);
        else EXPECT_TRUE(log.Contains("data/config/rating.json: field \"showAt\""));
    }
}

TEST(AdsCommandLineTest, TheAdsOptionPicksTheNetwork) {
    testing_support::TempDir dir;
    std::string settings = dir / "settings.json";
    for (const char* network : {"telmi", "orvane"}) {
        // 60 frames make one second, enough to pass the set-up at 0.5 s and log the line looked
        // for below. The settings path points into the temporary directory, so the run leaves the
        // player's own file alone.
        const char* argv[] = {"sidethink", "--headless", "--frames",   "60",
                              "--ads",     network,      "--settings", settings.c_str()};
        CommandLine cl;
        std::string error;
        ASSERT_TRUE(CommandLine::Parse(8, const_cast<char**>(argv), cl, error)) << error;
        LogCapture log;
        EXPECT_EQ(RunGame(cl), 0);
        // Each run has to name its own network and stay silent about the other.
        bool telmi = std::string(network) == "telmi";
        EXPECT_EQ(log.Contains("telmi: initialised with 3846152", LogLevel::Info), telmi) << network;
        EXPECT_EQ(log.Contains("orvane: initialised with", LogLevel::Info), !telmi) << network;
    }
    // This test has no fixture to clear the static override that the runs leave behind.
    AdsConfig::networkOverride.clear();
}

}  // namespace
