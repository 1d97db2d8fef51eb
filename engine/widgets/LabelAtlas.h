#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/services/Texture.h"

namespace tide {

// Text drawn from a character map: one picture holding glyphs of one fixed
// size, left to right and then row after row, the first being `startChar`.
// Every character of the text (a UTF-8 code point) takes one cell, so the
// content size is (characters x itemWidth, itemHeight) whatever the picture.
// A character outside the map (before `startChar` or past the last glyph)
// leaves its cell empty. A missing map picture keeps the size and draws
// nothing (the miss is counted by the resource reader). Anchor (0, 0).
class LabelAtlas : public Node {
  public:
    // Item sizes are in picture pixels and must be positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth,
              int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    Texture* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    // Glyphs the picture holds (whole cells only); 0 without a picture.
    int glyphCount() const;
    // Characters of the text that have a glyph (what is drawn).
    size_t drawnCharacterCount() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;

  private:
    void layout();

    // Glyph index of each character; -1 for one outside the map.
    std::vector<int> glyphs_;
    std::string text_;
    RefPtr<Texture> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = 0;
};

}  // namespace tide
