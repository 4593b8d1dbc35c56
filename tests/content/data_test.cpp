// The shipped data: every scene and template loads, every level has its texts, and every level of the
// list has its line in levels/TRICKS.md.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

using namespace st;
namespace fs = std::filesystem;

namespace {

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
        for (auto& f : JsonFiles(folder)) EXPECT_NE(engine.content().Template(f.stem().string()), nullptr) << f;
}

TEST(DataTest, EveryLevelHasAQuestionAndATipInBothLanguages) {
    testing_support::PlayScene play;
    LogCapture log(true);
    play.Load();
    auto* files = FileControl::Instance.get();
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int count = static_cast<int>(play.controller->_ArrLevel.size());
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(play.controller->_ArrLevel[static_cast<size_t>(i)]) << "level index " << i;
        const InfoQuestion* record = nullptr;
        for (auto& q : files->_listInfoQuestion.InfoQuestions)
            if (q._id == i + 1 && !record) record = &q;
        ASSERT_NE(record, nullptr) << "no record with _id " << i + 1;
        EXPECT_FALSE(record->_strQuestion1.empty()) << i + 1;
        EXPECT_FALSE(record->_strTips1.empty()) << i + 1;
        EXPECT_FALSE(record->_strQuestion2.empty()) << i + 1;
        EXPECT_FALSE(record->_strTips2.empty()) << i + 1;
        char replay[64];
        std::snprintf(replay, sizeof replay, "replays/Level_%03d", i + 1);
        EXPECT_NE(play.engine->resources().Find(replay), nullptr) << "no data/" << replay << ".json";
    }
}

// What is wrong with a trick list for `levels` levels: a level without its line, a level with two, or a
// line without what the player must see or must do. Lines for levels not yet in the list are fine.
std::vector<std::string> TrickProblems(const std::string& markdown, int levels) {
    static const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|([^|]*)\|\s*$)");
    std::map<int, int> lines;
    std::vector<std::string> problems;
    std::istringstream in(markdown);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        int level = std::stoi(m[1]);
        ++lines[level];
        auto blank = [](const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; };
        if (blank(m[2]) || blank(m[3])) problems.push_back("level " + std::to_string(level) + ": a column is empty");
    }
    for (int level = 1; level <= levels; ++level) {
        if (!lines.count(level)) problems.push_back("level " + std::to_string(level) + ": no line");
        else if (lines[level] > 1) problems.push_back("level " + std::to_string(level) + ": more than one line");
    }
    return problems;
}

TEST(TrickListTest, FindsAMissingDoubledOrHalfWrittenLine) {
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
