// The settings file through the store's own load: whatever the file holds, a whole number that fits is
// read as itself, nothing else reads as a number, and what is saved reads back the same.
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/store/SettingsStore.h"

namespace {
std::map<std::string, std::string> files;  // the backend's storage, by path
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    st::SettingsStore::SetBackend({[](const std::string& path) -> std::optional<std::string> {
                                       auto it = files.find(path);
                                       if (it == files.end()) return std::nullopt;
                                       return it->second;
                                   },
                                   [](const std::string& path, const std::string& text) {
                                       files[path] = text;
                                       return true;
                                   }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    files.clear();
    std::string text = fuzz::Text(data, size);
    files["settings.json"] = text;
    st::SettingsStore store("settings.json");

    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_object())
        for (auto& [key, value] : doc.items()) {
            if (!value.is_number_integer()) continue;
            bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT32_MAX
                                                   : value.get<std::int64_t>() >= INT32_MIN &&
                                                         value.get<std::int64_t>() <= INT32_MAX;
            if (fits) {
                FUZZ_CHECK(store.GetInt(key, 7) == value.get<std::int64_t>(), "\"" + key + "\" did not load as itself");
            } else {
                // Beyond 32 bits is a damaged value: it must not pass for some other number.
                FUZZ_CHECK(store.GetInt(key, 7) == 7 && store.GetInt(key, 8) == 8,
                           "\"" + key + "\": " + value.dump() + " loaded as " + std::to_string(store.GetInt(key)));
            }
        }

    auto before = store.values();
    before.erase("fuzzSaved");
    store.SetInt("fuzzSaved", 1);
    FUZZ_CHECK(store.Save(), "the save failed");
    st::SettingsStore again("settings.json");
    auto after = again.values();
    after.erase("fuzzSaved");
    FUZZ_CHECK(after == before, "the saved settings read back differently");
    return 0;
}
