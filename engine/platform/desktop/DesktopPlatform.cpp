#include "engine/platform/desktop/DesktopPlatform.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>

#include "engine/core/Sanitizers.h"

#if defined(SIDETHINK_ASAN)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#if defined(SIDETHINK_ASAN)
// Leaks inside the libraries SDL loads are theirs (the desktop bus SDL opens under X11, the GL driver,
// sound), not the game's. Built in, they hold for every run and every test, whatever its environment.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libasound\nleak:libpulse\n"
           "leak:libdbus\n";
}

// The sanitizer guesses the size of each block of thread-local storage the C library allocates for a
// library loaded later (the GL driver's) from the heap bytes before it. Some heap layouts make that guess
// wild, and the leak check at exit then crashes reading it. Those blocks hold no pointer of the game's.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace st {

namespace {

void MixAudio(void* user, Uint8* stream, int len) {
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), len / 4, 2, 44100);
}

#if defined(SIDETHINK_ASAN)
// Leak reports at exit name the library of each stack frame; once SDL has closed the GL driver its frames
// have no names and the built-in suppressions below cannot match. Keep what is loaded mapped.
void KeepLibrariesMapped() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepLibrariesMapped() {}
#endif

// Whether an EGL extension is on the current display's list.
bool HasEglExtension(EGLDisplay d, const char* name) {
    const char* list = eglQueryString(d, EGL_EXTENSIONS);
    size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
    return false;
}

std::string DefaultAssetDir() {
#ifdef SIDETHINK_ASSET_DIR
    return SIDETHINK_ASSET_DIR;
#else
    return "assets";
#endif
}

std::string AssetDirOf(const DesktopOptions& o) {
    return o.assetDir.empty() ? DefaultAssetDir() : o.assetDir;
}
}  // namespace

DesktopPlatform::~DesktopPlatform() {
    Close();
}

bool DesktopPlatform::Open(Engine& engine, const DesktopOptions& o) {
    // The common pages are read while SDL makes the window and the GL context.
    engine_ = &engine;
    PrepareContent(engine, o);
    return OpenWindow(o) && AttachEngine(engine, o);
}

void DesktopPlatform::PrepareContent(Engine& engine, const DesktopOptions& o) {
    Prepare(engine, AssetDirOf(o));
}

bool DesktopPlatform::OpenWindow(const DesktopOptions& o) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Under X11, EGL rather than GLX: only EGL tells what a swap leaves in the window, and a window that
    // keeps its pixels lets a frame draw only what changed. GLX where EGL makes no window or context.
    // SDL reads the choice when video starts: set later, it first opens GLX (a second GL driver in
    // memory, and its start-up time) only to switch.
    for (const char* egl : {"1", "0"}) {
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("SDL: ") + SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Everything is drawn in order, so a depth buffer would be a screen's worth of memory for nothing.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        window_ = SDL_CreateWindow("Sidethink", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
        if (gl_) break;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (egl[0] == '1' && driver && std::strcmp(driver, "x11") == 0) {
            Log::Info(std::string("no EGL window (") + SDL_GetError() + "): trying GLX");
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            continue;
        }
        if (!window_) {
            Log::Error(std::string("SDL window: ") + SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        } else {
            Log::Error(std::string("OpenGL ES 2 context: ") + SDL_GetError());
            Close();
        }
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    KeepLibrariesMapped();
    FindHowPixelsAreKept();
    if (!o.vsync || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    // Without a swap that waits, frames queue up in a software GL faster than they are drawn.
    waitForFrame_ = SDL_GL_GetSwapInterval() == 0;
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    fullscreen_ = o.fullscreen;
    return true;
}

bool DesktopPlatform::AttachEngine(Engine& engine, const DesktopOptions& o) {
    engine_ = &engine;
    if (!window_ || !Attach(engine, AssetDirOf(o))) {
        Close();
        return false;
    }
    // Sound starts after the first picture is shown: the first frame does not wait for the device.
    audioWanted_ = o.audio;
    overlay_.shown = o.fps;
    // A computer is played with the mouse unless it has a touch screen; the first real finger tells too.
    engine.input().touchScreen = SDL_GetNumTouchDevices() > 0;
    Resized();
    engine.openUrl = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Error("cannot open " + url + ": " + SDL_GetError());
    };
    return true;
}

void DesktopPlatform::Close() {
    audioWanted_ = false;
    if (audioDevice_) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Detach();
    if (gl_) {
        renderer_.Shutdown();
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    engine_ = nullptr;
}

void DesktopPlatform::Resized() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    if (width_ < 1 || height_ < 1) return;  // minimised
    if (engine_->screenSize() != Vec2{static_cast<float>(width_), static_cast<float>(height_)})
        engine_->SetScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
}

Vec2 DesktopPlatform::MousePixels(int x, int y) const {
    // Window points to drawable pixels, and y up from the bottom.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(width_) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(height_) / static_cast<float>(wh > 0 ? wh : 1);
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(height_) - (static_cast<float>(y) + 0.5f) * sy};
}

