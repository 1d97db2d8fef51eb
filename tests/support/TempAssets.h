#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "support/TempFolder.h"

namespace tide::test {

// A temporary asset folder for one test, first in the engine's search paths:
// write small pictures and frame sheets into it by resource name. Removed
// with everything in it when the object goes.
class TempAssets {
  public:
    TempAssets();
    const std::string& dir() const { return folder_.path(); }
    std::string path(const std::string& name) const { return folder_.file(name); }

    // A PNG of one colour.
    void picture(const std::string& name, int width, int height, Color4B color = {255, 0, 0, 255});
    // A format-2 sheet `plistName` over the texture `textureName`, whose frames
    // of the given sizes are laid out left to right; the texture is written too.
    void frameSheet(const std::string& plistName, const std::string& textureName,
                    const std::vector<std::pair<std::string, Size>>& frames);
    void text(const std::string& name, const std::string& contents);

  private:
    TempFolder folder_{"zx-assets"};
};

}  // namespace tide::test
