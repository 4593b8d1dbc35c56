#pragma once
// Game resources by plain relative name ("InfoQuestion", "scenes/Menu"), found through an index of the
// data folder. Names that could leave the folder are refused.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace st {

enum class ResourceKind { Text, Image, Sound, Font, Other };

class Resources {
public:
    explicit Resources(std::string dataDir);
    const std::string& dataDir() const { return dataDir_; }

    // A plain relative name: no "..", no leading '/', no drive, no backslash, no empty parts.
    static bool IsSafeName(std::string_view name);

    struct Entry {
        std::string path;  // full path on disk
        ResourceKind kind;
    };
    // By name without extension; nullptr when missing or the name is refused.
    const Entry* Find(std::string_view name);
    // The text of a text resource; nullopt when missing, refused or not text.
    std::optional<std::string> ReadText(std::string_view name);
    // Reads a whole file (by full path).
    static std::optional<std::string> ReadFile(const std::string& path);
    // Forgets the index (tests that add files).
    void Rescan() { indexed_ = false; }

private:
    void BuildIndex();
    std::string dataDir_;
    bool indexed_ = false;
    std::unordered_map<std::string, Entry> index_;
};

}  // namespace st
