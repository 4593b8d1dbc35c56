#pragma once
// One level's question and tip in both languages; _id is the level's number (index + 1). The tip speaks to
// a touch screen; where a computer's mouse and keys make the same move otherwise, a second tip says how
// (empty where the words fit both).
#include <string>

class InfoQuestion {
public:
    int _id = 0;
    std::string _strQuestion1;
    std::string _strTips1;
    std::string _strQuestion2;
    std::string _strTips2;
    std::string _strTipsComputer1;
    std::string _strTipsComputer2;
};
