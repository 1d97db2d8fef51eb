/*
 * Turns property-list sheets into named sprite frames and keeps each sheet while someone needs it.
 * loadSheet reads the text, parses all of it into plain structs, fetches the texture, then builds
 * and checks every frame; the shared maps are written only after that, so a rejected sheet changes
 * neither. Each load gets a new number, which the uses of that load carry. A release reaches the
 * cache through a weak pointer and counts only if its number still matches; the last one removes
 * the sheet's frames unless the sheet was loaded for good.
 */
#include "engine/services/FrameCache.h"

#include <tinyxml2.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/PlistGeometry.h"
#include "engine/services/ResourceReader.h"
#include "engine/services/TextureCache.h"

namespace tide {
namespace {

using tinyxml2::XMLElement;

const char* const kTag = "FRAMES";

// A property-list <dict>: its <key> elements paired with the value elements
// that follow them, in file order.
class PlistDict {
  public:
    // False when the element is not a dict or a key has no value.
    bool read(const XMLElement* element) {
        // The null test lets callers pass the result of find() or FirstChildElement() unchecked: a
        // missing element is simply not a dict.
        if (!element || std::string(element->Name()) != "dict") return false;
        for (const XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // Keys and values must alternate. For key, string, key, true the loop makes two
            // entries, because stepping child onto the value lets the loop's own step land on the
            // next key.
            if (std::string(child->Name()) != "key") return false;
            const XMLElement* value = child->NextSiblingElement();
            if (!value || std::string(value->Name()) == "key") return false;
            entries_.emplace_back(child->GetText() ? child->GetText() : "", value);
            child = value;
        }
        return true;
    }

    // With duplicate keys the first one in the file wins.
    const XMLElement* find(const char* key) const {
        for (const auto& [name, value] : entries_)
            if (name == key) return value;
        return nullptr;
    }
    bool has(const char* key) const { return find(key) != nullptr; }
    const std::vector<std::pair<std::string, const XMLElement*>>& entries() const {
        return entries_;
    }

