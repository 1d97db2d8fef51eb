/*
 * Shows text in two stages: each change of text or style measures it at once, while the picture is
 * made only at the next draw. Setters that receive the current value return early, so repeating
 * the same string every frame costs a comparison, and several changes between two draws cost one
 * rendering. Measuring goes through the engine's font service, so an engine must exist as soon as
 * a label is created.
 */
#include "engine/widgets/Label.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Renderer.h"

namespace tide {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    TextStyle style;
    style.fontName = fontName;
    style.fontSize = fontSize;
    return createAutoreleased<Label>(text, style);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& box, HAlign hAlign, VAlign vAlign) {
    TextStyle style;
    style.fontName = fontName;
    style.fontSize = fontSize;
    style.box = box;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    return createAutoreleased<Label>(text, style);
}

bool Label::init(const std::string& text, const TextStyle& style) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    style_ = style;
    relayout();
    return true;
}

// The content size is right as soon as a setter returns, so callers can position things by it
// before anything is drawn; texture_ stays outdated until draw() sees dirty_.
void Label::relayout() {
    dirty_ = true;
    setContentSize(Engine::get().fonts().measure(text_, style_));
    noteVisualChange();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == style_.fontName) return;
    style_.fontName = fontName;
    relayout();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == style_.fontSize) return;
    style_.fontSize = fontSize;
    relayout();
}

void Label::setDimensions(const Size& box) {
    if (box == style_.box) return;
    style_.box = box;
    relayout();
}

void Label::setHorizontalAlignment(HAlign align) {
    if (align == style_.hAlign) return;
    style_.hAlign = align;
    relayout();
}

void Label::setVerticalAlignment(VAlign align) {
    if (align == style_.vAlign) return;
    style_.vAlign = align;
    relayout();
}

void Label::render() {
    // Both are reset before rendering starts, so a failure or an empty result leaves no old text
    // on screen and is not tried again at every draw.
    dirty_ = false;
    texture_ = nullptr;
    PixelBuffer pixels;
    // A failure is logged by the font service; the label then shows nothing
    // until its text or layout changes again.
    if (!Engine::get().fonts().render(text_, style_, Color3B::white(), pixels)) return;
    if (pixels.empty()) return;
    ++renderCount_;
    // Read before the buffer is moved: the order in which arguments are evaluated is not fixed, so
    // reading them inside the call could find an already emptied buffer.
    const int w = pixels.width, h = pixels.height;
    texture_ = RefPtr<Texture>(new Texture("label", "", w, h, std::move(pixels)));
    texture_->release();  // the RefPtr holds the only reference
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) {
    if (dirty_) render();
    if (!texture_) return;
    // For a measured height of 20.4 and a texture height of 21, the quad starts at y = 20.4 - 21 =
    // -0.6, so the surplus hangs below the label.
    const Size texSize = texture_->contentSize();
    Renderer::TextureQuad quad;
    quad.texture = texture_.get();
    quad.region = Rect(0, 0, texSize.width, texSize.height);
    // The rendering is the measured size rounded up to whole pixels; its top
    // edge goes on the label's top edge so that the text sits where measured.
    quad.destination =
        Rect(0, getContentSize().height - texSize.height, texSize.width, texSize.height);
    // The text was rendered in white, so its colour is applied only here and a colour change needs
    // no new rendering.
    quad.color = getColor();
    quad.opacity = displayedOpacity;
    renderer.drawTexture(nodeToWorld, quad);
}

}  // namespace tide
