// The browser's entry: what RunGame does for the desktop window (classes, engine, "Menu", the frame loop),
// with the browser's animation frame driving the loop, plus a read-only status for the page's tests.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameClasses.h"
#include "app/GameRules.h"
#include "app/ReplayTarget.h"
#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "core/UiControllers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/draw/FramePlanner.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Ui.h"

namespace {

// Never destroyed: the page ends, the program does not.
st::Engine* g_engine = nullptr;
st::WebPlatform* g_platform = nullptr;
int g_maxTouches = 0;  // most fingers seen in one frame since the last status
std::string g_reply;
st::FrameTotals g_totals;  // the frames drawn since the page loaded and the pixels they filled
// The rules a random player checks after every step; the store's are checked after every frame.
GameRules g_rules;
std::string g_broken;

EM_JS(void, st_web_ready, (), {
    if (Module['sidethinkReady']) Module['sidethinkReady']();
});

// 1 when the level's own package (its atlas pages) is in the file system; else the page fetches it
// first and shows the wait over the screen the player is on. Level 0: nothing is waited for any more.
EM_JS(int, st_web_level_wait, (int level), {
    var wait = Module['sidethinkLevelWait'];
    return wait ? wait(level) : 1;
});

// A short buzz on a verdict where the browser offers it: one tap for right, two for wrong.
EM_JS(void, st_web_vibrate, (int right), {
    if (navigator['vibrate']) navigator['vibrate'](right ? [40] : [60, 60, 60]);
});

bool LevelComplete();
std::optional<std::string> NoticeShown();

// Verdicts seen by the page: a new wrong one, or the level turning complete.
void BuzzVerdicts() {
    static int wrong = 0;
    static bool complete = false;
    int w = GameControllers::Instance ? GameControllers::Instance->wrongVerdicts : 0;
    bool c = LevelComplete();
    if (w > wrong) st_web_vibrate(0);
    if (c && !complete) st_web_vibrate(1);
    wrong = w;
    complete = c;
}

// A player who stops waiting for a level: home, or the menu as it is when they are there already.
void StopWaiting() {
    g_engine->CancelScene();
    st_web_level_wait(0);
    if (g_engine->sceneName() != "Menu") g_engine->LoadScene("Menu");
}

void Frame(void*) {
    bool waiting = g_engine->sceneWaiting() != nullptr;
    long before = g_engine->frameCount();
    g_platform->Step(emscripten_get_now() / 1000.0);
    if (g_engine->frameCount() != before) {
        const st::WebLayout& l = g_platform->layout();
        g_totals.Add(g_platform->renderer().planned(), l.pixelW, l.pixelH);
    }
    // The back key while a level is on its way leads home.
    if (waiting && g_engine->sceneWaiting() && g_engine->input().KeyPressed(st::Key::Escape)) StopWaiting();
    if (g_broken.empty()) g_broken = g_rules.Store(*g_engine);
    BuzzVerdicts();
    g_maxTouches = std::max(g_maxTouches, g_engine->input().touchCount());
    if (g_engine->frameCount() == 2) st_web_ready();  // the menu has been drawn
}

// The words of the note that progress is not kept, while it is on the screen.
std::optional<std::string> NoticeShown() {
    st::Object* o = g_engine->Find("TxtSaveNotice");
    auto* text = o && o->activeInHierarchy() ? o->GetComponent<st::UiText>() : nullptr;
    return text ? std::optional<std::string>(text->text) : std::nullopt;
}

bool LevelComplete() {
    auto* ui = UiControllers::Instance.get();
    return ui && ui->_panelCompleteLv && ui->_panelCompleteLv->activeInHierarchy();
}

}  // namespace