  private:
    // The element pointers belong to the XMLDocument, so a PlistDict must not be used after its
    // document is gone.
    std::vector<std::pair<std::string, const XMLElement*>> entries_;
};

bool isNamed(const XMLElement* e, const char* name) {
    return std::string(e->Name()) == name;
}

// An empty <string/> is a valid empty text, because GetText gives null there; nullopt means a
// missing element or one of another kind.
std::optional<std::string> stringValue(const XMLElement* e) {
    if (!e || !isNamed(e, "string")) return std::nullopt;
    return std::string(e->GetText() ? e->GetText() : "");
}

// A property list writes a boolean as the element itself, <true/> or <false/>, so the name is the
// value and no text is read.
std::optional<bool> boolValue(const XMLElement* e) {
    if (!e) return std::nullopt;
    if (isNamed(e, "true")) return true;
    if (isNamed(e, "false")) return false;
    return std::nullopt;
}

std::optional<float> numberValue(const XMLElement* e) {
    if (!e || !(isNamed(e, "real") || isNamed(e, "integer"))) return std::nullopt;
    return parsePlistNumber(e->GetText() ? e->GetText() : "");
}

// Optional keys: absent gives the fallback, present but unreadable gives nullopt.
template <class T, class Parse>
std::optional<T> optionalValue(const PlistDict& dict, const char* key, T fallback, Parse parse) {
    // T is deduced from the fallback, so number callers pass 0.f: a plain 0 would make T an int
    // and cut off fractions.
    const XMLElement* e = dict.find(key);
    if (!e) return fallback;
    return parse(e);
}

// This and the next two helpers give nullopt alike for a missing element, a non-string element and
// text that does not parse, so required keys need only one test.
std::optional<Vec2> pointValue(const XMLElement* e) {
    auto text = stringValue(e);
    return text ? parsePlistPoint(*text) : std::nullopt;
}
std::optional<Size> sizeValue(const XMLElement* e) {
    auto text = stringValue(e);
    return text ? parsePlistSize(*text) : std::nullopt;
}
std::optional<Rect> rectValue(const XMLElement* e) {
    auto text = stringValue(e);
    return text ? parsePlistRect(*text) : std::nullopt;
}

// One frame as the sheet describes it, with no texture involved, so a malformed sheet is turned
// down before any picture is asked for.
struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Format 0: plain numbers.
bool readFormat0(const PlistDict& d, ParsedFrame& f) {
    auto x = numberValue(d.find("x")), y = numberValue(d.find("y"));
    auto w = numberValue(d.find("width")), h = numberValue(d.find("height"));
    // All four are required, and this test must come before the fallbacks below, which dereference
    // w and h.
    if (!x || !y || !w || !h) return false;
    auto ox = optionalValue(d, "offsetX", 0.f, numberValue);
    auto oy = optionalValue(d, "offsetY", 0.f, numberValue);
    auto sw = optionalValue(d, "originalWidth", *w, numberValue);
    auto sh = optionalValue(d, "originalHeight", *h, numberValue);
    if (!ox || !oy || !sw || !sh) return false;
    f.rect = Rect(*x, *y, *w, *h);
    f.offset = Vec2(*ox, *oy);
    // Old writers stored the original size with a sign of their own.
    f.originalSize = Size(std::fabs(*sw), std::fabs(*sh));
    return true;
}

// Formats 1 and 2 ("rotated" came with 2).
bool readFormat2(const PlistDict& d, ParsedFrame& f) {
    auto rect = rectValue(d.find("frame"));
    if (!rect) return false;
    auto offset = optionalValue(d, "offset", Vec2(), pointValue);
    auto rotated = optionalValue(d, "rotated", false, boolValue);
    auto source = optionalValue(d, "sourceSize", rect->size, sizeValue);
    // Parsed only as a check: a malformed rectangle rejects the frame, while a readable one is not
    // kept.
    auto colorRect = optionalValue(d, "sourceColorRect", Rect(), rectValue);
    if (!offset || !rotated || !source || !colorRect) return false;
    f.rect = *rect;
    f.offset = *offset;
    f.rotated = *rotated;
    f.originalSize = *source;
    return true;
}

// Appends as it goes, so `out` may hold some aliases when this fails; the caller then rejects the
// whole sheet. An empty array is accepted.
bool readAliases(const XMLElement* e, std::vector<std::string>& out) {
    if (!isNamed(e, "array")) return false;
    for (const XMLElement* item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
        auto alias = stringValue(item);
        if (!alias || alias->empty()) return false;
        out.push_back(*alias);
    }
    return true;
}

bool readFormat3(const PlistDict& d, ParsedFrame& f) {
    auto rect = rectValue(d.find("textureRect"));
    if (!rect) return false;
    auto offset = optionalValue(d, "spriteOffset", Vec2(), pointValue);
    auto rotated = optionalValue(d, "textureRotated", false, boolValue);
    auto source = optionalValue(d, "spriteSourceSize", rect->size, sizeValue);
    auto spriteSize = optionalValue(d, "spriteSize", rect->size, sizeValue);
    if (!offset || !rotated || !source || !spriteSize) return false;
    if (const XMLElement* aliases = d.find("aliases"))
        if (!readAliases(aliases, f.aliases)) return false;
    f.rect = *rect;
    f.offset = *offset;
    f.rotated = *rotated;
    f.originalSize = *source;
    return true;
}

// Each frame is read by the keys it carries, so a sheet whose metadata names a
// different format still loads when its frames are well-formed.
bool readFrame(const PlistDict& d, ParsedFrame& f) {
    // The newest layout is tested first: a frame with both "textureRect" and "frame" is read as
    // format 3. Once a layout is chosen, a failure in it is final and the others are not tried.
    if (d.has("textureRect")) return readFormat3(d, f);
    if (d.has("frame")) return readFormat2(d, f);
    if (d.has("x")) return readFormat0(d, f);
    return false;
}

std::string folderOf(const std::string& name) {
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and a name without a folder gives an empty text.
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& name) {
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + ".png";
    return name.substr(0, dot) + ".png";
}

// Holds copies of all texts, so it stays valid after parseSheet destroys the XML document.
struct ParsedSheet {
    std::vector<ParsedFrame> frames;
    std::string textureFile;  // from the metadata, relative to the sheet; may be empty
};

// Fills `sheet` or returns false with `error` set.
bool parseSheet(const std::string& text, ParsedSheet& sheet, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + doc.ErrorStr();
        return false;
    }
    const XMLElement* plist = doc.RootElement();
    PlistDict root;
    if (!plist || !isNamed(plist, "plist") || !root.read(plist->FirstChildElement())) {
        error = "no <plist><dict> root";
        return false;
    }
    if (const XMLElement* meta = root.find("metadata")) {
        PlistDict metadata;
        if (!metadata.read(meta)) {
            error = "metadata is not a dict";
            return false;
        }
        if (const XMLElement* format = metadata.find("format")) {
            auto value = numberValue(format);
            // The format number is only checked, never used to choose a reader. A sheet with no
            // format or no metadata passes, while 4 or 1.5 is rejected.
            if (!value || !(*value == 0 || *value == 1 || *value == 2 || *value == 3)) {
                error = "unknown sheet format";
                return false;
            }
        }
        // The first non-empty name wins, so "textureFileName" goes before "realTextureFileName".
        // The second is still checked when the first was taken, and a non-string value rejects the
        // sheet.
        for (const char* key : {"textureFileName", "realTextureFileName"}) {
            if (!metadata.has(key)) continue;
            auto file = stringValue(metadata.find(key));
            if (!file) {
                error = std::string("bad ") + key;
                return false;
            }
            if (sheet.textureFile.empty()) sheet.textureFile = *file;
        }
    }
    PlistDict frames;
    // A missing "frames" key arrives here as null and fails; an empty dict is accepted and gives a
    // sheet without frames.
    if (!frames.read(root.find("frames"))) {
        error = "no frames dict";
        return false;
    }
    for (const auto& [name, value] : frames.entries()) {
        PlistDict frameDict;
        ParsedFrame frame;
        frame.name = name;
        // The order matters: readFrame looks up keys that frameDict.read has just collected. One
        // bad frame rejects the whole sheet.
        if (name.empty() || !frameDict.read(value) || !readFrame(frameDict, frame)) {
            error = "bad frame '" + name + "'";
            return false;
        }
        sheet.frames.push_back(std::move(frame));
    }
    return true;
}

// The frame must lie inside its texture, or it would show whatever is next to it.
bool fitsTexture(const SpriteFrame& frame, const Texture& texture) {
    const Rect r = frame.regionInTexture();
    const Size s = frame.originalSize();
    // Touching the edge is allowed: on a texture 128 pixels wide, a region ending at 128 passes
    // and one ending at 129 fails. Sizes are tested too, since a negative width would move the
    // right edge leftwards and could pass the edge tests. The original size has no upper limit.
    return r.minX() >= 0 && r.minY() >= 0 && r.size.width >= 0 && r.size.height >= 0 &&
           r.maxX() <= texture.pixelsWide() && r.maxY() <= texture.pixelsHigh() && s.width >= 0 &&
           s.height >= 0;
}

}  // namespace

