/*
 * Packs frame rectangles into rows on one sheet and writes the resulting positions as property
 * list text. layOutSheet picks a target width from the total padded area and then fills rows in a
 * single pass, without sorting, so the result depends on the order of the input. Its SheetLayout
 * is what sheetPlist formats. Only coordinates are handled here, no pixels.
 */
#include "SheetLayout.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// Quotes are left alone because the results are only placed between tags, never inside an
// attribute.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

SheetLayout layOutSheet(const std::vector<FrameRect>& frames, int padding) {
    SheetLayout layout;
    double area = 0;
    int widest = 0;
    for (const auto& f : frames) {
        area += double(f.width + padding) * (f.height + padding);
        widest = std::max(widest, f.width + 2 * padding);
    }
    // The square root aims at a square sheet, and the extra 5% allows for space lost at row ends.
    // Four 100x100 frames with padding 2 give an area of 41616, a root of 204 and a target of 217,
    // so two frames fit per row and the sheet comes out 206 by 206.
    int target = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area) * 1.05)) + padding);
    int x = padding, y = padding, rowHeight = 0, usedWidth = 0;
    for (const auto& f : frames) {
        if (x + f.width + padding > target && x > padding) {
            x = padding;
            y += rowHeight + padding;
            rowHeight = 0;
        }
        FrameRect placed = f;
        placed.x = x;
        placed.y = y;
        layout.frames.push_back(placed);
        x += f.width + padding;
        // x already includes the padding to the right of the frame, so the sheet is cut to the
        // widest row really filled, not to the target.
        usedWidth = std::max(usedWidth, x);
        rowHeight = std::max(rowHeight, f.height);
    }
    layout.width = usedWidth;
    layout.height = y + rowHeight + padding;
    return layout;
}

std::string sheetPlist(const SheetLayout& layout, const std::string& textureFileName) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : layout.frames) {
        std::string w = std::to_string(f.width), h = std::to_string(f.height);
        out += "        <key>" + xmlEscape(f.name) + "</key>\n        <dict>\n";
        out += "            <key>frame</key>\n            <string>{{" + std::to_string(f.x) + "," +
               std::to_string(f.y) + "},{" + w + "," + h + "}}</string>\n";
        // Frames are described as untrimmed and unrotated: no offset, and a source size equal to
        // the frame size.
        out += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        out += "            <key>rotated</key>\n            <false/>\n";
        out += "            <key>sourceColorRect</key>\n            <string>{{0,0},{" + w + "," +
               h + "}}</string>\n";
        out += "            <key>sourceSize</key>\n            <string>{" + w + "," + h +
               "}</string>\n";
        out += "        </dict>\n";
    }
    out += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    out += "        <key>format</key>\n        <integer>2</integer>\n";
    out += "        <key>textureFileName</key>\n        <string>" + xmlEscape(textureFileName) +
           "</string>\n";
    out += "        <key>size</key>\n        <string>{" + std::to_string(layout.width) + "," +
           std::to_string(layout.height) + "}</string>\n";
    out += "    </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace assetgen
