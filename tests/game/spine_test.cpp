// The play scene's spine: opening, texts, verdicts, the complete panel, progress and the screen's buttons.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>

#include "TestSupport.h"
#include "app/Replay.h"
#include "core/KeySave.h"
#include "core/QuestionManagers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"
#include "mechanics/AutoDestroy.h"

using namespace st;
using testing_support::Fixture;
using testing_support::PlayScene;
using testing_support::TempDir;

namespace {

// The fixture level's logic: its two buttons report a verdict.
class FixtureVerdict : public Component {
public:
    // Both verdicts go through Instance when they are called, so the component holds no pointer to
    // a controller that a scene change would replace.
    void Right() { GameControllers::Instance->EffectCheck(true, {0, 0}, true); }
    void Wrong() { GameControllers::Instance->EffectCheck(false, {0, 0}, true); }
};

struct SpineTest : ::testing::Test {
    static void SetUpTestSuite() {
        RegisterGameClasses();
        ClassRegistry::Get()
            .Add<FixtureVerdict>("FixtureVerdict")
            .Method("Right", &FixtureVerdict::Right)
            .Method("Wrong", &FixtureVerdict::Wrong);
    }
    // `levels` fixture levels (two unless asked) and question records for numbers 1, 2 and 3 (two records
    // for 3: the first wins).
    void Load(int levelPlay = 0, int language = 1, int levels = 2) {
        play.engine->settings().SetInt(KeySave::Language, language);
        play.Load(std::vector<std::string>(static_cast<size_t>(levels), "spine/Level_Fixture.json"),
                  levelPlay);
        auto& list = FileControl::Instance->_listInfoQuestion.InfoQuestions;
        // No computer tips: a test that wants one sets it.
        list = {{1, "Q1 en", "T1 en", "Q1 tr", "T1 tr", "", ""},
                {3, "Q3 en", "T3 en", "Q3 tr", "T3 tr", "", ""},
                {3, "dup en", "dup tip", "dup tr", "dup tip tr", "", ""},
                {2, "Q2 en", "T2 en", "Q2 tr", "T2 tr", "", ""}};
    }
    PlayScene play;
    GameControllers*& gc = play.controller;
    UiControllers*& ui = play.ui;
};

TEST_F(SpineTest, OpeningStartsTheStoredLevelWithItsNumberAndQuestion) {
    // The stored value is an index: 1 gives the label number 2 and the record whose _id is 2,
    // which is the last one in the list.
    Load(1);
    play.Frames(1);
    EXPECT_EQ(gc->_level, 1);
    // The space also ends the hex escape. A digit directly after \xBA would be read as part of it.
    EXPECT_EQ(ui->txt_Level->text, "n\xC2\xBA 2");  // n, U+00BA, space, number
    EXPECT_EQ(ui->txt_Question->text, "Q2 en");
    ASSERT_TRUE(gc->_objectLevel);
    EXPECT_EQ(gc->_objectLevel->name, "Level_Fixture(Clone)");
    EXPECT_TRUE(play.Shown(ui->_panelGamePlay));
    EXPECT_FALSE(play.Shown(ui->_panelTips));
    EXPECT_FALSE(play.Shown(ui->_panelCompleteLv));
    EXPECT_FALSE(play.Shown(gc->panelsaltarsin));
    EXPECT_FALSE(play.Shown(gc->panelVideos));
    EXPECT_FALSE(play.Shown(gc->panelskip));
    EXPECT_EQ(gc->txtKey->text, "3");
    EXPECT_EQ(play.engine->targetFrameRate, 60);
    EXPECT_TRUE(play.engine->input().multiTouchEnabled);
}

TEST_F(SpineTest, QuestionTextsFollowTheLanguageAndTheFirstRecord) {
    struct Case {
        int level, language;
        const char* question;
        const char* tip;
    } cases[] = {
        {0, 1, "Q1 en", "T1 en"}, {0, 2, "Q1 tr", "T1 tr"}, {0, 5, "Q1 tr", "T1 tr"},  // any other value: second language
        {2, 1, "Q3 en", "T3 en"},                                                  // the first record with _id 3 wins
        {5, 1, "", ""},                                                            // no record: no text
    };
    for (auto& c : cases) {
        play.Reset();
        Load(c.level, c.language, 6);
        play.Frames(1);
        EXPECT_EQ(ui->txt_Question->text, c.question) << c.level << "/" << c.language;
        ui->UI_OnShowTips();
        EXPECT_EQ(ui->txt_Tips->text, c.tip);
        EXPECT_TRUE(play.Shown(ui->_panelTips));
        EXPECT_TRUE(play.Shown(ui->_panelGamePlay));
    }
    EXPECT_EQ(FileControl::Instance->GetQuestion(0), "");
}

// A computer gets the tip written for its mouse and keys where the record has one, in the chosen
// language; a touch screen, or a record without one, gets the finger's tip.
TEST_F(SpineTest, OnAComputerTheTipSpeaksOfItsMouseAndKeysWhereTheRecordSaysSo) {
    struct Case {
        int level, language;
        bool touchScreen;
        const char* tip;
    } cases[] = {
        {0, 1, false, "T1 computer"},
        {0, 2, false, "T1 bilgisayar"},
        {0, 5, false, "T1 bilgisayar"},
        {0, 1, true, "T1 en"},
        {0, 2, true, "T1 tr"},
        {1, 1, false, "T2 en"},  // none for a computer: the one tip serves both
        {2, 2, false, "T3 tr"},  // only the other language has one: this one's own tip
    };
    for (auto& c : cases) {
        play.Reset();
        Load(c.level, c.language, 3);
        auto& list = FileControl::Instance->_listInfoQuestion.InfoQuestions;
        list[0]._strTipsComputer1 = "T1 computer";
        list[0]._strTipsComputer2 = "T1 bilgisayar";
        list[1]._strTipsComputer1 = "T3 computer";
        play.engine->input().touchScreen = c.touchScreen;
        play.Frames(1);
        ui->UI_OnShowTips();
        EXPECT_EQ(ui->txt_Tips->text, c.tip) << c.level << "/" << c.language << "/" << c.touchScreen;
    }
}

TEST_F(SpineTest, LevelNumbersAreIndexPlusOne) {
    for (int index : {0, 41}) {
        play.Reset();
        Load(index, 1, 42);
        play.Frames(1);
        EXPECT_EQ(ui->txt_Level->text, "n\u00BA " + std::to_string(index + 1));
    }
}

TEST_F(SpineTest, WrongVerdictsShowAnEffectEachAndTheLevelGoesOn) {
    Load();
    play.Frames(1);
    // All three come in one frame: a wrong verdict does not block the next, so each leaves its own
    // effect object.
    for (int i = 0; i < 3; ++i) gc->EffectCheck(false, {1, 1}, true);
    EXPECT_EQ(play.Count("EffectWrong(Clone)"), 3);
    EXPECT_TRUE(gc->_checkFalse);
    EXPECT_FALSE(gc->_checkComplete);
    // Sixty frames are one second, twice the delay after which a right verdict would open the
    // panel.
    play.Frames(60);
    EXPECT_FALSE(play.Shown(ui->_panelCompleteLv));
}

TEST_F(SpineTest, ARightVerdictOpensTheCompletePanelHalfASecondLaterAndLaterVerdictsAreIgnored) {
    Load();
    play.Frames(1);
    // The first right verdict settles the level. The second must not add another effect, and the
    // wrong one after it must neither show an effect nor set _checkFalse.
    gc->EffectCheck(true, {3, 2}, true);
    gc->EffectCheck(true, {3, 2}, true);  // same frame: ignored
    gc->EffectCheck(false, {0, 0}, false);
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 1);
    EXPECT_EQ(play.Count("EffectWrong(Clone)"), 0);
    EXPECT_FALSE(gc->_checkFalse);
    // The panel is due after 30 frames of 1/60 s. Checking at 29 and again at 30 pins the half
    // second from both sides.
    play.Frames(29);
    EXPECT_FALSE(play.Shown(ui->_panelCompleteLv));
    play.Frames(1);
    EXPECT_TRUE(play.Shown(ui->_panelCompleteLv));
    EXPECT_FALSE(play.Shown(ui->_panelGamePlay));
    EXPECT_TRUE(gc->_objectLevel);  // the level object stays until the scene is left
}

