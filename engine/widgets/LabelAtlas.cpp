/*
 * Lays text out as a row of equal cells and draws the cells from a grid of glyphs in one picture.
 * Both init and setString pass the text to layout, which turns it into glyph indices and sets the
 * node's size; draw then works from those indices alone and decodes no text. The cell size, first
 * character and picture must be in place before layout runs, because the range of valid indices
 * depends on them.
 */
#include "engine/widgets/LabelAtlas.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"
#include "engine/services/TextureCache.h"

namespace tide {
namespace {

constexpr const char* kTag = "LABEL_ATLAS";

}  // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    return createAutoreleased<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth,
                      int itemHeight, int startChar) {
    // glyphCount and draw divide by these sizes, so a zero has to be refused before it is stored.
    if (itemWidth <= 0 || itemHeight <= 0) {
        TIDE_LOGE(kTag, "%s: item size %d x %d is not positive", charMapFile.c_str(), itemWidth,
                  itemHeight);
        return false;
    }
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    texture_ = Engine::get().textures().addImage(charMapFile);
    // glyphCount reads the stored item sizes, so this check comes after they are set. It only
    // logs: with no usable glyph, layout marks the characters as outside the map and the item
    // keeps its size.
    if (texture_ && glyphCount() == 0)
        TIDE_LOGW(kTag, "%s (%d x %d) holds no %d x %d glyph", charMapFile.c_str(),
                  texture_->pixelsWide(), texture_->pixelsHigh(), itemWidth, itemHeight);
    text_ = text;
    layout();
    return true;
}

int LabelAtlas::glyphCount() const {
    if (!texture_) return 0;
    // In 64 bits: the product of two picture sides' cell counts can pass an int.
    const int64_t count = int64_t(texture_->pixelsWide() / itemWidth_) *
                          int64_t(texture_->pixelsHigh() / itemHeight_);
    return static_cast<int>(std::min<int64_t>(count, std::numeric_limits<int>::max()));
}

size_t LabelAtlas::drawnCharacterCount() const {
    return static_cast<size_t>(
        std::count_if(glyphs_.begin(), glyphs_.end(), [](int g) { return g >= 0; }));
}

void LabelAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelAtlas::layout() {
    const int count = glyphCount();
    glyphs_.clear();
    // A malformed byte decodes to U+FFFD, a character of its own, so a bad
    // text still lays out one cell per byte and never overruns.
    for (char32_t cp : utf8ToUtf32(text_)) {
        // With startChar 48, '7' (55) gives index 7, while a space (32) gives -16 and is stored as
        // -1. The signed 64-bit subtraction keeps such results negative instead of wrapping.
        const int64_t g = int64_t(cp) - int64_t(startChar_);
        glyphs_.push_back(g >= 0 && g < count ? static_cast<int>(g) : -1);
    }
    setContentSize(Size(static_cast<float>(glyphs_.size()) * static_cast<float>(itemWidth_),
                        static_cast<float>(itemHeight_)));
    noteVisualChange();
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                      uint8_t displayedOpacity) {
    if (!texture_) return;
    const int columns = texture_->pixelsWide() / itemWidth_;
    const float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
    Renderer::TextureQuad quad;
    quad.texture = texture_.get();
    quad.color = getColor();
    quad.opacity = displayedOpacity;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const int g = glyphs_[i];
        // Skipping the draw still advances i, so a character without a glyph leaves a gap one cell
        // wide. It also protects the divisions below: an index of 0 or more exists only when the
        // picture held at least one column at layout.
        if (g < 0) continue;
        // With 16 columns of 10 x 12 cells, glyph 18 is column 2 of row 1, so its region starts at
        // (20, 12).
        quad.region =
            Rect(static_cast<float>(g % columns) * w, static_cast<float>(g / columns) * h, w, h);
        quad.destination = Rect(static_cast<float>(i) * w, 0, w, h);
        renderer.drawTexture(nodeToWorld, quad);
    }
}

}  // namespace tide
