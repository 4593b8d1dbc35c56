#pragma once
// Names of the saved keys; every access to them goes through these fields.
#include <cstdint>
#include <limits>
#include <string>

class KeySave {
public:
    static inline const std::string levelWin = "levelWin";
    static inline const std::string levelPlay = "levelPlay";
    static inline const std::string KeyHelp = "KeyHelp";
    static constexpr int defaultKeys = 3;  // the keys a new player starts with
    static inline const std::string Language = "Language";
    // 1 once the tip of the level with this index has been bought; missing means not bought.
    static std::string tipBought(int level) { return "tipBought" + std::to_string(level); }
    KeySave() {}
};

// A saved count moved by `by`, held at the ends of the 32-bit range: a stored value may be anything.
inline int32_t SavedPlus(int32_t value, int32_t by) {
    int64_t sum = static_cast<int64_t>(value) + by;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
