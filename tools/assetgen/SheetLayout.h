#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct FrameRect {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<FrameRect> frames;  // in the order given
};

// Places frames in shelves, left to right in the order given, with `padding`
// transparent pixels around each one (so that filtering never bleeds between
// frames). The atlas is about square and never narrower than the widest frame.
SheetLayout layOutSheet(const std::vector<FrameRect>& frames, int padding);

// The property list (format 2) describing the frames of `layout`, whose
// texture file is `textureFileName` (a bare name beside the list).
std::string sheetPlist(const SheetLayout& layout, const std::string& textureFileName);

}  // namespace assetgen
