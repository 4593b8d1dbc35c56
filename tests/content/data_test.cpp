// The shipped data: every scene and template loads, every level has its texts, and every level of the
// list has its line in levels/TRICKS.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "TestSupport.h"
#include "core/KeySave.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

using namespace st;
namespace fs = std::filesystem;

namespace {

// Lists the .json files directly inside a data folder, without going into subfolders. A missing
// folder gives an empty list, so a caller's loop over it checks nothing. Sorting is needed because
// directory_iterator promises no order, and failures should come out the same way each run.
std::vector<fs::path> JsonFiles(const std::string& folder) {
    std::vector<fs::path> out;
    fs::path dir = fs::path(SIDETHINK_DATA_DIR) / folder;
    if (fs::exists(dir))
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DataTest, EverySceneAndTemplateLoads) {
    RegisterGameClasses();
    Engine engine;
    for (auto& f : JsonFiles("scenes")) EXPECT_NE(engine.content().Scene(f.stem().string()), nullptr) << f;
    for (const char* folder : {"templates", "levels"})
        for (auto& f : JsonFiles(folder))
            EXPECT_NE(engine.content().Template(f.stem().string()), nullptr) << f;
}

TEST(DataTest, EveryLevelHasAQuestionAndATipInBothLanguages) {
    testing_support::PlayScene play;
    // Capturing has to begin before Load, or errors logged while the scene loads would escape the
    // count below.
    LogCapture log(true);
    play.Load();
    auto* files = FileControl::Instance.get();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int count = static_cast<int>(play.controller->_ArrLevel.size());
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(play.controller->_ArrLevel[static_cast<size_t>(i)]) << "level index " << i;
        const InfoQuestion* record = nullptr;
        // Records are numbered from 1, so index 0 needs _id 1. With duplicate ids the first record
        // is the one tested.
        for (auto& q : files->_listInfoQuestion.InfoQuestions)
            if (q._id == i + 1 && !record) record = &q;
        ASSERT_NE(record, nullptr) << "no record with _id " << i + 1;
        EXPECT_FALSE(record->_strQuestion1.empty()) << i + 1;
        EXPECT_FALSE(record->_strTips1.empty()) << i + 1;
        EXPECT_FALSE(record->_strQuestion2.empty()) << i + 1;
        EXPECT_FALSE(record->_strTips2.empty()) << i + 1;
        char replay[64];
        // Padded to three digits: index 11 asks for replays/Level_012.
        std::snprintf(replay, sizeof replay, "replays/Level_%03d", i + 1);
        EXPECT_NE(play.engine->resources().Find(replay), nullptr) << "no data/" << replay << ".json";
    }
}

// A move a tip names that this screen cannot make: on a touch screen a computer's mouse, clicks and keys;
// on a computer fingers and handling the phone. Empty when the words fit. Lowercased first (ASCII: the
// Turkish letters of these words stand where case does not change them). The mouse of level 17 and the
// phone and computer pictured in 43 and 45 and the keypad's keys are things in the scene, not ways to play.
std::string WrongPlatformWords(std::string tip, bool touchScreen) {
    for (char& c : tip) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::regex onTouch(
        R"(\bclick|mouse (wheel|button)|with the mouse|left button|press [0-9s]\b|on a computer|keyboard|)"
        R"(tıkla(?!t)|[0-9s] tuşu|sol tuş|fare tekerle|fareyle|farenin|klavye)");
    static const std::regex onComputer(
        R"(finger|your phone|pinch|spread|swipe|parma(k|ğ)|telefonunu|telefonunla)");
    std::smatch m;
    if (std::regex_search(tip, m, touchScreen ? onTouch : onComputer)) return m.str();
    return "";
}

TEST(DataTest, APlatformsWrongWordsInATipAreFound) {
    struct Case {
        const char* tip;
        bool touchScreen;
        const char* found;
    } cases[] = {
        {"Shake your phone (press S on a computer).", true, "press s"},
        {"Right-click beside it.", true, "click"},
        {"Sağ tıklayıp çek.", true, "tıkla"},
        {"Bilgisayarda S tuşuna bas.", true, "s tuşu"},
        {"Onu yaz ve onay tuşuna bas.", true, ""},  // a key of the keypad in the scene
        {"Ağaçkakan gibi tıklat.", true, ""},       // knock, not click
        {"Spread two fingers on it.", false, "spread"},
        {"Parmağını üstünde tut.", false, "parmağ"},
        {"Telefonunu salla.", false, "telefonunu"},
        {"Take the mouse to the cheese.", true, ""},
        {"Fareyi peynire götür.", true, ""},
        {"Each button of the phone carries letters.", false, ""},
        {"Click the flame again and again.", false, ""},
        {"Tap the sun.", true, ""},
        {"Tap the sun.", false, ""},
    };
    for (auto& c : cases) EXPECT_EQ(WrongPlatformWords(c.tip, c.touchScreen), c.found) << c.tip;
}

