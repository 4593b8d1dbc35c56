#include "engine/store/SettingsStore.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/data/Resources.h"

namespace st {

namespace fs = std::filesystem;

namespace {
SettingsStore::Backend& TheBackend() {
    static SettingsStore::Backend backend;
    return backend;
}

// The file a path names, through any symbolic links (a dangling link names the file it would create).
fs::path Target(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// "<file>.corrupt", else the first free "<file>.corrupt.N": an earlier damaged file is never replaced.
std::string FreeAsideName(const fs::path& target) {
    std::error_code ec;
    std::string aside = target.string() + ".corrupt";
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = target.string() + ".corrupt." + std::to_string(n);
    return aside;
}

bool WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes a file that must not exist yet, flushed to disk.
bool WriteNew(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// A temporary file no other save uses: the process id and a count, made with O_EXCL.
int OpenTemporary(const fs::path& target, std::string& name) {
    static std::atomic<unsigned> count{0};
    for (int tries = 0; tries < 100; ++tries) {
        name = target.string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(count++);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    name.clear();
    return -1;
}

bool SyncFolder(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Temporary files of saves that were killed half-way: their process is gone.
void RemoveStaleTemporaries(const fs::path& target) {
    std::error_code ec;
    std::string prefix = target.filename().string() + ".tmp.";
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        std::error_code rm;
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(it->path(), rm);
    }
}
}  // namespace

void SettingsStore::SetBackend(Backend backend) { TheBackend() = std::move(backend); }

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

std::string SettingsStore::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/sidethink/settings.json";
    // No home, or a relative one, would put the file wherever the game happened to be started.
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::string(home) + "/.local/share/sidethink/settings.json";
}

void SettingsStore::KeepForRunOnly(const std::string& why) {
    path_.clear();
    if (!unkept_.empty()) return;
    unkept_ = why;
    Log::Error("settings: " + why + "; progress is kept for this run only");
}

bool SettingsStore::TakeUnkeptNotice() {
    if (unkept_.empty() || unkeptTold_) return false;
    unkeptTold_ = true;
    return true;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
        ++changes_;
    } else if (it->second != value) {
        it->second = value;
        ++changes_;
    }
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        ++changes_;
        dirty_ = true;
    }
}

void SettingsStore::DeleteAll() {
    if (!values_.empty()) ++changes_;
    values_.clear();
    dirty_ = true;
}

void SettingsStore::Load() {
    std::error_code ec;
    const Backend& backend = TheBackend();
    fs::path target = backend.load ? fs::path(path_) : Target(path_);
    if (!backend.load) {
        if (!fs::exists(target, ec)) return;  // first run; a stale temporary file is ignored
        RemoveStaleTemporaries(target);
    }
    auto text = backend.load ? backend.load(path_) : Resources::ReadFile(target.string());
    if (backend.load && !text) return;
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (j.is_discarded() || !j.is_object()) {
        if (backend.load) {
            std::string aside = path_ + ".corrupt";
            bool kept = backend.save && backend.save(aside, *text);
            if (!kept) blocked_ = "the unreadable settings could not be kept aside";
            Log::Error("settings " + path_ + " are unreadable; " + (kept ? "kept as " + aside : "could not keep them") +
                       ", starting from defaults");
            return;
        }
        // Keep the bad file for inspection and start from defaults.
        std::string aside = FreeAsideName(target);
        fs::rename(target, aside, ec);
        if (ec) {
            // Saving now would destroy the only copy.
            blocked_ = "the unreadable file could not be moved aside";
            Log::Error("settings file " + target.string() +
                       " is unreadable and could not be moved aside to " + aside + " (" + ec.message() +
                       "); starting from defaults and not saving over it");
            return;
        }
        Log::Error("settings file " + target.string() + " is unreadable; moved aside to " + aside +
                   ", starting from defaults");
        return;
    }
    bool misread = false;
    for (auto& [key, value] : j.items()) {
        // 5, 5.0 and 1e2 are integers; 1.5, "4", true and anything beyond 32 bits are not.
        if (auto v = JsonNumber<int32_t>(value)) {
            values_[key] = *v;
        } else {
            misread = true;
            Log::Error("settings file " + path_ + ": \"" + key + "\" is not a 32-bit integer; ignored");
        }
    }
    if (!misread) return;
    // The next save drops what could not be read, so a copy of the whole text is kept first.
    std::string aside = backend.load ? path_ + ".corrupt" : FreeAsideName(target);
    bool kept = backend.load ? backend.save && backend.save(aside, *text) : WriteNew(aside, *text);
    // Another game starting on the same file may have taken the name a moment ago.
    for (int tries = 0; !kept && !backend.load && errno == EEXIST && tries < 10; ++tries)
        kept = WriteNew(aside = FreeAsideName(target), *text);
    if (!kept) {
        blocked_ = "a copy of the values that could not be read could not be kept";
        Log::Error("settings " + path_ + ": could not keep a copy as " + aside + "; not saving over them");
        return;
    }
    Log::Error("settings " + path_ + ": the whole file is kept as " + aside);
    dirty_ = true;
}

bool SettingsStore::Save() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!blocked_.empty()) {
        Log::Error("not saving settings to " + path_ + ": " + blocked_);
        Unkept(blocked_);
        return false;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    std::string text = j.dump(2) + "\n";
    if (const Backend& backend = TheBackend(); backend.save) {
        if (!backend.save(path_, text)) {
            Log::Error("could not save settings to " + path_);
            Unkept("the settings could not be saved");
            return false;
        }
        dirty_ = false;
        return true;
    }
    // A link stays a link: the file it points to is the one replaced.
    fs::path target = Target(path_);
    std::error_code ec;
    fs::path parent = target.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Another game may be saving the same file: each save writes a temporary file of its own and renames
    // it into place, so the last complete save wins and no file is ever a mix of two.
    std::string tmp;
    int fd = OpenTemporary(target, tmp);
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok) {
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        Log::Error("could not save settings to " + path_);
        if (!tmp.empty()) fs::remove(tmp, ec);
        Unkept("the settings could not be saved");
        return false;
    }
    // The rename itself reaches the disk only with the folder.
    if (!SyncFolder(parent)) {
        Log::Error("saved settings to " + path_ + " but could not flush its folder");
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace st
