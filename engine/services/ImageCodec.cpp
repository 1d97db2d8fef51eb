#include "engine/services/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"

namespace tide {
namespace {

const char* const kTag = "IMAGE";

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The signature and the IHDR chunk (length, type, 13 bytes, CRC): all a
// PNG's size needs.
constexpr size_t kPngHeaderBytes = 8 + 4 + 4 + 13 + 4;
// Enough for the frame header of nearly every JPEG; one with more metadata
// in front is read whole.
constexpr size_t kJpegHeadBytes = 64 * 1024;
// Ancillary chunks (text, profiles) are skipped past this; pixels are bounded
// by the size cap instead.
constexpr size_t kPngChunkLimit = size_t(16) << 20;

void setWhy(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

bool sideOk(uint64_t side) {
    return side >= 1 && side <= uint64_t(kMaxImageSide);
}

std::string sizeRefusal(uint64_t w, uint64_t h) {
    char text[128];
    std::snprintf(text, sizeof text, "%llu x %llu is outside 1..%d a side",
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h),
                  kMaxImageSide);
    return text;
}

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngFree>;

// A decoder over the bytes that refuses oversized pictures and chunks itself,
// so even a header that slipped past our own check cannot allocate much.
SpngContext pngContext(const uint8_t* data, size_t size) {
    SpngContext ctx(spng_ctx_new(0));
    if (!ctx || spng_set_png_buffer(ctx.get(), data, size) != 0 ||
        spng_set_image_limits(ctx.get(), kMaxImageSide, kMaxImageSide) != 0 ||
        spng_set_chunk_limits(ctx.get(), kPngChunkLimit, kPngChunkLimit) != 0)
        return nullptr;
    return ctx;
}

std::optional<ImageSize> pngSize(spng_ctx* ctx, std::string* why) {
    spng_ihdr ihdr{};
    if (const int rc = spng_get_ihdr(ctx, &ihdr)) {
        setWhy(why, std::string("broken PNG header: ") + spng_strerror(rc));
        return std::nullopt;
    }
    if (!sideOk(ihdr.width) || !sideOk(ihdr.height)) {
        setWhy(why, sizeRefusal(ihdr.width, ihdr.height));
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)};
}

// A PNG header whose sides are over the cap: spng only says "limits
// exceeded", so the sides are read here to name them.
std::optional<std::string> pngOversize(const uint8_t* data, size_t size) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    auto be32 = [&](size_t at) {
        return (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
               (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
    };
    const uint64_t w = be32(16), h = be32(20);
    if (sideOk(w) && sideOk(h)) return std::nullopt;
    return sizeRefusal(w, h);
}

struct TurboFree {
    void operator()(void* handle) const { tjDestroy(static_cast<tjhandle>(handle)); }
};
using TurboHandle = std::unique_ptr<void, TurboFree>;

std::optional<ImageSize> jpegSize(tjhandle tj, const uint8_t* data, size_t size, std::string* why) {
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), &w, &h, &subsampling,
                            &colorspace) != 0) {
        setWhy(why, std::string("broken JPEG header: ") + tjGetErrorStr2(tj));
        return std::nullopt;
    }
    if (w < 0 || h < 0 || !sideOk(uint64_t(w)) || !sideOk(uint64_t(h))) {
        setWhy(why, sizeRefusal(uint64_t(std::max(w, 0)), uint64_t(std::max(h, 0))));
        return std::nullopt;
    }
    return ImageSize{w, h};
}

PixelBuffer sizedBuffer(ImageSize size) {
    PixelBuffer out;
    out.width = size.width;
    out.height = size.height;
    out.rgba.resize(uint64_t(size.width) * uint64_t(size.height) * 4);
    return out;
}

std::optional<PixelBuffer> decodePng(const uint8_t* data, size_t size, std::string* why) {
    SpngContext ctx = pngContext(data, size);
    if (!ctx) {
        setWhy(why, "cannot start the PNG decoder");
        return std::nullopt;
    }
    std::optional<ImageSize> dims = pngSize(ctx.get(), why);
    if (!dims) return std::nullopt;
    size_t bytes = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes) != 0 ||
        bytes != uint64_t(dims->width) * uint64_t(dims->height) * 4) {
        setWhy(why, "unexpected PNG decoded size");
        return std::nullopt;
    }
    PixelBuffer out = sizedBuffer(*dims);
    if (const int rc = spng_decode_image(ctx.get(), out.rgba.data(), out.rgba.size(),
                                         SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        setWhy(why, std::string("damaged PNG: ") + spng_strerror(rc));
        return std::nullopt;
    }
    return out;
}

std::optional<PixelBuffer> decodeJpeg(const uint8_t* data, size_t size, std::string* why) {
    TurboHandle tj(tjInitDecompress());
    if (!tj) {
        setWhy(why, "cannot start the JPEG decoder");
        return std::nullopt;
    }
    std::optional<ImageSize> dims = jpegSize(tj.get(), data, size, why);
    if (!dims) return std::nullopt;
    PixelBuffer out = sizedBuffer(*dims);
    // A truncated or damaged stream is an error, not a grey picture; a
    // progressive file with an absurd number of scans is refused.
    const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(size), out.rgba.data(),
                      dims->width, dims->width * 4, dims->height, TJPF_RGBA, flags) != 0) {
        setWhy(why, std::string("damaged JPEG: ") + tjGetErrorStr2(tj.get()));
        return std::nullopt;
    }
    return out;
}

