#pragma once
// An X server of its own (Xvfb, software GL) on a display of its own, stopped with the object: the
// benchmarks and the window tests run the game under X as a desktop does.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xserver {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

struct XServer {
    pid_t pid = -1;
    std::string display;
    static bool Available() { return std::filesystem::exists(kXvfb); }
    // True once the server takes connections.
    bool Start(const char* screen = "800x1400x24") {
        int n = 300 + static_cast<int>(getpid() % 600);
        display = ":" + std::to_string(n);
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        std::vector<std::string> args = {kXvfb, display, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
        for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return std::filesystem::exists(socket);
    }
    ~XServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

}  // namespace xserver