TEST_F(SpineTest, EffectsShowAtTheGameplayPanelOriginWhereverTheyWereAsked) {
    struct Case {
        Vec2 pos;
        bool toWorld;
        bool right;
    } cases[] = {{{3, 2}, true, true}, {{500, 300}, false, true}, {{-2, -4}, true, false}};
    // The cases mix world and screen positions with right and wrong verdicts. In each, the effect
    // becomes a child of the play panel at local zero, so the position passed in has no influence
    // on where it shows.
    for (auto& c : cases) {
        play.Reset();
        Load();
        play.Frames(1);
        gc->EffectCheck(c.right, c.pos, c.toWorld);
        Object* fx = play.engine->Find(c.right ? "EffectRight(Clone)" : "EffectWrong(Clone)");
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->parentObject(), ui->_panelGamePlay.get());
        EXPECT_EQ(fx->transform.localPosition(), (Vec3{0, 0, 0}));
        Vec3 panel = ui->_panelGamePlay->transform.position();
        EXPECT_EQ(fx->transform.position(), panel);
    }
}

// A verdict that a touch decided shows its badge where the finger was, kept inside the screen; the
// finger may be down, just lifted, or lifted a moment ago. Without one the badge is at the centre.
TEST_F(SpineTest, TheBadgeShowsWhereTheDecidingTouchWas) {
    enum How { None, Held, Lifted };
    struct Case {
        const char* name;
        How how;
        Vec2 screen;
        int framesAfter;  // between the release and the verdict
        bool atTouch;
    } cases[] = {
        {"no touch", None, {0, 0}, 0, false},
        {"finger down", Held, {500, 300}, 0, true},
        {"lifted this frame", Lifted, {100, 900}, 0, true},
        {"lifted a second ago", Lifted, {100, 900}, 60, true},
        {"lifted long ago", Lifted, {100, 900}, 120, false},
        {"at the corner", Held, {2, 1278}, 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.Reset();
        Load();
        play.Frames(1);
        Input& in = play.engine->input();
        if (c.how != None) {
            in.FingerDown(0, c.screen);
            play.Frames(1);
        }
        if (c.how == Lifted) {
            in.FingerUp(0);
            play.Frames(1 + c.framesAfter);
        }
        gc->EffectCheck(c.how == Held, {0, 0}, true);
        Object* fx = play.engine->Find(c.how == Held ? "EffectRight(Clone)" : "EffectWrong(Clone)");
        ASSERT_NE(fx, nullptr);
        Vec3 at = fx->transform.position();
        if (!c.atTouch) {
            EXPECT_EQ(at, ui->_panelGamePlay->transform.position());
            continue;
        }
        // On the panel an effect stands in screen pixels: inside the screen, and where the touch was as far
        // as that allows.
        const Camera& cam = play.engine->camera();
        Vec2 half = fx->GetComponent<SpriteRenderer>()->sprite->size * (cam.pixelsPerUnit() * 0.5f);
        Vec2 want{std::max(c.screen.x, half.x), std::min(c.screen.y, cam.screenHeight() - half.y)};
        EXPECT_NEAR(at.x, want.x, 1e-3f);
        EXPECT_NEAR(at.y, want.y, 1e-3f);
        EXPECT_GE(at.x - half.x, -1e-3f);
        EXPECT_LE(at.y + half.y, cam.screenHeight() + 1e-3f);
    }
}

TEST_F(SpineTest, EffectsRemoveThemselves) {
    Load();
    play.Frames(1);
    gc->EffectCheck(false, {0, 0}, true);
    // The effect's clock starts in its first frame, so one second is over at frame 61. It must
    // still exist after 59 frames and be gone two frames later.
    play.Frames(59);
    EXPECT_EQ(play.Count("EffectWrong(Clone)"), 1);
    play.Frames(2);
    EXPECT_EQ(play.Count("EffectWrong(Clone)"), 0);
}

TEST_F(SpineTest, NextLevelSavesTheProgress) {
    struct Case {
        int level, levelWin, wantPlay, wantWin;
    } cases[] = {
        {0, 0, 1, 1},  // first win of a fresh install
        {2, 5, 3, 5},  // a replayed level leaves levelWin alone
        {3, 3, 4, 4},  // winning the first unwon level raises it by one
    };
    for (auto& c : cases) {
        TempDir dir;
        play.Reset({"", dir / "settings.json", {720, 1280}});
        play.engine->settings().SetInt(KeySave::levelWin, c.levelWin);
        Load(c.level, 1, 5);
        play.Frames(1);
        gc->Btn_OnPlay();
        SettingsStore onDisk(dir / "settings.json");
        EXPECT_EQ(onDisk.GetInt(KeySave::levelPlay, -1), c.wantPlay);
        EXPECT_EQ(onDisk.GetInt(KeySave::levelWin, -1), c.wantWin);
        play.SceneIn();  // the old screen goes out, then the new one's controller starts
        EXPECT_EQ(play.engine->sceneName(), "GamePlay");
        EXPECT_EQ(GameControllers::Instance->_level, c.wantPlay);  // the reloaded scene starts the next level
    }
}

TEST_F(SpineTest, AWinIsKeptTheMomentItIsWonAndCountedOnce) {
    struct Case {
        int level, levelWin, wantAtWin, wantAfterNext;
    } cases[] = {
        {0, 0, 1, 1},  // fresh install
        {2, 5, 5, 5},  // a replayed level
        {3, 3, 4, 4},  // the first unwon level
        {7, 3, 4, 4},  // started past the first unwon one: raised once, not again by Next
    };
    for (auto& c : cases) {
        TempDir dir;
        play.Reset({"", dir / "settings.json", {720, 1280}});
        play.engine->settings().SetInt(KeySave::levelWin, c.levelWin);
        // Eight copies give even the case at index 7 a level object to win.
        std::vector<std::string> levels(8, "spine/Level_Fixture.json");
        play.engine->settings().SetInt(KeySave::Language, 1);
        play.Load(levels, c.level);
        // The replayed level leaves levelWin unchanged when it is won, so its 5 has to be on disk
        // beforehand for the check after the verdict to find it.
        play.engine->settings().Save();
        play.Frames(1);
        gc->EffectCheck(true, {0, 0}, true);
        // Quitting now: what is on disk is what the next start sees.
        EXPECT_EQ(SettingsStore(dir / "settings.json").GetInt(KeySave::levelWin, -1), c.wantAtWin) << c.level;
        // Half a second passes first so that the complete panel is open, as it is for a player who
        // presses Next.
        play.Frames(30);
        gc->Btn_OnPlay();
        SettingsStore onDisk(dir / "settings.json");
        EXPECT_EQ(onDisk.GetInt(KeySave::levelWin, -1), c.wantAfterNext) << c.level;
        EXPECT_EQ(onDisk.GetInt(KeySave::levelPlay, -1), c.level + 1) << c.level;
    }
}

// Past the last level the game is complete: no level, no question, nothing sold, nothing to pass.
TEST_F(SpineTest, PastTheLastLevelTheGameIsComplete) {
    for (int levelPlay : {2, 3, 41, INT_MAX}) {  // two fixture levels: index 2 is one past the last
        SCOPED_TRACE(levelPlay);
        LogCapture log;
        play.Reset();
        play.engine->settings().SetInt(KeySave::levelWin, 2);
        play.engine->settings().SetInt(KeySave::KeyHelp, 3);
        Load(levelPlay);
        play.Frames(1);
        EXPECT_FALSE(gc->_objectLevel);
        EXPECT_TRUE(play.Shown(ui->_panelGameComplete));
        EXPECT_FALSE(play.Shown(ui->_panelGamePlay));
        gc->Btn_Tips();
        gc->ShowPanelskip();
        gc->Btn_Tips1();
        gc->Btn_OnPlay();
        play.Frames(30);
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::KeyHelp, -1), 3);
        EXPECT_FALSE(play.Shown(ui->_panelTips));
        EXPECT_FALSE(play.Shown(gc->panelskip));
        EXPECT_FALSE(play.Shown(gc->panelsaltarsin));
        EXPECT_EQ(play.engine->sceneAsked(), nullptr);
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelPlay, -1), levelPlay);
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelWin, -1), 2);
        EXPECT_FALSE(play.engine->settings().HasKey(KeySave::tipBought(levelPlay)));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(SpineTest, RestartKeepsTheLevelAndHomeSavesNothing) {
    TempDir dir;
    play.Reset({"", dir / "settings.json", {720, 1280}});
    Load(1);
    // Saving here clears the dirty flag. If it is still clear at the end, neither restarting nor
    // going home left a setting changed but unsaved.
    play.engine->settings().Save();
    play.Frames(1);
    gc->Btn_Reload();
    play.SceneIn();
    EXPECT_EQ(GameControllers::Instance->_level, 1);
    GameControllers::Instance->Btn_BackHome();
    play.SceneIn();
    EXPECT_EQ(play.engine->sceneName(), "Menu");
    EXPECT_FALSE(play.engine->settings().dirty());
    EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelPlay, 0), 1);
}

