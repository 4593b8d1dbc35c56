// What both ways of reading a page share: the opaque cells, and uploading a page decoded whole.
#include "engine/platform/gles2/PngTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace st {

void OpaqueCells::Start(int width, int rows) {
    width_ = std::max(width, 0), rows_ = std::max(rows, 0);
    // Rounded up so a partial cell at the edge counts: 20 texels take 3 columns.
    columns_ = (width_ + kCell - 1) / kCell;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>((rows_ + kCell - 1) / kCell), 0);
}

// `rgba` starts at row `first`, not at the top of the page, and its rows must be as wide as Start
// was told. Rows outside the page are skipped. Bits are only ever added, so strips may split a
// cell between them.
void OpaqueCells::AddRows(const uint8_t* rgba, int first, int count) {
    for (int y = std::max(first, 0); y < std::min(first + count, rows_); ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y - first) * static_cast<size_t>(width_) * 4;
        uint64_t* cells = &cells_[static_cast<size_t>(y / kCell) * static_cast<size_t>(columns_)];
        // The texel at x 13, y 10 is bit 2 * 8 + 5 = 21 of cell (1, 1).
        const int shift = (y % kCell) * kCell;
        for (int x = 0; x < width_; ++x)
            if (row[x * 4 + 3] == 255) cells[x / kCell] |= uint64_t{1} << (shift + x % kCell);
    }
}

bool OpaqueCells::Opaque(int x0, int y0, int x1, int y1) const {
    // An empty region is refused too, not taken as opaque.
    if (x0 < 0 || y0 < 0 || x1 > width_ || y1 > rows_ || x0 >= x1 || y0 >= y1) return false;
    for (int cy = y0 / kCell; cy <= (y1 - 1) / kCell; ++cy) {
        // The region's texels within this row of cells.
        int r0 = std::max(y0 - cy * kCell, 0), r1 = std::min(y1 - cy * kCell, kCell);
        for (int cx = x0 / kCell; cx <= (x1 - 1) / kCell; ++cx) {
            int c0 = std::max(x0 - cx * kCell, 0), c1 = std::min(x1 - cx * kCell, kCell);
            // One row's bits: columns 2 to 5 give three ones shifted by 2, binary 11100. The loop
            // repeats them for each row the region covers in this cell.
            uint64_t row = ((uint64_t{1} << (c1 - c0)) - 1) << c0, need = 0;
            for (int r = r0; r < r1; ++r) need |= row << (r * kCell);
            uint64_t have = cells_[static_cast<size_t>(cy) * static_cast<size_t>(columns_) + static_cast<size_t>(cx)];
            if ((have & need) != need) return false;
        }
    }
    return true;
}

bool OpaqueCells::OpaquePart(int& x0, int& y0, int& x1, int& y1) const {
    if (Opaque(x0, y0, x1, y1)) return true;
    if (x0 >= x1 || y0 >= y1) return false;
    // The largest block of cells all opaque within the region (a fence's field under its posts, a card
    // without its rounded corners), by the tallest run of such cells above each cell of a row, largest
    // rectangle under that skyline first.
    const int cx0 = std::max(x0, 0) / kCell, cy0 = std::max(y0, 0) / kCell;
    const int cx1 = (std::min(x1, width_) + kCell - 1) / kCell,
              cy1 = (std::min(y1, rows_) + kCell - 1) / kCell;
    if (cx1 <= cx0 || cy1 <= cy0) return false;
    const int n = cx1 - cx0;
    // A cell's texels inside the region.
    auto left = [&](int cx) { return std::max(x0, cx * kCell); };
    auto right = [&](int cx) { return std::min(x1, (cx + 1) * kCell); };
    auto top = [&](int cy) { return std::max(y0, cy * kCell); };
    auto bottom = [&](int cy) { return std::min(y1, (cy + 1) * kCell); };
    std::vector<int> tall(static_cast<size_t>(n), 0), stack;
    long best = 0;
    int a = 0, b = 0, c = 0, d = 0;
    for (int cy = cy0; cy < cy1; ++cy) {
        for (int i = 0; i < n; ++i) {
            int cx = cx0 + i;
            tall[static_cast<size_t>(i)] =
                Opaque(left(cx), top(cy), right(cx), bottom(cy)) ? tall[static_cast<size_t>(i)] + 1 : 0;
        }
        stack.clear();
        for (int i = 0; i <= n; ++i) {
            int hi = i < n ? tall[static_cast<size_t>(i)] : 0;
            while (!stack.empty() && tall[static_cast<size_t>(stack.back())] >= hi) {
                int rows = tall[static_cast<size_t>(stack.back())];
                stack.pop_back();
                int from = stack.empty() ? 0 : stack.back() + 1;
                if (rows == 0) continue;
                int px0 = left(cx0 + from), px1 = right(cx0 + i - 1), py0 = top(cy - rows + 1),
                    py1 = bottom(cy);
                long area = static_cast<long>(px1 - px0) * (py1 - py0);
                if (area > best) best = area, a = px0, b = py0, c = px1, d = py1;
            }
            stack.push_back(i);
        }
    }
    // Too small a part to leave anything out under.
    if (best * 16 < static_cast<long>(x1 - x0) * (y1 - y0)) return false;
    // Each side back out, one at a time, texel by texel, as far as the part stays opaque.
    auto grow = [&](int& side, int limit, int step) {
        int good = 0, bad = (limit - side) * step + 1;  // how far out: `good` works, `bad` does not
        while (bad - good > 1) {
            int mid = (good + bad) / 2, keep = side;
            side += mid * step;
            bool ok = Opaque(a, b, c, d);
            side = keep;
            if (ok)
                good = mid;
            else
                bad = mid;
        }
        side += good * step;
    };
    grow(a, x0, -1), grow(c, x1, 1), grow(b, y0, -1), grow(d, y1, 1);
    x0 = a, y0 = b, x1 = c, y1 = d;
    return true;
}

void PngTexture::KeepColumns(uint8_t* rgba, int width, int columns, int rows) {
    if (columns >= width) return;
    const size_t from = static_cast<size_t>(width) * 4, to = static_cast<size_t>(columns) * 4;
    // Row 0 is already in place. Going from the top down never overwrites a row not yet moved, and
    // memmove allows for a row overlapping its own new place.
    for (int r = 1; r < rows; ++r) std::memmove(rgba + r * to, rgba + r * from, to);
}

void PngTexture::UploadWhole(uint8_t* rgba, int width, int height, PagePart part, Size& size, OpaqueCells* opaque) {
    size = {width, height, PartOf(part.columns, width), PartOf(part.rows, height)};
    KeepColumns(rgba, width, size.columns, size.rows);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.columns, size.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (opaque) {
        opaque->Start(size.columns, size.rows);
        // Must follow KeepColumns, as AddRows expects rows of exactly `size.columns` texels with
        // no gap between them.
        opaque->AddRows(rgba, 0, size.rows);
    }
}

}  // namespace st
