// The rabbit mini-game: the three controls, walking and jumping at any frame rate, falls and their reset,
// the carrot, a picture drawn smoothly between physics steps, and the question text as a platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MiniGameSupport.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Ui.h"
#include "minigames/RabbitGame.h"

using namespace st;
using minigame_support::Fingers;
using minigame_support::PlayScene;
using minigame_support::Xy;
using State = RabbitGame::Rabbit_State;

namespace {

// Shared setup for the rabbit tests. Load brings in a fresh scene; Start then runs it and fills
// game, rabbit and body. Those pointers belong to the scene loaded last, so each Load needs a
// Start before they are used again.
struct RabbitTest : ::testing::Test {
    PlayScene play;
    // Built from play, so it has to stay declared after it: members are initialised in declaration
    // order.
    Fingers fingers{play};
    RabbitGame* game = nullptr;
    Object* rabbit = nullptr;
    Rigidbody2D* body = nullptr;

    void Load(const char* fixture = "minigames/Rabbit.json") {
        // Resetting first lets one test load the level several times in a loop, with no case
        // inheriting verdicts or positions from the case before.
        play.Reset();
        play.Load({fixture});
    }
    // Starts the level and lets the rabbit settle on the ground.
    void Start(int settle = 60) {
        // Changes to the level's template in _ArrLevel must come between Load and this point to
        // show up in the running level.
        play.Frames(2);
        game = play.engine->FindObjectOfType<RabbitGame>();
        // ASSERT_NE compiles only in a function that returns void, so Start passes its results on
        // through the members.
        ASSERT_NE(game, nullptr);
        rabbit = game->_rabbit.get();
        // The rabbit may be null here, as in the bad data test that clears _rabbit; body is then
        // null too.
        body = rabbit ? rabbit->GetComponent<Rigidbody2D>() : nullptr;
        play.Frames(settle);
    }
    Vec2 Control(const char* name) const { return Xy(play.engine->Find(name)); }
    // The finger stays down until fingers.Up is called with the same id.
    void Hold(const char* control, int id = 0) { fingers.Down(id, Control(control)); }
    // Takes the rabbit out of the physics, so that only the game moves it.
    void Weightless() {
        // Both lines are needed: without gravity a body still keeps the speed it had. Call it
        // after Start, which sets body.
        body->gravityScale = 0;
        body->SetVelocity({0, 0});
    }
    // Turn about the y axis in degrees: 0 faces right, 180 faces left.
    float Facing() const { return rabbit->transform.localEulerAngles().y; }
};

TEST_F(RabbitTest, HoldingAnArrowWalksOneUnitASecondFromTheNextFrameAndStopsOnRelease) {
    struct Case {
        const char* control;
        float direction, facing;
        State state;
    } cases[] = {{"Btn_Next", 1, 0, State::ToRight}, {"Btn_Prev", -1, 180, State::ToLeft}};
    // Thirty frames at 60 a second are half a second, so from about -1 the rabbit ends near -0.5
    // with the right arrow and near -1.5 with the left one.
    for (auto& c : cases) {
        SCOPED_TRACE(c.control);
        Load();
        Start();
        Weightless();
        rabbit->transform.SetPosition({-1, 0, 0});
        play.Frames(1);
        // Read after a frame has run on the new position, so the walk is measured from where the
        // rabbit really stands.
        float x0 = Xy(rabbit).x;
        Hold(c.control);
        EXPECT_NEAR(Xy(rabbit).x, x0, 1e-5f) << "the command starts in the next frame";
        EXPECT_EQ(game->_State, c.state);
        play.Frames(30);
        EXPECT_NEAR(Xy(rabbit).x, x0 + c.direction * 30 / 60.f, 1e-4f);
        EXPECT_NEAR(Facing(), c.facing, 1e-3f);
        fingers.Up(0);
        EXPECT_EQ(game->_State, State::Idle);
        float stopped = Xy(rabbit).x;
        play.Frames(20);
        // Exact equality is intended: after the release not even a rounding-sized movement is
        // allowed.
        EXPECT_EQ(Xy(rabbit).x, stopped);
    }
}

TEST_F(RabbitTest, WalkingCoversTheSameGroundAtAnyFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Load();
        Start();
        Weightless();
        float x0 = Xy(rabbit).x;
        // With false the press waits for the loop's own frames, so it is handled at the frame rate
        // under test.
        fingers.Down(0, Control("Btn_Next"), false);
        for (int i = 0; i < static_cast<int>(fps); ++i) play.engine->Frame(1 / fps);  // one second
        // The first frame only takes the press. At 30 frames a second 29 of them move the rabbit,
        // 29/30 = 0.967 units; at 144 it is 143/144 = 0.993.
        EXPECT_NEAR(Xy(rabbit).x - x0, 1 - 1 / fps, 1e-3f) << "one unit a second, less the frame of the press";
    }
}

