/*
 * Compares the files of a written pack with the manifest and gathers every mismatch as a line of
 * text. One report travels through all the checks, which add to its count and its problem list. A
 * check gives up on its own resource only when the rest cannot be judged, for instance when a file
 * is unreadable, and the checks after it still run. Nothing in the pack is changed.
 */
#include "PackVerifier.h"

#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "OggVorbis.h"
#include "PictureFile.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

constexpr double kMusicMinSeconds = 8;
constexpr double kMusicMaxSeconds = 16;
constexpr double kEffectMinSeconds = 0.02;
constexpr double kEffectMaxSeconds = 6;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// "{{2,4},{30,40}}" gives x 2, y 4, w 30, h 40. Null text, as from an empty element, counts as a
// failure; after a failure the rectangle may be partly filled.
bool parseRect(const char* text, Rect& r) {
    return text && std::sscanf(text, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) == 4;
}

bool parseSize(const char* text, int& w, int& h) {
    return text && std::sscanf(text, "{%d,%d}", &w, &h) == 2;
}

// The value element that follows <key>name</key> in a plist dict, or null.
const tinyxml2::XMLElement* valueFor(const tinyxml2::XMLElement* dict, const char* name) {
    // A null dict simply finds nothing, so lookups can be chained without a test at each step. The
    // first matching key wins.
    for (const auto* e = dict ? dict->FirstChildElement("key") : nullptr; e;
         e = e->NextSiblingElement("key")) {
        if (e->GetText() && std::string(e->GetText()) == name) return e->NextSiblingElement();
    }
    return nullptr;
}

std::string ext(const std::string& name) {
    return fs::path(name).extension().string();
}

// Goes by the two bytes that open a JPEG, FF D8, and not by the name. A file shorter than that is
// no JPEG.
bool isJpegFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[2] = {0, 0};
    size_t n = std::fread(head, 1, 2, f);
    std::fclose(f);
    return n == 2 && head[0] == 0xFF && head[1] == 0xD8;
}

void checkPicture(const std::string& dir, const std::string& name, int w, int h, VerifyReport& r) {
    ++r.checked;
    std::string path = (fs::path(dir) / name).string();
    auto size = readPictureSize(path);
    if (!size) {
        r.problems.push_back(name + ": missing or not a picture");
        return;
    }
    if (size->width != w || size->height != h)
        r.problems.push_back(name + ": is " + std::to_string(size->width) + " x " +
                             std::to_string(size->height) + ", should be " + std::to_string(w) +
                             " x " + std::to_string(h));
    // Works in both directions: a ".jpg" name must hold a JPEG, and any other name must not.
    if ((ext(name) == ".jpg") != isJpegFile(path))
        r.problems.push_back(name + ": its format does not match its name");
}

