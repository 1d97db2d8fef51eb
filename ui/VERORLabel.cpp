/*
 * Builds a text out of sprites, one child per character. A style number picks a file prefix, the
 * character adds a digit or a punctuation name, and setString lays the pictures out from left to
 * right while it measures the total size. A new text discards the old sprites and starts again.
 */
#include "ui/VERORLabel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/widgets/Sprite.h"

namespace {

const char* stylePrefix(int style) {
    switch (style) {
        case 0:
            return "w";
        case 1:
            return "b";
        case 2:
            return "r";
        case 3:
            return "y";
        case 4:
            return "y_g";
        case 6:
            return "bk";
        case 7:
            return "gray";
        default:
            break;
    }
    // Style 5 lands here too, since the switch has no case for it.
    TIDE_LOGW("UI", "VERORLabel: unknown style %d, using white", style);
    return "w";
}

// Null means the character has no named picture and goes into the file name as it is.
const char* punctuationName(char c) {
    switch (c) {
        case ',':
            return "comma";
        case '%':
            return "percent";
        case ':':
            return "sem";
        case '+':
            return "plus";
        case '(':
            return "left";
        case ')':
            return "right";
        case '*':
            return "chenghao";
        case '.':
            return "dunhao";
        default:
            return nullptr;
    }
}

}  // namespace

VERORLabel* VERORLabel::create(const std::string& text, int style) {
    return tide::createAutoreleased<VERORLabel>(text, style);
}

bool VERORLabel::init(const std::string& text, int style) {
    // Must come before setString, which reads style_ to choose each picture.
    style_ = style;
    setString(text);
    return true;
}

// In style 4, '7' gives "font/y_g7.png" and '%' gives "font/y_g_percent.png"; only named pictures
// get the extra underscore.
std::string VERORLabel::characterImage(char c, int style) {
    const std::string prefix = stylePrefix(style);
    if (const char* name = punctuationName(c)) return "font/" + prefix + "_" + name + ".png";
    return "font/" + prefix + std::string(1, c) + ".png";
}

void VERORLabel::setString(const std::string& text) {
    text_ = text;
    removeAllChildren();
    float width = 0, height = 0;
    for (char c : text) {
        // The digit sheet is used when a screen has loaded it, else the files.
        tide::Sprite* glyph = tide::Sprite::createWithFrameOrFile(characterImage(c, style_));
        // With a bottom-left anchor, x is simply the width so far: glyphs 10, 12 and 10 wide sit
        // at 0, 10 and 22, and the label is 32 wide. Empty text leaves a size of 0 by 0.
        glyph->setAnchorPoint(tide::Vec2(0, 0));
        glyph->setPosition(width, 0);
        addChild(glyph);
        width += glyph->getContentSize().width;
        height = std::max(height, glyph->getContentSize().height);
    }
    setContentSize(tide::Size(width, height));
    // Re-applying the anchor keeps it referring to the new size.
    setAnchorPoint(getAnchorPoint());
}
