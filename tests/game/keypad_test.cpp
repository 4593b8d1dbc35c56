// The answer keypads in the real play scene: delays, bounds, case rules, overflow and reset.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Replay.h"
#include "engine/core/Log.h"
#include "mechanics/BtnProcess_1.h"
#include "mechanics/BtnProcess_2.h"
#include "mechanics/BtnProcess_3.h"
#include "mechanics/BtnProcess_4.h"

using namespace st;
using nlohmann::json;
using testing_support::PlayScene;

namespace {

// Drives the four answer keypads through simulated clicks in a loaded play scene and checks the
// display, the verdicts and the frame on which each takes effect. A test loads a fixture level,
// replays presses that take two frames each, then runs frames by hand until the delayed work is
// due. Displays are read from the scene's labels and verdicts from the play controller, so the
// whole path from button to verdict is under test. Table tests reset the scene before each case,
// because display, pending presses and verdict counts would otherwise carry over.
constexpr int kDelay = 12;  // 0.2 s at 60 frames a second

struct KeypadTest : ::testing::Test {
    static void SetUpTestSuite() { RegisterGameClasses(); }

    // The single frame lets the level start up, which the captions of the option buttons depend
    // on. A failed ASSERT here ends this helper and not the calling test, so later failures in the
    // same test may only follow from a level that did not load.
    void Load(const std::string& fixture) {
        play.Load({"keypads/" + fixture});
        play.Frames(1);
        ASSERT_TRUE(play.controller->_objectLevel);
    }
    // Replay steps; a click is a press frame and a release frame, the click itself on the second.
    void Run(const json& steps) {
        ReplayRunner runner(*play.engine);
        // A step that cannot be carried out is reported with the runner's own message, which tells
        // it apart from a wrong expectation later in the test.
        ASSERT_TRUE(runner.Run(steps)) << runner.error();
    }
    // The explicit json::array keeps the outer braces a list of steps, here [{"click": name}],
    // since bare braces around string pairs would turn into an object.
    void Click(const std::string& name) { Run(json::array({{{"click", name}}})); }
    void Clicks(const std::vector<std::string>& names) {
        for (auto& n : names) Click(n);
    }
    // Gives a marker text when the object or its label is missing, so the comparison fails with a
    // readable value instead of a null dereference.
    std::string Text(const std::string& name) {
        Object* o = play.engine->Find(name);
        return o && o->GetComponent<UiText>() ? o->GetComponent<UiText>()->text : "<none>";
    }
    template <class T>
    T* Keypad() {
        // The keypad component sits on the level's root object, which the controller holds, so
        // tests can change its fields after Load and before the first press.
        return play.controller->_objectLevel->GetComponent<T>();
    }
    bool Right() const { return play.controller->_checkComplete; }
    int Wrong() const { return play.controller->wrongVerdicts; }

