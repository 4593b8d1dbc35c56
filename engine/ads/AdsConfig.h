#pragma once
// The advert settings of data/config/ads.json: serving network, account ids, reward and the local
// simulation's timings. Nothing of this lives in code.
#include <optional>
#include <string>

namespace st {

class Resources;

struct AdsConfig {
    std::string network = "orvane";  // "orvane" or "telmi"
    int keyBonues = 1;
    std::string orvaneAppId, orvaneInterstitialUnitId, orvaneRewardedUnitId;
    std::string telmiGameId;
    bool telmiTestMode = false;
    float loadDelay = 1;            // seconds from a load to readiness
    float interstitialSeconds = 5;  // an advert card's countdown
    float videoSeconds = 10;        // a rewarded video's length

    // The command line's choice of network, above the file's ("" keeps the file's).
    static inline std::string networkOverride;

    // Missing or unreadable: logged, and the defaults above (no account ids) serve.
    static AdsConfig Load(Resources& resources);
    // The file's text (nullopt: missing), before the command line's choice of network.
    static AdsConfig Parse(const std::optional<std::string>& text);
};

}  // namespace st
