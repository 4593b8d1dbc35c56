// PngTexture by libpng: the page streams into its texture a strip of rows at a time.
#include "engine/platform/gles2/PngTexture.h"

#include <GLES2/gl2.h>
#include <png.h>

#include <cstdio>

namespace st {

namespace {
constexpr int kStrip = 64;  // rows per upload
}

bool PngTexture::Upload(const std::string& path, int maxRows, int& width, int& height, int& rows,
                        OpaqueCells* opaque) {
    std::vector<uint8_t> strip;
    return Read(path.c_str(), maxRows, width, height, rows, strip, opaque);
}

// Plain locals only below the setjmp: libpng reports errors by jumping back here.
bool PngTexture::Read(const char* path, int maxRows, int& width, int& height, int& rows,
                      std::vector<uint8_t>& strip, OpaqueCells* opaque) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE || w == 0 || h == 0 || w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    // Whatever the file holds, read 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rows = maxRows > 0 && maxRows < height ? maxRows : height;
    strip.resize(static_cast<size_t>(w) * 4 * kStrip);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (opaque) opaque->Start(width, rows);
    for (int y = 0; y < rows; y += kStrip) {
        int n = rows - y < kStrip ? rows - y : kStrip;
        for (int r = 0; r < n; ++r) png_read_row(png, strip.data() + static_cast<size_t>(r) * w * 4, nullptr);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, n, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        if (opaque) opaque->AddRows(strip.data(), y, n);
    }
    // The rows below the used part are never read.
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

}  // namespace st
