#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace assetgen {

using Json = nlohmann::ordered_json;

// The path inside the pack of the resource `name` in `language`'s folder
// ("lang/en/btn/ok.png"), or `name` itself for an empty language.
std::string packPath(const std::string& language, const std::string& name);

// One picture: a file of its own, a frame inside a sheet, or a glyph picture.
struct PictureSpec {
    std::string name;      // the resource name the game asks for, or the frame name
    std::string group;     // the manifest group it came from, for messages
    std::string language;  // the language folder of this copy; empty: the common one
    int width = 0;
    int height = 0;
    Json draw;  // the drawing recipe: {"kind": ..., parameters}, words in `language`

    std::string file() const { return packPath(language, name); }
};

// A frame sheet: one PNG atlas plus its property list of frames. A sheet
// with words on any frame is written once per language, like a picture.
struct SheetSpec {
    std::string plist;    // "bomb/newBomb.plist"
    std::string texture;  // "bomb/newBomb.png"
    std::string group;
    std::string language;  // as PictureSpec::language
    std::vector<PictureSpec> frames;

    std::string plistFile() const { return packPath(language, plist); }
    std::string textureFile() const { return packPath(language, texture); }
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

// The whole pack, with every pattern expanded into concrete names and every
// picture with words split into one copy per language.
struct Manifest {
    Style style;
    // The languages of the words, the game's own first: ["zh", "en"].
    std::vector<std::string> languages;
    std::vector<PictureSpec> pictures;
    std::vector<SheetSpec> sheets;
    std::vector<CharMapSpec> charMaps;
    std::vector<SoundSpec> sounds;
};

// Words: a recipe's text parameter (a caption, a label's "text", a guide
// page's lines) is either a plain string, drawn the same in every language,
// or an object with one text per language, {"zh": "确定", "en": "OK"}, which
// makes the picture one with words: it is drawn once per language listed in
// the manifest's "languages" and written into that language's folder
// ("lang/en/..."), under the name the game asks for. A language missing from
// such an object takes the first language's text. Adding a caption's English
// is a one-line change: "text": "召唤" becomes "text": {"zh": "召唤", "en": "Summon"}.
//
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

// True when a recipe's parameters hold a plain string with Chinese
// characters: words that have no other language yet.
bool hasUntranslatedWords(const Json& draw);

}  // namespace assetgen
