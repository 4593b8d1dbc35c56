// The settings store over a text backend (the browser keeps the JSON in localStorage, not in a file).
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

using namespace st;

namespace {

// A backend over a map, uninstalled again when the test ends so other tests see files.
struct MapBackend {
    // Saved text by entry name. The tests plant text here before a store opens and look here
    // afterwards, without going through the store.
    std::map<std::string, std::string> entries;
    bool failSaves = false;
    std::string failKey;  // saves of this entry alone fail
    MapBackend() {
        // Both functions capture this object's address, so it must stay in place while a store
        // uses the backend. The tests declare it before their stores, which are therefore
        // destroyed first.
        SettingsStore::SetBackend({[this](const std::string& key) -> std::optional<std::string> {
                                       auto it = entries.find(key);
                                       // A missing entry gives nullopt, which is not the same as
                                       // an entry holding empty text: the first means nothing was
                                       // saved, the second counts as damaged.
                                       if (it == entries.end()) return std::nullopt;
                                       return it->second;
                                   },
                                   [this](const std::string& key, const std::string& text) {
                                       // A refused save returns before the map is touched, so the
                                       // earlier text stays as it was.
                                       if (failSaves || key == failKey) return false;
                                       entries[key] = text;
                                       return true;
                                   }});
    }
    ~MapBackend() { SettingsStore::SetBackend({}); }
};

TEST(SettingsBackendTest, SavesThroughTheBackendAndReadsItBack) {
    MapBackend backend;
    {
        SettingsStore s("sidethink-settings");
        EXPECT_EQ(s.GetInt("levelWin", 7), 7);  // nothing saved yet
        s.SetInt("levelWin", 3);
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.dirty());
    }
    ASSERT_EQ(backend.entries.count("sidethink-settings"), 1u);
    // The first store is gone by now, so the 3 can only come from the text in the backend.
    SettingsStore again("sidethink-settings");
    EXPECT_EQ(again.GetInt("levelWin"), 3);
}

TEST(SettingsBackendTest, DamagedTextIsKeptAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* text;
        bool damaged;
    };
    // The first three texts fail as a whole: broken syntax, valid JSON that is not an object, and
    // no text at all. In the fourth only the string value drops out.
    for (const Case& c : {Case{"{not json", true}, Case{"[1, 2]", true}, Case{"", true},
                          Case{"{\"levelWin\": 2, \"bad\": \"x\"}", false}}) {
        SCOPED_TRACE(c.text);
        MapBackend backend;
        backend.entries["k"] = c.text;
        LogCapture log;
        SettingsStore s("k");
        if (c.damaged) {
            EXPECT_TRUE(s.values().empty());
            EXPECT_EQ(backend.entries["k.corrupt"], c.text);
            EXPECT_TRUE(log.Contains("unreadable"));
        } else {
            EXPECT_EQ(s.GetInt("levelWin"), 2);  // the bad value alone is not read...
            EXPECT_FALSE(s.HasKey("bad"));
            EXPECT_EQ(backend.entries["k.corrupt"], c.text);  // ...but kept
        }
    }
}

TEST(SettingsBackendTest, AFailedSaveIsReportedAndStaysDirty) {
    MapBackend backend;
    backend.failSaves = true;
    LogCapture log;
    SettingsStore s("k");
    s.SetInt("KeyHelp", 1);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(log.Contains("could not save"));
    backend.failSaves = false;
    // Nothing is set between the two saves, so the KeyHelp value found below was carried over from
    // the refused one.
    EXPECT_TRUE(s.Save());
    EXPECT_NE(backend.entries["k"].find("\"KeyHelp\": 1"), std::string::npos);
}

// A caller that saves again at the next change after a refused save needs to tell a change from a repeat.
TEST(SettingsBackendTest, OnlyRealChangesAreCounted) {
    struct Case {
        const char* what;
        void (*op)(SettingsStore&);
        bool counts;
    } cases[] = {
        {"a new key", [](SettingsStore& s) { s.SetInt("KeyHelp", 5); }, true},
        {"another value", [](SettingsStore& s) { s.SetInt("levelWin", 4); }, true},
        {"the same value again", [](SettingsStore& s) { s.SetInt("levelWin", 3); }, false},
        {"a key deleted", [](SettingsStore& s) { s.DeleteKey("levelWin"); }, true},
        {"a missing key deleted", [](SettingsStore& s) { s.DeleteKey("nothing"); }, false},
        {"all deleted", [](SettingsStore& s) { s.DeleteAll(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapBackend backend;
        // Every case starts from a stored levelWin of 3. That makes setting 4 a change and setting
        // 3 a repeat.
        backend.entries["k"] = "{\"levelWin\": 3}";
        SettingsStore s("k");
        uint64_t before = s.changes();
        c.op(s);
        // Only whether the counter moved is checked, not by how much.
        EXPECT_EQ(s.changes() != before, c.counts);
    }
}

TEST(SettingsBackendTest, TextThatCouldNotBeKeptAsideIsNeverSavedOver) {
    for (const char* text : {"{not json", "{\"levelWin\": 2, \"KeyHelp\": \"4\"}"}) {
        SCOPED_TRACE(text);
        MapBackend backend;
        backend.entries["k"] = text;
        // Only the copy is refused. The backend would still accept a save to "k", so the false
        // from Save below is the store's own refusal.
        backend.failKey = "k.corrupt";
        // The store reads its text while it is constructed, so the capture has to exist first.
        LogCapture log;
        SettingsStore s("k");
        EXPECT_TRUE(log.Contains("could not"));
        EXPECT_FALSE(log.Contains("kept as"));
        s.SetInt("levelPlay", 1);
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(log.Contains("not saving"));
        EXPECT_EQ(backend.entries["k"], text);
    }
}

}  // namespace