// Reads the texture first, because its real size is the measure for the metadata and for the
// bounds of every frame. The frames in the property list are then checked one by one, and finally
// matched against the manifest.
void checkSheet(const std::string& dir, const SheetSpec& sheet, VerifyReport& r) {
    ++r.checked;
    auto texture = readPictureSize((fs::path(dir) / sheet.textureFile()).string());
    if (!texture) {
        r.problems.push_back(sheet.textureFile() + ": missing or not a picture");
        return;
    }
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((fs::path(dir) / sheet.plistFile()).string().c_str()) !=
        tinyxml2::XML_SUCCESS) {
        r.problems.push_back(sheet.plistFile() + ": missing or not XML");
        return;
    }
    const auto* root = doc.FirstChildElement("plist");
    const auto* top = root ? root->FirstChildElement("dict") : nullptr;
    const auto* frames = valueFor(top, "frames");
    const auto* meta = valueFor(top, "metadata");
    if (!frames || !meta) {
        r.problems.push_back(sheet.plistFile() + ": no frames or metadata");
        return;
    }
    const auto* format = valueFor(meta, "format");
    if (!format || !format->GetText() || std::string(format->GetText()) != "2")
        r.problems.push_back(sheet.plistFile() + ": format is not 2");
    const auto* file = valueFor(meta, "textureFileName");
    // The property list names its texture without a folder: for "bomb/newBomb.png" it must say
    // "newBomb.png", in every language's copy alike.
    std::string textureName = fs::path(sheet.texture).filename().string();
    if (!file || !file->GetText() || textureName != file->GetText())
        r.problems.push_back(sheet.plistFile() + ": textureFileName is not " + textureName);
    int tw = 0, th = 0;
    const auto* size = valueFor(meta, "size");
    if (!size || !parseSize(size->GetText(), tw, th) || tw != texture->width ||
        th != texture->height)
        r.problems.push_back(sheet.plistFile() + ": metadata size does not match " +
                             sheet.textureFile());

    // Holds the well-formed frames read so far. Each new frame is tested for overlap against it,
    // and the manifest is matched against it afterwards.
    std::map<std::string, Rect> listed;
    for (const auto* key = frames->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        const auto* dict = key->NextSiblingElement();
        std::string name = key->GetText() ? key->GetText() : "";
        Rect rect;
        int sw = 0, sh = 0;
        const auto* rotated = valueFor(dict, "rotated");
        // The null test on dict has to come before its name is read. A malformed frame is not
        // added to the map, so if the manifest lists it, it is reported as missing too.
        if (!dict || std::string(dict->Name()) != "dict" ||
            !parseRect(valueFor(dict, "frame") ? valueFor(dict, "frame")->GetText() : nullptr,
                       rect) ||
            !valueFor(dict, "sourceSize") ||
            !parseSize(valueFor(dict, "sourceSize")->GetText(), sw, sh) || !rotated ||
            std::string(rotated->Name()) != "false") {
            r.problems.push_back(sheet.plistFile() + ": frame \"" + name + "\" is malformed");
            continue;
        }
        if (sw != rect.w || sh != rect.h)
            r.problems.push_back(sheet.plistFile() + ": frame \"" + name +
                                 "\" sourceSize differs from its frame");
        // Touching the edge is allowed: x 98 with width 30 fits a texture 128 wide, x 99 does not.
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > texture->width ||
            rect.y + rect.h > texture->height)
            r.problems.push_back(sheet.plistFile() + ": frame \"" + name +
                                 "\" lies outside the texture");
        for (const auto& other : listed) {
            const Rect& o = other.second;
            // The comparisons are strict, so neighbours may share an edge: one frame at x 0 with
            // width 30 and another at x 30 do not overlap.
            if (rect.x < o.x + o.w && o.x < rect.x + rect.w && rect.y < o.y + o.h &&
                o.y < rect.y + rect.h)
                r.problems.push_back(sheet.plistFile() + ": frames \"" + name + "\" and \"" +
                                     other.first + "\" overlap");
        }
        // For a repeated name the first rectangle stays in the map and is the one compared with
        // the manifest.
        if (!listed.emplace(name, rect).second)
            r.problems.push_back(sheet.plistFile() + ": frame \"" + name + "\" appears twice");
    }
    for (const auto& f : sheet.frames) {
        ++r.checked;
        auto it = listed.find(f.name);
        if (it == listed.end()) {
            r.problems.push_back(sheet.plistFile() + ": frame \"" + f.name + "\" is missing");
            continue;
        }
        if (it->second.w != f.width || it->second.h != f.height)
            r.problems.push_back(sheet.plistFile() + ": frame \"" + f.name + "\" is " +
                                 std::to_string(it->second.w) + " x " +
                                 std::to_string(it->second.h) + ", should be " +
                                 std::to_string(f.width) + " x " + std::to_string(f.height));
        // Taking out each matched frame leaves only those the manifest does not know, which the
        // loop below reports.
        listed.erase(it);
    }
    for (const auto& extra : listed)
        r.problems.push_back(sheet.plistFile() + ": frame \"" + extra.first +
                             "\" is not in the manifest");
}

void checkSound(const std::string& dir, const SoundSpec& s, VerifyReport& r) {
    ++r.checked;
    auto info = readOggVorbisInfo((fs::path(dir) / s.file).string());
    if (!info) {
        r.problems.push_back(s.file + ": missing or not Ogg Vorbis");
        return;
    }
    double lo = s.music ? kMusicMinSeconds : kEffectMinSeconds;
    double hi = s.music ? kMusicMaxSeconds : kEffectMaxSeconds;
    // Both limits are themselves allowed. A file whose length could not be found reads as 0
    // seconds and so falls below either minimum.
    if (info->seconds < lo || info->seconds > hi) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f s", info->seconds);
        r.problems.push_back(s.file + ": lasts " + buf + ", outside " + std::to_string(int(lo)) +
                             ".." + std::to_string(int(hi)) + " s");
    }
}

}  // namespace

VerifyReport verifyPack(const Manifest& m, const std::string& dir) {
    VerifyReport r;
    for (const auto& p : m.pictures) checkPicture(dir, p.file(), p.width, p.height, r);
    // The glyph cells stand side by side in one row, so ten characters 16 pixels wide make a
    // picture 160 wide.
    for (const auto& c : m.charMaps)
        checkPicture(dir, c.name, c.glyphWidth * static_cast<int>(c.chars.size()), c.glyphHeight,
                     r);
    for (const auto& s : m.sheets) checkSheet(dir, s, r);
    for (const auto& s : m.sounds) checkSound(dir, s, r);
    return r;
}

}  // namespace assetgen
