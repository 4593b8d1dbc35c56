// The config files (data/config/ads.json, rating.json, sorting-layers.json): each input is read as all
// three, and what they accept stays within the ranges the game relies on.
#include "FuzzSupport.h"
#include "engine/ads/AdsConfig.h"
#include "engine/ads/RatingPrompt.h"
#include "engine/render/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    std::string text = fuzz::Text(data, size);

    st::AdsConfig ads = st::AdsConfig::Parse(text);
    for (float seconds : {ads.loadDelay, ads.interstitialSeconds, ads.videoSeconds})
        FUZZ_CHECK(seconds >= 0 && seconds <= 3600, "an advert timing out of range");

    st::RatingPrompt::Config rating;
    st::RatingPrompt::ParseConfig(text, rating);

    std::string error;
    auto layers = st::SpriteCatalog::ParseSortingLayers(text, error);
    FUZZ_CHECK(layers || !error.empty(), "sorting layers refused without a reason");
    if (layers)
        for (auto& l : *layers) FUZZ_CHECK(!l.name.empty(), "a sorting layer without a name");
    return 0;
}
