#pragma once
// Running the shipped game and the bare GL program as child processes, for the desktop benchmarks.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

inline void UseOffscreenWithoutADisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

struct Run {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Wall time from spawn to exit, and the child's peak resident memory.
inline Run Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return r;
    // The child's own high-water mark, read while it runs: the rusage of a spawned child also counts the
    // parent's memory it started from, since the kernel keeps the old peak across exec.
    int status = 0;
    std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    for (;;) {
        if (std::FILE* f = std::fopen(statusFile.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::strncmp(line, "VmHWM:", 6) == 0)
                    r.maxRssKb = std::max(r.maxRssKb, std::atol(line + 6));
            std::fclose(f);
        }
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A settings file of the benchmarks' own, so a run neither reads nor changes the player's.
inline std::string Settings() {
    return (std::filesystem::temp_directory_path() / "sidethink-bench-settings.json").string();
}

}  // namespace bench
