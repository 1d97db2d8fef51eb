#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// The pixel sizes of the icon theme's fixed-size folders that are written.
const std::vector<int>& iconSizes();

// True when this cairo can write SVG, so that a scalable icon is written too.
bool canWriteScalableIcon();

struct IconSetReport {
    std::vector<std::string> files;   // the files written, relative to the folder
    std::vector<std::string> errors;  // one line per file that failed
};

// Draws the game's icon (the "appIcon" recipe in the manifest's style) into
// `outDir`, laid out as the hicolor icon theme is installed:
// hicolor/<n>x<n>/apps/<name>.png for every size of iconSizes(), and
// hicolor/scalable/apps/<name>.svg where canWriteScalableIcon(). Folders are
// made as needed and files overwritten. True when every file was written.
bool writeIconSet(const Style& style, const std::string& name, const std::string& outDir,
                  IconSetReport& report);

}  // namespace assetgen
