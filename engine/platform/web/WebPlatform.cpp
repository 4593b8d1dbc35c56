#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/store/SettingsStore.h"

namespace {

constexpr float kGravity = 9.80665f;
constexpr int kAudioFrames = 2048;   // per Web Audio callback
constexpr int kMixFrames = 1024;     // the mixer's buffer holds 4096 samples
int16_t g_audio[kAudioFrames * 2];
st::Mixer* g_mixer = nullptr;

}  // namespace

// ---- JavaScript side ----

// The page computes the layout (web/shell.html); a page without it gets the whole window.
EM_JS(void, st_web_read_layout, (float* out), {
    var l = Module['sidethinkLayout'] ? Module['sidethinkLayout']() : null;
    var vw = window.innerWidth, vh = window.innerHeight;
    if (!l) l = {'vw': vw, 'vh': vh, 'w': vw, 'h': vh, 'rot': 0};
    HEAPF32[(out >> 2) + 0] = l['vw'];
    HEAPF32[(out >> 2) + 1] = l['vh'];
    HEAPF32[(out >> 2) + 2] = l['w'];
    HEAPF32[(out >> 2) + 3] = l['h'];
    HEAPF32[(out >> 2) + 4] = l['rot'];
    HEAPF32[(out >> 2) + 5] = window.devicePixelRatio || 1;
});

EM_JS(int, st_web_storage_load, (const char* key, char** out), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (text === null) return 0;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    HEAP32[out >> 2] = p;
    return 1;
});

EM_JS(int, st_web_storage_save, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;  // private mode or a full quota
    }
});

// Web Audio pulls from the mixer. Browsers start it suspended until a gesture: touchend, mouseup or a key
// (touchstart does not count, and the touch callbacks prevent the default, so resume here ourselves).
EM_JS(void, st_web_audio_start, (int16_t* buffer, int frames), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    var ctx = new AC();
    var node = ctx.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(e) {
        var out = e.outputBuffer, n = out.length;
        _st_web_audio_mix(n, ctx.sampleRate);
        var base = buffer >> 1, l = out.getChannelData(0), r = out.getChannelData(1);
        for (var i = 0; i < n; ++i) {
            l[i] = HEAP16[base + 2 * i] / 32768;
            r[i] = HEAP16[base + 2 * i + 1] / 32768;
        }
    };
    node.connect(ctx.destination);
    Module['sidethinkAudio'] = ctx;
    var unlock = function() { if (ctx.state !== 'running') ctx.resume(); };
    ['touchend', 'mouseup', 'keydown'].forEach(function(t) { window.addEventListener(t, unlock, true); });
});

// A hidden page is silent; showing it again plays on only if the sound was playing before.
EM_JS(void, st_web_audio_pause, (int hidden), {
    var ctx = Module['sidethinkAudio'];
    if (!ctx) return;
    if (hidden) {
        ctx['sidethinkWasRunning'] = ctx.state === 'running';
        if (ctx.state === 'running') ctx.suspend();
    } else if (ctx['sidethinkWasRunning']) {
        ctx.resume();
    }
});

// The page's offscreen input (web/shell.html), laid over the field so that the browser brings the field
// into view above the keyboard.
EM_JS(void, st_web_keyboard_open, (const char* text, float x, float y, float w, float h), {
    var k = Module['sidethinkKeyboard'];
    if (k) k['open'](UTF8ToString(text), x, y, w, h);
});
EM_JS(void, st_web_keyboard_close, (), {
    var k = Module['sidethinkKeyboard'];
    if (k) k['close']();
});

// A phone or tablet: its main pointer is a finger. A computer's is a mouse.
EM_JS(int, st_web_touch_screen, (),
      { return (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) ? 1 : 0; });

EM_JS(void, st_web_open_url, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});

namespace {
st::WebPlatform* g_web = nullptr;
std::string g_keyboardReply;
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* st_web_keyboard_text(const char* text) {
    g_keyboardReply = g_web ? g_web->KeyboardText(text) : std::string(text);
    return g_keyboardReply.c_str();
}
EMSCRIPTEN_KEEPALIVE void st_web_keyboard_left() {
    if (g_web) g_web->KeyboardLeft();
}

EMSCRIPTEN_KEEPALIVE void st_web_audio_mix(int frames, int rate) {
    frames = std::min(frames, kAudioFrames);
    if (!g_mixer) {
        std::memset(g_audio, 0, sizeof g_audio);
        return;
    }
    for (int done = 0; done < frames; done += kMixFrames)
        g_mixer->Mix(g_audio + done * 2, std::min(kMixFrames, frames - done), 2, rate);
}
}

