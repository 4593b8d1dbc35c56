// The settings store: defaults, writes, atomic saves and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/core/Log.h"

using namespace st;
using testing_support::TempDir;

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(SettingsTest, ReadsDefaultsWritesAndSurvivesAReopen) {
    TempDir dir;
    std::string path = dir / "nested/settings.json";
    {
        SettingsStore s(path);
        EXPECT_EQ(s.GetInt("KeyHelp", 3), 3);
        s.SetInt("KeyHelp", 1);
        s.SetInt("levelWin", -5);
        EXPECT_EQ(s.GetInt("KeyHelp", 3), 1);
        ASSERT_TRUE(s.Save());
    }
    SettingsStore again(path);
    EXPECT_EQ(again.GetInt("KeyHelp", 3), 1);
    EXPECT_EQ(again.GetInt("levelWin", 0), -5);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SettingsTest, AStaleTemporaryFileLeavesTheLastGoodValues) {
    TempDir dir;
    std::string path = dir / "settings.json";
    {
        SettingsStore s(path);
        s.SetInt("levelPlay", 4);
        s.Save();
    }
    Write(path + ".tmp", "{\"levelPlay\": 9");  // a save killed half-way
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("levelPlay", 0), 4);
    s.SetInt("levelPlay", 5);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(SettingsStore(path).GetInt("levelPlay", 0), 5);
}

TEST(SettingsTest, ACorruptFileIsMovedAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* text;
    } cases[] = {{"{\"levelWin\": 3,,"}, {"[1, 2]"}, {"\x01\x02garbage"}, {""}};
    for (auto& c : cases) {
        TempDir dir;
        std::string path = dir / "settings.json";
        Write(path, c.text);
        LogCapture log;
        SettingsStore s(path);
        EXPECT_EQ(s.GetInt("levelWin", 0), 0);
        EXPECT_TRUE(log.Contains("moved aside")) << c.text;
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_TRUE(std::filesystem::exists(path + ".corrupt"));
        std::ifstream in(path + ".corrupt", std::ios::binary);
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, c.text);  // never deleted
    }
}

TEST(SettingsTest, ASecondCorruptFileDoesNotOverwriteTheFirstOneMovedAside) {
    TempDir dir;
    std::string path = dir / "settings.json";
    LogCapture log;
    Write(path, "bad one");
    SettingsStore a(path);
    Write(path, "bad two");
    SettingsStore b(path);
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt.1"));
}

TEST(SettingsTest, EntriesThatAreNotIntegersAreDroppedAndTheRestKept) {
    TempDir dir;
    std::string path = dir / "settings.json";
    Write(path, R"({"levelWin": 2, "Language": "tr", "KeyHelp": 99999999999, "levelPlay": 1.5})");
    LogCapture log;
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("levelWin", 0), 2);
    EXPECT_EQ(s.GetInt("Language", 1), 1);
    EXPECT_EQ(s.GetInt("KeyHelp", 3), 3);
    EXPECT_EQ(s.GetInt("levelPlay", 0), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(SettingsTest, ChangesAreSavedWhenTheGameQuits) {
    TempDir dir;
    std::string path = dir / "settings.json";
    {
        Engine engine({"", path, {720, 1280}});
        engine.settings().SetInt("gameOpenCounter", 7);
    }
    EXPECT_EQ(SettingsStore(path).GetInt("gameOpenCounter", 0), 7);
}

}  // namespace
