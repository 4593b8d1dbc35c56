// Counting taps and ordered taps: the edge cases of both modes.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Random.h"
#include "engine/ui/Ui.h"
#include "mechanics/CountNumber.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::Tapper;

namespace {

struct CountingTest : ::testing::Test {
    PlayScene play;
    Tapper tap{play};
    CountNumber* count = nullptr;
    void Load(const char* fixture) {
        play.Load({fixture});
        play.Frames(2);
        count = play.engine->FindObjectOfType<CountNumber>();
        ASSERT_NE(count, nullptr);
    }
    int Wrong() const { return play.controller->wrongVerdicts; }
    bool Won() const { return play.controller->_checkComplete; }
    int LabelsShown() const {
        int n = 0;
        for (auto& l : play.ui->_arrTextShowCountNum) n += l && l->gameObject().activeSelf();
        return n;
    }
};

TEST_F(CountingTest, InOrderIsWonOneTapEarlyAndJudgedWrongAtTheTapThatBreaksTheOrder) {
    struct Case {
        const char* taps;
        int verdictAt;  // 1-based tap that gives the verdict, 0 for none
        bool right;
    } cases[] = {
        {"ABCDE", 5, true},    // five of six matching taps win
        {"ACCDEF", 2, false},  // the later taps fall in the reset and give no second verdict
        {"ABCDF", 5, false},   // the fifth at the latest
        {"FEDCBA", 1, false}, {"ABCD", 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.taps);
        play.Reset();
        Load("levels/Order.json");
        std::string taps = c.taps;
        for (size_t i = 0; i < taps.size(); ++i) {
            tap.On(std::string(1, taps[i]));
            bool due = static_cast<int>(i + 1) >= c.verdictAt && c.verdictAt > 0;
            EXPECT_EQ(Won(), due && c.right) << "after tap " << i + 1;
            EXPECT_EQ(Wrong(), due && !c.right ? 1 : 0) << "after tap " << i + 1;
        }
    }
}

TEST_F(CountingTest, AWrongAttemptReshufflesHidesTheLabelsAndStartsOverHalfASecondLater) {
    Random::Seed(5);
    Load("levels/Order.json");
    tap.Word("AC");
    ASSERT_EQ(Wrong(), 1);
    EXPECT_EQ(LabelsShown(), 2);
    // Taps while the reset is on its way are neither counted nor judged.
    tap.Word("CDEFA");
    EXPECT_EQ(count->count(), 2);
    EXPECT_EQ(LabelsShown(), 2);
    EXPECT_EQ(Wrong(), 1);
    // Shuffles are random; over a few restarts the answers are put on other places.
    Vec2 before = play.engine->Find("A")->transform.position().xy();
    bool moved = false;
    for (int attempt = 0; attempt < 6 && !moved; ++attempt) {
        play.Frames(31);
        EXPECT_EQ(LabelsShown(), 0);
        EXPECT_EQ(count->count(), 0);
        moved = play.engine->Find("A")->transform.position().xy() != before;
        tap.Word("AC");
    }
    EXPECT_TRUE(moved);
    play.Frames(31);
    tap.Word("ABCDE");
    EXPECT_TRUE(Won()) << "a fresh attempt after the restart can still win";
}

TEST_F(CountingTest, OnlyAnswersAreCountedAndAPressOnNothingDoesNothing) {
    Load("levels/Order.json");
    tap.On("Other");
    tap.At({2.0f, 2.0f});  // empty space
    EXPECT_EQ(count->count(), 0);
    EXPECT_EQ(LabelsShown(), 0);
    tap.Word("ABCDE");
    EXPECT_TRUE(Won());
}

TEST_F(CountingTest, LabelsAppearOverTheTappedObjectsInTapOrder) {
    Load("levels/Order.json");
    tap.Word("AB");
    auto& labels = play.ui->_arrTextShowCountNum;
    ASSERT_GE(labels.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Object* o = play.engine->Find(i == 0 ? "A" : "B");
        Vec2 s = tap.Screen(o->transform.position().xy());
        EXPECT_TRUE(labels[static_cast<size_t>(i)]->gameObject().activeSelf());
        EXPECT_EQ(labels[static_cast<size_t>(i)]->transform().position().xy(), s);
    }
    EXPECT_FALSE(labels[2]->gameObject().activeSelf());
}

TEST_F(CountingTest, CountModeNeedsEachTargetTappedOftenEnoughBeforeOk) {
    struct Case {
        const char* taps;  // K is the OK object
        int wrong;
        bool right;
    } cases[] = {
        {"AAK", 0, true},
        {"AK", 1, false},
        {"AAAK", 0, true},   // more than needed is no error
        {"ABK", 1, false},
        {"BCBK", 1, false},  // other answers count as taps but not towards the target
        {"K", 1, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.taps);
        play.Reset();
        Load("levels/Count.json");
        for (char n : std::string(c.taps)) tap.On(n == 'K' ? std::string("Ok") : std::string(1, n));
        EXPECT_EQ(Wrong(), c.wrong);
        EXPECT_EQ(Won(), c.right);
    }
}

TEST_F(CountingTest, CountModeRestoresTheNeededTapsAfterAWrongOk) {
    Load("levels/Count.json");
    tap.Word("A");
    tap.On("Ok");
    ASSERT_EQ(Wrong(), 1);
    play.Frames(31);
    EXPECT_EQ(LabelsShown(), 0);
    // The earlier tap no longer counts: once more is not enough.
    tap.Word("A");
    tap.On("Ok");
    EXPECT_EQ(Wrong(), 2);
    EXPECT_FALSE(Won());
    play.Frames(31);
    tap.Word("AA");
    tap.On("Ok");
    EXPECT_TRUE(Won());
}

TEST_F(CountingTest, CountModeStopsCountingAtTheLimitAndARepeatedOkRestartsOnce) {
    Load("levels/Count.json");
    count->_maxCount = 2;
    tap.Word("BBAA");  // the two taps on A come after the limit
    EXPECT_EQ(LabelsShown(), 1) << "B shows its own count, A is not counted";
    tap.On("Ok");
    EXPECT_EQ(Wrong(), 1);
    play.Frames(20);
    tap.On("Ok");  // cancels the pending restart and schedules its own
    EXPECT_EQ(Wrong(), 2);
    play.Frames(20);
    EXPECT_EQ(count->count(), 2) << "the first restart was cancelled";
    play.Frames(12);
    EXPECT_EQ(count->count(), 0);
}

// Each object shows how often it was tapped, not the running number of all taps; a restart starts every
// count over.
TEST_F(CountingTest, CountModeLabelsShowEachObjectsOwnCount) {
    struct Case {
        const char* taps;
        std::vector<std::pair<char, const char*>> shown;  // object, its label's text
    } cases[] = {
        {"GGB", {{'G', "2"}, {'B', "1"}}},
        {"GBG", {{'G', "2"}, {'B', "1"}}},
        {"BGGRB", {{'B', "2"}, {'G', "2"}, {'R', "1"}}},
        {"RBBB", {{'R', "1"}, {'B', "3"}}},
    };
    const std::map<char, std::string> die = {{'G', "DieGreen"}, {'B', "DieBlue"}, {'R', "DieRed"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.taps);
        play.Reset();
        play.LoadTemplates({"Level_021"});
        play.Frames(2);
        for (char d : std::string(c.taps)) tap.On(die.at(d));
        EXPECT_EQ(LabelsShown(), static_cast<int>(c.shown.size()));
        for (auto& [d, text] : c.shown) {
            Object* o = play.engine->Find(die.at(d));
            Vec2 at = tap.Screen(o->transform.position().xy());
            int over = 0;
            for (auto& l : play.ui->_arrTextShowCountNum)
                if (l && l->gameObject().activeSelf() && l->transform().position().xy() == at) {
                    ++over;
                    EXPECT_EQ(l->text, text) << die.at(d);
                }
            EXPECT_EQ(over, 1) << "one label over " << die.at(d);
        }
    }
}

TEST_F(CountingTest, CountModeCountsStartOverAfterAWrongOk) {
    Load("levels/Count.json");
    tap.Word("AB");
    tap.On("Ok");
    ASSERT_EQ(Wrong(), 1);
    play.Frames(31);
    tap.Word("AA");
    auto& labels = play.ui->_arrTextShowCountNum;
    EXPECT_EQ(LabelsShown(), 1);
    EXPECT_EQ(labels[0]->text, "2");
}

}  // namespace
