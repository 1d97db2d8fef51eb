// The browser's picture codec: SDL2_image's port there has no JPEG decoder,
// so pictures are read and written with stb_image (PNG and JPEG alike). The
// same contract as the desktop's: the format from the first bytes, the size
// from the header, the side capped before any pixel memory is taken.
#include "engine/services/ImageCodec.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
// stb refuses larger sides itself, a second guard behind the header check.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tide {
namespace {

const char* const kTag = "IMAGE";

// stb takes its limit from a macro that must be defined ahead of its include, so the number is
// written out there; changing kMaxImageSide alone stops the build here.
static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide, "one cap for both codecs");

// Both writers ask this first. writePng hands stb the row length as an int of width * 4 bytes, so
// the widest row let through is 536870911 pixels, or 2147483644 bytes; one pixel more would
// overflow.
bool writable(const PixelBuffer& pixels, const std::string& path) {
    if (pixels.isValid() && pixels.width <= INT_MAX / 4) return true;
    TIDE_LOGE(kTag, "cannot write %s: the picture is empty or malformed", path.c_str());
    return false;
}

// The reason is optional for callers of the public functions: with a null `why` it is dropped and
// only the empty result tells of the failure.
void say(std::string* why, const std::string& reason) {
    if (why) *why = reason;
}

// The whole file, or false (with the reason) when it cannot be read or is
// larger than any picture of the game.
bool readWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    // Opened at its end, so that tellg gives the size; the seek back to 0 is needed before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "cannot open the file";
        return false;
    }
    const std::streamoff size = in.tellg();
    // Checked before the buffer grows to this size; tellg's -1 on failure is caught here too. An
    // empty file passes and is turned down later by sniffImageFormat.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxImageFileBytes) {
        why = "the file is larger than any picture";
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        why = "cannot read the file";
        return false;
    }
    return true;
}

}  // namespace

// Each length test stands ahead of the bytes it guards, so data shorter than a signature, even of
// size 0, is not read past its end.
std::optional<ImageFormat> sniffImageFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return ImageFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return ImageFormat::Jpeg;
    return std::nullopt;
}

std::optional<ImageSize> readImageSizeFromMemory(const uint8_t* data, size_t size,
                                                 std::string* why) {
    if (!sniffImageFormat(data, size)) {
        say(why, "neither a PNG nor a JPEG");
        return std::nullopt;
    }
    // Besides the cap, this makes the casts of size to int hold, here and in
    // decodeImageFromMemory: stb takes the length as an int.
    if (size > kMaxImageFileBytes || size > static_cast<size_t>(INT_MAX)) {
        say(why, "larger than any picture");
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
        say(why, stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        say(why, "a side of 0 or beyond " + std::to_string(kMaxImageSide));
        return std::nullopt;
    }
    return ImageSize{w, h};
}

std::optional<PixelBuffer> decodeImageFromMemory(const uint8_t* data, size_t size,
                                                 std::string* why) {
    // Must come first: it refuses a side over the limit before stb allocates any pixels, and it
    // ensures that size fits an int.
    const std::optional<ImageSize> header = readImageSizeFromMemory(data, size, why);
    if (!header) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The closing 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's
    // own count, which is not used.
    stbi_uc* pixelsIn = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixelsIn) {
        say(why, stbi_failure_reason());
        return std::nullopt;
    }
    PixelBuffer pixels;
    pixels.width = w;
    pixels.height = h;
    // The side limit bounds this product: at most 8192 * 8192 * 4 = 268435456 bytes. The pixels
    // are copied, so stb's buffer has to be freed afterwards, and for a moment both exist.
    pixels.rgba.assign(pixelsIn, pixelsIn + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixelsIn);
    return pixels;
}

std::optional<ImageSize> readImageSize(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string why;
    std::optional<ImageSize> size;
    if (readWhole(path, bytes, why))
        size = readImageSizeFromMemory(bytes.data(), bytes.size(), &why);
    // `why` was filled by whichever step failed, reading the file or parsing its header, so one
    // message serves both.
    if (!size) TIDE_LOGE(kTag, "cannot read the size of %s: %s", path.c_str(), why.c_str());
    return size;
}

std::optional<PixelBuffer> decodeImage(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string why;
    std::optional<PixelBuffer> pixels;
    if (readWhole(path, bytes, why))
        pixels = decodeImageFromMemory(bytes.data(), bytes.size(), &why);
    if (!pixels) TIDE_LOGE(kTag, "cannot decode %s: %s", path.c_str(), why.c_str());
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
    // Clamped rather than refused: 0 becomes 1 and 150 becomes 100.
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    // JPEG has no alpha channel, so the fourth byte of each pixel is lost in the file.
    const bool ok = stbi_write_jpg(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                                   quality) != 0;
    if (!ok) TIDE_LOGE(kTag, "cannot write %s", path.c_str());
    return ok;
}

}  // namespace tide