TEST_F(RabbitTest, HeldJumpJumpsOnceFromTheGroundAndAgainAfterEachLanding) {
    Load();
    Start();
    float ground = Xy(rabbit).y;
    Hold("Btn_Jump");
    std::vector<float> apexes;
    float top = ground;
    bool rising = false;
    int jumps = 0;
    // Follows the jumps by vertical speed. The rising flag makes each jump count once, and the
    // threshold of 1 keeps small contact speeds on the ground from counting as a jump.
    for (int f = 0; f < 200; ++f) {
        play.Frames(1);
        float vy = body->velocity().y;
        if (vy > 1 && !rising) ++jumps, rising = true;
        // The peak is stored on the first falling frame, while top still holds the highest point
        // of the climb.
        if (rising && vy < 0) apexes.push_back(top), rising = false;
        top = std::max(top, Xy(rabbit).y);
        // On the way down top follows the rabbit, so the next jump starts from a low value and
        // cannot report the previous peak.
        if (!rising && vy < 0) top = Xy(rabbit).y;
    }
    // 200 frames are 3.3 seconds, room for three full jumps of about a second and perhaps the
    // start of a fourth.
    EXPECT_GE(jumps, 3) << "a jump of about a second, then again after each landing";
    EXPECT_LE(jumps, 4);
    // A force of 250 over one step of 0.02 s gives mass 1 a speed of 5, and 5 * 5 / (2 * 9.81) is
    // about 1.27. Moving in steps lowers that a little, hence 1.2 with a tolerance.
    for (float a : apexes) EXPECT_NEAR(a - ground, 1.2f, 0.15f) << "250 on a body of mass 1";
    fingers.Up(0);
    // Two seconds outlast any jump still under way at the release.
    play.Frames(120);
    EXPECT_NEAR(Xy(rabbit).y, ground, 0.02f);
    EXPECT_TRUE(game->canJump());
}

TEST_F(RabbitTest, NoJumpInTheAir) {
    Load();
    Start();
    Hold("Btn_Jump");
    fingers.Up(0);
    play.Frames(10);
    ASSERT_GT(body->velocity().y, 1) << "on its way up";
    float vy = body->velocity().y;
    Hold("Btn_Jump");
    play.Frames(3);
    // Three frames of gravity take off about 0.5, while a second push would add about 5, so a
    // lower speed proves that the press did nothing.
    EXPECT_LT(body->velocity().y, vy) << "a press in the air adds nothing";
    EXPECT_FALSE(game->canJump());
}

TEST_F(RabbitTest, TheJumpIsAsHighAtAnyFrameRate) {
    std::vector<float> heights;
    for (float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Load();
        Start();
        float ground = Xy(rabbit).y, top = ground;
        fingers.Down(0, Control("Btn_Jump"), false);
        play.engine->Frame(1 / fps);
        fingers.Up(0, false);
        // 0.9 seconds cover the climb, which peaks after about half a second at every rate.
        for (int i = 0; i < static_cast<int>(fps * 0.9f); ++i) {
            play.engine->Frame(1 / fps);
            top = std::max(top, Xy(rabbit).y);
        }
        heights.push_back(top - ground);
    }
    // heights[1] is the run at 60 frames a second, which serves as the reference for the other
    // two.
    for (float h : heights) EXPECT_NEAR(h, heights[1], 0.03f);
}

