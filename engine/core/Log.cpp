/*
 * Hands each line to the innermost living LogCapture, and prints it when there is none or when
 * that capture echoes.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace st {

namespace {
LogCapture* g_capture = nullptr;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    bool echo = true;
    if (g_capture) {
        g_capture->lines_.push_back({level, std::string(text)});
        echo = g_capture->echo_;
    }
    if (!echo) return;
#ifdef __EMSCRIPTEN__
    // The page shows stdout as console.log and stderr as console.error: each line at its own level.
    std::FILE* to = level == LogLevel::Error ? stderr : stdout;
#else
    std::FILE* to = stderr;
#endif
    // The precision bounds the print, as a string_view need not end in a null.
    std::fprintf(to, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
}

// Captures nest through previous_: the inner one takes every line, so the outer one records
// nothing until it ends. They must be destroyed in reverse order of creation, or g_capture is left
// pointing at a dead one.
LogCapture::LogCapture(bool echo) : echo_(echo), previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace st
