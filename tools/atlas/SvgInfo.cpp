/*
 * Turns the text of an SVG picture into its size, pivot and density, using just the attributes of
 * the root tag. The prolog is skipped up to that tag, its attributes are gathered into a map, and
 * the wanted values are then looked up, parsed and checked in turn. Every check that fails throws
 * an SvgError beginning with the source name, so a caller gets either a complete result or none.
 */
#include "tools/atlas/SvgInfo.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace st::atlas {
namespace {

[[noreturn]] void Fail(const std::string& source, const std::string& what) {
    throw SvgError(source + ": " + what);
}

// Skips the prolog (XML declaration, comments, doctype) and returns the offset of "<svg".
size_t FindRoot(const std::string& t, const std::string& source) {
    size_t i = 0;
    while (true) {
        i = t.find('<', i);
        if (i == std::string::npos) Fail(source, "no <svg> element");
        // Comments must be tested before the shorter "<!" below, which they also match: a '>'
        // inside a comment would otherwise be taken for its end.
        if (t.compare(i, 4, "<!--") == 0) {
            i = t.find("-->", i);
            if (i == std::string::npos) Fail(source, "unterminated comment");
            continue;
        }
        if (t.compare(i, 2, "<?") == 0 || t.compare(i, 2, "<!") == 0) {
            i = t.find('>', i);
            if (i == std::string::npos) Fail(source, "unterminated prolog");
            continue;
        }
        // The character after the name is checked so that a longer name such as "<svgfoo" is
        // refused. The size test before it keeps the index in range when the text ends right after
        // "<svg".
        if (t.compare(i, 4, "<svg") == 0 && i + 4 < t.size() &&
            (std::isspace(static_cast<unsigned char>(t[i + 4])) || t[i + 4] == '>' || t[i + 4] == '/'))
            return i;
        Fail(source, "the root element is not <svg>");
    }
}

// Values are kept exactly as written, with no entities decoded. If a name occurs twice, the later
// value replaces the earlier one.
std::map<std::string, std::string> RootAttributes(const std::string& t, const std::string& source) {
    size_t i = FindRoot(t, source) + 4;
    std::map<std::string, std::string> attrs;
    auto space = [&] {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    };
    while (true) {
        space();
        if (i >= t.size()) Fail(source, "unterminated <svg> tag");
        // A slash here belongs to a self-closing tag, which ends the attributes just as '>' does.
        if (t[i] == '>' || t[i] == '/') return attrs;
        size_t nameStart = i;
        // Stopping at a space as well as at '=' lets the skips on both sides of the sign accept
        // width = "120".
        while (i < t.size() && t[i] != '=' && t[i] != '>' && !std::isspace(static_cast<unsigned char>(t[i])))
            ++i;
        std::string name = t.substr(nameStart, i - nameStart);
        space();
        if (i >= t.size() || t[i] != '=') Fail(source, "attribute '" + name + "' has no value");
        ++i;
        space();
        if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) Fail(source, "attribute '" + name + "' is not quoted");
        char quote = t[i++];
        // Searching for the same quote that opened the value lets the other kind appear inside it.
        size_t end = t.find(quote, i);
        if (end == std::string::npos) Fail(source, "attribute '" + name + "' is not closed");
        attrs[name] = t.substr(i, end - i);
        i = end + 1;
    }
}

// A plain decimal number, no unit: "120", "562.5", "-3". Returns false on anything else.
bool ParseNumber(const std::string& s, double& out) {
    // The characters are checked by hand because strtod alone would also take "1e3", "inf" or the
    // leading part of "120px". ".5" and "5." pass, while "-" and "." fail for want of a digit.
    if (s.empty()) return false;
    size_t i = 0;
    if (s[i] == '-' || s[i] == '+') ++i;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i]))) digits = true;
        else if (s[i] == '.' && !dot) dot = true;
        else return false;
    }
    if (!digits) return false;
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out);  // a run of hundreds of digits reads as infinity
}

// Commas count as spaces, so "0,0 120,80" gives four numbers and a doubled comma adds no entry.
// Blank text gives an empty list; checking the count is left to the caller.
std::vector<double> ParseList(const std::string& s, const std::string& source, const std::string& attr) {
    std::string norm = s;
    for (char& c : norm)
        if (c == ',') c = ' ';
    std::istringstream in(norm);
    std::vector<double> out;
    std::string word;
    while (in >> word) {
        double v;
        if (!ParseNumber(word, v)) Fail(source, attr + "=\"" + s + "\" holds something that is not a number");
        out.push_back(v);
    }
    return out;
}

// Width and height are required, so a missing one is an error and no default steps in. Zero and
// negative sizes are refused here too.
double Size(const std::map<std::string, std::string>& attrs, const char* name, const std::string& source) {
    auto it = attrs.find(name);
    if (it == attrs.end()) Fail(source, std::string("the <svg> element needs a ") + name + " attribute");
    double v;
    if (!ParseNumber(it->second, v))
        Fail(source, std::string(name) + "=\"" + it->second + "\" must be a plain number of SVG units (no unit)");
    if (!(v > 0)) Fail(source, std::string(name) + " must be positive");
    return v;
}

}  // namespace

SvgInfo ParseSvgInfo(const std::string& text, const std::string& source) {
    auto attrs = RootAttributes(text, source);
    SvgInfo info;
    info.width = Size(attrs, "width", source);
    info.height = Size(attrs, "height", source);

    auto vb = attrs.find("viewBox");
    if (vb == attrs.end()) Fail(source, "the <svg> element needs a viewBox attribute");
    auto box = ParseList(vb->second, source, "viewBox");
    // Only the last two numbers are compared with the size; the origin may be anything. With width
    // 120 and height 80, "0 0 120 80" passes and "0 0 240 160" fails.
    if (box.size() != 4) Fail(source, "viewBox=\"" + vb->second + "\" must hold four numbers");
    // A viewBox of another size would scale the drawing and break 100 units = 1 world unit.
    if (std::abs(box[2] - info.width) > 1e-6 || std::abs(box[3] - info.height) > 1e-6)
        Fail(source, "viewBox=\"" + vb->second + "\" does not match width and height");

    auto pv = attrs.find("data-pivot");
    // Without the attribute the pivot keeps the centre set by SvgInfo's defaults.
    if (pv != attrs.end()) {
        auto p = ParseList(pv->second, source, "data-pivot");
        if (p.size() != 2) Fail(source, "data-pivot=\"" + pv->second + "\" must hold two numbers");
        if (p[0] < 0 || p[0] > 1 || p[1] < 0 || p[1] > 1)
            Fail(source, "data-pivot=\"" + pv->second + "\" must lie within 0..1");
        info.pivotX = p[0];
        info.pivotY = p[1];
    }
    // Large soft pictures (backgrounds) look the same with fewer pixels and take far less texture memory.
    auto dn = attrs.find("data-density");
    if (dn != attrs.end()) {
        // This stays unset until ParseNumber succeeds; the || below makes sure it is not read
        // before that.
        double d;
        if (!ParseNumber(dn->second, d) || !(d >= 0.25 && d <= 1))
            Fail(source, "data-density=\"" + dn->second + "\" must be a number from 0.25 to 1");
        info.density = d;
    }
    return info;
}

SvgInfo ReadSvgInfo(const std::string& path) {
    // Binary mode keeps the bytes unchanged, and the path doubles as the source name in later
    // errors.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SvgError(path + ": cannot open");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseSvgInfo(ss.str(), path);
}

}  // namespace st::atlas
