#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/PixelBuffer.h"
#include "engine/services/Texture.h"

namespace tide {

class ResourceReader;

// Loads pictures by resource name once and hands out the same `Texture` for
// the same name. The cache holds one reference to each texture; callers that
// keep a texture beyond the current call retain it. By default only sizes are
// read (cheap; all the logic-only backend needs): a picture's size comes from
// its PNG or JPEG header, so one whose body is damaged is only caught when
// pixels are decoded. A file that is there but is no usable picture (another
// format, a side beyond kMaxImageSide, a broken header or body) counts as a
// missing resource of the reader. Main thread only.
class TextureCache {
  public:
    // `reader` is borrowed and must outlive the cache.
    explicit TextureCache(ResourceReader& reader) : reader_(reader) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // When on, addImage decodes every new picture to RGBA8888 and keeps the
    // pixels in the texture for the backend to upload. Default off.
    void setDecodePixels(bool decode) { decodePixels_ = decode; }
    bool decodePixels() const { return decodePixels_; }

    // The cached texture for `name`, loading it on first use. Nullptr when the
    // file is missing or cannot be read as a picture (counted by the reader,
    // logged once per name). The cache keeps the reference.
    Texture* addImage(const std::string& name);
    // A texture made from caller pixels (w x h RGBA8888, rgba.size() == w*h*4),
    // cached under `key`; an existing entry under that key is replaced (sprites
    // showing the old one keep it). Nullptr, logged, when the sizes disagree.
    Texture* addTextureFromPixels(const std::string& key, int width, int height,
                                  std::vector<uint8_t> rgba);
    // The cached texture or nullptr; never loads.
    Texture* textureForKey(const std::string& key) const;

    // Decodes the texture's picture to RGBA8888: a copy of the held pixels when
    // it has any, else the file decoded afresh, straight into the result.
    // Nullopt, logged and counted as missing by the reader, on failure.
    std::optional<PixelBuffer> loadPixels(const Texture& texture) const;

    // Drops the cache's reference to every texture (those still retained
    // elsewhere live on) and forgets which names failed to decode.
    void removeAllTextures();
    // Drops textures that only the cache holds (reference count 1).
    void removeUnused();
    // Drops one entry; false when there was none.
    bool removeTextureForKey(const std::string& key);
    size_t textureCount() const { return textures_.size(); }

  private:
    ResourceReader& reader_;
    bool decodePixels_ = false;
    std::map<std::string, RefPtr<Texture>> textures_;
    std::set<std::string> undecodable_;
};

}  // namespace tide
