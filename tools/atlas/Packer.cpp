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

// Page sizes to try, smallest area first, squarer first on a tie.
std::vector<PageSize> Candidates(const PackOptions& o) {
    std::vector<PageSize> out;
    for (int w = o.minPageSize; w <= o.maxPageSize; w *= 2)
        for (int h = o.minPageSize; h <= o.maxPageSize; h *= 2) out.push_back({w, h});
    std::stable_sort(out.begin(), out.end(), [](PageSize a, PageSize b) {
        long aa = long(a.width) * a.height, ba = long(b.width) * b.height;
        if (aa != ba) return aa < ba;
        return std::max(a.width, a.height) < std::max(b.width, b.height);
    });
    return out;
}

// Packs `which` into one page; returns the ones that found a place (with their cell corners).
std::vector<stbrp_rect> TryPage(const std::vector<PicSize>& pics, const std::vector<size_t>& which,
                                PageSize page, const PackOptions& o) {
    std::vector<stbrp_rect> rects(which.size());
    for (size_t i = 0; i < which.size(); ++i) {
        const PicSize& p = pics[which[i]];
        rects[i].id = int(which[i]);
        rects[i].w = p.width + 2 * o.extrude + o.padding;
        rects[i].h = p.height + 2 * o.extrude + o.padding;
    }
    // Each cell carries its gap on the right and bottom; the last column and row may lose it to
    // the page edge, hence the larger target.
    int tw = page.width + o.padding, th = page.height + o.padding;
    std::vector<stbrp_node> nodes(static_cast<size_t>(tw));
    stbrp_context ctx;
    stbrp_init_target(&ctx, tw, th, nodes.data(), tw);
    stbrp_pack_rects(&ctx, rects.data(), int(rects.size()));
    return rects;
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

    const auto candidates = Candidates(o);
    while (!remaining.empty()) {
        std::vector<stbrp_rect> placed;
        PageSize size{};
        for (PageSize c : candidates) {
            auto rects = TryPage(pics, remaining, c, o);
            bool all = std::all_of(rects.begin(), rects.end(), [](const stbrp_rect& r) { return r.was_packed; });
            if (all || (c.width == o.maxPageSize && c.height == o.maxPageSize)) {
                placed = std::move(rects);
                size = c;
                if (all) break;
            }
        }
        int page = int(layout.pages.size());
        std::vector<size_t> left;
        for (const stbrp_rect& r : placed) {
            size_t i = size_t(r.id);
            if (!r.was_packed) {
                left.push_back(i);
                continue;
            }
            layout.placements[i] = {page, r.x + o.extrude, r.y + o.extrude, pics[i].width, pics[i].height};
        }
        if (left.size() == remaining.size()) throw PackError("atlas packing made no progress");
        layout.pages.push_back(size);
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
