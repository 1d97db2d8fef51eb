#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/services/FontLibrary.h"
#include "engine/services/Texture.h"

namespace tide {

// A line or block of text in an installed font. Its content size is the font
// service's measure of the text (`FontLibrary::measure`): with a box, each
// non-zero side of the box; without, the text's own size; so layouts made in
// the logic-only backend match what is drawn. A box width wraps the text.
//
// Drawing: the text is rendered once per change of text or layout, in white,
// into a texture the label keeps; the node's colour tints that texture when
// it is drawn, so a colour change costs no rendering. Nothing is rendered
// until the label is first drawn (never in the logic-only backend). With no
// usable font the label measures (0, 0) and draws nothing (logged by the font
// service). Anchor (0.5, 0.5) by default.
class Label : public Node {
  public:
    using HAlign = TextStyle::HAlign;
    using VAlign = TextStyle::VAlign;

    // Unbounded, left- and top-aligned (alignment matters only in a box).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // In a box (0 on a side = unbounded on that side).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& box, HAlign hAlign, VAlign vAlign);
    bool init(const std::string& text, const TextStyle& style);

    // UTF-8. Setting the same text again does nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    const std::string& getFontName() const { return style_.fontName; }
    void setFontName(const std::string& fontName);
    float getFontSize() const { return style_.fontSize; }
    void setFontSize(float fontSize);
    // (0, 0) = unbounded.
    const Size& getDimensions() const { return style_.box; }
    void setDimensions(const Size& box);
    HAlign getHorizontalAlignment() const { return style_.hAlign; }
    void setHorizontalAlignment(HAlign align);
    VAlign getVerticalAlignment() const { return style_.vAlign; }
    void setVerticalAlignment(VAlign align);
    const TextStyle& getTextStyle() const { return style_; }

    // The texture of the last rendering; null before the first draw, for empty
    // text and when rendering failed. Owned by the label.
    Texture* getRenderedTexture() const { return texture_.get(); }
    // Renderings done so far (one per change that was drawn).
    unsigned renderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;

  private:
    void relayout();
    void render();

    std::string text_;
    TextStyle style_;
    RefPtr<Texture> texture_;
    bool dirty_ = true;
    unsigned renderCount_ = 0;
};

}  // namespace tide
