#pragma once
// Reads a PNG straight into a GL texture a strip of rows at a time, so a large atlas page never sits in
// memory whole beside its texture (with a software GL the texture itself is in memory too).
#include <cstdint>
#include <string>
#include <vector>

namespace st {

// Which texels of a page are opaque, a bit each in cells of 8 x 8, gathered while its rows go up: pictures
// that cover nothing see-through can be drawn without blending. Exact to the texel, so a picture whose
// edge falls inside a cell next to the transparent gap of the atlas still counts.
class OpaqueCells {
  public:
    static constexpr int kCell = 8;
    void Start(int width, int rows);
    // `count` rows of `width` RGBA texels from row `first` (top row 0).
    void AddRows(const uint8_t* rgba, int first, int count);
    // True when every texel of [x0, x1) x [y0, y1) (top row 0) is inside the page and opaque.
    bool Opaque(int x0, int y0, int x1, int y1) const;
    // Shrinks [x0, x1) x [y0, y1) to a large part of it that is all opaque: the largest block of opaque
    // cells, then each side pushed out as far as it stays so (a card's rounded corners cost a little of
    // each side, a hill's see-through sky only the top, a fence the posts over its field). False when no
    // part of a sixteenth of the region is.
    bool OpaquePart(int& x0, int& y0, int& x1, int& y1) const;

  private:
    int width_ = 0, rows_ = 0, columns_ = 0;
    std::vector<uint64_t> cells_;  // bit (y % 8) * 8 + x % 8 set for an opaque texel
};

// The part of a page that goes to its texture: its top-left `columns` x `rows` texels, all of them each
// way where 0 (or more than the page has).
struct PagePart {
    int columns = 0, rows = 0;
    bool operator==(const PagePart&) const = default;
};

class PngTexture {
  public:
    struct Size {
        int width = 0, height = 0;   // the file's
        int columns = 0, rows = 0;   // uploaded
    };
    // Uploads `part` of the PNG as RGBA into the texture bound to GL_TEXTURE_2D, noting its opaque cells in
    // `opaque` when given. False when the file is missing, cut short or damaged.
    static bool Upload(const std::string& path, PagePart part, Size& size, OpaqueCells* opaque = nullptr);
    // Starts reading the page on a thread of its own, without a GL context, so that the reading overlaps
    // what comes before its first draw (making the window and the context); Upload of the same path and
    // part then uploads what was read and waits for the rest. Where there are no threads it does nothing.
    static void ReadAheadOf(const std::string& path, PagePart part);
    // Stops and forgets the pages read ahead that no Upload took.
    static void DropReadAheads();

    // Uploads `part` of a page decoded whole into `rgba` (`width` x `height`), which it changes: the part's
    // rows are moved together first, as GLES2 cannot take a row from a longer one.
    static void UploadWhole(uint8_t* rgba, int width, int height, PagePart part, Size& size, OpaqueCells* opaque);
    // Moves the first `columns` texels of each of `rows` RGBA rows of `width` together, in place.
    static void KeepColumns(uint8_t* rgba, int width, int columns, int rows);
    // How many of `have` a part asking for `want` takes.
    static int PartOf(int want, int have) { return want > 0 && want < have ? want : have; }
};

}  // namespace st
