/*
 * Turns the question resource's text into records, reading each field by name and type. Text that
 * is no JSON object, or an `_id` too large for an int, fails the whole load; other flaws only
 * leave defaults behind. Ids are not checked for duplicates or order.
 */
#include "core/ListInfoQuestion.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

std::optional<ListInfoQuestion> ListInfoQuestion::FromJson(const std::string& text, std::string* error) {
    // The `false` turns off parse exceptions, so bad text comes back as a discarded value tested
    // below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    ListInfoQuestion list;
    auto it = j.find("InfoQuestions");
    // No usable array still counts as success, with an empty list and `error` untouched.
    if (it == j.end() || !it->is_array()) return list;
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        InfoQuestion q;
        if (e.is_object()) {
            auto str = [&](const char* key, std::string& out) {
                if (auto m = e.find(key); m != e.end() && m->is_string()) out = m->get<std::string>();
            };
            if (auto m = e.find("_id"); m != e.end() && m->is_number_integer()) {
                // A whole number that does not fit would wrap onto another level's id.
                auto id = st::JsonNumber<int>(*m);
                if (!id) {
                    if (error)
                        *error = "InfoQuestions[" + std::to_string(i) + "]: field \"_id\": expected " +
                                 st::JsonNumberExpected<int>() + ", got " + m->dump();
                    return std::nullopt;
                }
                q._id = *id;
            }
            str("_strQuestion1", q._strQuestion1);
            str("_strTips1", q._strTips1);
            str("_strQuestion2", q._strQuestion2);
            str("_strTips2", q._strTips2);
            str("_strTipsComputer1", q._strTipsComputer1);
            str("_strTipsComputer2", q._strTipsComputer2);
        }
        // An entry that is not an object is still added, with `_id` 0 and empty texts, so list
        // positions match the array's.
        list.InfoQuestions.push_back(std::move(q));
    }
    return list;
}
