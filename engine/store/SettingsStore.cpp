#include "engine/store/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace st {

namespace fs = std::filesystem;

namespace {
SettingsStore::Backend& TheBackend() {
    static SettingsStore::Backend backend;
    return backend;
}
}  // namespace

void SettingsStore::SetBackend(Backend backend) { TheBackend() = std::move(backend); }

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

std::string SettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/sidethink/settings.json";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/sidethink/settings.json";
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void SettingsStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

void SettingsStore::Load() {
    std::error_code ec;
    const Backend& backend = TheBackend();
    if (!backend.load && !fs::exists(path_, ec)) return;  // first run; a stale temporary file is ignored
    auto text = backend.load ? backend.load(path_) : Resources::ReadFile(path_);
    if (backend.load && !text) return;
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        if (backend.load) {
            std::string aside = path_ + ".corrupt";
            bool kept = backend.save && backend.save(aside, *text);
            Log::Error("settings " + path_ + " are unreadable; " + (kept ? "kept as " + aside : "could not keep them") +
                       ", starting from defaults");
            return;
        }
        // Keep the bad file for inspection and start from defaults.
        std::string aside = path_ + ".corrupt";
        for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt." + std::to_string(n);
        fs::rename(path_, aside, ec);
        Log::Error("settings file " + path_ + " is unreadable; moved aside to " + aside + ", starting from defaults");
        return;
    }
    for (auto& [key, value] : j.items()) {
        bool isInt = value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                     value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (isInt)
            values_[key] = static_cast<int32_t>(value.get<int64_t>());
        else
            Log::Error("settings file " + path_ + ": \"" + key + "\" is not a 32-bit integer; ignored");
    }
}

bool SettingsStore::Save() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string text = j.dump(2) + "\n";
    if (const Backend& backend = TheBackend(); backend.save) {
        if (!backend.save(path_, text)) {
            Log::Error("could not save settings to " + path_);
            return false;
        }
        dirty_ = false;
        return true;
    }
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string tmp = path_ + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fsync(fileno(f)) == 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) {
        fs::rename(tmp, path_, ec);
        ok = !ec;
    }
    if (!ok) {
        Log::Error("could not save settings to " + path_);
        fs::remove(tmp, ec);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace st
