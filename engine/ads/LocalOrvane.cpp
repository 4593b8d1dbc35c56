/*
 * Simulates an advert network on top of AdCard and the engine's clock. A load only notes the time
 * at which it becomes ready, and a show uses that load up, so each show needs a LoadAd before it.
 * The script field either lets the card play or settles the outcome at once. Interstitials report
 * on the calling thread, while a rewarded video reports from a worker thread that is joined before
 * the next one starts and before its owner goes.
 */
#include "engine/ads/LocalOrvane.h"

#include "engine/ads/AdCard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace st {

class LocalOrvane::Interstitial : public OrvaneInterstitial {
  public:
    Interstitial(LocalOrvane& net, std::string unitId) : net_(net), unitId_(std::move(unitId)) {}
    ~Interstitial() override { *alive_ = false; }

    void LoadAd(const AdRequest&) override {
        loading_ = true;
        // A load at time 10 with a delay of 1 is ready from time 11; loading again before then
        // starts the wait anew.
        readyAt_ = net_.engine_.time() + net_.loadDelay_;
    }
    bool IsLoaded() const override {
        return loading_ && *alive_ && net_.script != AdOutcome::NotReady && net_.engine_.time() >= readyAt_;
    }
    void Show() override {
        // Checked against any card on screen, so a refused show keeps its load for a later try.
        if (!IsLoaded() || AdCard::Current()) return;
        loading_ = false;
        ++net_.interstitialsShown_;
        if (OnAdOpening) OnAdOpening();
        auto alive = alive_;
        // The card can outlive this object, so the callback holds its own share of the flag and
        // reads it before touching any member.
        auto closed = [this, alive](bool) {
            if (*alive && OnAdClosed) OnAdClosed();
        };
        if (net_.script != AdOutcome::Play) {
            // Each scripted outcome that gets this far, even Failed, reports opening and then
            // closing within this call.
            closed(true);
            return;
        }
        AdCard::Show(net_.engine_, "Orvane advert", net_.interstitialSeconds_, closed);
    }
    // The card on screen stays; only this object stops reporting.
    void Destroy() override { *alive_ = false; }

  private:
    LocalOrvane& net_;
    std::string unitId_;
    bool loading_ = false;
    double readyAt_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LocalOrvane::Rewarded : public OrvaneRewardedVideo {
  public:
    explicit Rewarded(LocalOrvane& net) : net_(net) {}
    ~Rewarded() override {
        *alive_ = false;
        // The worker uses this object, and destroying a std::thread that is still joinable ends
        // the program.
        Join();
    }

    void LoadAd(const AdRequest&, const std::string& unitId) override {
        unitId_ = unitId;
        loading_ = true;
        readyAt_ = net_.engine_.time() + net_.loadDelay_;
    }
    bool IsLoaded() const override {
        return loading_ && net_.script != AdOutcome::NotReady && net_.engine_.time() >= readyAt_;
    }
    void Show() override {
        if (!IsLoaded() || AdCard::Current()) return;
        loading_ = false;
        ++net_.videosShown_;
        switch (net_.script) {
            case AdOutcome::Play: {
                auto alive = alive_;
                AdCard::Show(net_.engine_, "Orvane video", net_.videoSeconds_, [this, alive](bool finished) {
                    // A card closed early gives no reward and no other notice.
                    if (*alive && finished) Reward();
                });
                break;
            }
            case AdOutcome::Finished:
                Reward();
                break;
            default:
                break;  // skipped or failed: no notice at all
        }
    }
    void Join() {
        if (worker_.joinable()) worker_.join();
    }

  private:
    // The real package reports the reward from its own thread; so does this one.
    void Reward() {
        // Assigning to a std::thread that is still joinable would end the program, so the previous
        // notice must finish first.
        Join();
        // Copied, so the worker does not read the member while the game may be setting another
        // handler.
        auto handler = OnAdRewarded;
        if (!handler) return;
#ifdef __EMSCRIPTEN__
        // The web build has no threads (std::thread would throw): the notice comes straight away.
        handler(*this, AdReward{"key", 1});
#else
        worker_ = std::thread([this, handler] { handler(*this, AdReward{"key", 1}); });
#endif
    }

    LocalOrvane& net_;
    std::string unitId_;
    bool loading_ = false;
    double readyAt_ = 0;
    std::thread worker_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

LocalOrvane::LocalOrvane(Engine& engine, float loadDelay, float interstitialSeconds, float videoSeconds)
    : engine_(engine),
      loadDelay_(loadDelay),
      interstitialSeconds_(interstitialSeconds),
      videoSeconds_(videoSeconds),
      rewarded_(std::make_unique<Rewarded>(*this)) {}

// Defined here because the unique_ptr needs the complete Rewarded type to delete it, which the
// header only declares.
LocalOrvane::~LocalOrvane() = default;

void LocalOrvane::Initialize(const std::string& appId) {
    appId_ = appId;
    initialized_ = true;
    Log::Info("orvane: initialised with " + appId);
}

OrvaneRewardedVideo& LocalOrvane::RewardedVideo() {
    return *rewarded_;
}

std::unique_ptr<OrvaneInterstitial> LocalOrvane::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<Interstitial>(*this, unitId);
}

void LocalOrvane::JoinWorker() {
    rewarded_->Join();
}

}  // namespace st