TEST_F(SpineTest, TheSameSceneInPlaceStartsTheNextLevelWithoutSaving) {
    Load();
    play.Frames(1);
    // A Ref turns empty when its object is destroyed, which is how the test sees that the old
    // level object went away. A raw pointer could not show it.
    Ref<Object> first = gc->_objectLevel;
    // Winning first sets _checkComplete, so the later check proves that starting the next level
    // clears it.
    gc->EffectCheck(true, {0, 0}, true);
    // The method is looked up by its registered name and called without an argument, so the test
    // fails if that registration is lost.
    auto* method = gc->classInfo().FindMethod("Btn_OnPlay_Process");
    ASSERT_NE(method, nullptr);
    method->call(*gc, std::nullopt);
    play.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(gc->_level, 1);
    EXPECT_FALSE(gc->_checkComplete);
    // The running level is now 1 while the stored levelPlay is still 0: this way of moving on
    // leaves the stored level alone.
    EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelPlay, 0), 0);
}

TEST_F(SpineTest, CompleteScreenStraightensTheQuestionButLeavesItWhereItWas) {
    Load();
    play.Frames(1);
    Transform& q = ui->txt_Question->transform();
    ui->CanDrag_TxtQuestion(true);
    EXPECT_TRUE(ui->txt_Question->raycastTarget);
    // Everything about the text is disturbed before the screen opens. Scale, rotation and
    // visibility must be restored, while the position must survive.
    q.SetPosition({100, 200, 0});
    q.SetLocalScale({2, 2, 1});
    q.SetLocalEulerAngles({0, 0, 45});
    q.gameObject().SetActive(false);
    ui->UI_OnCompleteLv();
    EXPECT_FALSE(ui->txt_Question->raycastTarget);
    EXPECT_EQ(q.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(q.localEulerAngles(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(q.gameObject().activeSelf());
    EXPECT_EQ(q.position(), (Vec3{100, 200, 0}));
}

// The question's see-through plate lies at the question's own place and shows while the question is there
// to read: not once it is dragged off (onto something of the level), turned, enlarged, hidden or empty, and
// again when it is back. It never takes a touch meant for what lies under it.
TEST_F(SpineTest, TheQuestionsBackingShowsWhileTheQuestionIsAtItsPlace) {
    Load();
    play.Frames(1);
    Object* back = play.engine->Find("QuestionBack");
    ASSERT_NE(back, nullptr);
    auto* plate = back->GetComponent<UiImage>();
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->raycastTarget);
    Transform& q = ui->txt_Question->transform();
    const Vec3 home = q.position();
    EXPECT_EQ(back->transform.position(), home);
    EXPECT_TRUE(plate->enabled);

    // Dragged off by a finger: the plate is gone on that frame.
    ui->CanDrag_TxtQuestion(true);
    Input& in = play.engine->input();
    in.FingerDown(0, {home.x, home.y});
    play.Frames(1);
    in.FingerMove(0, {home.x + 90, home.y - 160});
    play.Frames(1);
    ASSERT_NE(q.position(), home);
    EXPECT_FALSE(plate->enabled);
    in.FingerUp(0);
    play.Frames(1);
    EXPECT_EQ(back->transform.position(), home) << "it stays at the question's place";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool shown;
    } cases[] = {
        {"put back, a pixel off", [&] { q.SetPosition(home + Vec3{1, -1, 0}); }, true},
        {"turned", [&] { q.SetLocalEulerAngles({0, 0, 30}); }, false},
        {"upright again", [&] { q.SetLocalEulerAngles({0, 0, 0}); }, true},
        {"enlarged", [&] { q.SetLocalScale({1.5f, 1.5f, 1}); }, false},
        {"its size again", [&] { q.SetLocalScale({1, 1, 1}); }, true},
        {"hidden", [&] { q.gameObject().SetActive(false); }, false},
        {"shown again", [&] { q.gameObject().SetActive(true); }, true},
        {"no question", [&] { ui->txt_Question->text.clear(); }, false},
        {"a question again", [&] { ui->txt_Question->text = "Q"; }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        play.Frames(1);
        EXPECT_EQ(plate->enabled, c.shown);
        EXPECT_TRUE(back->activeSelf());  // it must go on looking for the question
    }
}

TEST_F(SpineTest, CountLabelsAreHiddenAtEveryLevelStart) {
    Load();
    play.Frames(1);
    // With an empty list the loops below would pass without checking anything.
    ASSERT_FALSE(ui->_arrTextShowCountNum.empty());
    // The labels are switched on by hand first, otherwise their being hidden after InitLevel()
    // would prove nothing.
    for (auto& l : ui->_arrTextShowCountNum) l->gameObject().SetActive(true);
    gc->InitLevel(0);
    for (auto& l : ui->_arrTextShowCountNum) EXPECT_FALSE(l->gameObject().activeSelf());
    ui->_arrTextShowCountNum.clear();
    ui->HideTextShowCountNum();  // nothing to do, nothing breaks
}

TEST_F(SpineTest, TheQuestionTextAnswersOnlyWhenMadeATarget) {
    Load();
    play.Frames(1);
    Input& in = play.engine->input();
    Vec3 at = ui->txt_Question->transform().position();
    auto tap = [&](Vec2 p) {
        in.FingerDown(0, p);
        play.Frames(1);
        in.FingerUp(0);
        play.Frames(1);
    };
    tap({at.x, at.y});
    EXPECT_FALSE(gc->_checkComplete);  // not a pointer target: no handler ran
    ui->CheckClickUiRight(true);
    gc->_stopDrag = true;
    in.FingerDown(0, {at.x, at.y});
    play.Frames(1);
    EXPECT_TRUE(gc->_checkComplete);  // the press wins at once, before any drag
    in.FingerUp(0);
    play.Frames(1);
    // Dragging, on a level not yet won (a win holds the fingers while its payoff plays).
    play.Reset();
    Load();
    play.Frames(1);
    Input& again = play.engine->input();
    at = ui->txt_Question->transform().position();
    ui->CanDrag_TxtQuestion(true);
    gc->_stopDrag = true;
    again.FingerDown(0, {at.x, at.y});
    play.Frames(1);
    again.FingerMove(0, {at.x + 80, at.y - 80});
    play.Frames(1);
    EXPECT_EQ(ui->txt_Question->transform().position(), at);  // drags are held while _stopDrag is set
    gc->_stopDrag = false;
    again.FingerMove(0, {at.x + 100, at.y - 50});
    play.Frames(1);
    EXPECT_EQ(ui->txt_Question->transform().position(), (Vec3{at.x + 100, at.y - 50, 0}));  // keeps the grab point
    again.FingerUp(0);
    play.Frames(1);
}

TEST_F(SpineTest, ButtonAnimPlaysTheClickedButtonsScaleState) {
    Load();
    play.Frames(1);
    // A direct call selects no button, so there is nothing to animate. The replayed click below
    // goes through the screen and leaves BtnHint selected.
    gc->ButtonAnim();  // nothing selected yet: nothing happens
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "BtnHint"}])"))) << run.error();
    Object* hint = play.engine->Find("BtnHint");
    EXPECT_EQ(play.engine->ui().selected(), hint);
    EXPECT_TRUE(hint->GetComponent<UiAnim>()->playing());
}

