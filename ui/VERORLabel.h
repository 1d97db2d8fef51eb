#pragma once

#include <string>

#include "engine/core/Node.h"

// A label drawn from one picture per character ("font/y7.png" for the digit 7
// in style 3; punctuation has named pictures such as "font/y_comma.png").
// Styles: 0 white, 1 blue, 2 red, 3 yellow, 4 yellow-green, 6 black, 7 grey.
// Characters sit side by side from the left, bottoms aligned; the label's
// size is the sum of their widths by the tallest height.
class VERORLabel : public tide::Node {
  public:
    static VERORLabel* create(const std::string& text, int style);
    bool init(const std::string& text, int style);

    // Rebuilds the characters; the anchor then refers to the new size.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getStyle() const { return style_; }

    // The picture name of one character in a style.
    static std::string characterImage(char c, int style);

  private:
    int style_ = 0;
    std::string text_;
};