namespace st {

namespace {

WebPlatform& Of(void* user) { return *static_cast<WebPlatform*>(user); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    Of(user).Touch(type, e);
    return EM_TRUE;  // no page scrolling, zooming or emulated mouse events
}
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    Of(user).Mouse(type, e);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}
EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
    // Pixels or lines down the page; the engine counts notches away from the player as positive.
    double d = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaY;
    Of(user).engine().input().AddScroll(static_cast<float>(-d));
    return EM_TRUE;
}
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    Of(user).Key(e);
    return EM_FALSE;
}
EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    Of(user).Motion(e);
    return EM_FALSE;
}
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Of(user).Visibility(e->hidden != 0);
    return EM_FALSE;
}
const char* OnUnload(int, const void*, void* user) {
    Of(user).SaveNow();
    return nullptr;
}

}  // namespace

std::optional<std::string> WebPlatform::Stored(const std::string& key) {
    char* p = nullptr;
    if (!st_web_storage_load(key.c_str(), &p)) return std::nullopt;
    std::string text = p;
    std::free(p);
    return text;
}

void WebPlatform::UseLocalStorage() {
    SettingsStore::SetBackend({[](const std::string& key) { return Stored(key); },
                               [](const std::string& key, const std::string& text) {
                                   return st_web_storage_save(key.c_str(), text.c_str()) != 0;
                               }});
}

bool WebPlatform::Open(Engine& engine, const std::string& assets) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 1;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_FALSE;
    a.stencil = EM_FALSE;
    // Pictures bring their own soft edges; four samples a pixel would cost a phone every pixel four times.
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context("#canvas", &a);
    if (gl <= 0) {
        Log::Error("no WebGL on this page");
        return false;
    }
    emscripten_webgl_make_context_current(gl);
    if (!Attach(engine, assets)) return false;
    // A frame that draws nothing leaves the canvas showing the last one.
    renderer_.keepsLastPicture = true;
    g_web = this;

    emscripten_set_touchstart_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback("#canvas", this, EM_TRUE, OnMouse);
    // Moves and the release count outside the canvas too, so a drag off its edge still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback("#canvas", this, EM_TRUE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_devicemotion_callback(this, EM_TRUE, OnMotion);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_beforeunload_callback(this, OnUnload);

    g_mixer = &engine.audio().mixer();
    st_web_audio_start(g_audio, kAudioFrames);

    engine.input().touchScreen = st_web_touch_screen() != 0;
    engine.openUrl = [](const std::string& url) { st_web_open_url(url.c_str()); };
    // A page cannot close its tab: the back key on the menu only leaves the flag set.
    engine.onQuit = [] { Log::Info("quit asked; a browser tab stays open"); };
    Relayout();
    return true;
}

void WebPlatform::Relayout() {
    float v[6];
    st_web_read_layout(v);
    WebLayout l;
    l.viewportW = v[0], l.viewportH = v[1], l.cssW = v[2], l.cssH = v[3], l.rotation = v[4], l.pixelRatio = v[5];
    l.Fit();
    bool resized = l.pixelW != layout_.pixelW || l.pixelH != layout_.pixelH;
    layout_ = l;
    if (resized) {
        emscripten_set_canvas_element_size("#canvas", layout_.pixelW, layout_.pixelH);
        engine_->SetScreenSize({static_cast<float>(layout_.pixelW), static_cast<float>(layout_.pixelH)});
    }
}

void WebPlatform::Touch(int type, const void* event) {
    // Browsers may split one gesture into several events and list fingers that did not change: only the
    // changed ones are news, and each finger is known by its identifier.
    auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        if (!t.isChanged) continue;
        Vec2 p = layout_.PageToScreen(static_cast<float>(t.clientX), static_cast<float>(t.clientY));
        TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                           : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled
                                                                  : TouchPhase::Ended;
        Gles2Platform::Touch(t.identifier, phase, p);
        if (phase == TouchPhase::Ended) KeyboardTap(p);
    }
}

void WebPlatform::Mouse(int type, const void* event) {
    auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
    Vec2 p = layout_.PageToScreen(static_cast<float>(e.clientX), static_cast<float>(e.clientY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e.button == 0)
        MouseDown(p);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        MouseMove(p);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e.button == 0) {
        MouseUp(p);
        KeyboardTap(p);
    }
}

void WebPlatform::KeyboardTap(Vec2 screen) {
    Object* target = engine_->ui().PointerTargetAt(screen);
    auto* field = target ? target->GetComponent<UiInputField>() : nullptr;
    if (!field || !field->enabled || !field->interactable) return;
    auto* rect = target->GetComponent<UiRect>();
    Vec2 lo = screen, hi = screen;
    if (rect) rect->ScreenRect(lo, hi);
    // Screen y runs up and the canvas may be turned: the page's box is the corners' bounds.
    Vec2 a = layout_.ScreenToPage(lo), b = layout_.ScreenToPage(hi);
    Vec2 c = layout_.ScreenToPage({lo.x, hi.y}), d = layout_.ScreenToPage({hi.x, lo.y});
    float x0 = std::min({a.x, b.x, c.x, d.x}), y0 = std::min({a.y, b.y, c.y, d.y});
    float x1 = std::max({a.x, b.x, c.x, d.x}), y1 = std::max({a.y, b.y, c.y, d.y});
    keyboardField_ = field;
    keyboardOpen_ = true;
    keyboardWait_ = 10;
    st_web_keyboard_open(field->text().c_str(), x0, y0, x1 - x0, y1 - y0);
}

