// sidethink_atlas: packs rasterised pictures into atlas pages and writes their manifest.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/atlas/Atlas.h"

namespace {

// Writes to stderr even for --help and does not end the program; the exit code is chosen in main.
void Usage() {
    std::fprintf(stderr,
                 "usage: sidethink_atlas --name NAME --out DIR [--max PX] [--padding PX] [--extrude PX] ENTRY...\n"
                 "  ENTRY: --svg FILE.svg FILE.png          size and pivot from the SVG, name = file stem\n"
                 "         --png NAME FILE.png W H [PX PY]  size in world units, pivot 0..1 (default 0.5 0.5)\n");
}

// strtod leaves end at the first character it could not use, so "12px" stops at 'p' and throws.
// Empty text also leaves end at the terminator and therefore needs its own test.
double Number(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end) throw std::runtime_error("not a number: '" + s + "'");
    return v;
}

// Applies the same test as Number without throwing, so text accepted here can be passed to Number
// afterwards.
bool IsNumber(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && !*end;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace st::atlas;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string name, out;
    PackOptions options;
    std::vector<Sprite> sprites;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            // Checks that the last of n values exists: with 5 arguments and i at 3, two values
            // would need index 5, so it throws. It reads i by reference and must run before i
            // moves, or the message would name a value instead of the option.
            auto need = [&](size_t n) {
                if (i + n >= args.size()) throw std::runtime_error(args[i] + " needs " + std::to_string(n) + " values");
            };
            const std::string& a = args[i];
            // The comma makes the check run before the value is read. The reference a still names
            // the option after i has advanced.
            if (a == "--name") need(1), name = args[++i];
            else if (a == "--out") need(1), out = args[++i];
            else if (a == "--max") need(1), options.maxPageSize = int(Number(args[++i]));
            else if (a == "--padding") need(1), options.padding = int(Number(args[++i]));
            else if (a == "--extrude") need(1), options.extrude = int(Number(args[++i]));
            else if (a == "--svg") {
                need(2);
                sprites.push_back(SpriteFromSvg(args[i + 1], args[i + 2]));
                i += 2;
            } else if (a == "--png") {
                need(4);
                Sprite s;
                s.name = args[i + 1];
                s.source = args[i + 2];
                s.image = LoadPng(args[i + 2]);
                s.worldWidth = Number(args[i + 3]);
                s.worldHeight = Number(args[i + 4]);
                i += 4;
                // The pivot is optional, so the next two arguments are taken only if both are
                // numbers; otherwise they are left for the loop. A single number after the height
                // is thus reported as an unknown argument.
                if (i + 2 < args.size() && IsNumber(args[i + 1]) && IsNumber(args[i + 2])) {
                    s.pivotX = Number(args[i + 1]);
                    s.pivotY = Number(args[i + 2]);
                    i += 2;
                }
                sprites.push_back(std::move(s));
            } else if (a == "--help") {
                Usage();
                return 0;
            } else {
                throw std::runtime_error("unknown argument '" + a + "'");
            }
        }
        // Checked after the loop because the options may come in any order, even after the
        // pictures.
        if (name.empty() || out.empty()) throw std::runtime_error("--name and --out are required");
        if (sprites.empty()) throw std::runtime_error("no pictures given");
        AtlasResult result = BuildAtlas(name, sprites, options);
        WriteAtlas(out, name, result);
        std::printf("atlas %s: %zu sprites on %zu page(s)\n", name.c_str(), sprites.size(), result.pages.size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sidethink_atlas: %s\n", e.what());
        // This also holds when an error stopped the loop before it reached --name or --out.
        if (name.empty() || out.empty()) Usage();
        return 1;
    }
}