TEST_F(SpineTest, KeysPayForTipsAndSkips) {
    struct Case {
        int keys;
        const char* button;
        int keysAfter;
        bool tipShown, noKeysShown, skipped;
    } cases[] = {
        {3, "BtnHint", 2, true, false, false},
        {1, "BtnHint", 0, true, false, false},
        {0, "BtnHint", 0, false, true, false},
        {1, "BtnSkip", 1, false, true, false},
        {2, "BtnSkip", 0, false, false, true},
    };
    // A tip costs one key and a skip two. With 1 key the skip is refused and the key is kept; with
    // 2 keys it goes through and leaves 0.
    for (auto& c : cases) {
        play.Reset();
        play.engine->settings().SetInt(KeySave::KeyHelp, c.keys);
        Load();
        play.Frames(1);
        ReplayRunner run(*play.engine);
        // The nested braces build a list with one step object, such as [{"click": "BtnHint"}].
        ASSERT_TRUE(run.Run(nlohmann::json::array({{{"click", c.button}}}))) << run.error();
        // The confirmation panel appears only when there are enough keys, so the case with 1 key
        // has no BtnConfirm to press.
        if (std::string(c.button) == "BtnSkip" && play.Shown(gc->panelskip)) {
            ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "BtnConfirm"}])"))) << run.error();
        }
        play.Frames(15);
        play.SceneIn();  // a skip leaves for the next level
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::KeyHelp, KeySave::defaultKeys), c.keysAfter) << c.keys << c.button;
        // These are fetched after SceneIn() because a skip has replaced the scene and its
        // controllers.
        auto* now = GameControllers::Instance.get();
        auto* screen = UiControllers::Instance.get();
        EXPECT_EQ(play.Shown(screen->_panelTips), c.tipShown) << c.keys << c.button;
        EXPECT_EQ(play.Shown(now->panelsaltarsin), c.noKeysShown) << c.keys << c.button;
        EXPECT_EQ(now->_level, c.skipped ? 1 : 0) << c.keys << c.button;
        if (c.skipped) {
            EXPECT_EQ(play.engine->settings().GetInt(KeySave::levelWin, 0), 1);  // a skip counts as won
        }
        EXPECT_EQ(now->txtKey->text, std::to_string(c.keysAfter));
    }
}

