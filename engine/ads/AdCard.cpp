/*
 * Builds an advert card from overlay elements, counts it down each frame and reports once how it
 * ended. The countdown and the close button both lead to Finish, which destroys the card's object
 * and runs the caller's callback. The latest card is remembered so that callers can refuse to open
 * a second one.
 */
#include "engine/ads/AdCard.h"

#include <cmath>

#include "engine/ads/OverlayUi.h"

namespace st {

namespace {
constexpr int kCardCanvasOrder = 1000;  // above every scene canvas and the rating prompt
Ref<AdCard> g_current;

std::string Countdown(float remaining) {
    // Rounds up, so 4.2 seconds left reads "5" and "0" appears only when the time is up.
    return std::to_string(static_cast<int>(std::ceil(std::max(0.f, remaining))));
}
}  // namespace

AdCard* AdCard::Current() {
    return g_current.get();
}

AdCard* AdCard::Show(Engine& engine, const std::string& title, float seconds,
                     std::function<void(bool)> done) {
    using namespace overlay;
    Object* root = MakeCanvas(engine, "AdOverlay", kCardCanvasOrder);
    engine.DontDestroyOnLoad(root);
    // The card takes every touch, so nothing under it reacts while it shows.
    Object* card = MakeElement(engine, *root, "AdCard", Anchor::Stretch, {0, 0}, {0, 0});
    AddImage(engine, *card, "", {0.08f, 0.09f, 0.16f, 0.96f}, true);
    Object* heading = MakeElement(engine, *card, "AdTitle", Anchor::Center, {0, 160}, {640, 200});
    AddText(*heading, title, 56, {1, 1, 1, 1});
    Object* count = MakeElement(engine, *card, "AdCountdown", Anchor::Center, {0, -80}, {300, 200});
    UiText* countText = AddText(*count, Countdown(seconds), 120, {1, 0.88f, 0.4f, 1});
    auto* self = root->AddComponent<AdCard>();
    self->remaining_ = seconds;
    self->onDone_ = std::move(done);
    self->countdown_ = countText;
    Ref<AdCard> ref = self;
    AddButton(engine, *card, "AdClose", Anchor::TopRight, {-70, -70}, {100, 100}, "btn_close", "", [ref] {
        // The button reaches the card through a Ref and checks it, because a click must not act on
        // a card that is gone.
        if (AdCard* c = ref.get()) c->Close();
    });
    engine.ui().LayoutTree(*root);
    g_current = self;
    return self;
}

void AdCard::Close() {
    // Closing with no time left still counts as watched to the end.
    Finish(remaining_ <= 0);
}

void AdCard::Update() {
    if (done_) return;
    remaining_ -= engine().deltaTime();
    if (countdown_) countdown_->text = Countdown(remaining_);
    if (remaining_ <= 0) Finish(true);
}

void AdCard::Finish(bool finished) {
    if (done_) return;
    // Set before the callback runs, so a Close or Update arriving from inside it cannot report a
    // second time.
    done_ = true;
    engine().Destroy(&gameObject());
    // Moved out first: the callback may show the next card.
    auto done = std::move(onDone_);
    if (done) done(finished);
}

}  // namespace st
