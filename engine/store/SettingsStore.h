#pragma once
// The persistent settings: string keys to 32-bit integers. Saved atomically (temporary file, flush,
// rename), so a killed process leaves either the old or the new file, never half of one.
#include <cstdint>
#include <map>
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
    // Writes the file; false (with an error line) when it could not be written.
    bool Save();
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }
    const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }

    // The default file: $XDG_DATA_HOME/sidethink/settings.json, else ~/.local/share/sidethink/settings.json.
    static std::string DefaultPath();

private:
    void Load();
    std::string path_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace st