TEST_F(SpineTest, AHintOnlyBeforeTheRightAnswerCostsAKeyAndNeverHidesTheNextButton) {
    // The hint button pressed this long after (or, below 0, before) the right answer.
    struct Case {
        float hintAfter;
        int keysAfter;
    } cases[] = {{-0.1f, 2}, {0.05f, 3}, {0.4f, 3}};
    for (auto& c : cases) {
        play.Reset();
        Load();
        play.Frames(1);
        ReplayRunner run(*play.engine);
        auto hint = [&] {
            ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "BtnHint"}])"))) << run.error();
        };
        if (c.hintAfter < 0) hint();
        gc->EffectCheck(true, {0, 0}, true);
        if (c.hintAfter >= 0) {
            play.Frames(static_cast<int>(c.hintAfter * 60));
            // Fingers are held until the card: a tap on the button reaches nothing, and the button's
            // own guard sells nothing either.
            Object* button = play.engine->Find("BtnHint");
            ASSERT_NE(button, nullptr);
            Vec2 lo, hi;
            button->GetComponent<UiRect>()->ScreenRect(lo, hi);
            play.engine->input().FingerDown(0, (lo + hi) * 0.5f);
            play.Frames(1);
            play.engine->input().FingerUp(0);
            play.Frames(1);
            gc->Btn_Tips();
        }
        play.Frames(60);
        EXPECT_TRUE(play.Shown(ui->_panelCompleteLv)) << c.hintAfter;
        EXPECT_FALSE(play.Shown(ui->_panelTips)) << c.hintAfter;
        EXPECT_TRUE(play.engine->Find("Btn_Next")) << c.hintAfter;
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::KeyHelp, 3), c.keysAfter) << c.hintAfter;
    }
}

