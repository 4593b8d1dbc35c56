#pragma once
// One level's question and tip in both languages; _id is the level's number (index + 1).
#include <string>

class InfoQuestion {
public:
    int _id = 0;
    std::string _strQuestion1;
    std::string _strTips1;
    std::string _strQuestion2;
    std::string _strTips2;
};