FrameSheetUse::FrameSheetUse(FrameSheetUse&& other) noexcept
    : cache_(std::move(other.cache_)), sheet_(std::move(other.sheet_)), load_(other.load_) {
    // A moved-from string has no guaranteed content, so it is cleared explicitly. The zero load
    // keeps the other object's destructor from releasing the hold that has moved here.
    other.sheet_.clear();
    other.load_ = 0;
}

FrameSheetUse& FrameSheetUse::operator=(FrameSheetUse&& other) noexcept {
    // Without this test, assigning a use to itself would release the very hold it should keep.
    if (this == &other) return *this;
    // The old hold must be given back before its fields are overwritten, or its count would never
    // fall. Assigning a fresh use of the same sheet does not drop it: the count goes from 1 to 2
    // in useSheet, then back to 1 here.
    release();
    cache_ = std::move(other.cache_);
    sheet_ = std::move(other.sheet_);
    load_ = other.load_;
    other.sheet_.clear();
    other.load_ = 0;
    return *this;
}

void FrameSheetUse::release() {
    if (load_ == 0) return;
    // The fields are emptied before the cache is called, because dropping frames may run other
    // code; a nested release() then finds load_ at 0 and returns at once.
    const std::uint64_t load = load_;
    const std::string sheet = std::move(sheet_);
    load_ = 0;
    sheet_.clear();
    if (std::shared_ptr<FrameCache*> cache = cache_.lock()) (*cache)->releaseUse(sheet, load);
    cache_.reset();
}