void DesktopPlatform::Key(int sym) {
    st::Key key = st::Key::Unknown;
    if (sym >= SDLK_1 && sym <= SDLK_6) key = static_cast<st::Key>(static_cast<int>(st::Key::Num1) + (sym - SDLK_1));
    switch (sym) {
        case SDLK_ESCAPE: key = st::Key::Escape; break;
        case SDLK_BACKSPACE: key = st::Key::Backspace; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key = st::Key::Return; break;
        case SDLK_F3: key = st::Key::F3; break;
        case SDLK_F11:
            ToggleFullscreen();
            key = st::Key::F11;
            break;
        case SDLK_s: key = st::Key::S; break;
        default: break;
    }
    PressKey(key);
}

void DesktopPlatform::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Resized();
}

void DesktopPlatform::HandleEvent(const SDL_Event& e) {
    Input& in = engine_->input();
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                Resized();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) MouseLost();
            // What covered the window took its pixels: the next frame is drawn whole and shown, even if
            // nothing in it changed.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED)
                renderer_.Invalidate();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches come as finger events
            if (e.button.button == SDL_BUTTON_LEFT)
                MouseDown(MousePixels(e.button.x, e.button.y));
            else if (e.button.button == SDL_BUTTON_RIGHT)
                TogglePin(MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            MouseMove(MousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT) MouseUp(MousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            in.AddScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Vec2 p{e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_)};
            TouchPhase phase = e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                               : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                            : TouchPhase::Ended;
            Touch(e.tfinger.fingerId, phase, p);
            break;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat) Key(e.key.keysym.sym);
            break;
        case SDL_TEXTINPUT:
            in.AddText(e.text.text);
            break;
        default:
            break;
    }
}

bool DesktopPlatform::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    sensors_.Step(engine_->input());
    return !quit_;
}

void DesktopPlatform::FindHowPixelsAreKept() {
    keptAge_ = 0, askAge_ = false;
    // SDL's offscreen windows are pixel buffers, whose swap leaves them as they are.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "offscreen") == 0) {
        keptAge_ = 1;
        return;
    }
    // Otherwise only EGL says what a swap leaves behind; under GLX every frame is drawn whole.
    EGLDisplay d = eglGetCurrentDisplay();
    EGLSurface s = eglGetCurrentSurface(EGL_DRAW);
    if (d == EGL_NO_DISPLAY || s == EGL_NO_SURFACE) return;
    EGLint behaviour = 0;
    if (eglQuerySurface(d, s, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED) {
        keptAge_ = 1;
        return;
    }
    // The buffer's age costs nothing; a swap asked to keep the pixels costs a copy, less than drawing
    // every layer again.
    if (HasEglExtension(d, "EGL_EXT_buffer_age")) {
        askAge_ = true;
        return;
    }
    EGLint id = 0, found = 0, types = 0;
    EGLConfig config = nullptr;
    if (!eglQuerySurface(d, s, EGL_CONFIG_ID, &id)) return;
    const EGLint want[] = {EGL_CONFIG_ID, id, EGL_NONE};
    if (eglChooseConfig(d, want, &config, 1, &found) && found == 1 &&
        eglGetConfigAttrib(d, config, EGL_SURFACE_TYPE, &types) && (types & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) &&
        eglSurfaceAttrib(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED))
        keptAge_ = 1;
}

void DesktopPlatform::Draw() {
    if (!window_ || width_ < 1 || height_ < 1) return;
    int age = keptAge_;
    if (askAge_) {
        EGLint a = 0;
        age = eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &a) ? a : 0;
    }
    renderer_.bufferAge = age;
    DrawFrame(width_, height_);
    const FramePlanner::Stats* whole = countWhole && renderer_.planned().drawn ? &renderer_.PlanWhole(list_, width_, height_) : nullptr;
    totals_.Add(renderer_.planned(), width_, height_, whole);
}

void DesktopPlatform::Present() {
    if (!window_) return;
    const GlRenderer::FrameStats& drawn = renderer_.stats();
    bool same = (keptAge_ > 0 || askAge_) && !drawn.whole && drawn.pixelsDrawn == 0;
    if (same) {
        // Nothing changed: the window goes on showing the picture. A frame that waits for the display
        // still waits as long.
        if (!waitForFrame_) {
            double next = lastShown_ + 1.0 / refreshRate_;
            double now = Seconds();
            if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000));
        }
    } else {
        SDL_GL_SwapWindow(window_);
        ++totals_.shown;
        // The picture is drawn while the next frame is worked out, and waited for before that frame draws.
        if (waitForFrame_) {
            glFlush();
            finishBeforeDrawing_ = true;
        }
    }
    lastShown_ = Seconds();
    if (audioWanted_) {
        audioWanted_ = false;
        OpenAudio();
    }
}

void DesktopPlatform::OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = MixAudio;
        want.userdata = &engine_->audio().mixer();
        audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audioDevice_)
            SDL_PauseAudioDevice(audioDevice_, 0);
        else
            Log::Info(std::string("no sound output: ") + SDL_GetError());
    } else {
        Log::Info(std::string("no sound output: ") + SDL_GetError());
    }
}

void DesktopPlatform::Capture(std::vector<uint8_t>& rgba) const {
    renderer_.ReadPixels(width_, height_, rgba);
}

bool DesktopPlatform::SaveScreenshot(const std::string& path) const {
    std::vector<uint8_t> rgba;
    Capture(rgba);
    return GlRenderer::SavePng(path, width_, height_, rgba);
}

double DesktopPlatform::Seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace st