TEST_F(RabbitTest, ThePictureMovesEveryFrameOfAJumpWhileTheBodyMovesOnlyOnSteps) {
    Load();
    Start();
    Object* picture = game->_pictureRabbit.get();
    ASSERT_NE(picture, nullptr);
    Hold("Btn_Jump");
    fingers.Up(0);
    play.Frames(2);
    std::vector<float> bodyY, shownY;
    // Forty frames are two thirds of a second, so sampling ends before the landing, where the
    // picture would rightly stand still.
    for (int f = 0; f < 40; ++f) {
        play.Frames(1);
        bodyY.push_back(Xy(rabbit).y);
        shownY.push_back(picture->transform.position().y);
    }
    int bodyStalls = 0;
    for (size_t k = 1; k < bodyY.size(); ++k) {
        // Counts frames in which no physics step moved the body. Forty frames hold about 33 steps,
        // so some six or seven frames bring no step.
        bodyStalls += bodyY[k] == bodyY[k - 1];
        EXPECT_GT(std::fabs(shownY[k] - shownY[k - 1]), 1e-4f) << "frame " << k << ": the picture never stalls";
        if (k >= 2) {
            // The change in movement between neighbouring frames, which needs three samples.
            // Gravity alone gives -9.81 / 3600, about -0.0027; a picture that jumped with the
            // steps would show changes near 0.1 at full speed.
            float accel = (shownY[k] - shownY[k - 1]) - (shownY[k - 1] - shownY[k - 2]);
            EXPECT_NEAR(accel, -9.81f / 3600, 0.004f) << "frame " << k << ": an even arc";
        }
        // At the top speed of about 5, one step of 0.02 s covers 0.1 units, which sets this limit.
        EXPECT_LT(std::fabs(shownY[k] - bodyY[k]), 0.11f) << "never more than a step behind";
    }
    EXPECT_GE(bodyStalls, 5) << "fifty steps a second under sixty frames";
    // At rest the picture sits exactly where the template put it.
    play.Frames(120);
    EXPECT_NEAR(picture->transform.localPosition().y, 0, 1e-5f);
}

TEST_F(RabbitTest, OnlyThePickAtThePressGivesACommand) {
    Load();
    Start();
    Weightless();
    float x0 = Xy(rabbit).x;
    // Empty space, then slid onto a control: nothing.
    fingers.Down(0, {0, 2});
    fingers.Move(0, Control("Btn_Next"));
    play.Frames(10);
    EXPECT_EQ(game->_State, State::Idle);
    EXPECT_EQ(Xy(rabbit).x, x0);
    fingers.Up(0);
    // A control, then slid off it: the command stays until the release.
    Hold("Btn_Next");
    fingers.Move(0, {0, 2});
    play.Frames(10);
    EXPECT_EQ(game->_State, State::ToRight);
    // Ten frames of walking make about 0.167 units, so the rabbit kept going after the finger slid
    // away.
    EXPECT_GT(Xy(rabbit).x, x0 + 0.15f);
    fingers.Up(0);
    // Another pickable thing: the command stays what it was (Idle).
    fingers.Down(0, Xy(play.engine->Find("GroundLeft")));
    // Makes sure the press really picked something; otherwise Idle would only repeat the empty
    // space case.
    ASSERT_TRUE(play.controller->_curentObject);
    EXPECT_EQ(play.controller->_curentObject->name, "GroundLeft");
    play.Frames(3);
    EXPECT_EQ(game->_State, State::Idle);
}

TEST_F(RabbitTest, ASecondFingerPressesAnotherControlWhileTheFirstHolds) {
    Load();
    Start();
    Hold("Btn_Next");
    play.Frames(10);
    ASSERT_EQ(game->_State, State::ToRight);
    fingers.Down(1, Control("Btn_Jump"));
    // The latest press decides the command, although the first finger is still down on the arrow.
    EXPECT_EQ(game->_State, State::Jump);
    play.Frames(3);
    EXPECT_GT(body->velocity().y, 1) << "it jumps";
    // The other way round: holding jump, a second finger on the arrow walks it.
    fingers.Up(1);
    fingers.Up(0);
    // A second and a half is longer than a jump, so the rabbit is on the ground again before the
    // next press.
    play.Frames(90);
    Hold("Btn_Jump");
    fingers.Down(1, Control("Btn_Prev"));
    EXPECT_EQ(game->_State, State::ToLeft);
}