// self_ is the last member and so is destroyed first: a use released while the frames are being
// torn down already finds its weak pointer expired.
FrameCache::~FrameCache() = default;

FrameSheetUse FrameCache::useSheet(const std::string& plistName, const std::string& textureName) {
    if (!isSheetLoaded(plistName) && !loadSheet(plistName, textureName)) return FrameSheetUse();
    // The entry exists by now, since loadSheet creates it with no uses. The count is raised before
    // the use is built, and that use's release takes it down again.
    Sheet& sheet = sheets_[plistName];
    ++sheet.uses;
    return FrameSheetUse(self_, plistName, sheet.load);
}

int FrameCache::sheetUseCount(const std::string& plistName) const {
    auto found = sheets_.find(plistName);
    return found == sheets_.end() ? 0 : found->second.uses;
}

void FrameCache::releaseUse(const std::string& plistName, std::uint64_t load) {
    auto found = sheets_.find(plistName);
    // Removed outright since, perhaps loaded again: that load has its own uses.
    if (found == sheets_.end() || found->second.load != load) return;
    Sheet& sheet = found->second;
    // The count falls even for a sheet loaded for good, so sheetUseCount stays right. Otherwise,
    // of two uses the first release returns here at 1 and the second goes on to the removal.
    if (--sheet.uses > 0 || sheet.forGood) return;
    // This erases the entry that `sheet` refers to, so `sheet` must not be touched afterwards.
    removeSpriteFramesFromFile(plistName);
    TIDE_LOGD(kTag, "released %s", plistName.c_str());
}

bool FrameCache::addSpriteFramesWithFile(const std::string& plistName,
                                         const std::string& textureName) {
    if (!isSheetLoaded(plistName) && !loadSheet(plistName, textureName)) return false;
    // Also applies to a sheet that useSheet loaded earlier: its frames and uses stay, but the last
    // release no longer removes it.
    sheets_[plistName].forGood = true;
    return true;
}

