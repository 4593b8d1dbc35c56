#pragma once
// The game's command line.
#include <optional>
#include <string>

struct CommandLine {
    std::optional<int> level;  // 1-based, as the player sees it
    std::string lang;          // "en" or "tr"
    bool reset = false;
    std::string settings, data;
    int width = 450, height = 800;
    bool fullscreen = false, fps = false, headless = false, demo = false, help = false, version = false;
    std::optional<long> frames;
    std::string screenshot;
    std::optional<unsigned long> seed;
    std::string ads;

    // False with `error` set for a bad argument.
    static bool Parse(int argc, char** argv, CommandLine& out, std::string& error);
    static const char* Usage();
};

// Runs the game as the command line asks; returns the exit code.
int RunGame(const CommandLine& cl);