// Up to `limit` bytes from the start of the file; nullopt, with the reason,
// when it cannot be read or is larger than kMaxImageFileBytes. `whole` says
// whether that was all of it.
std::optional<std::vector<uint8_t>> readHead(const std::string& path, size_t limit, bool& whole,
                                             std::string& why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        why = "cannot open the file";
        return std::nullopt;
    }
    const long length = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        why = "cannot read the file";
        return std::nullopt;
    }
    if (uint64_t(length) > kMaxImageFileBytes) {
        why = "the file is larger than " + std::to_string(kMaxImageFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(std::min(limit, size_t(length)));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        why = "cannot read the file";
        return std::nullopt;
    }
    whole = bytes.size() == size_t(length);
    return bytes;
}

// Writers only: SDL_image loads its codecs on first use anyway; initialising
// them once up front makes a missing codec show up as one clear line.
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

// Pictures are built from caller-owned RGBA bytes; the surface borrows them.
SDL_Surface* borrowSurface(const PixelBuffer& pixels) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.rgba.data()),
                                              pixels.width, pixels.height, 32, pixels.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

}  // namespace

std::optional<ImageFormat> sniffImageFormat(const uint8_t* data, size_t size) {
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return ImageFormat::Png;
    // Start of image, then the first marker.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFormat::Jpeg;
    return std::nullopt;
}

namespace {

// The picture's format, when it is one we read and, for a PNG, within the
// limits: sizing and decoding refuse the same pictures for the same reasons.
std::optional<ImageFormat> acceptedFormat(const uint8_t* data, size_t size, std::string* why) {
    const std::optional<ImageFormat> format = sniffImageFormat(data, size);
    if (!format) {
        setWhy(why, "not a PNG or JPEG picture");
        return std::nullopt;
    }
    if (*format == ImageFormat::Png) {
        if (std::optional<std::string> oversize = pngOversize(data, size)) {
            setWhy(why, *oversize);
            return std::nullopt;
        }
    }
    return format;
}

}  // namespace

std::optional<ImageSize> readImageSizeFromMemory(const uint8_t* data, size_t size,
                                                 std::string* why) {
    const std::optional<ImageFormat> format = acceptedFormat(data, size, why);
    if (!format) return std::nullopt;
    if (*format == ImageFormat::Png) {
        SpngContext ctx = pngContext(data, size);
        if (!ctx) {
            setWhy(why, "cannot start the PNG decoder");
            return std::nullopt;
        }
        return pngSize(ctx.get(), why);
    }
    TurboHandle tj(tjInitDecompress());
    if (!tj) {
        setWhy(why, "cannot start the JPEG decoder");
        return std::nullopt;
    }
    return jpegSize(tj.get(), data, size, why);
}

std::optional<PixelBuffer> decodeImageFromMemory(const uint8_t* data, size_t size,
                                                 std::string* why) {
    const std::optional<ImageFormat> format = acceptedFormat(data, size, why);
    if (!format) return std::nullopt;
    if (*format == ImageFormat::Png) return decodePng(data, size, why);
    return decodeJpeg(data, size, why);
}

std::optional<ImageSize> readImageSize(const std::string& path) {
    std::string why;
    bool whole = false;
    // A PNG's size is in its first 33 bytes; a JPEG's frame header comes
    // after its metadata, so more of it is read, the whole file at worst.
    std::optional<std::vector<uint8_t>> head = readHead(path, kPngHeaderBytes, whole, why);
    std::optional<ImageSize> size;
    if (head) {
        const bool jpeg = sniffImageFormat(head->data(), head->size()) == ImageFormat::Jpeg;
        if (jpeg && !whole) head = readHead(path, kJpegHeadBytes, whole, why);
        if (head) size = readImageSizeFromMemory(head->data(), head->size(), &why);
        if (!size && jpeg && head && !whole) {
            head = readHead(path, kMaxImageFileBytes, whole, why);
            if (head) size = readImageSizeFromMemory(head->data(), head->size(), &why);
        }
    }
    if (!size) TIDE_LOGE(kTag, "cannot size %s: %s", path.c_str(), why.c_str());
    return size;
}

std::optional<PixelBuffer> decodeImage(const std::string& path) {
    std::string why;
    bool whole = false;
    std::optional<std::vector<uint8_t>> bytes = readHead(path, kMaxImageFileBytes, whole, why);
    std::optional<PixelBuffer> pixels;
    if (bytes) pixels = decodeImageFromMemory(bytes->data(), bytes->size(), &why);
    if (!pixels) TIDE_LOGE(kTag, "cannot decode %s: %s", path.c_str(), why.c_str());
    return pixels;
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
