/*
 * Decides whether to ask for a rating, builds the panel and stores the answer. Init gives up when
 * an answer is already stored, the configuration cannot be used or the open count is not listed;
 * otherwise Show builds the overlay. The buttons lead to Rate, Later or Never, which all end in
 * Close. Later stores nothing, so another listed count can bring the prompt back.
 */
#include "engine/ads/RatingPrompt.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ads/OverlayUi.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/JsonNumber.h"
#include "engine/data/Resources.h"
#include "engine/store/SettingsStore.h"

namespace st {

namespace {
constexpr int kPromptCanvasOrder = 900;  // above the menu, below an advert card
}

bool RatingPrompt::LoadConfig(Config& c) {
    const Resources::Entry* e = engine().resources().Find("config/rating");
    return ParseConfig(e ? Resources::ReadFile(e->path) : std::nullopt, c);
}

bool RatingPrompt::ParseConfig(const std::optional<std::string>& text, Config& c) {
    // With exceptions off, bad JSON gives a discarded value, and missing text gives null. Neither
    // is an object, so one test catches both.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        Log::Error("data/config/rating.json is missing or not valid JSON: no rating prompt");
        return false;
    }
    try {
        // A list of counts; one count alone stands for a list of one, null for none.
        auto showAt = j.value("showAt", nlohmann::json::array());
        if (showAt.is_null()) showAt = nlohmann::json::array();
        if (!showAt.is_array()) showAt = nlohmann::json::array({showAt});
        for (auto& n : showAt) {
            auto count = JsonNumber<int>(n);
            // One bad entry refuses the whole file. Counts read before it stay in `c`, so `c` is
            // not to be used after a false return.
            if (!count) {
                Log::Error("data/config/rating.json: field \"showAt\": expected a list of opening counts, each " +
                           JsonNumberExpected<int>());
                return false;
            }
            c.showAt.push_back(*count);
        }
        // A missing key takes its default, but a key of the wrong type, such as a null url, throws
        // and ends in the catch below.
        c.url = j.value("url", "");
        const char* langs[2] = {"en", "tr"};
        for (int i = 0; i < 2; ++i) {
            nlohmann::json t = j.contains("texts") ? j["texts"].value(langs[i], nlohmann::json::object())
                                                   : nlohmann::json::object();
            c.title[i] = t.value("title", "");
            c.rate[i] = t.value("rate", "Rate");
            c.later[i] = t.value("later", "Later");
            c.never[i] = t.value("never", "Never");
        }
    } catch (const nlohmann::json::exception& ex) {
        Log::Error(std::string("data/config/rating.json: ") + ex.what());
        return false;
    }
    return true;
}

void RatingPrompt::Init(int openCount) {
    if (engine().settings().GetInt(kStateKey, 0) != 0) return;
    Config c;
    if (!LoadConfig(c)) return;
    // The match is exact: with showAt [3, 10], opening 3 shows the prompt and opening 4 does not.
    if (std::find(c.showAt.begin(), c.showAt.end(), openCount) == c.showAt.end()) return;
    Show(c);
}

void RatingPrompt::Show(const Config& c) {
    using namespace overlay;
    // A second overlay would overwrite panel_ and leave the first with no handle to close it by.
    if (panel_) return;
    url_ = c.url;
    // The game's language setting: 1 the first language, anything else the second.
    int lang = engine().settings().GetInt("Language", 1) == 1 ? 0 : 1;
    Object* root = MakeCanvas(engine(), "RatingPrompt", kPromptCanvasOrder);
    Object* shade = MakeElement(engine(), *root, "RatingShade", Anchor::Stretch, {0, 0}, {0, 0});
    AddImage(engine(), *shade, "", {0, 0, 0, 0.5f}, true);
    Object* panel = MakeElement(engine(), *shade, "RatingPanel", Anchor::Center, {0, 0}, {620, 620});
    AddImage(engine(), *panel, "panel", {1, 1, 1, 1}, true);
    Object* title = MakeElement(engine(), *panel, "RatingTitle", Anchor::Top, {0, -110}, {560, 160});
    AddText(*title, c.title[lang], 42, {0.17f, 0.18f, 0.26f, 1});
    // The buttons sit on a canvas of their own and may outlast this component, so each callback
    // holds a Ref and does nothing once that is empty.
    Ref<RatingPrompt> self = this;
    auto call = [self](void (RatingPrompt::*m)()) {
        return [self, m] {
            if (RatingPrompt* p = self.get()) (p->*m)();
        };
    };
    AddButton(engine(), *panel, "BtnRate", Anchor::Center, {0, 0}, {420, 90}, "btn_wide", c.rate[lang],
              call(&RatingPrompt::Rate));
    AddButton(engine(), *panel, "BtnLater", Anchor::Center, {0, -110}, {420, 90}, "btn_wide", c.later[lang],
              call(&RatingPrompt::Later));
    AddButton(engine(), *panel, "BtnNever", Anchor::Center, {0, -220}, {420, 90}, "btn_wide", c.never[lang],
              call(&RatingPrompt::Never));
    engine().ui().LayoutTree(*root);
    // This is the canvas root, so Close removes shade, panel and buttons together.
    panel_ = root;
}

void RatingPrompt::Close() {
    // Destroy only queues the removal for later in the frame, so a button can close the prompt
    // from inside its own click callback.
    if (panel_) engine().Destroy(panel_.get());
    panel_ = nullptr;
}

void RatingPrompt::Rate() {
    engine().settings().SetInt(kStateKey, kRated);
    engine().settings().Save();
    if (!url_.empty()) engine().OpenUrl(url_);
    Close();
}

void RatingPrompt::Later() {
    Close();
}

void RatingPrompt::Never() {
    engine().settings().SetInt(kStateKey, kNever);
    engine().settings().Save();
    Close();
}

void RatingPrompt::Register() {
    ClassRegistry::Get()
        .Add<RatingPrompt>("RatingPrompt")
        .Method("Init", &RatingPrompt::Init)
        .Method("Rate", &RatingPrompt::Rate)
        .Method("Later", &RatingPrompt::Later)
        .Method("Never", &RatingPrompt::Never);
}

}  // namespace st