TEST_F(SpineTest, TheFixtureLevelPlaysEndToEndFromAReplay) {
    TempDir dir;
    play.Reset({"", dir / "settings.json", {720, 1280}});
    Load();
    play.Frames(2);
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(run.RunFile(Fixture("spine/replay.json"), "solve")) << run.error();
    // Wrong verdicts are ignored after a right one, so the solve list must have given its wrong
    // answer before the winning one.
    EXPECT_TRUE(gc->_checkFalse);
    ASSERT_TRUE(run.Run(nlohmann::json::parse(R"([{"click": "Btn_Next"}])"))) << run.error();
    SettingsStore onDisk(dir / "settings.json");
    EXPECT_EQ(onDisk.GetInt(KeySave::levelPlay, 0), 1);
    EXPECT_EQ(onDisk.GetInt(KeySave::levelWin, 0), 1);
    play.Frames(1);
    EXPECT_EQ(GameControllers::Instance->_level, 1);
    EXPECT_FALSE(play.Shown(UiControllers::Instance->_panelCompleteLv));
}

TEST_F(SpineTest, TheWrongListOfAReplayGivesWrongVerdicts) {
    Load();
    play.Frames(2);
    ReplayRunner run(*play.engine);
    ASSERT_TRUE(run.RunFile(Fixture("spine/replay.json"), "wrong")) << run.error();
    EXPECT_FALSE(run.LevelComplete());
    // An expectation not met in time makes Run() return false, as does a target that cannot be
    // found. For the target, the error text must name it.
    EXPECT_FALSE(run.Run(nlohmann::json::parse(R"([{"expect": "complete", "within": 0.2}])")));
    EXPECT_FALSE(run.Run(nlohmann::json::parse(R"([{"tap": "NoSuchThing"}])")));
    EXPECT_NE(run.error().find("NoSuchThing"), std::string::npos);
}

