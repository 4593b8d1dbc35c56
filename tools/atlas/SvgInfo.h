#pragma once
// Reads the few root attributes of our SVG pictures that the atlas needs: the size in SVG units
// (100 units = 1 world unit) and the optional pivot.
#include <stdexcept>
#include <string>

namespace st::atlas {

struct SvgInfo {
    double width = 0, height = 0;      // SVG units
    double pivotX = 0.5, pivotY = 0.5;  // 0..1 from the bottom left of the picture
    double density = 1;                 // share of the usual pixels per world unit kept in the atlas
};

struct SvgError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses the root <svg> element of `text`; `source` names the file in error messages.
SvgInfo ParseSvgInfo(const std::string& text, const std::string& source);
SvgInfo ReadSvgInfo(const std::string& path);

}  // namespace st::atlas
