// The mutator every target shares. Byte flips rarely turn a good file into one with a value of another
// type or size in the right place, so a parsable input gets one value swapped for a number that does not
// fit, a value of another type, a very long string, a copy of another part of the file, or loses a member.
// Anything unparsable (and now and then a parsable one) gets libFuzzer's own byte mutation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Json = nlohmann::json;

// Written into the text as they stand: the JSON library would print some of them otherwise (1e300 as
// 1e+300) and could not hold others at all as the same value (huge unsigned, -0.0).
const char* const kRawNumbers[] = {
    "1e20", "-1e20", "1e300", "-1e300", "1.7976931348623157e308", "3e38", "3.5e38", "1e39", "3e9", "-3e9",
    "4294967297", "4294967296", "4294967295", "2147483648", "2147483647", "-2147483648", "-2147483649",
    "18446744073709551615", "18446744073709551616", "9223372036854775807", "-9223372036854775808",
    "-9223372036854775809", "-1", "0", "1", "2", "31", "32", "255", "256", "65536", "0.5", "-0.0",
    "1e-320", "2.5", "1.0", "-1e-9", "600.0000001", "1e6"};

struct Node {
    Json* value;
    Json* parent;  // nullptr for the root
    std::string key;  // in an object parent
    size_t index = 0;  // in an array parent
};

void Collect(Json& j, Json* parent, const std::string& key, size_t index, std::vector<Node>& out) {
    out.push_back({&j, parent, key, index});
    if (out.size() > 4096) return;
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it) Collect(it.value(), &j, it.key(), 0, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) Collect(j[i], &j, "", i, out);
}

std::string Placeholder(size_t i) { return "\x01" + std::to_string(i) + "\x01"; }

Json OtherType(std::mt19937& rng, size_t room) {
    switch (rng() % 12) {
        case 0: return "x";
        case 1: return "";
        case 2: return true;
        case 3: return nullptr;
        case 4: return Json::array();
        case 5: return Json::object();
        case 6: return Json::array({1, 2, 3});
        case 7: return Json::parse(R"({"a": {"b": {"c": [1, "d"]}}})");
        case 8: {  // very long: tens of thousands of characters where room allows
            size_t n = std::min<size_t>(room, size_t(1) << (8 + rng() % 10));
            return std::string(n, "9ax \""[rng() % 5]);
        }
        case 9: {
            Json deep = 1;
            for (int d = static_cast<int>(rng() % 200); d > 0; --d) deep = Json::array({deep});
            return deep;
        }
        case 10: return std::string("@") + "Nowhere/At/All";
        default: return "template:Nothing";
    }
}

void Replace(const Node& n, Json value) { *n.value = std::move(value); }

void Remove(const Node& n) {
    if (!n.parent) return;
    if (n.parent->is_object())
        n.parent->erase(n.key);
    else if (n.parent->is_array() && n.index < n.parent->size())
        n.parent->erase(n.index);
}

// Swaps the text between one pair of quotes for a long or numeric run: reaches attribute values of files
// that are not JSON (SVG) and strings the JSON could not be re-printed around.
bool MutateQuoted(std::string& text, std::mt19937& rng, size_t maxSize) {
    std::vector<size_t> quotes;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '"') quotes.push_back(i);
    if (quotes.size() < 2) return false;
    size_t q = (rng() % (quotes.size() / 2)) * 2;
    size_t begin = quotes[q] + 1, end = quotes[q + 1];
    std::string with;
    if (rng() % 2) {
        with = kRawNumbers[rng() % std::size(kRawNumbers)];
    } else {
        size_t room = maxSize > text.size() ? maxSize - text.size() : 0;
        with.assign(std::min<size_t>(room, size_t(1) << (6 + rng() % 12)), "19.-e "[rng() % 6]);
    }
    text.replace(begin, end - begin, with);
    return text.size() <= maxSize;
}

size_t Bytes(uint8_t* data, size_t size, size_t maxSize, std::mt19937& rng) {
    if (rng() % 4 == 0) {
        std::string text(reinterpret_cast<char*>(data), size);
        if (MutateQuoted(text, rng, maxSize)) {
            std::memcpy(data, text.data(), text.size());
            return text.size();
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded() || rng() % 5 == 0) return Bytes(data, size, maxSize, rng);

    std::vector<Node> nodes;
    Collect(doc, nullptr, "", 0, nodes);
    const Node& n = nodes[rng() % nodes.size()];
    size_t room = maxSize > size ? maxSize - size : 0;
    switch (rng() % 8) {
        case 0:
        case 1:
        case 2: {
            size_t i = rng() % std::size(kRawNumbers);
            Replace(n, Placeholder(i));
            break;
        }
        case 3:
        case 4: Replace(n, OtherType(rng, room)); break;
        case 5: Replace(n, *nodes[rng() % nodes.size()].value); break;  // a copy of another part
        case 6: Remove(n); break;
        default:
            // Another member beside this one, copied from elsewhere under a key seen in the file.
            if (n.value->is_object()) {
                const Node& from = nodes[rng() % nodes.size()];
                std::string key = from.key.empty() ? "extra" : from.key;
                (*n.value)[key] = *nodes[rng() % nodes.size()].value;
            } else if (n.value->is_array() && !n.value->empty()) {
                n.value->push_back((*n.value)[rng() % n.value->size()]);
            } else {
                Replace(n, OtherType(rng, room));
            }
    }
    std::string text = doc.dump(rng() % 2 ? -1 : 2);
    for (size_t i = 0; i < std::size(kRawNumbers); ++i) {
        std::string marker = "\"\\u0001" + std::to_string(i) + "\\u0001\"";
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
            text.replace(at, marker.size(), kRawNumbers[i]);
    }
    if (text.size() > maxSize) return Bytes(data, size, maxSize, rng);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
