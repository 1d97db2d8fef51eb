#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/services/Texture.h"

namespace tide {

// One picture cut from a texture (usually a frame of a frame sheet). Units are
// texture pixels.
//  - rect: origin = the top-left corner of the region in the texture (y grows
//    downward, as in the sheet file); size = the frame's upright size. A
//    rotated frame is stored turned 90 degrees clockwise, so in the texture it
//    covers (x, y, size.height, size.width).
//  - offset: how far the centre of the trimmed region lies from the centre of
//    the original picture, y growing upward (as written in the sheet).
//  - originalSize: the picture's size before transparent borders were trimmed.
// Retains its texture. Main thread only.
class SpriteFrame : public Ref {
  public:
    // `texture` must not be null.
    SpriteFrame(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
        : texture_(texture),
          rect_(rect),
          rotated_(rotated),
          offset_(offset),
          originalSize_(originalSize) {}
    // The whole texture as one untrimmed frame.
    explicit SpriteFrame(Texture* texture)
        : SpriteFrame(texture,
                      Rect(0, 0, texture->contentSize().width, texture->contentSize().height),
                      false, Vec2(), texture->contentSize()) {}

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }
    // The region the frame occupies in the texture, rotation applied.
    Rect regionInTexture() const {
        if (!rotated_) return rect_;
        return Rect(rect_.origin.x, rect_.origin.y, rect_.size.height, rect_.size.width);
    }

  private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace tide