TEST_F(RabbitTest, AFallIsOneWrongVerdictAndHalfASecondLaterTheRabbitIsBackFacingRight) {
    struct Case {
        float y;
        bool fallen;
    } cases[] = {{-2.5f, true}, {-2.49f, false}, {-4, true}};
    // The limit itself counts as a fall: -2.5 gives the verdict and -2.49 does not.
    for (auto& c : cases) {
        SCOPED_TRACE(c.y);
        Load();
        Start();
        Vec2 start = game->startPosition();
        Weightless();
        // Turned left beforehand, so the check for facing right can only pass if the reset turns
        // the rabbit back.
        rabbit->transform.SetLocalEulerAngles({0, -180, 0});
        rabbit->transform.SetPosition({0.3f, c.y, 0});
        // Gravity is off, so this speed stands in for the fall. It also gives the reset a velocity
        // to preserve.
        if (c.fallen) body->SetVelocity({0, -0.5f});
        play.Frames(1);
        if (!c.fallen) {
            // Forty frames are longer than the half second of a reset, so a late verdict would
            // show up as well.
            play.Frames(40);
            EXPECT_EQ(play.controller->wrongVerdicts, 0);
            continue;
        }
        EXPECT_EQ(play.controller->wrongVerdicts, 1);
        EXPECT_TRUE(game->checkDone());
        // 26 frames after the fall is 0.43 s, just short of the reset; the six frames that follow
        // bring it to 0.53 s, just past it.
        play.Frames(25);
        EXPECT_EQ(play.controller->wrongVerdicts, 1) << "once per fall";
        EXPECT_LT(Xy(rabbit).y, c.y) << "still falling";
        play.Frames(6);
        EXPECT_NEAR(Xy(rabbit).x, start.x, 1e-4f);
        // The kept velocity carries the rabbit down again at once, by under 0.01 a frame, hence
        // the looser tolerance than for x.
        EXPECT_NEAR(Xy(rabbit).y, start.y, 0.02f);
        EXPECT_NEAR(Facing(), 0, 1e-3f);
        EXPECT_NEAR(body->velocity().y, -0.5f, 1e-4f) << "the reset keeps the body's velocity";
        EXPECT_FALSE(game->checkDone());
        EXPECT_FALSE(play.controller->_checkComplete);
    }
}

TEST_F(RabbitTest, SteeringStillWorksWhileTheResetIsPending) {
    Load();
    Start();
    Weightless();
    rabbit->transform.SetPosition({0.3f, -3, 0});
    play.Frames(1);
    ASSERT_EQ(play.controller->wrongVerdicts, 1);
    float x = Xy(rabbit).x;
    Hold("Btn_Next");
    // The fall is only about 0.2 s old by the end of these frames, so the movement is from
    // steering and not from the reset.
    play.Frames(10);
    EXPECT_GT(Xy(rabbit).x, x + 0.1f);
}

TEST_F(RabbitTest, TheCarrotWinsOnceAndTheControlsStop) {
    struct Case {
        float dx;
        bool wins;
    } cases[] = {{0.499f, true}, {0.3f, true}, {0.501f, false}};
    // Only the horizontal distance varies, at the same height as the carrot: 0.499 wins and 0.501
    // does not, so the reach is about half a unit.
    for (auto& c : cases) {
        SCOPED_TRACE(c.dx);
        Load();
        Start();
        Weightless();
        Vec2 carrot = Xy(play.engine->Find("Carrot"));
        rabbit->transform.SetPosition({carrot.x - c.dx, carrot.y, 0});
        play.Frames(1);
        EXPECT_EQ(play.controller->_checkComplete, c.wins);
        if (!c.wins) continue;
        EXPECT_EQ(play.controller->wrongVerdicts, 0);
        float x = Xy(rabbit).x;
        Hold("Btn_Prev");
        play.Frames(20);
        EXPECT_EQ(Xy(rabbit).x, x) << "won: the controls do nothing";
        // The rabbit has stood at the carrot for twenty more frames, yet the win effect appeared
        // once.
        EXPECT_EQ(play.Count("EffectRight(Clone)"), 1);
    }
}

TEST_F(RabbitTest, FallingOntoTheCarrotIsWrongThenRightAndTheResetStillComes) {
    Load();
    Start();
    Weightless();
    Object* carrot = play.engine->Find("Carrot");
    carrot->transform.SetPosition({0.3f, -2.7f, 0});
    // Below the fall limit and on the carrot at once, so a single frame has to judge both.
    rabbit->transform.SetPosition({0.3f, -2.7f, 0});
    play.Frames(1);
    // The controller ignores a wrong verdict once the level is won, so a count of 1 beside a win
    // shows that the fall is judged first.
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_TRUE(play.controller->_checkComplete) << "the level is won";
    play.Frames(31);
    EXPECT_NEAR(Xy(rabbit).x, game->startPosition().x, 1e-4f) << "and the rabbit is put back all the same";
}

TEST_F(RabbitTest, BadDataIsReported) {
    {
        // Created before Load and limited to its own block, so each half checks only the messages
        // of its own scene.
        LogCapture log;
        Load();
        // Clears the reference in the template before the level starts, so the running game begins
        // without a rabbit.
        play.controller->_ArrLevel[0]->transform.Find("Rabbit")->gameObject().GetComponent<RabbitGame>()->_rabbit = nullptr;
        Start(0);
        EXPECT_TRUE(log.Contains("_rabbit is not set"));
        Hold("Btn_Next");
        play.Frames(10);  // nothing to move, nothing breaks
        fingers.Up(0);
    }
    {
        LogCapture log;
        Load();
        Object& model = play.controller->_ArrLevel[0]->transform.Find("Rabbit")->gameObject();
        // A kinematic body is not pulled by gravity, so the rabbit stays where the test puts it.
        model.GetComponent<Rigidbody2D>()->type = BodyType::Kinematic;
        model.GetComponent<RabbitGame>()->_carrot = nullptr;
        Start(0);
        EXPECT_TRUE(log.Contains("_carrot is not set"));
        rabbit->transform.SetPosition({2.2f, -1, 0});
        play.Frames(5);
        EXPECT_FALSE(play.controller->_checkComplete);
    }
}

