/*
 * Looks up game resources by plain relative name under one data folder. The first accepted lookup
 * walks the folder and fills a map from extensionless name to path and kind; later lookups use
 * that map until Rescan lowers the flag guarding it. Find checks the name before it touches the
 * map, and ReadText goes through Find, while ReadFile opens the full path it is given without any
 * name check.
 */
#include "engine/data/Resources.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"

namespace st {

namespace fs = std::filesystem;

Resources::Resources(std::string dataDir) : dataDir_(std::move(dataDir)) {}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive
    size_t start = 0;
    // The bound includes the end so that a trailing slash is still examined: for "a/" start
    // becomes 2, equal to the size, the last part is empty and the name is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return name.find('\0') == std::string_view::npos;
}

namespace {
ResourceKind KindOf(const std::string& ext) {
    if (ext == ".json" || ext == ".txt") return ResourceKind::Text;
    if (ext == ".png" || ext == ".svg") return ResourceKind::Image;
    if (ext == ".wav" || ext == ".ogg") return ResourceKind::Sound;
    if (ext == ".ttf") return ResourceKind::Font;
    return ResourceKind::Other;
}
}  // namespace

void Resources::BuildIndex() {
    index_.clear();
    // Raised before the folder check, so a missing folder is reported once and later lookups
    // simply find nothing until Rescan.
    indexed_ = true;
    std::error_code ec;
    if (!fs::is_directory(dataDir_, ec)) {
        Log::Error("data folder not found: " + dataDir_);
        return;
    }
    const fs::path base(dataDir_);
    for (auto it = fs::recursive_directory_iterator(dataDir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // The walk spells every path as the folder and the names under it: taken apart by name, without
        // resolving links on the disk for every file.
        fs::path rel = it->path().lexically_relative(base);
        // Taken before replace_extension, which changes rel itself: "scenes/Menu.json" gives
        // ".json" here and the key "scenes/Menu" below. generic_string keeps forward slashes, the
        // only separator IsSafeName accepts.
        std::string ext = rel.extension().string();
        std::string key = rel.replace_extension().generic_string();
        ResourceKind kind = KindOf(ext);
        auto [slot, inserted] = index_.try_emplace(key, Entry{it->path().string(), kind});
        // Text wins over other kinds with the same name, so a name means the same file on every machine.
        if (!inserted && kind == ResourceKind::Text) slot->second = Entry{it->path().string(), kind};
    }
}

const Resources::Entry* Resources::Find(std::string_view name) {
    if (!IsSafeName(name)) {
        Log::Error("refused resource name \"" + std::string(name) + "\"");
        return nullptr;
    }
    if (!indexed_) BuildIndex();
    auto it = index_.find(std::string(name));
    // The pointer leads into the map and holds until BuildIndex clears it.
    return it == index_.end() ? nullptr : &it->second;
}

std::optional<std::string> Resources::ReadText(std::string_view name) {
    const Entry* e = Find(name);
    if (!e || e->kind != ResourceKind::Text) return std::nullopt;
    return ReadFile(e->path);
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    // Sized once for a plain file; read to the end either way.
    struct stat info {};
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        out.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, got);
    // fread returns 0 both at the end and on an error, so the stream is asked before it is closed;
    // a partly read file gives nullopt, not a cut text.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

}  // namespace st
