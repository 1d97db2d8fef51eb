// The browser's picture codec: SDL2_image's port there has no JPEG decoder,
// so pictures are read and written with stb_image (PNG and JPEG alike).
#include "engine/services/ImageCodec.h"

#include <climits>

#include "engine/base/Log.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tide {
namespace {

const char* const kTag = "IMAGE";

bool writable(const PixelBuffer& pixels, const std::string& path) {
    if (pixels.isValid() && pixels.width <= INT_MAX / 4) return true;
    TIDE_LOGE(kTag, "cannot write %s: the picture is empty or malformed", path.c_str());
    return false;
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::string& path) {
    // stb reads only as much of the file as the header needs.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) {
        TIDE_LOGE(kTag, "cannot decode %s: %s", path.c_str(), stbi_failure_reason());
        return std::nullopt;
    }
    return ImageSize{w, h};
}

std::optional<PixelBuffer> decodeImage(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        TIDE_LOGE(kTag, "cannot decode %s: %s", path.c_str(), stbi_failure_reason());
        return std::nullopt;
    }
    PixelBuffer pixels;
    pixels.width = w;
    pixels.height = h;
    pixels.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return pixels;
}

bool writePng(const PixelBuffer& pixels, const std::string& path) {
    if (!writable(pixels, path)) return false;
    const bool ok = stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                                   pixels.width * 4) != 0;
    if (!ok) TIDE_LOGE(kTag, "cannot write %s", path.c_str());
    return ok;
}

bool writeJpeg(const PixelBuffer& pixels, const std::string& path, int quality) {
    if (!writable(pixels, path)) return false;
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    const bool ok = stbi_write_jpg(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                                   quality) != 0;
    if (!ok) TIDE_LOGE(kTag, "cannot write %s", path.c_str());
    return ok;
}

}  // namespace tide
