#pragma once
// Names of the saved keys; every access to them goes through these fields.
#include <string>

class KeySave {
public:
    static inline const std::string levelWin = "levelWin";
    static inline const std::string levelPlay = "levelPlay";
    static inline const std::string KeyHelp = "KeyHelp";
    static inline const std::string Language = "Language";
    KeySave() {}
};
