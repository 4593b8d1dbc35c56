#pragma once
// The root of the question resource: all records in resource order.
#include <optional>
#include <string>
#include <vector>

#include "core/InfoQuestion.h"

class ListInfoQuestion {
public:
    std::vector<InfoQuestion> InfoQuestions;

    // Fills a list from JSON by member names: missing or mistyped members keep their defaults and unknown
    // ones are skipped. nullopt (with `error` set) when the text is not a JSON object or an "_id" is a whole
    // number beyond an int.
    static std::optional<ListInfoQuestion> FromJson(const std::string& text, std::string* error = nullptr);
};
