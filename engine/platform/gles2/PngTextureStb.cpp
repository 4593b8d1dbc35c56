// PngTexture by stb_image, for a platform without libpng (the browser): the page is decoded whole.
#include "engine/platform/gles2/PngTexture.h"

#include <GLES2/gl2.h>

#include <stb_image.h>

#include "engine/data/Resources.h"

namespace st {

bool PngTexture::Upload(const std::string& path, int maxRows, int& width, int& height, int& rows,
                        OpaqueCells* opaque) {
    auto bytes = Resources::ReadFile(path);
    if (!bytes) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &w, &h, &n, 4);
    if (!pixels) return false;
    width = w;
    height = h;
    rows = maxRows > 0 && maxRows < h ? maxRows : h;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (opaque) {
        opaque->Start(w, rows);
        opaque->AddRows(pixels, 0, rows);
    }
    stbi_image_free(pixels);
    return true;
}

// The browser reads its pages whole when drawn.
void PngTexture::ReadAheadOf(const std::string&, int) {}
void PngTexture::DropReadAheads() {}

bool PngTexture::Read(const char*, int, int&, int&, int&, std::vector<uint8_t>&, OpaqueCells*) { return false; }

}  // namespace st
