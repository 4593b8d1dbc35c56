#include "engine/ads/AdsConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace st {

AdsConfig AdsConfig::Load(Resources& resources) {
    AdsConfig c;
    const Resources::Entry* e = resources.Find("config/ads");
    auto text = e ? Resources::ReadFile(e->path) : std::nullopt;
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        Log::Error("data/config/ads.json is missing or not valid JSON: adverts run without account ids");
    } else {
        try {
            c.network = j.value("network", c.network);
            c.keyBonues = j.value("keyBonues", c.keyBonues);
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
                c.loadDelay = s->value("loadDelay", c.loadDelay);
                c.interstitialSeconds = s->value("interstitialSeconds", c.interstitialSeconds);
                c.videoSeconds = s->value("videoSeconds", c.videoSeconds);
            }
        } catch (const nlohmann::json::exception& ex) {
            Log::Error(std::string("data/config/ads.json: ") + ex.what());
        }
    }
    if (!networkOverride.empty()) c.network = networkOverride;
    if (c.network != "orvane" && c.network != "telmi") {
        Log::Error("data/config/ads.json: unknown network \"" + c.network + "\", using orvane");
        c.network = "orvane";
    }
    return c;
}

}  // namespace st