TEST(FileControlTest, AMissingOrDamagedResourceLeavesTheTextsEmpty) {
    // These tests do not use SpineTest, so they register the game classes themselves.
    RegisterGameClasses();
    struct Case {
        const char* content;  // nullptr: no resource at all
        const char* logged;
    } cases[] = {{nullptr, "Asset is null"},
                 {"{\"InfoQuestions\": [", "InfoQuestion"},
                 {"{\"InfoQuestions\": []}", nullptr},
                 // An id beyond an int would wrap onto level 1's.
                 {"{\"InfoQuestions\": [{\"_id\": 4294967297, \"_strQuestion1\": \"Q\"}]}",
                  "InfoQuestion: InfoQuestions[0]: field \"_id\""}};
    for (auto& c : cases) {
        TempDir dir;
        std::filesystem::create_directories(dir.path / "data");
        if (c.content) std::ofstream(dir / "data/InfoQuestion.json") << c.content;
        // The capture must be in place before FileControl is added, since the texts are asked for
        // straight afterwards, without running a frame. An empty but valid list is no error and
        // must log none.
        LogCapture log;
        Engine engine({dir / "data", "", {720, 1280}});
        Object* o = engine.CreateObject("Files");
        auto* files = o->AddComponent<FileControl>();
        EXPECT_EQ(files->GetQuestion(1), "");
        EXPECT_EQ(files->GetTips(1), "");
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        }
    }
}

