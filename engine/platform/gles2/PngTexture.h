#pragma once
// Reads a PNG straight into a GL texture a strip of rows at a time, so a large atlas page never sits in
// memory whole beside its texture (with a software GL the texture itself is in memory too).
#include <cstdint>
#include <string>
#include <vector>

namespace st {

class PngTexture {
  public:
    // Uploads the top `maxRows` rows (all when 0) of the PNG as RGBA into the texture bound to
    // GL_TEXTURE_2D. False when the file is unreadable or interlaced; width and height are the file's.
    static bool Upload(const std::string& path, int maxRows, int& width, int& height, int& uploadedRows);

  private:
    static bool Read(const char* path, int maxRows, int& width, int& height, int& rows,
                     std::vector<uint8_t>& strip);
};

}  // namespace st
