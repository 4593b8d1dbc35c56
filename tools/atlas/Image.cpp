#include "tools/atlas/Image.h"

// Private copies of stb: static, so they never clash with the engine's own stb symbols in one binary.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

// zlib at its best level packs the pages about a quarter smaller than stb's own deflate: it is
// the bulk of what a phone downloads before the menu.
static unsigned char* DeflateWithZlib(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, uLong(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}
#define STBIW_ZLIB_COMPRESS DeflateWithZlib
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace st::atlas {

Image Resize(const Image& image, int width, int height) {
    Image out(width, height);
    // Alpha channel 3: colours are weighted by coverage, so edges keep no dark fringe.
    if (!stbir_resize_uint8_srgb(image.rgba.data(), image.width, image.height, 0, out.rgba.data(), width, height, 0, 4,
                                 3, 0))
        throw ImageError("cannot resize a picture to " + std::to_string(width) + "x" + std::to_string(height));
    return out;
}

Image LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) throw ImageError(path + ": cannot read PNG (" + stbi_failure_reason() + ")");
    Image img(w, h);
    std::memcpy(img.rgba.data(), data, img.rgba.size());
    stbi_image_free(data);
    return img;
}

void SavePng(const std::string& path, const Image& image) {
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw ImageError(path + ": cannot write PNG");
}

}  // namespace st::atlas
