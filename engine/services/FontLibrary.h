#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/services/PixelBuffer.h"

namespace tide {

// How a text label lays out its text. Sizes are design units (pixels at
// scale 1).
struct TextStyle {
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    // Any name maps to the installed font with Latin and Chinese glyphs,
    // unless mapped otherwise with FontLibrary::setFontFile. A name containing
    // "bold" (any case) asks for bold; a face without a bold weight is
    // emboldened.
    std::string fontName = "Arial-boldMT";
    // Rounded to whole pixels; must lie in 1..512.
    float fontSize = 24;
    // (0, 0) = unbounded. A width > 0 wraps lines at spaces and between
    // Chinese characters; a height > 0 fixes the height and clips. Each
    // non-zero side becomes the content size.
    Size box;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
};

// Measures and draws text with the fonts installed on the machine (SDL2_ttf,
// found through fontconfig). Lines are broken at '\n' and, in a box with a
// width, wherever the next word or Chinese character would pass the width (a
// word longer than the width is broken between letters). Text height is the
// font height plus one line skip per extra line. measure and render agree
// exactly; layouts depend on it. Needs no display. Main thread only.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The label's content size: each side of the box that is non-zero, else
    // the text's own size. Empty text has size (0, 0). With no usable font
    // (logged once) the text's size counts as (0, 0).
    Size measure(const std::string& utf8, const TextStyle& style);
    // Draws the text in `color` with anti-aliased alpha into `out`, sized as
    // measure's result rounded up to whole pixels, aligned in that box;
    // uncovered pixels are fully transparent. An empty size gives an empty
    // buffer and true. False, logged, with no usable font or a size beyond
    // 4096 x 4096.
    bool render(const std::string& utf8, const TextStyle& style, Color3B color, PixelBuffer& out);

    // The lines the text is laid out in (UTF-8; broken spaces dropped;
    // invalid bytes shown as U+FFFD).
    std::vector<std::string> layoutLines(const std::string& utf8, const TextStyle& style);
    // Height of one line of text, and the distance between line tops.
    float fontHeight(const TextStyle& style);
    float lineSkip(const TextStyle& style);

    // The font file `fontName` resolves to; empty when there is none.
    std::string fontFile(const std::string& fontName);
    // True when the font has a glyph for every character of the text.
    bool hasGlyphs(const std::string& utf8, const std::string& fontName);
    // Maps one font name to a given font file (face `index` of a collection)
    // instead of the installed default. False, logged, when the file cannot
    // be opened as a font.
    bool setFontFile(const std::string& fontName, const std::string& path, int index = 0);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tide
