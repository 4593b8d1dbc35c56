// The shipped data: every scene and template loads, and every level has its texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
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
    // Content is asked for by file name without its extension, so x.json is looked up as "x".
    // EXPECT lets one run report every file that fails.
    for (auto& f : JsonFiles("scenes")) EXPECT_NE(engine.content().Scene(f.stem().string()), nullptr) << f;
    for (const char* folder : {"templates", "levels"})
        for (auto& f : JsonFiles(folder)) EXPECT_NE(engine.content().Template(f.stem().string()), nullptr) << f;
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

}  // namespace