    PlayScene play;
};

// ---- BtnProcess_1: step number ----

TEST_F(KeypadTest, StepNumberShowsEachPressAndJudgesAtOk) {
    // The fixture's right number is 3. In "a miss, then right" the clicks fall on frames 2, 4, 6,
    // 8 and 10 and work on frames 14 to 22 in the same order, so the first OK judges 1 and the
    // second judges 3.
    struct Case {
        const char* name;
        std::vector<std::string> presses;
        const char* shown;
        bool right;
        int wrong;
    } cases[] = {
        {"minus at 0 stays at 0", {"Btn_Minus", "Btn_Minus"}, "0", false, 0},
        {"up and down", {"Btn_Plus", "Btn_Plus", "Btn_Minus"}, "1", false, 0},
        {"minus below 0 then up", {"Btn_Minus", "Btn_Plus"}, "1", false, 0},
        {"clear, three up, OK", {"Btn_Clear", "Btn_Plus", "Btn_Plus", "Btn_Plus", "Btn_Ok"}, "3", true, 0},
        {"clear after steps", {"Btn_Plus", "Btn_Plus", "Btn_Clear"}, "0", false, 0},
        {"wrong number keeps the display", {"Btn_Plus", "Btn_Plus", "Btn_Ok"}, "2", false, 1},
        {"a miss, then right", {"Btn_Plus", "Btn_Ok", "Btn_Plus", "Btn_Plus", "Btn_Ok"}, "3", true, 1},
        {"OK at 0", {"Btn_Ok"}, "0", false, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.Reset();
        Load("Level_Step.json");
        Clicks(c.presses);
        // Each press has the same delay, so presses land in the order they were made, and waiting
        // out the delay of the last one covers the earlier ones too.
        play.Frames(kDelay);
        EXPECT_EQ(Text("TxtNum"), c.shown);
        EXPECT_EQ(Right(), c.right);
        EXPECT_EQ(Wrong(), c.wrong);
    }
}

// Counted from the first press frame, the clicks fall on frames 2 and 4 and are due on frames 14
// and 16. Four frames have passed after both clicks, so the display must change 10 and 12 frames
// later, one step each time. A second press that restarted or replaced the first one's timer would
// fail here.
TEST_F(KeypadTest, StepNumberEachPressLandsTwoTenthsAfterItself) {
    Load("Level_Step.json");
    Click("Btn_Plus");
    Click("Btn_Plus");  // two frames after the first
    EXPECT_EQ(Text("TxtNum"), "0");
    // The press animation starts at once.
    EXPECT_TRUE(play.engine->Find("Btn_Plus")->GetComponent<UiAnim>()->playing());
    // Nine more frames reach frame 13, the last one before the first press is due.
    play.Frames(kDelay - 3);
    EXPECT_EQ(Text("TxtNum"), "0");
    play.Frames(1);
    EXPECT_EQ(Text("TxtNum"), "1");
    play.Frames(1);
    EXPECT_EQ(Text("TxtNum"), "1");
    play.Frames(1);
    EXPECT_EQ(Text("TxtNum"), "2");
}

TEST_F(KeypadTest, StepNumberClearAndOkWorkTwoTenthsAfterTheirPress) {
    struct Case {
        const char* button;
        const char* shownBefore;
        const char* shownAfter;
        bool rightAfter;
    } cases[] = {{"Btn_Ok", "1", "1", true}, {"Btn_Clear", "1", "0", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        play.Reset();
        Load("Level_Step.json");
        // Replaces the fixture's 3 so that one plus press gives the right number. OK then leaves
        // the display at 1, and the verdict alone shows when it worked.
        Keypad<BtnProcess_1>()->_numAnswer = 1;
        Click("Btn_Plus");
        play.Frames(kDelay);
        Click(c.button);
        // Stops one frame short of the delay, so a button that works too early fails here and one
        // that works too late fails after the next frame.
        play.Frames(kDelay - 1);
        EXPECT_EQ(Text("TxtNum"), c.shownBefore);
        EXPECT_FALSE(Right());
        play.Frames(1);
        EXPECT_EQ(Text("TxtNum"), c.shownAfter);
        EXPECT_EQ(Right(), c.rightAfter);
    }
}

TEST_F(KeypadTest, StepNumberStaysWithinZeroAndTheIntegerRange) {
    // Each press adds its step and the result is held between 0 and INT_MAX. Three presses of -5
    // stay at 0, three of 7 give 21, and a second INT_MAX must not overflow the sum.
    struct Case {
        int step;
        int presses;
        const char* shown;
    } cases[] = {
        {INT_MAX, 1, "2147483647"},
        {INT_MAX, 2, "2147483647"},  // stops at the top instead of wrapping negative
        {INT_MIN, 1, "0"},
        {-5, 3, "0"},
        {7, 3, "21"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.step);
        play.Reset();
        Load("Level_Step.json");
        Object* plus = play.engine->Find("Btn_Plus");
        // The step is the argument of the button's first click handler, so changing it on the
        // loaded button tests extreme steps without a fixture for each.
        plus->GetComponent<UiButton>()->onClick[0].arg = c.step;
        for (int i = 0; i < c.presses; ++i) Click("Btn_Plus");
        play.Frames(kDelay);
        EXPECT_EQ(Text("TxtNum"), c.shown);
    }
}

TEST_F(KeypadTest, StepNumberAfterTheWinStillCountsButGivesNoSecondVerdict) {
    Load("Level_Step.json");
    Clicks({"Btn_Plus", "Btn_Plus", "Btn_Plus", "Btn_Ok"});
    play.Frames(kDelay);
    ASSERT_TRUE(Right());
    // The display goes from 3 to 4, which OK would count as a miss before the win. The wrong count
    // must stay 0 and the first right effect must remain the only one.
    Clicks({"Btn_Plus", "Btn_Ok"});
    play.Frames(kDelay);
    EXPECT_EQ(Text("TxtNum"), "4");
    EXPECT_EQ(Wrong(), 0);
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 1);
}

// ---- BtnProcess_4: option buttons ----

TEST_F(KeypadTest, OptionsCaptionTheirButtonsOnTheFirstFrame) {
    Load("Level_Options.json");
    auto* k = Keypad<BtnProcess_4>();
    // Has to be fatal, because the lines below index the list.
    ASSERT_EQ(k->_txtShow.size(), 3u);
    // Entry i captions button i; the extra fourth entry has no button.
    EXPECT_EQ(k->_txtShow[0]->text, "Red");
    EXPECT_EQ(k->_txtShow[1]->text, "Green");
    EXPECT_EQ(k->_txtShow[2]->text, "green");
}

TEST_F(KeypadTest, OptionsJudgeThePressedCaptionExactly) {
    // Option 1 is the right one. In the fourth case the clicks on frames 2, 4 and 6 are judged on
    // frames 14, 16 and 18, giving two misses and then the win. In the last case the miss falls
    // due two frames after the win and must not count.
    struct Case {
        std::vector<std::string> presses;
        bool right;
        int wrong;
    } cases[] = {
        {{"Btn_Option1"}, true, 0},
        {{"Btn_Option0"}, false, 1},
        {{"Btn_Option2"}, false, 1},                               // "green" is not "Green"
        {{"Btn_Option0", "Btn_Option2", "Btn_Option1"}, true, 2},  // misses never lock the keypad
        {{"Btn_Option1", "Btn_Option0"}, true, 0},                 // after the win a miss is ignored
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.presses.size());
        play.Reset();
        Load("Level_Options.json");
        Clicks(c.presses);
        play.Frames(kDelay);
        EXPECT_EQ(Right(), c.right);
        EXPECT_EQ(Wrong(), c.wrong);
        // Counts the effect objects as well as the verdicts, so a verdict without its picture, or
        // a picture shown twice, is noticed. It relies on the effect of an earlier miss still
        // being in the scene two or four frames later.
        EXPECT_EQ(play.Count("EffectWrong(Clone)"), c.wrong);
        EXPECT_EQ(play.Count("EffectRight(Clone)"), c.right ? 1 : 0);
    }
}

TEST_F(KeypadTest, OptionVerdictComesTwoTenthsAfterThePress) {
    Load("Level_Options.json");
    Click("Btn_Option0");
    EXPECT_TRUE(play.engine->Find("Btn_Option0")->GetComponent<UiAnim>()->playing());
    // The press animation has begun by now, but the verdict must hold off until the twelfth frame
    // after the click.
    play.Frames(kDelay - 1);
    EXPECT_EQ(Wrong(), 0);
    play.Frames(1);
    EXPECT_EQ(Wrong(), 1);
}

TEST_F(KeypadTest, OptionPastTheListGivesNoVerdictAndSaysWhy) {
    Load("Level_Options.json");
    // The fixture's list has four entries, 0 to 3, so 9 lies well past its end. The press must
    // count neither as right nor as wrong.
    play.engine->Find("Btn_Option2")->GetComponent<UiButton>()->onClick[0].arg = 9;
    // Capturing starts before the click so that the message is caught whether it is written at the
    // press or when the delay ends.
    LogCapture log;
    Click("Btn_Option2");
    play.Frames(kDelay);
    EXPECT_FALSE(Right());
    EXPECT_EQ(Wrong(), 0);
    EXPECT_TRUE(log.Contains("option 9 has no entry"));
}

// ---- BtnProcess_3: digit keypad ----

TEST_F(KeypadTest, DigitsBuildTheNumberAndOkJudgesIt) {
    // The right number is 12, and the digit buttons are named by their digits. In "a miss, then
    // the right number" the 5 is judged wrong and the display returns to 0, so the next two digits
    // build 12 and not 512.
    struct Case {
        const char* name;
        std::vector<std::string> presses;
        const char* shown;  // once every press has worked
        bool right;
        int wrong;
    } cases[] = {
        {"leading zeros vanish", {"0", "0", "7"}, "7", false, 0},
        {"two digits", {"1", "2"}, "12", false, 0},
        {"clear", {"1", "2", "Btn_Clear"}, "0", false, 0},
        {"right number", {"1", "2", "Btn_Ok"}, "12", true, 0},
        {"wrong number resets to 0", {"0", "0", "7", "Btn_Ok"}, "0", false, 1},
        {"a miss, then the right number", {"5", "Btn_Ok", "1", "2", "Btn_Ok"}, "12", true, 1},
        {"OK on the first caption", {"Btn_Ok"}, "0", false, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.Reset();
        Load("Level_Digits.json");
        for (auto& p : c.presses) {
            Click(p);
            play.Frames(kDelay);  // OK reads the display, so each digit lands first
        }
        EXPECT_EQ(Text("TxtNum"), c.shown);
        EXPECT_EQ(Right(), c.right);
        EXPECT_EQ(Wrong(), c.wrong);
    }
}

TEST_F(KeypadTest, DigitLandsAfterATenthAndClearAfterTwo) {
    Load("Level_Digits.json");
    Click("4");
    EXPECT_TRUE(play.engine->Find("4")->GetComponent<UiAnim>()->playing());
    // A digit takes half of kDelay, 6 frames, while clear takes the full 12. Five frames after the
    // click the old number must still be there.
    play.Frames(kDelay / 2 - 1);
    EXPECT_EQ(Text("TxtNum"), "0");
    play.Frames(1);
    EXPECT_EQ(Text("TxtNum"), "4");
    Click("Btn_Clear");
    play.Frames(kDelay - 1);
    EXPECT_EQ(Text("TxtNum"), "4");
    play.Frames(1);
    EXPECT_EQ(Text("TxtNum"), "0");
}

TEST_F(KeypadTest, QuickDigitsEachKeepTheirOwnDigit) {
    Load("Level_Digits.json");
    // The second press comes two frames after the first, before the first has landed.
    Clicks({"1", "2"});
    play.Frames(kDelay);
    EXPECT_EQ(Text("TxtNum"), "12");
}

TEST_F(KeypadTest, OkJudgesTheNumberConfirmedNotDigitsTypedAfter) {
    Load("Level_Digits.json");
    Clicks({"1"});
    play.Frames(kDelay);
    Clicks({"2"});
    play.Frames(kDelay);
    // OK is clicked on frame 2 and its verdict is due on frame 14, but the 3 is due on frame 10.
    // The number therefore has to be taken when OK is pressed, as a display read at the verdict
    // could already say 123.
    Clicks({"Btn_Ok", "3"});  // a digit pressed before the verdict
    play.Frames(kDelay);
    EXPECT_TRUE(Right());
    EXPECT_EQ(Wrong(), 0);
}

TEST_F(KeypadTest, DigitsStopAtTheIntegerLimit) {
    // A digit is taken only if ten times the number plus the digit still fits an int. 214748364
    // with 7 gives exactly 2147483647, with 8 it would be one more, and 999999999 with 9 would
    // need ten nines.
    struct Case {
        const char* start;
        const char* digit;
        const char* shown;
    } cases[] = {
        {"214748364", "7", "2147483647"},
        {"214748364", "8", "214748364"},  // one past the limit: unchanged
        {"2147483647", "0", "2147483647"},
        {"999999999", "9", "999999999"},
        {"", "5", "5"},     // no caption reads as 0
        {"abc", "5", "5"},  // nor does a caption that is no number
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.digit);
        play.Reset();
        Load("Level_Digits.json");
        // The caption itself holds the number being built, so writing it here stands in for typing
        // the leading digits.
        Keypad<BtnProcess_3>()->_txtShowNum->text = c.start;
        Click(c.digit);
        play.Frames(kDelay);
        EXPECT_EQ(Text("TxtNum"), c.shown);
    }
}

TEST_F(KeypadTest, RightNumberSwapsQuestionForAnswerBeforeTheVerdict) {
    // A right number hides the question and shows the answer on the click itself, twelve frames
    // before the verdict. Either reference may be empty, and the other object must still change.
    struct Case {
        const char* name;
        bool question, answer;  // which of the two are set
        int number;             // pressed before OK
        bool questionShown, answerShown;
    } cases[] = {
        {"both set", true, true, 12, false, true},
        {"only the question", true, false, 12, false, false},
        {"only the answer", false, true, 12, true, true},
        {"wrong number changes nothing", true, true, 5, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        play.Reset();
        Load("Level_Digits.json");
        auto* k = Keypad<BtnProcess_3>();
        Object* question = play.engine->Find("Question");
        // Both objects are fetched before the references are cleared below, so their state can be
        // checked even in the cases where the keypad no longer knows them.
        Object* answer = k->_answer.get();
        if (!c.question) k->_question = {};
        if (!c.answer) k->_answer = {};
        // OK reads the caption, so the number can be set directly without waiting for digits to
        // land.
        k->_txtShowNum->text = std::to_string(c.number);
        Click("Btn_Ok");
        // At once, before the verdict.
        EXPECT_EQ(question->activeSelf(), c.questionShown);
        EXPECT_EQ(answer->activeSelf(), c.answerShown);
        EXPECT_FALSE(Right());
        EXPECT_EQ(Wrong(), 0);
        play.Frames(kDelay - 1);
        EXPECT_FALSE(Right());
        play.Frames(1);
        EXPECT_EQ(Right(), c.number == 12);
        EXPECT_EQ(Wrong(), c.number == 12 ? 0 : 1);
    }
}

TEST_F(KeypadTest, DigitButtonWithoutADigitNameDoesNothing) {
    Load("Level_Digits.json");
    Object* seven = play.engine->Find("7");
    // The digit comes from the button's name, so renaming the object takes its digit away. The
    // press must then leave the display at 0.
    seven->name = "Seven";
    Click("Seven");
    play.Frames(kDelay);
    EXPECT_EQ(Text("TxtNum"), "0");
}

// ---- BtnProcess_2: typed word ----

TEST_F(KeypadTest, TypedWordIgnoresLetterCaseAndSurroundingSpaces) {
    // Case and outer spaces are ignored, but inner spaces count. For an answer that is a time, the
    // separator may be left out or typed as a dot, yet it may not move: 1:025 has the digits of
    // 10:25 and is still wrong. A leading zero before the hour is allowed, as 01:05 for 1:05.
    struct Case {
        const char* answer;
        const char* typed;
        bool right;
    } cases[] = {
        {"Paris", "Paris", true},
        {"Paris", "paris", true},
        {"Paris", "PARIS", true},
        {"Paris", "Paris ", true},  // a phone keyboard puts a space after a word
        {"Paris", "  pAris  ", true},
        {"Paris", "Par is", false},
        {"Paris", "", false},
        {"Paris", " ", false},
        {"paris", "Paris", true},
        {"Paris", "Pariss", false},
        {"İstanbul", "istanbul", true},
        {"İstanbul", "İSTANBUL", true},
        {"İstanbul", "ıstanbul", false},
        {"ÇAY", "çay", true},
        {"ÇAY", "Çay", true},
        {"ÇAY", "cay", false},
        // A time, with or without its separator.
        {"10:25", "10:25", true},
        {"10:25", "1025", true},
        {"10:25", "10.25", true},
        {"10:25", " 10:25 ", true},
        {"10:25", "10:52", false},
        {"10:25", "102", false},
        {"10:25", "10:255", false},
        {"10:25", "1:025", false},
        {"10:25", "10-25", false},
        {"10:25", "10::25", false},
        {"1:05", "105", true},
        {"1:05", "01:05", true},
        {"1025", "10:25", false},  // an answer that is no time keeps its digits as they are
        {"3.14", "314", false},    // nor does a number with a decimal point
        {"3.14", "3.14", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " <- \"" + c.typed + "\"");
        play.Reset();
        Load("Level_Word.json");
        Keypad<BtnProcess_2>()->_strAnswer = c.answer;
        // The field has to be clicked before the type step so that it receives the text.
        Run(json::array({{{"click", "Field"}}, {{"type", c.typed}}, {{"click", "Btn_Ok"}}}));
        play.Frames(kDelay);
        EXPECT_EQ(Right(), c.right);
        // Each case must give exactly one verdict, so OK on an empty or blank field counts as a
        // miss too.
        EXPECT_EQ(Wrong(), c.right ? 0 : 1);
        // Trimming and lower case serve the comparison only, and the text in the field stays
        // exactly as typed.
        EXPECT_EQ(Keypad<BtnProcess_2>()->textInput(), c.typed);
    }
}

// The clock's level, as a player types the time on a phone (the word level has its own test).
TEST_F(KeypadTest, TheTimeLevelTakesTheTimeWithOrWithoutItsSeparator) {
    struct Case {
        const char* level;
        const char* typed;
        bool right;
    } cases[] = {
        {"Level_015", "10:25", true},  {"Level_015", "1025", true},   {"Level_015", "10.25", true},
        {"Level_015", " 10:25", true}, {"Level_015", "12:55", false}, {"Level_015", "10:25 ", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " <- \"" + c.typed + "\"");
        play.Reset();
        // Loads the level by its own name instead of a keypad fixture and leaves the answer
        // untouched, so this also checks the time set in the level itself.
        play.LoadTemplates({c.level});
        play.Frames(2);
        ReplayRunner runner(*play.engine);
        ASSERT_TRUE(
            runner.Run(json::array({{{"click", "Field"}}, {{"type", c.typed}}, {{"click", "Btn_Ok"}}})))
            << runner.error();
        play.Frames(kDelay);
        EXPECT_EQ(Right(), c.right);
        EXPECT_EQ(Wrong(), c.right ? 0 : 1);
    }
}

TEST_F(KeypadTest, TypedWordIsJudgedAfterItsOwnDelayAndKeepsTheField) {
    // The delay is a field of the component here, at 60 frames a second: 0.2 s is 12 frames and
    // 0.5 s is 30.
    struct Case {
        float delay;
        int frames;
    } cases[] = {{0.2f, 12}, {0.5f, 30}, {0.f, 0}};  // 0: on the frame of the click
    for (auto& c : cases) {
        SCOPED_TRACE(c.delay);
        play.Reset();
        Load("Level_Word.json");
        Keypad<BtnProcess_2>()->_timeShowEffectCheck = c.delay;
        Run(json::array({{{"click", "Field"}}, {{"type", "Rome"}}, {{"click", "Btn_Ok"}}}));
        EXPECT_TRUE(play.engine->Find("Btn_Ok")->GetComponent<UiAnim>()->playing());
        // With no delay the verdict must already be in when the replay ends, so there is no
        // earlier frame to check and the frame count minus one would be negative.
        if (c.frames > 0) {
            play.Frames(c.frames - 1);
            EXPECT_EQ(Wrong(), 0);
            play.Frames(1);
        }
        EXPECT_EQ(Wrong(), 1);
        EXPECT_EQ(Keypad<BtnProcess_2>()->_editText->text(), "Rome");
    }
}

TEST_F(KeypadTest, TypedWordCanBeCorrectedAfterAMiss) {
    Load("Level_Word.json");
    // The wait of 0.3 s outlasts the delay, so the miss is in before the field is used again.
    Run(json::array({{{"click", "Field"}}, {{"type", "Pari"}}, {{"click", "Btn_Ok"}}, {{"wait", 0.3}}}));
    EXPECT_EQ(Wrong(), 1);
    // Typing goes on after the text that the miss left in the field, so "Pari" and "s" make
    // "Paris". No frames are run afterwards, so the last step has to see the level through to its
    // verdict.
    Run(json::array(
        {{{"click", "Field"}}, {{"type", "s"}}, {{"click", "Btn_Ok"}}, {{"expect", "complete"}}}));
    EXPECT_TRUE(Right());
}

TEST(KeypadLowerCase, FollowsTheLettersOfBothLanguagesAndKeepsTheRest) {
    // × lies among the accented capitals but has no lower case, so a plain shift of that range
    // would turn it into ÷. Ÿ is the reverse, with its small letter in a different block. The
    // stray byte is written in octal because such an escape ends after three digits, whereas a
    // hexadecimal one would swallow the B.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"ABC xyz 123", "abc xyz 123"},
        {"ÇĞİIÖŞÜ", "çğiiöşü"},  // I is i whatever the language
        {"ÀÉ×", "àé×"},
        {"ŁŹŸ", "łźÿ"},
        {"ΩЖЁ", "ωжё"},
        {"€!", "€!"},
        {"A\377B", "a\377b"},  // a stray byte stays
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(BtnProcess_2::ToLower(c.in), c.out) << c.in;
}

}  // namespace
