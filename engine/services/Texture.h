#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/services/PixelBuffer.h"

namespace tide {

// A picture known to the engine: its resource name, where it was found, its
// size in pixels (1 pixel = 1 design unit at scale 1) and, once a drawing
// backend has uploaded it, that backend's own object. Textures are made by
// the `TextureCache`, which holds one reference; sprites retain the ones they
// show. Main thread only.
class Texture : public Ref {
  public:
    // `fullPath` is empty for generated textures; `pixels`, when given, is kept
    // until the backend takes it (see takePixels).
    Texture(std::string name, std::string fullPath, int pixelsWide, int pixelsHigh,
            std::optional<PixelBuffer> pixels = std::nullopt)
        : name_(std::move(name)),
          fullPath_(std::move(fullPath)),
          pixelsWide_(pixelsWide),
          pixelsHigh_(pixelsHigh),
          pixels_(std::move(pixels)) {}

    // The key it is cached under: the resource name given to addImage, or the
    // key given to addTextureFromPixels.
    const std::string& name() const { return name_; }
    const std::string& fullPath() const { return fullPath_; }
    bool isGenerated() const { return fullPath_.empty(); }
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }
    Size contentSize() const {
        return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
    }

    // Decoded pixels held in memory (generated textures, or file textures
    // loaded while the cache decodes pixels); null otherwise.
    const PixelBuffer* pixels() const { return pixels_ ? &*pixels_ : nullptr; }
    // Hands the held pixels to the caller (the backend after uploading them)
    // and frees them here; nullopt when none are held.
    std::optional<PixelBuffer> takePixels() {
        std::optional<PixelBuffer> out = std::move(pixels_);
        pixels_.reset();
        return out;
    }

    // The drawing backend's object for this picture; its deleter runs when the
    // slot is replaced or cleared or the texture dies. Opaque to everyone else.
    void setBackendHandle(std::shared_ptr<void> handle) { backend_ = std::move(handle); }
    void* backendHandle() const { return backend_.get(); }
    void clearBackendHandle() { backend_.reset(); }

  private:
    std::string name_;
    std::string fullPath_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    std::optional<PixelBuffer> pixels_;
    std::shared_ptr<void> backend_;
};

}  // namespace tide
