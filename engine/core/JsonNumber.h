#pragma once
// Numbers read from data files, converted only when they fit. A float or a 64-bit integer that does not fit
// the target type would otherwise wrap ("layer": 4294967297 becoming 1) or be undefined behaviour
// ("layer": 1e20); every loader reads numbers through these.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace st {

// `v` as T when it is finite, within T's range and, for an integer T, whole.
template <class T>
std::optional<T> CheckedNumber(double v) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!std::isfinite(v)) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        if (v != std::trunc(v)) return std::nullopt;
        // Both bounds are exact as doubles: the lowest value is 0 or minus a power of two, and the top bound
        // is the power of two just above the highest value.
        constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double above = (static_cast<double>(std::numeric_limits<T>::max() / 2) + 1) * 2;
        if (v < lo || v >= above) return std::nullopt;
    } else {
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    }
    return static_cast<T>(v);
}

// A JSON value as T when it is a number that fits; nullopt for another type or a number that does not.
template <class T>
std::optional<T> JsonNumber(const nlohmann::json& j) {
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (!std::in_range<T>(u)) return std::nullopt;
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            if (!std::in_range<T>(i)) return std::nullopt;
            return static_cast<T>(i);
        }
    }
    if (!j.is_number()) return std::nullopt;
    return CheckedNumber<T>(j.get<double>());
}

// What a field of type T accepts, for error messages: "a whole number from -2147483648 to 2147483647".
template <class T>
std::string JsonNumberExpected() {
    if constexpr (std::is_integral_v<T>)
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    else
        return "a number no larger than 3.4e38";
}

// An optional member of `object`: true when it is absent (`out` untouched) or a number that fits (`out` set);
// false when it is there but is not such a number.
template <class T>
bool JsonNumberField(const nlohmann::json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    auto v = JsonNumber<T>(*it);
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace st
