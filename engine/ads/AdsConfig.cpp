/*
 * Reads the advert settings on top of built-in defaults, so a caller gets a usable AdsConfig even
 * from a missing or partly wrong file. Load finds the file, has Parse turn its text into settings,
 * then applies the command line's network and checks the result. Problems are logged and not
 * passed on to the caller.
 */
#include "engine/ads/AdsConfig.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/data/Resources.h"

namespace st {

namespace {
constexpr float kMaxSimulatedSeconds = 3600;  // an advert card shows its countdown in whole seconds
}

AdsConfig AdsConfig::Parse(const std::optional<std::string>& text) {
    const std::string file = "data/config/ads.json";
    AdsConfig c;
    // Missing text becomes a JSON null, which is no object, so it takes the same path as broken
    // text.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        Log::Error(file + " is missing or not valid JSON: adverts run without account ids");
        return c;
    }
    // A bad number is refused alone: the field keeps its default.
    auto refuse = [&](const std::string& where, const char* key, const std::string& expected) {
        Log::Error(file + ": " + where + "field \"" + key + "\": expected " + expected);
    };
    // The library's value() throws when a key is present with the wrong type. Fields read before
    // that keep their file values and the rest stay at their defaults: a numeric "appId" leaves
    // network as read but skips the telmi and simulation sections.
    try {
        c.network = j.value("network", c.network);
        if (!JsonNumberField(j, "keyBonues", c.keyBonues)) refuse("", "keyBonues", JsonNumberExpected<int>());
        if (auto o = j.find("orvane"); o != j.end() && o->is_object()) {
            c.orvaneAppId = o->value("appId", "");
            c.orvaneInterstitialUnitId = o->value("interstitialUnitId", "");
            c.orvaneRewardedUnitId = o->value("rewardedUnitId", "");
        }
        if (auto t = j.find("telmi"); t != j.end() && t->is_object()) {
            c.telmiGameId = t->value("gameId", "");
            c.telmiTestMode = t->value("testMode", false);
        }
        if (auto s = j.find("simulation"); s != j.end() && s->is_object()) {
            for (auto [key, out] : {std::pair{"loadDelay", &c.loadDelay},
                                    std::pair{"interstitialSeconds", &c.interstitialSeconds},
                                    std::pair{"videoSeconds", &c.videoSeconds}}) {
                // Read into a copy, so a refused number never reaches the field: a loadDelay of
                // 4000 is above 3600 and the delay stays 1.
                float seconds = *out;
                if (JsonNumberField(*s, key, seconds) && seconds >= 0 && seconds <= kMaxSimulatedSeconds)
                    *out = seconds;
                else
                    refuse("object \"simulation\": ", key,
                           "a number from 0 to " + std::to_string(static_cast<int>(kMaxSimulatedSeconds)));
            }
        }
    } catch (const nlohmann::json::exception& ex) {
        Log::Error(file + ": " + ex.what());
    }
    return c;
}

AdsConfig AdsConfig::Load(Resources& resources) {
    const Resources::Entry* e = resources.Find("config/ads");
    AdsConfig c = Parse(e ? Resources::ReadFile(e->path) : std::nullopt);
    // Applied before the name check, so an unknown network from the command line also falls back
    // to orvane.
    if (!networkOverride.empty()) c.network = networkOverride;
    if (c.network != "orvane" && c.network != "telmi") {
        Log::Error("data/config/ads.json: unknown network \"" + c.network + "\", using orvane");
        c.network = "orvane";
    }
    return c;
}

}  // namespace st
