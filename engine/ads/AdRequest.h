#pragma once
// What the first network's calls carry: an ad request (the game sends an empty one) and a reward.
#include <string>
#include <vector>

namespace st {

struct AdRequest {
    std::vector<std::string> keywords;  // the game adds none
};

struct AdReward {
    std::string type;
    double amount = 0;
};

}  // namespace st
