/*
 * Gives a test real files that resource lookups can find by name. The constructor puts the
 * temporary folder ahead of the engine's search paths, and the writers then fill it, creating
 * subfolders on the way. frameSheet rests on the other two: picture writes its texture and text
 * writes the plist that describes it.
 */
#include "support/TempAssets.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/services/ImageCodec.h"
#include "support/SolidPicture.h"

namespace tide::test {

// The folder is registered only here, so the engine must be current before this object is made;
// otherwise files are still written but the search paths stay as they were.
TempAssets::TempAssets() {
    if (Engine* engine = Engine::current(); engine && folder_.ok()) {
        auto paths = engine->resources().searchPaths();
        paths.insert(paths.begin(), folder_.path());
        engine->resources().setSearchPaths(paths);
    }
}

void TempAssets::picture(const std::string& name, int width, int height, Color4B color) {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    writePng(solidPicture(width, height, color), path(name));
}

void TempAssets::frameSheet(const std::string& plistName, const std::string& textureName,
                            const std::vector<std::pair<std::string, Size>>& frames) {
    // Frames of 10x20 and 30x5 need a 40x20 texture, with the second frame at x = 10. Without
    // frames the texture is still 1x1.
    int width = 0, height = 1;
    for (const auto& [name, size] : frames) {
        width += static_cast<int>(size.width);
        height = std::max(height, static_cast<int>(size.height));
    }
    picture(textureName, std::max(width, 1), height);
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\"><dict><key>frames</key><dict>";
    int x = 0;
    for (const auto& [name, size] : frames) {
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        xml += "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{" + std::to_string(w) + "," + std::to_string(h) +
               "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceColorRect</key><string>{{0,0},{" +
               std::to_string(w) + "," + std::to_string(h) +
               "}}</string><key>sourceSize</key><string>{" + std::to_string(w) + "," +
               std::to_string(h) + "}</string></dict>";
        x += w;
    }
    xml +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></"
        "plist>\n";
    text(plistName, xml);
}

void TempAssets::text(const std::string& name, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    // The unnamed stream closes at the end of this statement, so the contents can be read back at
    // once.
    std::ofstream(path(name), std::ios::binary) << contents;
}

}  // namespace tide::test
