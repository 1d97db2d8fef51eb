/*
 * Shows one SpriteFrame, whatever the sprite was made from: a file, part of a file, a texture or a
 * named frame is first turned into a frame and then handed to setDisplayFrame. That method swaps
 * the frame and takes the node's size from it, and draw reads the region, trim and offset back
 * from it. A sprite without a frame is valid; it has nothing to draw.
 */
#include "engine/widgets/Sprite.h"

#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"
#include "engine/services/FrameCache.h"
#include "engine/services/TextureCache.h"

namespace tide {
namespace {

// A sprite is still made when its picture is missing, so that a missing file
// never crashes a screen; the miss has been counted where it was looked up.
template <class... Args>
Sprite* createAlways(bool (Sprite::*initializer)(Args...), Args... args) {
    Sprite* sprite = new Sprite();
    // Must come first, as it sets the anchor that the initializers leave alone. The initializer's
    // result is dropped on purpose: on failure the sprite simply has no frame.
    sprite->init();
    (sprite->*initializer)(args...);
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return createAlways<const std::string&>(&Sprite::initWithFile, file);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createAlways<const std::string&, const Rect&>(&Sprite::initWithFile, file, rect);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAlways<SpriteFrame*>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createAlways<const std::string&>(&Sprite::initWithSpriteFrameName, frameName);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createAlways<Texture*>(&Sprite::initWithTexture, texture);
}

Sprite* Sprite::createWithFrameOrFile(const std::string& name) {
    // The RefPtr holds the frame until the new sprite has taken it; a null frame gives an empty
    // sprite.
    RefPtr<SpriteFrame> frame = Engine::get().frames().frameOrFile(name);
    return createWithSpriteFrame(frame.get());
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture* texture = Engine::get().textures().addImage(file);
    // Fails before touching the current frame, so calling this on a sprite that already shows
    // something leaves that picture in place.
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture* texture = Engine::get().textures().addImage(file);
    if (!texture) return false;
    // The rectangle's own size serves as the original size, with no offset, so the sprite becomes
    // as large as the cut-out, not the whole texture.
    RefPtr<SpriteFrame> frame(new SpriteFrame(texture, rect, false, Vec2(), rect.size));
    frame->release();  // the RefPtr holds the only reference
    return initWithSpriteFrame(frame.get());
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(Engine::get().frames().spriteFrameByName(frameName));
}

bool Sprite::initWithTexture(Texture* texture) {
    // Null is refused here, whereas setTexture takes it as a request to clear the picture.
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // Compares pointers, so a frame object altered in place and set again updates neither the size
    // nor the display.
    if (frame_.get() == frame) return;
    frame_ = frame;
    // Takes the original size, not the trimmed one, so layout is the same whether or not a
    // picture's border was cut away.
    setContentSize(frame ? frame->originalSize() : Size());
    noteVisualChange();
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setDisplayFrame(nullptr);
        return;
    }
    // Keeps a frame that already spans the whole texture. The size test matters after
    // setTextureRect: a 10 by 10 cut from a 64 by 64 texture has the same texture but must give
    // way to a full frame.
    if (frame_ && frame_->texture() == texture && frame_->rect().size == texture->contentSize())
        return;
    RefPtr<SpriteFrame> frame(new SpriteFrame(texture));
    frame->release();
    setDisplayFrame(frame.get());
}

// Cuts from the texture now shown, so it does nothing on an empty sprite. The rectangle is in the
// texture's terms, not relative to the current frame, whose offset and original size are
// discarded.
void Sprite::setTextureRect(const Rect& rect) {
    Texture* texture = getTexture();
    if (!texture) return;
    RefPtr<SpriteFrame> frame(new SpriteFrame(texture, rect, false, Vec2(), rect.size));
    frame->release();
    setDisplayFrame(frame.get());
}

void Sprite::setFlipX(bool flip) {
    if (flipX_ == flip) return;
    flipX_ = flip;
    noteVisualChange();
}

void Sprite::setFlipY(bool flip) {
    if (flipY_ == flip) return;
    flipY_ = flip;
    noteVisualChange();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                  uint8_t displayedOpacity) {
    if (!frame_) return;
    const Size original = frame_->originalSize();
    const Size trimmed = frame_->rect().size;
    // The trimmed region sits at the frame's offset from the picture's centre.
    Vec2 origin((original.width - trimmed.width) / 2 + frame_->offset().x,
                (original.height - trimmed.height) / 2 + frame_->offset().y);
    // The quad's flip flags mirror the pixels; this mirrors where the trimmed region sits. With an
    // original width of 100, a trimmed width of 60 and an offset of 10, the left edge is 30, and
    // flipped it is 100 - 30 - 60 = 10. Without this step an unevenly trimmed picture would shift
    // when flipped.
    if (flipX_) origin.x = original.width - origin.x - trimmed.width;
    if (flipY_) origin.y = original.height - origin.y - trimmed.height;
    Renderer::TextureQuad quad;
    quad.texture = frame_->texture();
    quad.region = frame_->regionInTexture();
    quad.rotated = frame_->rotated();
    quad.destination = Rect(origin.x, origin.y, trimmed.width, trimmed.height);
    quad.flipX = flipX_;
    quad.flipY = flipY_;
    quad.color = getColor();
    quad.opacity = displayedOpacity;
    renderer.drawTexture(nodeToWorld, quad);
}

}  // namespace tide
