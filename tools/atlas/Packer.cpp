#include "tools/atlas/Packer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#pragma GCC diagnostic pop

namespace st::atlas {
namespace {

// Strip widths tried per order and axis, spread evenly from the widest cell to the page.
constexpr int kStripWidths = 128;

// A picture's cell: the picture, its extruded border and the gap to its right and bottom neighbours.
struct Cell {
    size_t pic;
    int w, h;
};

// One way of filling a page, cells' corners in page pixels.
struct Trial {
    std::vector<stbrp_rect> rects;  // same order as the cells
    long placed = 0;                // picture pixels that found a place
    int usedW = 0, usedH = 0;       // columns and rows the placed cells reach, their last gap left out
    long Used() const { return long(usedW) * usedH; }
};

enum class Order { Height, Width, Area, Side };

// Packs the cells in the given order into a `binW` x `binH` skyline (swapping the axes when
// `across`), one cell at a time so the order is ours, not the packer's.
Trial Fill(const std::vector<PicSize>& pics, const std::vector<Cell>& cells, int binW, int binH, int heuristic,
           bool across, std::vector<stbrp_node>& nodes, const PackOptions& o) {
    Trial t;
    t.rects.resize(cells.size());
    stbrp_context ctx;
    stbrp_init_target(&ctx, binW, binH, nodes.data(), binW);
    stbrp_setup_heuristic(&ctx, heuristic);
    for (size_t i = 0; i < cells.size(); ++i) {
        stbrp_rect& r = t.rects[i];
        r.id = int(cells[i].pic);
        r.w = across ? cells[i].h : cells[i].w;
        r.h = across ? cells[i].w : cells[i].h;
        stbrp_pack_rects(&ctx, &r, 1);
        if (!r.was_packed) continue;
        if (across) std::swap(r.x, r.y), std::swap(r.w, r.h);
        t.placed += long(pics[cells[i].pic].width) * pics[cells[i].pic].height;
        t.usedW = std::max(t.usedW, r.x + r.w - o.padding);
        t.usedH = std::max(t.usedH, r.y + r.h - o.padding);
    }
    return t;
}

// More pictures placed first (that decides only a page that cannot take them all), then the fewest
// texels, then the squarer page.
bool Better(const Trial& a, const Trial& b) {
    if (a.placed != b.placed) return a.placed > b.placed;
    if (a.Used() != b.Used()) return a.Used() < b.Used();
    return std::max(a.usedW, a.usedH) < std::max(b.usedW, b.usedH);
}

// The page's layout with the fewest used texels among several skyline packings: each heuristic, a
// few orders, both axes, and strip widths from the widest cell up to the page.
Trial BestPage(const std::vector<PicSize>& pics, const std::vector<size_t>& which, const PackOptions& o) {
    std::vector<Cell> byName;
    for (size_t i : which)
        byName.push_back({i, pics[i].width + 2 * o.extrude + o.padding, pics[i].height + 2 * o.extrude + o.padding});
    // Each cell carries its gap on the right and bottom; the last column and row may lose it to the
    // page edge, hence the larger bin.
    const int bin = o.maxPageSize + o.padding;
    std::vector<stbrp_node> nodes(static_cast<size_t>(bin));
    Trial best;
    bool any = false;
    for (Order order : {Order::Height, Order::Width, Order::Area, Order::Side}) {
        auto key = [order](const Cell& c) {
            switch (order) {
                case Order::Height: return std::pair<long, long>(c.h, c.w);
                case Order::Width: return std::pair<long, long>(c.w, c.h);
                case Order::Area: return std::pair<long, long>(long(c.w) * c.h, std::max(c.w, c.h));
                case Order::Side: return std::pair<long, long>(std::max(c.w, c.h), std::min(c.w, c.h));
            }
            return std::pair<long, long>();
        };
        // Larger first; `which` is in name order, so equal cells keep it.
        std::vector<Cell> cells = byName;
        std::stable_sort(cells.begin(), cells.end(), [&](const Cell& a, const Cell& b) { return key(a) > key(b); });
        for (bool across : {false, true}) {
            int widest = 0, total = 0;
            for (const Cell& c : cells) {
                widest = std::max(widest, across ? c.h : c.w);
                total += across ? c.h : c.w;
            }
            // A strip wider than all cells side by side packs as that one does.
            int top = std::min(bin, total);
            int step = std::max(1, (top - widest) / kStripWidths);
            for (int w = std::min(widest, top);; w = std::min(top, w + step)) {
                for (int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
                    Trial t = Fill(pics, cells, w, bin, heuristic, across, nodes, o);
                    if (!any || Better(t, best)) best = std::move(t), any = true;
                }
                if (w == top) break;
            }
        }
    }
    return best;
}

}  // namespace

Layout Pack(const std::vector<PicSize>& pics, const PackOptions& o) {
    Layout layout;
    layout.placements.resize(pics.size());
    int limit = o.maxPageSize - 2 * o.extrude;
    for (const PicSize& p : pics) {
        if (p.width <= 0 || p.height <= 0)
            throw PackError("sprite '" + p.name + "' has an empty picture");
        if (p.width > limit || p.height > limit)
            throw PackError("sprite '" + p.name + "' (" + std::to_string(p.width) + "x" + std::to_string(p.height) +
                            " px) does not fit a " + std::to_string(o.maxPageSize) + "x" +
                            std::to_string(o.maxPageSize) + " page (at most " + std::to_string(limit) +
                            " px a side)");
    }

    // Name order, so the result does not depend on the order the files were listed in.
    std::vector<size_t> remaining(pics.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    std::sort(remaining.begin(), remaining.end(), [&](size_t a, size_t b) { return pics[a].name < pics[b].name; });

    while (!remaining.empty()) {
        Trial t = BestPage(pics, remaining, o);
        int page = int(layout.pages.size());
        std::vector<size_t> left;
        for (const stbrp_rect& r : t.rects) {
            size_t i = size_t(r.id);
            if (!r.was_packed) {
                left.push_back(i);
                continue;
            }
            layout.placements[i] = {page, r.x + o.extrude, r.y + o.extrude, pics[i].width, pics[i].height};
        }
        if (left.size() == remaining.size()) throw PackError("atlas packing made no progress");
        // The page is its used part and no more: GL ES 2 takes any size of texture that neither repeats
        // nor has mipmaps, and every texel of it costs memory once uploaded.
        layout.pages.push_back({t.usedW, t.usedH});
        std::sort(left.begin(), left.end(), [&](size_t a, size_t b) { return pics[a].name < pics[b].name; });
        remaining = std::move(left);
    }
    return layout;
}

std::vector<Image> ComposePages(const Layout& layout, const std::vector<const Image*>& pics, const PackOptions& o) {
    if (pics.size() != layout.placements.size()) throw PackError("picture count does not match the layout");
    std::vector<Image> pages;
    for (PageSize s : layout.pages) pages.emplace_back(s.width, s.height);
    for (size_t i = 0; i < pics.size(); ++i) {
        const Image& src = *pics[i];
        const Placement& p = layout.placements[i];
        if (src.width != p.width || src.height != p.height) throw PackError("picture size does not match the layout");
        Image& dst = pages[size_t(p.page)];
        // Every destination pixel of the extruded cell takes the nearest source pixel.
        for (int y = -o.extrude; y < p.height + o.extrude; ++y) {
            int sy = std::clamp(y, 0, p.height - 1);
            for (int x = -o.extrude; x < p.width + o.extrude; ++x) {
                int sx = std::clamp(x, 0, p.width - 1);
                std::memcpy(dst.At(p.x + x, p.y + y), src.At(sx, sy), 4);
            }
        }
    }
    return pages;
}

}  // namespace st::atlas
