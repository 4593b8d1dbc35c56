// The browser's entry: what RunGame does for the desktop window (classes, engine, "Menu", the frame loop),
// with the browser's animation frame driving the loop, plus a read-only status for the page's tests.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameClasses.h"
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

EM_JS(void, st_web_ready, (), {
    if (Module['sidethinkReady']) Module['sidethinkReady']();
});

// 1 when the level's own package (its atlas pages) is in the file system; else the page fetches it
// first and shows a short wait.
EM_JS(int, st_web_level_wait, (int level), {
    var wait = Module['sidethinkLevelWait'];
    return wait ? wait(level) : 1;
});

// A short buzz on a verdict where the browser offers it: one tap for right, two for wrong.
EM_JS(void, st_web_vibrate, (int right), {
    if (navigator['vibrate']) navigator['vibrate'](right ? [40] : [60, 60, 60]);
});

bool LevelComplete();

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

void Frame(void*) {
    long before = g_engine->frameCount();
    g_platform->Step(emscripten_get_now() / 1000.0);
    if (g_engine->frameCount() != before) {
        const st::WebLayout& l = g_platform->layout();
        g_totals.Add(g_platform->renderer().planned(), l.pixelW, l.pixelH);
    }
    BuzzVerdicts();
    g_maxTouches = std::max(g_maxTouches, g_engine->input().touchCount());
    if (g_engine->frameCount() == 2) st_web_ready();  // the menu has been drawn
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
        if (scene != "GamePlay") return true;
        return st_web_level_wait(g_engine->settings().GetInt(KeySave::levelPlay, 0) + 1) != 0;
    };
    if (!g_engine->LoadSceneNow("Menu")) return 1;
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}
