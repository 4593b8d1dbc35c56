#pragma once
// Packs sprite pictures into atlas pages. Each picture gets its edge pixels repeated once around it
// (so linear filtering at the border samples the picture, not its neighbour) and a transparent gap
// to the next picture.
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/Image.h"

namespace st::atlas {

struct PackOptions {
    int maxPageSize = 2048;
    int padding = 2;  // transparent pixels between the extruded borders of two pictures
    int extrude = 1;  // edge pixels repeated around each picture
};

struct PicSize {
    std::string name;
    int width = 0, height = 0;
};

struct Placement {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // the picture itself, origin top left of the page
};

struct PageSize {
    int width = 0, height = 0;
};

struct Layout {
    std::vector<PageSize> pages;
    std::vector<Placement> placements;  // same order as the input
};

struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Each page takes the layout that leaves the fewest columns x rows up to its farthest picture, and is
// exactly that size. A set too large for one page fills each page with as many picture pixels as it
// holds and goes on to the next.
Layout Pack(const std::vector<PicSize>& pics, const PackOptions& options = {});

// Draws the pictures (same order as given to Pack) into page images, borders extruded.
std::vector<Image> ComposePages(const Layout& layout, const std::vector<const Image*>& pics,
                                const PackOptions& options = {});

}  // namespace st::atlas
