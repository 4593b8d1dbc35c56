// The settings store: defaults, writes, atomic saves and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "engine/core/Log.h"

using namespace st;
using testing_support::TempDir;

namespace {

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs. Earlier content is replaced, and the folder must already exist.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, the same as an
// empty file, so a test that must tell them apart checks for existence as well.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(SettingsTest, ReadsDefaultsWritesAndSurvivesAReopen) {
    TempDir dir;
    // Nothing in the test creates "nested", so the save has to.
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
    // The unfinished text holds 9 and the good file 4, so the value read shows which one was used.
    // The leftover must not block the next save either.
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
        // The file is moved while the store opens, before any save, so its old name is free again
        // afterwards.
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
    // The first file took the name ending in .corrupt, so the second gets a number added.
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt.1"));
}

// What counts is the value, not how it is written: 5.0 and 1e2 are whole and read as 5 and 100,
// while 1.5 is not. Both ends of the 32-bit range are included, so 2147483647.0 is read and
// 2147483648, one more, is refused.
TEST(SettingsTest, WholeNumbersAreReadAsIntegersAndAnythingElseIsKeptAside) {
    struct Case {
        // JSON source pasted in after the key, so the quotes in the "4" case are part of the text
        // and make it a string.
        const char* value;
        std::optional<int32_t> read;  // nullopt: not understood
    } cases[] = {
        {"2", 2},
        {"5.0", 5},
        {"1e2", 100},
        {"-0.0", 0},
        {"-2147483648", INT32_MIN},
        {"2147483647.0", INT32_MAX},
        {"1.5", std::nullopt},
        {"\"4\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"99999999999", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551615", std::nullopt},  // would wrap to -1
        {"1e300", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TempDir dir;
        std::string path = dir / "settings.json";
        std::string text = std::string(R"({"levelPlay": 3, "levelWin": )") + c.value + "}";
        Write(path, text);
        LogCapture log;
        SettingsStore s(path);
        // The good value next to the tested one must be read in every case: one refused value does
        // not cost the others.
        EXPECT_EQ(s.GetInt("levelPlay", 0), 3);
        EXPECT_EQ(s.HasKey("levelWin"), c.read.has_value());
        if (c.read) {
            EXPECT_EQ(s.GetInt("levelWin", 7), *c.read);
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
            continue;
        }
        // A refused value acts like a missing key, so the caller's default of 7 comes back.
        EXPECT_EQ(s.GetInt("levelWin", 7), 7);
        EXPECT_TRUE(log.Contains("\"levelWin\" is not a 32-bit integer"));
        // The whole original is kept before a save drops the value.
        EXPECT_EQ(Read(path + ".corrupt"), text);
        // Dropping a value makes the store dirty without any SetInt. The save then writes the file
        // without that key, which is why the reopened store below finds nothing to complain about.
        EXPECT_TRUE(s.dirty());
        ASSERT_TRUE(s.Save());
        EXPECT_EQ(Read(path + ".corrupt"), text);
        SettingsStore again(path);
        EXPECT_FALSE(again.HasKey("levelWin"));
        EXPECT_EQ(again.GetInt("levelPlay", 0), 3);
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt.1"));  // read cleanly: nothing more kept
    }
}

TEST(SettingsTest, AWrongTypedKeyCountAndALevelWrittenAsAFloatSurviveTheNextSave) {
    TempDir dir;
    std::string path = dir / "settings.json";
    // 5.0 is whole and reads as 5. The quoted "4" is a string, so KeyHelp falls back to the
    // caller's 3.
    std::string text = R"({"levelWin": 5.0, "KeyHelp": "4"})";
    Write(path, text);
    {
        LogCapture log;
        SettingsStore s(path);
        EXPECT_EQ(s.GetInt("levelWin", 0), 5);
        EXPECT_EQ(s.GetInt("KeyHelp", 3), 3);
        s.SetInt("KeyHelp", 2);
        ASSERT_TRUE(s.Save());
    }
    // The test never sets levelWin, so this 5 was carried from the loaded text through the save.
    EXPECT_EQ(SettingsStore(path).GetInt("levelWin", 0), 5);
    EXPECT_EQ(Read(path + ".corrupt"), text);
}

TEST(SettingsTest, ASymlinkedFileStaysALinkAndItsTargetIsSaved) {
    TempDir dir;
    std::filesystem::create_directories(dir / "real");
    std::string target = dir / "real/settings.json";
    std::string link = dir / "settings.json";
    struct Case {
        const char* name;
        const char* before;  // the target's text; nullptr: the link dangles
    } cases[] = {{"existing", R"({"levelWin": 2})"}, {"dangling", nullptr}, {"damaged", "{oops"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The cases share one folder. Clearing it removes the target and any .corrupt copy that
        // the case before left behind.
        std::filesystem::remove_all(dir / "real");
        std::filesystem::create_directories(dir / "real");
        // This removes the link itself, not what it points to. The name must be free, because
        // create_symlink fails on an existing one.
        std::filesystem::remove(link, ec);
        // A relative link is resolved from the folder holding the link, not from the working
        // directory, so it leads to the same file as target.
        std::filesystem::create_symlink("real/settings.json", link);  // relative, as users make them
        if (c.before) Write(target, c.before);
        LogCapture log;
        {
            SettingsStore s(link);
            s.SetInt("levelPlay", 4);
            ASSERT_TRUE(s.Save());
        }
        // Renaming a finished file onto the link's own path would replace the link with a plain
        // file and leave the target with its old text. The save therefore has to work on the path
        // behind the link.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(SettingsStore(target).GetInt("levelPlay", 0), 4);
        EXPECT_EQ(SettingsStore(link).GetInt("levelPlay", 0), 4);
        if (c.before && std::string(c.before) == "{oops") {
            // The damaged text is kept next to the real file, not next to the link.
            EXPECT_EQ(Read(target + ".corrupt"), c.before);
        }
        for (auto& e : std::filesystem::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST(SettingsTest, SavesLeaveNoTemporaryFilesAndOnesFromKilledSavesAreCleared) {
    TempDir dir;
    std::string path = dir / "settings.json";
    // A process that has ended, and this one (whose save may still be under way).
    pid_t child = fork();
    if (child == 0) std::_Exit(0);
    ASSERT_GT(child, 0);
    // Until it is collected, an ended child remains as a zombie and its process id still exists.
    // Only after this wait does the id belong to no process.
    waitpid(child, nullptr, 0);
    // A temporary's name carries the id of the process that wrote it, followed by a number.
    // Opening the store clears the one whose process is gone and leaves the one of a running
    // process.
    std::string dead = path + ".tmp." + std::to_string(child) + ".0";
    std::string live = path + ".tmp." + std::to_string(getpid()) + ".999";
    Write(path, R"({"levelWin": 1})");
    Write(dead, "{\"levelWin\": 9");
    Write(live, "{\"levelWin\": 8");
    SettingsStore s(path);
    EXPECT_EQ(s.GetInt("levelWin", 0), 1);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live));
    // Opening the store rightly left this one, so it is removed by hand; otherwise the count at
    // the end would be 2.
    std::filesystem::remove(live);
    for (int i = 0; i < 3; ++i) {
        s.SetInt("levelWin", i);
        ASSERT_TRUE(s.Save());
    }
    using std::filesystem::directory_iterator;
    EXPECT_EQ(std::distance(directory_iterator(dir.path), directory_iterator{}), 1);
}

// In a child process that cannot write the folder even as root (it becomes "nobody"): returns the
// child's exit code, 77 when it could not give up root.
int InChildThatCannotWrite(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first: once the user is no longer root, the process may not
        // change its group. A run that is not root skips both calls and relies on the folder's
        // permissions.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(77);
        // The child must end here. If it returned, it would go on running the parent's tests as a
        // second process.
        std::_Exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus the signal's number, for example 139 for signal
    // 11, so a crash cannot pass for 0 or for one of the body's own codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SettingsTest, ADamagedFileThatCannotBeMovedAsideIsReportedAndNeverSavedOver) {
    TempDir dir;
    std::filesystem::create_directories(dir / "ro");
    std::string path = dir / "ro/settings.json";
    using std::filesystem::perms;
    for (const char* text : {"{\"levelWin\": 3,,", "{\"levelWin\": 3, \"KeyHelp\": \"4\"}"}) {
        SCOPED_TRACE(text);
        std::filesystem::permissions(dir / "ro", perms::owner_all);
        Write(path, text);
        // Without write permission on the folder, no file in it can be created, renamed or
        // removed. Group and others keep read and execute because the child may run as a different
        // user than the owner.
        std::filesystem::permissions(dir / "ro", perms::owner_read | perms::owner_exec | perms::group_read |
                                                     perms::group_exec | perms::others_read |
                                                     perms::others_exec);
        // A failed EXPECT inside the child would be lost with that process, so the result comes
        // back as a number: 1 for a copy claimed but not made, 2 for no report of the failure, 3
        // for a save that went through, 4 for a refusal that was not logged.
        int code = InChildThatCannotWrite([&] {
            LogCapture log;
            SettingsStore s(path);
            // A failure reported as success.
            if (log.Contains("moved aside to") && !log.Contains("could not be moved aside")) return 1;
            if (log.Contains("kept as")) return 1;
            if (!log.Contains("could not")) return 2;
            s.SetInt("levelPlay", 1);
            if (s.Save()) return 3;
            if (!log.Contains("not saving")) return 4;
            return 0;
        });
        // Write permission comes back before anything can leave the test, including the skip on
        // the next line.
        std::filesystem::permissions(dir / "ro", perms::owner_all);
        if (code == 77) GTEST_SKIP() << "cannot give up root here";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Read(path), text);
    }
}

// The environment variables of the default path, put back after each test.
struct SavedEnv {
    std::string name;
    // Holds nullopt when the variable was unset, which differs from set but empty; the destructor
    // restores whichever it was.
    std::optional<std::string> value;
    explicit SavedEnv(std::string n) : name(std::move(n)) {
        // The text is copied because a later setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* v = std::getenv(name.c_str())) value = v;
    }
    ~SavedEnv() {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A null pointer removes the variable, while "" sets it to an empty value. The table below uses
// both.
void SetOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// A relative XDG_DATA_HOME is ignored, and with no absolute home either there is no path at all: never
// one under the folder the game was started from.
TEST(SettingsTest, TheDefaultPathNeedsAnAbsoluteDataHomeOrHome) {
    SavedEnv xdg("XDG_DATA_HOME"), home("HOME");
    // An absolute xdg wins and gets /sidethink/settings.json added. Otherwise an absolute home is
    // used with /.local/share in between, so "data" with "/home/p" ends under /home/p. With "data"
    // and "home/p" neither is absolute, and the path is empty.
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        const char* path;
    } cases[] = {
        {"/data", "/home/p", "/data/sidethink/settings.json"},
        {"data", "/home/p", "/home/p/.local/share/sidethink/settings.json"},
        {"./data", "/home/p", "/home/p/.local/share/sidethink/settings.json"},
        {"", "/home/p", "/home/p/.local/share/sidethink/settings.json"},
        {nullptr, "/home/p", "/home/p/.local/share/sidethink/settings.json"},
        {"/data", nullptr, "/data/sidethink/settings.json"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"data", "home/p", ""},
        {"", ".", ""},
    };
    for (const Case& c : cases) {
        SetOrUnset("XDG_DATA_HOME", c.xdg);
        SetOrUnset("HOME", c.home);
        // The environment has to be read at every call; a remembered path would fit only the first
        // row.
        EXPECT_EQ(SettingsStore::DefaultPath(), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// Progress that cannot last: kept for the run, said once in the log, and the player told once.
TEST(SettingsTest, AStoreWithNowhereToGoKeepsItsValuesForTheRunAndSaysSoOnce) {
    TempDir dir;
    struct Case {
        const char* name;
        // Runs after the store is open, so the checks before it see a store with nothing wrong
        // yet. One case tells the store directly. The other puts a plain file where the path needs
        // a folder, so dir/file/settings.json cannot be created.
        std::function<void(SettingsStore&)> spoil;
        const char* logged;
    } cases[] = {
        {"no home", [](SettingsStore& s) { s.KeepForRunOnly("there is no home folder"); },
         "kept for this run only"},
        {"a save that fails", [&](SettingsStore&) { Write(dir / "file", "not a folder"); },
         "could not save settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SettingsStore s(std::string(c.name) == "no home" ? "" : dir / "file/settings.json");
        EXPECT_TRUE(s.unkept().empty());
        EXPECT_FALSE(s.TakeUnkeptNotice());
        c.spoil(s);
        s.SetInt("levelWin", 4);
        s.Save();
        s.SetInt("KeyHelp", 1);
        s.Save();
        EXPECT_FALSE(s.unkept().empty());
        EXPECT_EQ(s.GetInt("levelWin", 0), 4);
        EXPECT_EQ(s.GetInt("KeyHelp", 3), 1);
        EXPECT_TRUE(s.TakeUnkeptNotice());
        // Taking the notice uses it up: two saves went by, but the player is told once.
        EXPECT_FALSE(s.TakeUnkeptNotice());
        int said = 0;
        for (auto& line : log.lines()) said += line.text.find(c.logged) != std::string::npos;
        // The store without a home logs its line once for the whole run, while a failing save is
        // logged each time, so two saves give two lines.
        EXPECT_EQ(said, std::string(c.name) == "no home" ? 1 : 2);
    }
    // An empty path must not end up as a file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("settings.json"));
}

// A windowed run quits by shutting the engine down and ending without destroying it; tests and headless
// runs destroy it. Either way the changes reach the file.
TEST(SettingsTest, ChangesAreSavedWhenTheGameQuits) {
    struct Case {
        const char* name;
        bool destroyed;
    } cases[] = {{"the engine destroyed", true}, {"the engine shut down and left alive", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir / "settings.json";
        // Declared after dir, so at the end of a pass the engine is destroyed while its folder
        // still exists.
        auto engine = std::make_unique<Engine>(EngineOptions{"", path, {720, 1280}});
        engine->settings().SetInt("gameOpenCounter", 7);
        if (c.destroyed)
            engine.reset();
        else
            engine->Shutdown();
        // Nothing here calls Save, so the 7 was written by the engine's own ending. In the second
        // case the engine is still alive at this point, so Shutdown alone must have saved it.
        EXPECT_EQ(SettingsStore(path).GetInt("gameOpenCounter", 0), 7);
    }
}

}  // namespace