TEST_F(RabbitTest, WithTheQuestionAsPlatformItsColliderFollowsTheDraggedText) {
    Load("minigames/RabbitQuestion.json");
    Start(5);
    UiText* question = play.ui->txt_Question.get();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->raycastTarget) << "the question text takes pointer events now";
    Object* platform = play.engine->Find("QuestionPlatform");
    Vec3 screen = question->transform().position();
    // The question's position is in screen coordinates, while the platform lives in the world, so
    // it is converted before comparing.
    Vec3 at = play.engine->camera().ScreenToWorldPoint(screen);
    EXPECT_NEAR(platform->transform.position().x, at.x, 1e-4f);
    EXPECT_NEAR(platform->transform.position().y, at.y, 1e-4f);
    // Dragged with a finger: the platform goes along every frame.
    Vec2 from = Xy(platform);
    fingers.Down(0, from);
    for (int i = 1; i <= 20; ++i) {
        Vec2 to = from + Vec2{0, -0.2f * i};
        fingers.Move(0, to);
        Vec2 p = Xy(platform);
        // Each move is 0.2 units, so a platform that lagged one move behind would miss this
        // tolerance by far.
        EXPECT_NEAR(p.y, to.y, 0.02f) << "frame " << i;
    }
    fingers.Up(0);
}

TEST_F(RabbitTest, WithoutTheFlagTheQuestionStaysPutAndTakesNoPointer) {
    Load();
    Start(5);
    EXPECT_FALSE(play.ui->txt_Question->raycastTarget);
}

// The long way through the runner --demo uses: walk to the edge, jump, walk on in the air, reach the carrot.
TEST(RabbitReplayTest, WalksAndJumpsOverTheGapToTheCarrot) {
    PlayScene play;
    play.Load({"minigames/Rabbit.json"});
    play.Frames(60);
    // The jump is tapped at a standstill and the arrow pressed right after, so the walk across
    // happens in the air: about a second of flight at one unit a second.
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"press": "Btn_Next"}, {"wait": 1.8}, {"release": true},
        {"tap": "Btn_Jump"},
        {"press": "Btn_Next"}, {"wait": 2.5}, {"release": true},
        {"expect": "complete"}, {"expect": "wrong", "count": 0}
    ])")));
}

TEST(RabbitReplayTest, WalkingOffTheEdgeIsAFallAndTheRabbitComesBack) {
    PlayScene play;
    play.Load({"minigames/Rabbit.json"});
    play.Frames(60);
    // Three seconds of walking lead past the edge that the winning run stops short of after 1.8.
    // The final wait leaves time for the reset half a second after the fall.
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"press": "Btn_Next"}, {"wait": 3.0}, {"release": true}, {"wait": 1.0},
        {"expect": "wrong", "count": 1}
    ])")));
    EXPECT_FALSE(play.controller->_checkComplete);
    Object* rabbit = play.engine->Find("Rabbit");
    EXPECT_LT(rabbit->transform.position().x, -1.5f) << "back at the start";
}

TEST(RabbitReplayTest, TheQuestionDraggedOverTheChasmCarriesTheRabbitToTheCarrot) {
    PlayScene play;
    play.Load({"minigames/RabbitQuestion.json"});
    play.Frames(60);
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"press": "Btn_Next"}, {"wait": 2.5}, {"release": true}, {"wait": 0.5},
        {"expect": "wrong", "count": 1}
    ])"))) << "without the bridge the rabbit falls";
    // Continues in the same scene, so the count of 1 is still the fall from the first run:
    // crossing on the dragged text added none.
    EXPECT_TRUE(minigame_support::Replay(play, nlohmann::json::parse(R"([
        {"press": "TxtQuestion"}, {"drag": [0.2, -1.45], "seconds": 0.6}, {"release": true},
        {"press": "Btn_Next"}, {"wait": 5.0}, {"release": true},
        {"expect": "complete"}, {"expect": "wrong", "count": 1}
    ])")));
}

}  // namespace
