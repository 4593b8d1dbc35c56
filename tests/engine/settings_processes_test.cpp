// Several games on one settings file at once, as real processes: games saving while others start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

using namespace st;
using testing_support::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

// A save of writer w's n-th state: every key holds the same stamp, and the text is long enough that two
// writes into one file would show.
constexpr int kKeys = 300;
int32_t Stamp(int writer, int n) { return writer * 1000000 + n; }
void Fill(SettingsStore& s, int writer, int n) {
    for (int k = 0; k < kKeys; ++k) s.SetInt("key" + std::to_string(k), Stamp(writer, n));
    s.SetInt("writer", writer);
}
// The stamp of a whole, unmixed save; -1 for anything else.
int32_t WholeStamp(const SettingsStore& s) {
    if (static_cast<int>(s.values().size()) != kKeys + 1) return -1;
    int32_t stamp = s.GetInt("key0", -1);
    for (int k = 1; k < kKeys; ++k)
        if (s.GetInt("key" + std::to_string(k), -2) != stamp) return -1;
    return stamp / 1000000 == s.GetInt("writer", -1) ? stamp : -1;
}

pid_t Child(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) std::_Exit(body());
    return pid;
}

TEST(SettingsProcessesTest, GamesSavingAndStartingAtOnceNeverLeaveAMixedOrUnreadableFile) {
    TempDir dir;
    std::string path = dir / "settings.json";
    {
        SettingsStore s(path);
        Fill(s, 0, 0);
        ASSERT_TRUE(s.Save());
    }
    constexpr int kWriters = 3, kStarters = 2;
    Clock::time_point end = Clock::now() + std::chrono::milliseconds(1500);
    std::vector<pid_t> children;
    for (int w = 1; w <= kWriters; ++w)
        children.push_back(Child([&, w] {
            SettingsStore s(path);
            int n = 0;
            while (Clock::now() < end) {
                Fill(s, w, ++n);
                if (!s.Save()) return 2;
            }
            // The last save this game completed.
            std::ofstream(dir / ("last" + std::to_string(w))) << n;
            return 0;
        }));
    for (int r = 0; r < kStarters; ++r)
        children.push_back(Child([&, r] {
            int starts = 0;
            while (Clock::now() < end) {
                LogCapture log;
                SettingsStore s(path);
                if (log.Count(LogLevel::Error) != 0) return 3;  // unreadable, moved aside
                if (WholeStamp(s) < 0) return 4;
                ++starts;
            }
            std::ofstream(dir / ("starts" + std::to_string(r))) << starts;
            return starts > 0 ? 0 : 5;
        }));
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "child " << pid << " status " << status
            << " (2 a failed save, 3 an unreadable start, 4 a mixed file)";
    }
    // The last complete save wins: the file is the final save of one of the games.
    LogCapture log;
    SettingsStore final(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int32_t stamp = WholeStamp(final);
    ASSERT_GE(stamp, 0);
    int writer = stamp / 1000000, last = -1;
    ASSERT_GE(writer, 1);
    std::ifstream(dir / ("last" + std::to_string(writer))) >> last;
    EXPECT_EQ(stamp % 1000000, last);
    int saves = 0, starts = 0;
    for (int w = 1; w <= kWriters; ++w) {
        int n = 0;
        std::ifstream(dir / ("last" + std::to_string(w))) >> n;
        saves += n;
    }
    for (int r = 0; r < kStarters; ++r) {
        int n = 0;
        std::ifstream(dir / ("starts" + std::to_string(r))) >> n;
        starts += n;
    }
    RecordProperty("saves", saves);
    RecordProperty("starts", starts);
    for (auto& e : std::filesystem::directory_iterator(dir.path)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "settings.json" || name.rfind("last", 0) == 0 || name.rfind("starts", 0) == 0)
            << name;  // no temporary, no .corrupt
    }
}

}  // namespace
