#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/services/SpriteFrame.h"

namespace tide {

// A node that shows a picture: a whole file, a rectangle of it, or a named
// frame of a frame sheet. Its content size is the frame's original size, in
// the logic-only backend too. A picture that cannot be found leaves the
// sprite without a texture (size 0, draws nothing); the miss is logged and
// counted by the resource reader or the frame cache, and nothing crashes.
// Anchor (0.5, 0.5) by default.
class Sprite : public Node {
  public:
    static Sprite* create() { return createAutoreleased<Sprite>(); }
    static Sprite* create(const std::string& file);
    // `rect`: pixels of the file, origin at its top-left corner.
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithTexture(Texture* texture);
    // A frame of that name from a loaded sheet, else the picture file.
    static Sprite* createWithFrameOrFile(const std::string& name);

    bool init() override;
    // False when the file cannot be loaded (the sprite then has no texture).
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithTexture(Texture* texture);

    // Shows another frame; the content size follows it. nullptr shows nothing.
    void setDisplayFrame(SpriteFrame* frame);
    SpriteFrame* getDisplayFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    // Shows a whole texture.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return frame_ ? frame_->texture() : nullptr; }
    bool hasTexture() const { return frame_ != nullptr; }
    // Shows a rectangle (texture pixels, top-left origin) of the current texture.
    void setTextureRect(const Rect& rect);

    bool isFlipX() const { return flipX_; }
    void setFlipX(bool flip);
    bool isFlipY() const { return flipY_; }
    void setFlipY(bool flip);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;

  private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace tide
