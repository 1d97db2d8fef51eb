#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace assetgen {

using Json = nlohmann::ordered_json;

// One picture: a file of its own, a frame inside a sheet, or a glyph picture.
struct PictureSpec {
    std::string name;   // file path inside the pack, or the frame name
    std::string group;  // the manifest group it came from, for messages
    int width = 0;
    int height = 0;
    Json draw;  // the drawing recipe: {"kind": ..., parameters}
};

// A frame sheet: one PNG atlas plus its property list of frames.
struct SheetSpec {
    std::string plist;    // "bomb/newBomb.plist"
    std::string texture;  // "bomb/newBomb.png"
    std::string group;
    std::vector<PictureSpec> frames;
};

// A character map: fixed-size glyph cells in one row, starting at `first`.
struct CharMapSpec {
    std::string name;
    std::string group;
    int glyphWidth = 0;
    int glyphHeight = 0;
    char first = '0';
    std::string chars;
    Json draw;
};

// A sound effect or music loop, written as Ogg Vorbis.
struct SoundSpec {
    std::string file;     // path inside the pack
    std::string logical;  // the name the game plays it by (effects only)
    bool music = false;
    Json synth;
};

// The style every recipe shares: the palette and the caption font.
struct Style {
    std::string font = "WenQuanYi Micro Hei";
    Json palette = Json::object();
};

// The whole pack, with every pattern expanded into concrete names.
struct Manifest {
    Style style;
    std::vector<PictureSpec> pictures;
    std::vector<SheetSpec> sheets;
    std::vector<CharMapSpec> charMaps;
    std::vector<SoundSpec> sounds;
};

// Reads and expands a manifest file. On failure returns false and fills
// `error` with a message naming the offending entry; `out` is then unusable.
bool loadManifest(const std::string& path, Manifest& out, std::string& error);

// The same from text already in memory (tests, error messages name `origin`).
bool parseManifest(const std::string& text, const std::string& origin, Manifest& out,
                   std::string& error);

// The file an effect's logical name maps to: "effect/bubble_shoot.mp3" ->
// "effect/android/bubble_shoot.ogg" (the prefix and the three-letter
// extension are dropped). Empty when the name is too short to map.
std::string effectFileFor(const std::string& logical);

}  // namespace assetgen
