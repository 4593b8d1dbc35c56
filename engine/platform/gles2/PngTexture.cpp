// What both ways of reading a page share: the opaque cells, and uploading a page decoded whole.
#include "engine/platform/gles2/PngTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

namespace st {

void OpaqueCells::Start(int width, int rows) {
    width_ = std::max(width, 0), rows_ = std::max(rows, 0);
    columns_ = (width_ + kCell - 1) / kCell;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>((rows_ + kCell - 1) / kCell), 0);
}

void OpaqueCells::AddRows(const uint8_t* rgba, int first, int count) {
    for (int y = std::max(first, 0); y < std::min(first + count, rows_); ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y - first) * static_cast<size_t>(width_) * 4;
        uint64_t* cells = &cells_[static_cast<size_t>(y / kCell) * static_cast<size_t>(columns_)];
        const int shift = (y % kCell) * kCell;
        for (int x = 0; x < width_; ++x)
            if (row[x * 4 + 3] == 255) cells[x / kCell] |= uint64_t{1} << (shift + x % kCell);
    }
}

bool OpaqueCells::Opaque(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > width_ || y1 > rows_ || x0 >= x1 || y0 >= y1) return false;
    for (int cy = y0 / kCell; cy <= (y1 - 1) / kCell; ++cy) {
        // The region's texels within this row of cells.
        int r0 = std::max(y0 - cy * kCell, 0), r1 = std::min(y1 - cy * kCell, kCell);
        for (int cx = x0 / kCell; cx <= (x1 - 1) / kCell; ++cx) {
            int c0 = std::max(x0 - cx * kCell, 0), c1 = std::min(x1 - cx * kCell, kCell);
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
    // The least inset that works: any larger one lies inside it and works too.
    int lo = 1, hi = std::min(x1 - x0, y1 - y0) / 4;
    if (hi < 1 || !Opaque(x0 + hi, y0 + hi, x1 - hi, y1 - hi)) return false;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (Opaque(x0 + mid, y0 + mid, x1 - mid, y1 - mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    int a = x0 + hi, b = y0 + hi, c = x1 - hi, d = y1 - hi;
    // Each side back out, one at a time, as far as the part stays opaque.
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
    for (int r = 1; r < rows; ++r) std::memmove(rgba + r * to, rgba + r * from, to);
}

void PngTexture::UploadWhole(uint8_t* rgba, int width, int height, PagePart part, Size& size, OpaqueCells* opaque) {
    size = {width, height, PartOf(part.columns, width), PartOf(part.rows, height)};
    KeepColumns(rgba, width, size.columns, size.rows);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.columns, size.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (opaque) {
        opaque->Start(size.columns, size.rows);
        opaque->AddRows(rgba, 0, size.rows);
    }
}

}  // namespace st
