#include "engine/services/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace tide {
namespace {

const char* const kTag = "IMAGE";

// SDL_image loads its codecs on first use anyway; initialising them once up
// front makes a missing codec show up as one clear line instead of a vague
// load failure per file.
void ensureCodecs() {
    static const bool ready = [] {
        const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        const int got = IMG_Init(wanted);
        if ((got & wanted) != wanted)
            TIDE_LOGW(kTag, "image codecs incomplete: %s", IMG_GetError());
        return true;
    }();
    (void)ready;
}

uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Nullopt when the file is not a PNG at all (the caller falls back to a full
// decode); a size of 0 x 0 when it is a PNG whose header is broken.
std::optional<ImageSize> pngHeaderSize(const unsigned char* head, size_t length) {
    if (length < sizeof kPngSignature ||
        std::memcmp(head, kPngSignature, sizeof kPngSignature) != 0)
        return std::nullopt;
    ImageSize broken;
    if (length < 24) return broken;
    // The first chunk must be IHDR with its fixed length of 13.
    if (readBigEndian32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return broken;
    const uint32_t width = readBigEndian32(head + 16);
    const uint32_t height = readBigEndian32(head + 20);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return broken;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

SDL_Surface* loadSurface(const std::string& path) {
    ensureCodecs();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) TIDE_LOGE(kTag, "cannot decode %s: %s", path.c_str(), IMG_GetError());
    return surface;
}

// Pictures are built from caller-owned RGBA bytes; the surface borrows them.
SDL_Surface* borrowSurface(const PixelBuffer& pixels) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()),
                                              pixels.width, pixels.height, 32, pixels.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        TIDE_LOGE(kTag, "cannot open %s", path.c_str());
        return std::nullopt;
    }
    unsigned char head[24];
    const size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);

    if (auto png = pngHeaderSize(head, got)) {
        if (png->width == 0) {
            TIDE_LOGE(kTag, "broken PNG header in %s", path.c_str());
            return std::nullopt;
        }
        return png;
    }
    SDL_Surface* surface = loadSurface(path);
    if (!surface) return std::nullopt;
    ImageSize size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

std::optional<PixelBuffer> decodeImage(const std::string& path) {
    SDL_Surface* loaded = loadSurface(path);
    if (!loaded) return std::nullopt;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        TIDE_LOGE(kTag, "cannot convert %s: %s", path.c_str(), SDL_GetError());
        return std::nullopt;
    }
    PixelBuffer out;
    out.width = converted->w;
    out.height = converted->h;
    const size_t rowBytes = static_cast<size_t>(out.width) * 4;
    out.rgba.resize(rowBytes * static_cast<size_t>(out.height));
    SDL_LockSurface(converted);
    const auto* src = static_cast<const uint8_t*>(converted->pixels);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + rowBytes * y, src + static_cast<size_t>(converted->pitch) * y,
                    rowBytes);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return out;
}

bool writePng(const PixelBuffer& pixels, const std::string& path) {
    if (!pixels.isValid()) {
        TIDE_LOGE(kTag, "not writing %s: invalid pixel buffer", path.c_str());
        return false;
    }
    ensureCodecs();
    SDL_Surface* surface = borrowSurface(pixels);
    const bool ok = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) TIDE_LOGE(kTag, "cannot write %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

bool writeJpeg(const PixelBuffer& pixels, const std::string& path, int quality) {
    if (!pixels.isValid()) {
        TIDE_LOGE(kTag, "not writing %s: invalid pixel buffer", path.c_str());
        return false;
    }
    ensureCodecs();
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    SDL_Surface* surface = borrowSurface(pixels);
    const bool ok = surface && IMG_SaveJPG(surface, path.c_str(), quality) == 0;
    if (!ok) TIDE_LOGE(kTag, "cannot write %s: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace tide
