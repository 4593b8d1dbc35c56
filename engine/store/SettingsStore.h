#pragma once
// The persistent settings: string keys to 32-bit integers. Saved atomically (a temporary file of the
// save's own, flushed, renamed, the folder flushed), so a killed process leaves either the old or the new
// file, never half of one; when two games save the same file the last complete save wins. A file that
// cannot be read in full is kept aside before anything is saved over it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace st {

class SettingsStore {
public:
    // An empty path keeps the values in memory only.
    explicit SettingsStore(std::string path = {});

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file (a link's target, through a symbolic link); false (with an error line) when it could
    // not be written, or when a damaged file could not be kept aside and would be lost.
    bool Save();
    bool dirty() const { return dirty_; }
    // Counts the changes of values, so that a caller can tell a change since some moment.
    uint64_t changes() const { return changes_; }
    const std::string& path() const { return path_; }
    // Progress lasts for this run only: there is no place to keep it, or keeping it failed. Why, in the
    // log's words; empty while what is saved lasts (a store kept in memory on purpose, a demo's, too).
    const std::string& unkept() const { return unkept_; }
    // The store was meant to last but has nowhere to go: it keeps its values for the run, says so once in
    // the log, and its saves do nothing.
    void KeepForRunOnly(const std::string& why);
    // True once, the first time it is asked after progress stopped lasting: the player is told once.
    bool TakeUnkeptNotice();
    const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }

    // The default file: $XDG_DATA_HOME/sidethink/settings.json when that is an absolute path, else
    // $HOME/.local/share/sidethink/settings.json when HOME is one; else empty: there is no place for it
    // (never the folder the game was started from).
    static std::string DefaultPath();

    // Where the JSON text lives when not in a file (the browser's localStorage); the path names the
    // entry. Set before the store is made; an empty backend means files.
    struct Backend {
        std::function<std::optional<std::string>(const std::string& path)> load;  // nullopt: nothing saved
        std::function<bool(const std::string& path, const std::string& text)> save;
    };
    static void SetBackend(Backend backend);

private:
    void Load();
    void Unkept(const std::string& why) {
        if (unkept_.empty()) unkept_ = why;
    }
    std::string path_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool dirty_ = false;
    uint64_t changes_ = 0;
    std::string unkept_;
    bool unkeptTold_ = false;
    std::string blocked_;  // why saving is refused, when it would destroy the only copy of a damaged file
};

}  // namespace st
