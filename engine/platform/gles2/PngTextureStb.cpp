// PngTexture by stb_image, for a platform without libpng (the browser): the page is decoded whole.
#include "engine/platform/gles2/PngTexture.h"

#include <stb_image.h>

#include "engine/data/Resources.h"

namespace st {

bool PngTexture::Upload(const std::string& path, PagePart part, Size& size, OpaqueCells* opaque) {
    auto bytes = Resources::ReadFile(path);
    if (!bytes) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &w, &h, &n, 4);
    if (!pixels) return false;
    UploadWhole(pixels, w, h, part, size, opaque);
    stbi_image_free(pixels);
    return true;
}

// The browser reads its pages whole when drawn.
void PngTexture::ReadAheadOf(const std::string&, PagePart) {}
void PngTexture::DropReadAheads() {}

}  // namespace st