// Every tip as a phone shows it and as a computer shows it, in both languages, names only moves that
// screen makes; a tip written for a computer comes in both languages or in neither.
TEST(DataTest, EveryTipSpeaksToTheScreenItIsShownOn) {
    testing_support::PlayScene play;
    play.Load();
    auto* files = FileControl::Instance.get();
    ASSERT_NE(files, nullptr);
    int count = static_cast<int>(play.controller->_ArrLevel.size());
    for (int n = 1; n <= count; ++n) {
        for (auto& q : files->_listInfoQuestion.InfoQuestions) {
            if (q._id != n) continue;
            EXPECT_EQ(q._strTipsComputer1.empty(), q._strTipsComputer2.empty())
                << "level " << n << ": a computer's tip in one language only";
        }
        for (bool touchScreen : {true, false})
            for (int lang : {1, 2}) {
                play.engine->settings().SetInt(KeySave::Language, lang);
                play.engine->input().touchScreen = touchScreen;
                std::string tip = files->GetTips(n);
                EXPECT_EQ(WrongPlatformWords(tip, touchScreen), "")
                    << "level " << n << (lang == 1 ? ", English" : ", Turkish")
                    << (touchScreen ? ", touch screen: " : ", computer: ") << tip;
            }
    }
}

// What is wrong with a trick list for `levels` levels: a level without its line, a level with two, or a
// line without what the player must see or must do. Lines for levels not yet in the list are fine.
std::vector<std::string> TrickProblems(const std::string& markdown, int levels) {
    static const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|([^|]*)\|\s*$)");
    std::map<int, int> lines;
    std::vector<std::string> problems;
    std::istringstream in(markdown);
    int last = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        int level = std::stoi(m[1]);
        ++lines[level];
        // In level order, so that a reader comparing neighbours finds them side by side.
        if (level < last)
            problems.push_back("level " + std::to_string(level) + ": after level " + std::to_string(last));
        last = std::max(last, level);
        auto blank = [](const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; };
        if (blank(m[2]) || blank(m[3]))
            problems.push_back("level " + std::to_string(level) + ": a column is empty");
    }
    for (int level = 1; level <= levels; ++level) {
        if (!lines.count(level))
            problems.push_back("level " + std::to_string(level) + ": no line");
        else if (lines[level] > 1)
            problems.push_back("level " + std::to_string(level) + ": more than one line");
    }
    return problems;
}

TEST(TrickListTest, FindsAMissingDoubledMisplacedOrHalfWrittenLine) {
    const std::string head = "| # | must see | must do |\n|---|---|---|\n";
    struct Case {
        const char* what;
        std::string rows;
        int levels;
        std::vector<std::string> problems;
    } cases[] = {
        {"every level, and one written ahead", "| 1 | a | b |\n| 2 | c | d |\n| 3 | e | f |\n", 2, {}},
        {"a level missing", "| 1 | a | b |\n| 3 | e | f |\n", 3, {"level 2: no line"}},
        {"a level twice", "| 1 | a | b |\n| 1 | c | d |\n", 1, {"level 1: more than one line"}},
        {"out of order", "| 1 | a | b |\n| 3 | e | f |\n| 2 | c | d |\n", 3, {"level 2: after level 3"}},
        {"nothing to do", "| 1 | a |  |\n", 1, {"level 1: a column is empty"}},
        {"a number in the text is no line", "the 2 levels below\n| 1 | a | b |\n", 2, {"level 2: no line"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_EQ(TrickProblems(head + tc.rows, tc.levels), tc.problems);
    }
}

TEST(TrickListTest, EveryLevelOfTheListHasItsLine) {
    testing_support::PlayScene play;
    play.Load();
    std::ifstream file(std::string(SIDETHINK_TEST_DIR) + "/../levels/TRICKS.md");
    ASSERT_TRUE(file) << "levels/TRICKS.md";
    std::stringstream text;
    text << file.rdbuf();
    int levels = static_cast<int>(play.controller->_ArrLevel.size());
    ASSERT_GT(levels, 0);
    EXPECT_EQ(TrickProblems(text.str(), levels), std::vector<std::string>{});
}

}  // namespace
