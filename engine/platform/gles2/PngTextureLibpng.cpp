// PngTexture by libpng: the page streams into its texture a strip of rows at a time (interlaced or odd
// files, which libpng cannot give a strip at a time, are decoded whole by stb_image). A page asked for
// ahead is read on a thread of its own into strips that wait for the GL context, each kept compressed
// with LZ4 (an atlas page is mostly empty and packs many times smaller): the reading stays off the
// start-up path, and what it read costs little memory beside the texture while that is filled.
#include <GLES2/gl2.h>
#include <lz4.h>
#include <png.h>
#include <stb_image.h>
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/platform/gles2/PngTexture.h"

namespace st {

namespace {
constexpr int kStrip = 64;  // rows per upload

// A PNG open for reading as 8-bit RGBA rows.
class PngRows {
  public:
    ~PngRows() {
        png_destroy_read_struct(&png_, &info_, nullptr);
        if (file_) std::fclose(file_);
    }
    // False when unreadable, interlaced or of a form the rows do not come out as RGBA.
    bool Open(const char* path) {
        file_ = std::fopen(path, "rb");
        if (!file_) return false;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!png_ || !info_) return false;
        // Plain locals only below the setjmp: libpng reports errors by jumping back here.
        if (setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, file_);
        png_read_info(png_, info_);
        png_uint_32 w = 0, h = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png_, info_, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
        if (interlace != PNG_INTERLACE_NONE || w == 0 || h == 0 || w > 16384 || h > 16384) return false;
        // Whatever the file holds, read 8-bit RGBA.
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png_, info_, PNG_INFO_tRNS))
            png_set_add_alpha(png_, 0xff, PNG_FILLER_AFTER);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != static_cast<size_t>(w) * 4) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    bool Read(uint8_t* out, int rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        for (int r = 0; r < rows; ++r) png_read_row(png_, out + static_cast<size_t>(r) * width * 4, nullptr);
        return true;
    }
    int width = 0, height = 0;

  private:
    std::FILE* file_ = nullptr;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Working memory of its own: freed, it goes straight back to the system.
class Mapped {
  public:
    Mapped() = default;
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    ~Mapped() {
        if (data) munmap(data, bytes);
    }
    bool Allocate(size_t n) {
        void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        data = static_cast<uint8_t*>(p), bytes = n;
        return true;
    }
    uint8_t* data = nullptr;
    size_t bytes = 0;
};

// Rows of a page read ahead: LZ4-compressed, or as read when that would not make them smaller.
struct Packed {
    std::vector<char> bytes;
    bool raw = false;
    int first = 0, count = 0;

    // `scratch` holds at least LZ4_compressBound(n) bytes.
    static Packed Of(const uint8_t* rows, int n, Mapped& scratch, int first, int count) {
        Packed p;
        p.first = first, p.count = count;
        auto* out = reinterpret_cast<char*>(scratch.data);
        int packed = LZ4_compress_default(reinterpret_cast<const char*>(rows), out, n, static_cast<int>(scratch.bytes));
        p.raw = packed <= 0 || packed >= n;
        if (p.raw)
            p.bytes.assign(reinterpret_cast<const char*>(rows), reinterpret_cast<const char*>(rows) + n);
        else
            p.bytes.assign(out, out + packed);
        return p;
    }
    // The rows, `n` bytes of them, in `out` (or where they lie when kept raw); nullptr when what is kept
    // does not come back to that many bytes.
    const void* Unpack(uint8_t* out, int n) const {
        if (raw) return static_cast<int>(bytes.size()) == n ? bytes.data() : nullptr;
        int got = LZ4_decompress_safe(bytes.data(), reinterpret_cast<char*>(out), static_cast<int>(bytes.size()), n);
        return got == n ? out : nullptr;
    }
};

struct ReadAhead {
    std::mutex mutex;
    std::condition_variable changed;
    PagePart part;
    // Set by the reader, under the mutex.
    bool opened = false, finished = false, ok = false, cancelled = false;
    PngTexture::Size size;
    std::deque<Packed> strips;
    OpaqueCells opaque;  // the reader's until it has finished
    std::thread reader;

    void Run(const std::string& path) {
        PngRows png;
        bool opens = png.Open(path.c_str());
        {
            std::lock_guard lock(mutex);
            opened = true;
            ok = opens;
            finished = !opens;
            if (opens)
                size = {png.width, png.height, PngTexture::PartOf(part.columns, png.width),
                        PngTexture::PartOf(part.rows, png.height)};
        }
        changed.notify_all();
        if (!opens) return;
        opaque.Start(size.columns, size.rows);
        const int stripBytes = size.width * 4 * kStrip;  // at most 16384 * 4 * 64
        Mapped strip, scratch;
        bool good = strip.Allocate(static_cast<size_t>(stripBytes)) &&
                    scratch.Allocate(static_cast<size_t>(LZ4_compressBound(stripBytes)));
        for (int y = 0; y < size.rows && good; y += kStrip) {
            {
                std::lock_guard lock(mutex);
                if (cancelled) break;
            }
            int n = std::min(kStrip, size.rows - y);
            good = png.Read(strip.data, n);
            if (!good) break;
            PngTexture::KeepColumns(strip.data, size.width, size.columns, n);
            opaque.AddRows(strip.data, y, n);
            Packed packed = Packed::Of(strip.data, size.columns * 4 * n, scratch, y, n);
            {
                std::lock_guard lock(mutex);
                strips.push_back(std::move(packed));
            }
            changed.notify_all();
        }
        {
            std::lock_guard lock(mutex);
            finished = true;
            ok = good;
        }
        changed.notify_all();
    }
    // Stops the reader and frees what it left.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        if (reader.joinable()) reader.join();
        strips.clear();
    }
    ~ReadAhead() { Stop(); }
};