TEST(ListInfoQuestionTest, MembersMapByNameAndMissingOnesKeepTheirDefaults) {
    auto list = ListInfoQuestion::FromJson(R"({"InfoQuestions": [
        {"_strTips2": "ipucu", "_id": 4, "_strQuestion1": "Q"},
        {"_id": "five", "extra": true},
        7
    ]})");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->InfoQuestions.size(), 3u);
    EXPECT_EQ(list->InfoQuestions[0]._id, 4);
    EXPECT_EQ(list->InfoQuestions[0]._strQuestion1, "Q");
    EXPECT_EQ(list->InfoQuestions[0]._strTips2, "ipucu");
    EXPECT_EQ(list->InfoQuestions[0]._strTips1, "");
    EXPECT_EQ(list->InfoQuestions[0]._strTipsComputer1, "");  // an old record: no computer tip
    auto computer = ListInfoQuestion::FromJson(R"({"InfoQuestions": [
        {"_id": 1, "_strTips1": "t", "_strTipsComputer1": "c", "_strTipsComputer2": "b"}]})");
    ASSERT_TRUE(computer);
    EXPECT_EQ(computer->InfoQuestions[0]._strTipsComputer1, "c");
    EXPECT_EQ(computer->InfoQuestions[0]._strTipsComputer2, "b");
    EXPECT_EQ(list->InfoQuestions[1]._id, 0);
    EXPECT_FALSE(ListInfoQuestion::FromJson("[]"));
    for (const char* id : {"4294967297", "18446744073709551615", "-2147483649"}) {
        std::string error;
        EXPECT_FALSE(ListInfoQuestion::FromJson(std::string(R"({"InfoQuestions": [{"_id": 1}, {"_id": )") + id + "}]}",
                                                &error))
            << id;
        EXPECT_NE(error.find("InfoQuestions[1]: field \"_id\""), std::string::npos) << error;
    }
    EXPECT_TRUE(ListInfoQuestion::FromJson("{}")->InfoQuestions.empty());
}

TEST(AutoDestroyTest, TheObjectVanishesItsTimeAfterItsFirstFrame) {
    RegisterGameClasses();
    Engine engine;
    Object* o = engine.CreateObject("Fx");
    o->AddComponent<AutoDestroy>();
    Ref<Object> ref = o;
    engine.Frame(1.f / 60.f);  // first frame: the clock starts
    // The first frame only starts the clock. After 59 more, 59/60 s have passed and the object is
    // still there; the next completes the second.
    for (int i = 0; i < 59; ++i) engine.Frame(1.f / 60.f);
    EXPECT_TRUE(ref);
    engine.Frame(1.f / 60.f);
    EXPECT_FALSE(ref);
}

}  // namespace

TEST(GameClasses, EveryDelayedCallNamesARegisteredMethod) {
    RegisterGameClasses();
    // Comparing with an empty list, instead of checking a flag, makes a failure print the problems
    // found.
    EXPECT_EQ(st::ClassRegistry::Get().DelayedCallProblems(), std::vector<std::string>{});
}
