/*
 * Simulates an advert network whose placements load by themselves, with readiness worked out from
 * the engine's clock when asked. Initialize must come first, since its time is the base for
 * placements not yet shown. Each show then moves its placement's own ready time, and its outcome
 * comes from the script or from how the card ended.
 */
#include "engine/ads/LocalTelmi.h"

#include <limits>

#include "engine/ads/AdCard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace st {

LocalTelmi::LocalTelmi(Engine& engine, float loadDelay, float interstitialSeconds, float videoSeconds)
    : engine_(engine),
      loadDelay_(loadDelay),
      interstitialSeconds_(interstitialSeconds),
      videoSeconds_(videoSeconds) {}

void LocalTelmi::Initialize(const std::string& gameId, bool testMode) {
    // The controller initialises again after every show; only the first call starts the loads.
    if (initialized_) return;
    gameId_ = gameId;
    initialized_ = true;
    initTime_ = engine_.time();
    Log::Info("telmi: initialised with " + gameId + (testMode ? " (test mode)" : ""));
}

bool LocalTelmi::IsReady(const std::string& placement) const {
    // A card on screen makes every placement unready, so shows cannot overlap.
    if (!initialized_ || script == AdOutcome::NotReady || AdCard::Current()) return false;
    auto it = readyAt_.find(placement);
    // Initialised at time 5 with a delay of 1, a placement never shown is ready from 6.
    double at = it == readyAt_.end() ? initTime_ + loadDelay_ : it->second;
    return engine_.time() >= at;
}

int LocalTelmi::shows(const std::string& placement) const {
    auto it = shows_.find(placement);
    return it == shows_.end() ? 0 : it->second;
}

void LocalTelmi::Show(const std::string& placement) {
    Show(placement, nullptr);
}

void LocalTelmi::Show(const std::string& placement, std::function<void(ShowResult)> result) {
    if (!IsReady(placement)) {
        if (result) result(ShowResult::Failed);
        return;
    }
    ++shows_[placement];
    // Loading again starts when this show ends.
    readyAt_[placement] = std::numeric_limits<double>::infinity();
    auto finish = [this, placement, result](ShowResult r) {
        // Set before the result is reported, so the handler already sees the new wait: a show
        // ending at 20 is ready again at 21.
        readyAt_[placement] = engine_.time() + loadDelay_;
        if (result) result(r);
    };
    switch (script) {
        case AdOutcome::Finished:
            finish(ShowResult::Finished);
            return;
        case AdOutcome::Skipped:
            finish(ShowResult::Skipped);
            return;
        case AdOutcome::Failed:
            finish(ShowResult::Failed);
            return;
        // Play lands here; NotReady was already turned away by IsReady.
        default:
            break;
    }
    // The presence of a result callback is what makes a show a video; without one it gets the
    // advert's title and length.
    bool rewarded = static_cast<bool>(result);
    AdCard::Show(engine_, rewarded ? "Telmi video" : "Telmi advert",
                 rewarded ? videoSeconds_ : interstitialSeconds_,
                 [finish](bool finished) { finish(finished ? ShowResult::Finished : ShowResult::Skipped); });
}

}  // namespace st