// Pages read ahead and not yet uploaded, by path. Dropped with the program if never asked for.
struct ReadAheads {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<ReadAhead>> byPath;
    std::unique_ptr<ReadAhead> Take(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = byPath.find(path);
        if (it == byPath.end()) return nullptr;
        std::unique_ptr<ReadAhead> r = std::move(it->second);
        byPath.erase(it);
        return r;
    }
};
ReadAheads& Pending() {
    static ReadAheads pending;
    return pending;
}

// Uploads what a reader reads as it comes. False when the page turned out unreadable.
bool UploadReadAhead(ReadAhead& r, PngTexture::Size& size, OpaqueCells* opaque) {
    std::unique_lock lock(r.mutex);
    r.changed.wait(lock, [&] { return r.opened; });
    if (!r.ok) return false;
    const PngTexture::Size s = r.size;
    Mapped strip;
    if (!strip.Allocate(static_cast<size_t>(s.columns) * 4 * kStrip)) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s.columns, s.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    int uploaded = 0;
    bool whole = true;
    for (;;) {
        r.changed.wait(lock, [&] { return !r.strips.empty() || r.finished; });
        if (r.strips.empty()) break;
        Packed p = std::move(r.strips.front());
        r.strips.pop_front();
        lock.unlock();
        const void* rows = p.Unpack(strip.data, s.columns * 4 * p.count);
        whole = rows != nullptr;
        if (whole) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, p.first, s.columns, p.count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        uploaded += p.count;
        lock.lock();
        if (!whole) break;
    }
    bool ok = whole && r.ok && uploaded == s.rows;
    lock.unlock();
    r.Stop();
    if (!ok) return false;
    size = s;
    if (opaque) *opaque = std::move(r.opaque);
    return true;
}

enum class Read { Uploaded, NotOpened, Failed };

// Streams the page into the texture a strip at a time.
Read Stream(const char* path, PagePart part, PngTexture::Size& size, OpaqueCells* opaque) {
    PngRows png;
    if (!png.Open(path)) return Read::NotOpened;
    size = {png.width, png.height, PngTexture::PartOf(part.columns, png.width), PngTexture::PartOf(part.rows, png.height)};
    Mapped strip;
    if (!strip.Allocate(static_cast<size_t>(size.width) * 4 * kStrip)) return Read::Failed;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.columns, size.rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (opaque) opaque->Start(size.columns, size.rows);
    for (int y = 0; y < size.rows; y += kStrip) {
        int n = std::min(kStrip, size.rows - y);
        if (!png.Read(strip.data, n)) return Read::Failed;
        PngTexture::KeepColumns(strip.data, size.width, size.columns, n);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.columns, n, GL_RGBA, GL_UNSIGNED_BYTE, strip.data);
        if (opaque) opaque->AddRows(strip.data, y, n);
    }
    // The rows below the part are never read.
    return Read::Uploaded;
}
}  // namespace

void PngTexture::ReadAheadOf(const std::string& path, PagePart part) {
    ReadAheads& pending = Pending();
    std::lock_guard lock(pending.mutex);
    auto& slot = pending.byPath[path];
    if (slot) return;
    slot = std::make_unique<ReadAhead>();
    slot->part = part;
    ReadAhead* r = slot.get();
    r->reader = std::thread([r, path] { r->Run(path); });
}

void PngTexture::DropReadAheads() {
    ReadAheads& pending = Pending();
    std::map<std::string, std::unique_ptr<ReadAhead>> dropped;
    {
        std::lock_guard lock(pending.mutex);
        dropped.swap(pending.byPath);
    }
    // Each stops and frees its strips as it goes.
}

bool PngTexture::Upload(const std::string& path, PagePart part, Size& size, OpaqueCells* opaque) {
    if (std::unique_ptr<ReadAhead> r = Pending().Take(path)) {
        if (r->part == part && UploadReadAhead(*r, size, opaque)) return true;
        // Read for another part, or unreadable after all: read again as if never asked for.
    }
    Read read = Stream(path.c_str(), part, size, opaque);
    if (read != Read::NotOpened) return read == Read::Uploaded;
    // Interlaced or odd files: decoded whole. A file whose rows turned out damaged is not tried again so,
    // as stb_image does not check what libpng does and could take it for a picture.
    int n = 0, w = 0, h = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) return false;
    UploadWhole(px, w, h, part, size, opaque);
    stbi_image_free(px);
    return true;
}

}  // namespace st