std::string WebPlatform::KeyboardText(const std::string& utf8) {
    UiInputField* field = keyboardField_.get();
    if (!keyboardOpen_ || !field || !field->focused()) return field ? field->text() : utf8;
    field->SetText(utf8);
    return field->text();
}

void WebPlatform::KeyboardLeft() {
    if (!keyboardOpen_) return;
    keyboardOpen_ = false;
    // The phone put its keyboard away: the field stops editing too, so no key goes astray.
    if (UiInputField* field = keyboardField_.get(); field && field->focused()) field->Blur();
    keyboardField_ = nullptr;
}

void WebPlatform::KeyboardFollow() {
    if (!keyboardOpen_) return;
    UiInputField* field = keyboardField_.get();
    bool editing = field && field->focused() && field->isActiveAndEnabled();
    if (editing) {
        keyboardWait_ = 0;
        return;
    }
    // Between the tap and the frame that hands it to the field, the field is not focused yet.
    if (field && field->isActiveAndEnabled() && keyboardWait_ > 0) {
        --keyboardWait_;
        return;
    }
    CloseKeyboard();
}

void WebPlatform::CloseKeyboard() {
    keyboardOpen_ = false;
    keyboardField_ = nullptr;
    st_web_keyboard_close();
}

void WebPlatform::Key(const void* event) {
    auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
    if (e.repeat) return;
    Input& in = engine_->input();
    std::string key = e.key;
    // On a computer, keys 1-6 stand for turning the phone and S for a shake, as on the desktop.
    st::Key named = st::Key::Unknown;
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '6')
        named = static_cast<st::Key>(static_cast<int>(st::Key::Num1) + (key[0] - '1'));
    else if (key == "Escape")
        named = st::Key::Escape;
    else if (key == "Backspace")
        named = st::Key::Backspace;
    else if (key == "Enter")
        named = st::Key::Return;
    else if (key == "F3")
        named = st::Key::F3;
    else if (key == "s" || key == "S")
        named = st::Key::S;
    // With the offscreen input focused, its input events carry the text and the deletions; Enter ends
    // the edit and the back key still leaves.
    if (keyboardOpen_) {
        if (named == st::Key::Return || named == st::Key::Escape || named == st::Key::F3) PressKey(named);
        return;
    }
    PressKey(named);
    // One printable character (any script) is typed text; names such as "Shift" are longer.
    bool one = !key.empty() && (static_cast<unsigned char>(key[0]) >= 0x80 ? key.size() <= 4 : key.size() == 1);
    if (one && !e.ctrlKey && !e.metaKey && !e.altKey && static_cast<unsigned char>(key[0]) >= 0x20) in.AddText(key);
}

void WebPlatform::Motion(const void* event) {
    auto& e = *static_cast<const EmscriptenDeviceMotionEvent*>(event);
    // Missing groups arrive as NaN (the event's field mask is not to be trusted).
    double x = e.accelerationIncludingGravityX, y = e.accelerationIncludingGravityY,
           z = e.accelerationIncludingGravityZ;
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) return;
    // The browser reads +9.8 on y for a phone held upright; the engine reads that as (0, -1, 0) g.
    engine_->input().SetAcceleration(
        {static_cast<float>(-x / kGravity), static_cast<float>(-y / kGravity), static_cast<float>(-z / kGravity)});
    sensors_.ClearBadge();
    engine_->input().SetOrientation(DeviceOrientation::Unknown);  // derived from gravity
}

void WebPlatform::Visibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        SaveNow();  // a phone may drop a hidden tab without another event
        emscripten_pause_main_loop();
    } else {
        last_ = -1;  // the time away is no frame
        emscripten_resume_main_loop();
    }
    st_web_audio_pause(hidden);
}

void WebPlatform::SaveNow() {
    if (engine_ && engine_->settings().dirty()) engine_->settings().Save();
}

void WebPlatform::SaveAfterRefusal() {
    SettingsStore& store = engine_->settings();
    if (store.unkept().empty()) return;
    if (!refused_) {  // the save that failed has just been seen: its values are the ones tried
        refused_ = true;
        triedAt_ = store.changes();
        return;
    }
    if (!store.dirty() || store.changes() == triedAt_) return;
    triedAt_ = store.changes();
    store.Save();
}

bool WebPlatform::PumpEvents() {
    Relayout();
    sensors_.Step(engine_->input());
    return true;
}

void WebPlatform::Step(double now) {
    // The engine caps a long frame (a tab in the background) itself.
    float dt = last_ < 0 ? 1.f / 60.f : static_cast<float>(now - last_);
    last_ = now;
    PumpEvents();
    engine_->Frame(dt);
    KeyboardFollow();
    SaveAfterRefusal();
    Present();
}

void WebPlatform::Draw() { DrawFrame(layout_.pixelW, layout_.pixelH); }

double WebPlatform::Seconds() const { return emscripten_get_now() / 1000.0; }

}  // namespace st
