#include <cstdio>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!CommandLine::Parse(argc, argv, cl, error)) {
        std::fprintf(stderr, "sidethink: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    return RunGame(cl);
}
