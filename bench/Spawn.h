#pragma once
// Running the shipped game and the bare GL program as child processes, for the desktop benchmarks.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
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
    double cpuSeconds = 0;  // the child's own processor time, user and system
    long maxRssKb = 0;
    int status = -1;
};

// Wall time from spawn to exit, the child's processor time and its peak resident memory.
inline Run Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Run r;
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    // What the programs print is no figure: it goes nowhere, so the benchmark's own table stays readable.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return r;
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
        rusage use{};
        pid_t done = wait4(pid, &status, WNOHANG, &use);
        if (done == pid) {
            auto secs = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
            r.cpuSeconds = secs(use.ru_utime) + secs(use.ru_stime);
            break;
        }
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