extern "C" {

// The game as the page's tests see it, as JSON.
EMSCRIPTEN_KEEPALIVE const char* st_web_status() {
    nlohmann::json j;
    st::Engine& e = *g_engine;
    st::Vec3 a = e.input().acceleration();
    nlohmann::json settings = nlohmann::json::object();
    for (auto& [k, v] : e.settings().values()) settings[k] = v;
    const st::WebLayout& l = g_platform->layout();
    j = {{"scene", e.sceneName()},
         {"frame", e.frameCount()},
         {"level", e.settings().GetInt(KeySave::levelPlay, 0) + 1},
         {"complete", LevelComplete()},
         {"wrong", GameControllers::Instance ? GameControllers::Instance->wrongVerdicts : 0},
         {"touches", e.input().touchCount()},
         {"held", e.input().held()},
         {"maxTouches", g_maxTouches},
         {"acceleration", {a.x, a.y, a.z}},
         {"orientation", st::OrientationName(e.input().orientation())},
         {"screen", {l.pixelW, l.pixelH}},
         {"rotation", l.rotation},
         {"waiting", e.sceneWaiting() ? nlohmann::json(*e.sceneWaiting()) : nlohmann::json()},
         {"unkept", e.settings().unkept()},
         {"notice", NoticeShown() ? nlohmann::json(*NoticeShown()) : nlohmann::json()},
         {"settings", settings},
         {"fill",
          {{"frames", g_totals.frames},
           {"drawn", g_totals.drawn},
           {"whole", g_totals.whole},
           {"screensDrawn", g_totals.screensDrawn},
           {"screensFilled", g_totals.screensFilled},
           {"screensFilledWhole", g_totals.screensFilledWhole}}}};
    g_maxTouches = e.input().touchCount();
    g_reply = j.dump();
    return g_reply.c_str();
}

// Where a replay target is on the page (CSS pixels from the viewport's top left), aimed at as the replay
// runner aims: a shown object by name (a UI element's centre, a sprite's bounds' centre, else its
// position), "[x, y]" in the world or "{"screen": [x, y]}". "null" when there is no such target.
EMSCRIPTEN_KEEPALIVE const char* st_web_locate(const char* target) {
    st::Engine& e = *g_engine;
    nlohmann::json t = nlohmann::json::parse(target, nullptr, false);
    if (t.is_discarded()) t = target;  // a bare name
    std::string why;
    std::optional<st::Vec2> screen = FindReplayTarget(e, t, why);
    if (!screen) return "null";
    st::Vec2 p = g_platform->layout().ScreenToPage(*screen);
    g_reply = nlohmann::json{{"x", p.x}, {"y", p.y}}.dump();
    return g_reply.c_str();
}

// The first rule broken so far (empty while all hold), for the random player in the page's tests.
EMSCRIPTEN_KEEPALIVE const char* st_web_rules() {
    if (g_broken.empty())
        g_broken = g_rules.Saved(st::WebPlatform::Stored(st::WebPlatform::kSettingsKey), "saved settings",
                                 st::WebPlatform::kSettingsKey);
    if (g_broken.empty()) g_broken = g_rules.WayOn(*g_engine);
    return g_broken.c_str();
}

// What a finger could aim at now: the shown buttons and pictures by name, where they are on the page.
EMSCRIPTEN_KEEPALIVE const char* st_web_spots() {
    st::Engine& e = *g_engine;
    std::set<std::string> names;
    e.ForEachObject([&](st::Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        auto* b = o.GetComponent<st::UiButton>();
        auto* r = o.GetComponent<st::SpriteRenderer>();
        if ((b && b->enabled && b->interactable) || (r && r->enabled && r->sprite)) names.insert(o.name);
    });
    nlohmann::json out = nlohmann::json::array();
    for (const std::string& name : names) {
        std::string why;
        if (std::optional<st::Vec2> at = FindReplayTarget(e, name, why)) {
            st::Vec2 p = g_platform->layout().ScreenToPage(*at);
            out.push_back({{"name", name}, {"x", p.x}, {"y", p.y}});
        }
    }
    g_reply = out.dump();
    return g_reply.c_str();
}

// The phone's back button while a level is on its way: 1 when it led home, 0 when nothing waited.
EMSCRIPTEN_KEEPALIVE int st_web_back() {
    if (!g_engine->sceneWaiting()) return 0;
    StopWaiting();
    return 1;
}

// The player's language for the page's own notes: 1 English, 2 Turkish.
EMSCRIPTEN_KEEPALIVE int st_web_language() {
    return g_engine->settings().GetInt(KeySave::Language, 1) == 1 ? 1 : 2;
}

}  // extern "C"

int main() {
    st::WebPlatform::UseLocalStorage();
    RegisterGameClasses();
    st::Random::Seed(st::Random::LaunchSeed());  // each visit deals its own random layouts
    st::EngineOptions options;
    options.dataDir = "/data";
    options.settingsPath = st::WebPlatform::kSettingsKey;
    g_engine = new st::Engine(options);
    g_platform = new st::WebPlatform;
    if (!g_platform->Open(*g_engine, "/assets")) return 1;
    // A level starts only once its package has arrived; the menu plays on meanwhile.
    g_engine->sceneReady = [](const std::string& scene) {
        if (scene != "GamePlay") return st_web_level_wait(0) != 0;
        return st_web_level_wait(g_engine->settings().GetInt(KeySave::levelPlay, 0) + 1) != 0;
    };
    if (!g_engine->LoadSceneNow("Menu")) return 1;
    g_rules.Start(g_engine->settings().GetInt(KeySave::levelWin, 0));
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}
