/*
 * Hands out shared textures by name, loading each picture once and keeping it in a map that holds
 * one reference per entry. Callers get raw pointers, so a texture outlives its entry only if
 * someone else has retained it. Depending on `decodePixels_`, a file texture carries its decoded
 * pixels or just its size, and loadPixels() decodes the file again when none are held. Names whose
 * picture failed to load are remembered until removeAllTextures().
 */
#include "engine/services/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/ResourceReader.h"

namespace tide {
namespace {

const char* const kTag = "TEXTURE";

// The cache's RefPtr takes the creation reference over instead of adding one.
RefPtr<Texture> adopt(Texture* texture) {
    // The count goes from 1 to 2 here and back to 1 at release(); removeUnused() relies on that 1.
    RefPtr<Texture> held(texture);
    texture->release();
    return held;
}

}  // namespace

TextureCache::~TextureCache() = default;

Texture* TextureCache::addImage(const std::string& name) {
    auto cached = textures_.find(name);
    if (cached != textures_.end()) return cached->second.get();
    // A picture that failed once fails again; say so only the first time.
    if (undecodable_.count(name)) return nullptr;

    std::optional<std::string> path = reader_.fullPath(name);
    // A name that isn't found is not added to `undecodable_`, so a later call asks the reader
    // again.
    if (!path) return nullptr;

    Texture* texture = nullptr;
    if (decodePixels_) {
        std::optional<PixelBuffer> pixels = decodeImage(*path);
        if (pixels) {
            // Copied out first: argument order is unspecified, so the buffer could be moved before
            // its size was read.
            const int w = pixels->width, h = pixels->height;
            texture = new Texture(name, *path, w, h, std::move(pixels));
        }
    } else if (std::optional<ImageSize> size = readImageSize(*path)) {
        texture = new Texture(name, *path, size->width, size->height);
    }
    if (!texture) {
        TIDE_LOGE(kTag, "cannot load picture %s", name.c_str());
        reader_.noteUnusable(name, "not a usable PNG or JPEG picture");
        undecodable_.insert(name);
        return nullptr;
    }
    return (textures_[name] = adopt(texture)).get();
}

Texture* TextureCache::addTextureFromPixels(const std::string& key, int width, int height,
                                            std::vector<uint8_t> rgba) {
    PixelBuffer pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba = std::move(rgba);
    if (key.empty() || !pixels.isValid()) {
        TIDE_LOGE(kTag, "rejected generated texture '%s' (%d x %d, %zu bytes)", key.c_str(), width,
                  height, pixels.rgba.size());
        return nullptr;
    }
    Texture* texture = new Texture(key, "", width, height, std::move(pixels));
    // An existing entry under this key is replaced, while holders of the old texture keep the old
    // one.
    return (textures_[key] = adopt(texture)).get();
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto found = textures_.find(key);
    return found == textures_.end() ? nullptr : found->second.get();
}

std::optional<PixelBuffer> TextureCache::loadPixels(const Texture& texture) const {
    // Returns a copy, so the texture still holds its own pixels.
    if (const PixelBuffer* held = texture.pixels()) return *held;
    if (texture.isGenerated()) {
        TIDE_LOGE(kTag, "generated texture %s has no pixels left", texture.name().c_str());
        return std::nullopt;
    }
    std::optional<PixelBuffer> pixels = decodeImage(texture.fullPath());
    if (!pixels) {
        reader_.noteUnusable(texture.name(), "the picture's body cannot be decoded");
        return std::nullopt;
    }
    if (pixels->width != texture.pixelsWide() || pixels->height != texture.pixelsHigh()) {
        // The file changed under us since it was sized.
        TIDE_LOGE(kTag, "picture %s decodes to %d x %d, expected %d x %d", texture.name().c_str(),
                  pixels->width, pixels->height, texture.pixelsWide(), texture.pixelsHigh());
        reader_.noteUnusable(texture.name(), "the picture changed size");
        return std::nullopt;
    }
    return pixels;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    undecodable_.clear();
}

void TextureCache::removeUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache is the sole holder; a pointer from addImage() that nobody
        // retained dangles after this.
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    return textures_.erase(key) > 0;
}

}  // namespace tide
