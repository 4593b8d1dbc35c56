// Numbers from data files: converted only when they fit, never wrapped or cast out of range.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/core/JsonNumber.h"

using st::JsonNumber;

namespace {

// An empty optional means the conversion must be refused. Each target has its own column, because
// a value such as 5.5 or 2147483648 suits a float but not an int.
struct Case {
    const char* json;
    std::optional<int> asInt;
    std::optional<float> asFloat;
};

// Refusal is about range and, for int, a fractional part, not about lost precision: 2147483647 is
// accepted as a float although the nearest float is 2147483648. Strings, null, booleans, arrays
// and objects are refused for both targets.
const Case kCases[] = {
    {"5", 5, 5.f},
    {"-7", -7, -7.f},
    {"5.0", 5, 5.f},  // a whole float is a whole number
    {"5.5", std::nullopt, 5.5f},
    {"2147483647", 2147483647, 2147483647.f},
    {"-2147483648", -2147483647 - 1, -2147483648.f},
    {"2147483648", std::nullopt, 2147483648.f},
    {"-2147483649", std::nullopt, -2147483649.f},
    {"4294967297", std::nullopt, 4294967297.f},  // would wrap to 1
    {"18446744073709551615", std::nullopt, 18446744073709551615.f},
    {"2147483647.0", 2147483647, 2147483647.f},
    {"2147483648.0", std::nullopt, 2147483648.f},
    {"1e20", std::nullopt, 1e20f},
    {"-1e20", std::nullopt, -1e20f},
    {"3e38", std::nullopt, 3e38f},
    {"1e39", std::nullopt, std::nullopt},  // beyond a float: would be infinity
    {"1.7976931348623157e308", std::nullopt, std::nullopt},
    {"\"5\"", std::nullopt, std::nullopt},
    {"null", std::nullopt, std::nullopt},
    {"true", std::nullopt, std::nullopt},
    {"[1]", std::nullopt, std::nullopt},
    {"{\"a\": 1}", std::nullopt, std::nullopt},
};

TEST(JsonNumberTest, ConvertsOnlyWhatFits) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.json);
        auto j = nlohmann::json::parse(c.json);
        EXPECT_EQ(JsonNumber<int>(j), c.asInt);
        EXPECT_EQ(JsonNumber<float>(j), c.asFloat);
    }
}

TEST(JsonNumberTest, NarrowAndUnsignedTargetsHaveTheirOwnRanges) {
    EXPECT_EQ(JsonNumber<std::uint8_t>(nlohmann::json(255)), 255);
    EXPECT_EQ(JsonNumber<std::uint8_t>(nlohmann::json(256)), std::nullopt);
    EXPECT_EQ(JsonNumber<std::uint8_t>(nlohmann::json(-1)), std::nullopt);
    EXPECT_EQ(JsonNumber<std::uint64_t>(nlohmann::json::parse("18446744073709551615")), UINT64_MAX);
    EXPECT_EQ(JsonNumber<std::uint64_t>(nlohmann::json(1.8446744073709552e19)), std::nullopt);
    // The double is exactly -2^63, the lowest int64, so it fits. Its positive twin below is one
    // above INT64_MAX. INT64_MAX itself rounds up to 2^63 as a double, so a plain "<=" against it
    // would let that value through.
    EXPECT_EQ(JsonNumber<std::int64_t>(nlohmann::json(-9.223372036854775808e18)), INT64_MIN);
    EXPECT_EQ(JsonNumber<std::int64_t>(nlohmann::json(9.223372036854775808e18)), std::nullopt);
}

TEST(JsonNumberTest, AnOptionalFieldKeepsItsDefaultWhenAbsentAndRefusesWhatDoesNotFit) {
    auto o = nlohmann::json::parse(R"({"good": 3, "big": 1e20, "text": "x"})");
    int v = 9;
    EXPECT_TRUE(st::JsonNumberField(o, "missing", v));
    EXPECT_EQ(v, 9);
    EXPECT_TRUE(st::JsonNumberField(o, "good", v));
    EXPECT_EQ(v, 3);
    // A refused field must leave the target alone: v still holds 3 from "good" after both
    // failures. The return value tells a bad field from an absent one, which counts as success.
    EXPECT_FALSE(st::JsonNumberField(o, "big", v));
    EXPECT_FALSE(st::JsonNumberField(o, "text", v));
    EXPECT_EQ(v, 3);
}

}  // namespace