bool FrameCache::loadSheet(const std::string& plistName, const std::string& textureName) {
    std::optional<std::string> text = reader_.readFile(plistName);
    if (!text) return false;

    ParsedSheet sheet;
    std::string error;
    if (!parseSheet(*text, sheet, error)) {
        TIDE_LOGE(kTag, "frame sheet %s rejected: %s", plistName.c_str(), error.c_str());
        return false;
    }

    // A given name is taken as it stands, not relative to the sheet. Otherwise "ui/menu.plist"
    // naming "atlas.png" gives "ui/atlas.png", and naming nothing gives "ui/menu.png".
    std::string texturePath = textureName;
    if (texturePath.empty()) {
        texturePath = sheet.textureFile.empty() ? withPngExtension(plistName)
                                                : folderOf(plistName) + sheet.textureFile;
    }
    Texture* texture = textures_.addImage(texturePath);
    if (!texture) {
        TIDE_LOGE(kTag, "frame sheet %s rejected: no texture %s", plistName.c_str(),
                  texturePath.c_str());
        return false;
    }

    // Frames wait here until every one has passed its check; an early return lets them go with
    // this list and leaves frames_ as it was.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> made;
    for (const ParsedFrame& parsed : sheet.frames) {
        RefPtr<SpriteFrame> frame(new SpriteFrame(texture, parsed.rect, parsed.rotated,
                                                  parsed.offset, parsed.originalSize));
        frame->release();  // the RefPtr keeps the creation reference
        if (!fitsTexture(*frame, *texture)) {
            TIDE_LOGE(kTag, "frame sheet %s rejected: frame '%s' lies outside %s (%d x %d)",
                      plistName.c_str(), parsed.name.c_str(), texturePath.c_str(),
                      texture->pixelsWide(), texture->pixelsHigh());
            return false;
        }
        made.emplace_back(parsed.name, frame);
        // An alias is a further name for the same frame object, not a copy.
        for (const std::string& alias : parsed.aliases) made.emplace_back(alias, frame);
    }

    for (auto& [name, frame] : made) {
        // A new name gets an empty entry here, hence the null test before the log. When one sheet
        // repeats a name, the last frame wins without a log line.
        auto& entry = frames_[name];
        if (entry.frame && entry.sheet != plistName)
            TIDE_LOGD(kTag, "frame %s from %s replaces one from %s", name.c_str(),
                      plistName.c_str(), entry.sheet.empty() ? "code" : entry.sheet.c_str());
        entry.frame = frame;
        entry.sheet = plistName;
    }
    // Counting up before use makes the first load 1, because 0 marks a use that holds nothing.
    sheets_[plistName] = Sheet{++loads_, 0, false};
    TIDE_LOGD(kTag, "loaded %zu frames from %s", sheet.frames.size(), plistName.c_str());
    return true;
}

RefPtr<SpriteFrame> FrameCache::frameOrFile(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return RefPtr<SpriteFrame>(frame);
    Texture* texture = textures_.addImage(name);
    if (!texture) return nullptr;
    // The frame is not stored in frames_, so each call that falls back to the file makes a new
    // frame object.
    RefPtr<SpriteFrame> frame(new SpriteFrame(texture));
    frame->release();  // the RefPtr holds the only reference
    return frame;
}

SpriteFrame* FrameCache::spriteFrameByName(const std::string& name) {
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    // insert reports true only for a new name, which gives one warning per name until
    // resetMissingFrames. A name stays in the set even if its frame is loaded later.
    if (missing_.insert(name).second) TIDE_LOGW(kTag, "missing sprite frame: %s", name.c_str());
    return nullptr;
}

// The pointer is borrowed: the caller must retain the frame to keep it past the entry's removal or
// replacement.
SpriteFrame* FrameCache::findSpriteFrame(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.frame.get();
}

void FrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The empty sheet name marks the frame as added by code, so removing a sheet passes over it
    // and sheetTextures leaves it out.
    frames_[name] = Entry{RefPtr<SpriteFrame>(frame), std::string()};
}

void FrameCache::removeSpriteFrames() {
    // loads_ is not reset, so a use from before this call can never match a sheet loaded again
    // later.
    frames_.clear();
    sheets_.clear();
}

void FrameCache::removeSpriteFramesFromFile(const std::string& plistName) {
    // erase returns the next entry, so the iterator advances by hand only when nothing was erased.
    // A frame that this sheet had replaced does not come back.
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second.sheet == plistName)
            it = frames_.erase(it);
        else
            ++it;
    }
    sheets_.erase(plistName);
}

std::vector<const Texture*> FrameCache::sheetTextures() const {
    // The set only filters repeats; the result follows the order of the frame names. The pointers
    // are borrowed from the frames, so they are for use while those frames live.
    std::set<const Texture*> seen;
    std::vector<const Texture*> out;
    for (const auto& [name, entry] : frames_)
        if (!entry.sheet.empty() && entry.frame && entry.frame->texture() &&
            seen.insert(entry.frame->texture()).second)
            out.push_back(entry.frame->texture());
    return out;
}

}  // namespace tide
