#pragma once
// RGBA8 pictures in memory, rows top to bottom, and their PNG files.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace st::atlas {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* At(int x, int y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* At(int x, int y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Image LoadPng(const std::string& path);
// A smaller copy, `width` x `height`, filtered with straight (not premultiplied) alpha.
Image Resize(const Image& image, int width, int height);
void SavePng(const std::string& path, const Image& image);

}  // namespace st::atlas
