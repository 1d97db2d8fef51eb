#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/base/Ref.h"
#include "engine/services/SpriteFrame.h"

namespace tide {

class ResourceReader;
class TextureCache;

// Named sprite frames, mostly from frame sheets: a property-list file that
// cuts one texture into named frames. Reads the usual sheet formats 0 to 3
// (format 2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated",
// "sourceSize" "{w,h}"; format 3: "textureRect", "spriteOffset",
// "spriteSourceSize", "textureRotated", "aliases"). A sheet is taken whole or
// not at all. The cache holds one reference to each frame; frames retain
// their textures. Main thread only.
class FrameCache {
  public:
    // Both are borrowed and must outlive the cache.
    FrameCache(TextureCache& textures, ResourceReader& reader)
        : textures_(textures), reader_(reader) {}
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // The frame called `name` from a loaded sheet, else the whole picture file
    // of that name (not cached as a frame); null when neither exists (the
    // missing file is counted by the resource reader). For pictures that the
    // game names the same way whether they sit in a sheet or in their own file.
    RefPtr<SpriteFrame> frameOrFile(const std::string& name);

    // Loads every frame of the sheet `plistName` (a resource name). The
    // texture is `textureName` when given, else the sheet's own texture file
    // name taken relative to the sheet's folder, else the sheet's name with
    // ".png". A sheet already loaded is not read again (true). A missing,
    // malformed or out-of-bounds sheet, or a missing texture, is logged and
    // adds nothing (false). Frames replace same-named frames already held.
    bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName = "");

    // The frame called `name`, or nullptr: a missing frame is logged once per
    // name and counted (a running game must keep the count at zero).
    SpriteFrame* spriteFrameByName(const std::string& name);
    // Like spriteFrameByName, but a miss is neither logged nor counted.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    // Holds `frame` (retained; null ignored) under `name`, replacing any frame there.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Drops every frame and forgets every sheet (purge). Frames retained
    // elsewhere live on.
    void removeSpriteFrames();
    // Drops the frames that the sheet added (not those replaced since by
    // another sheet or by addSpriteFrame) and forgets the sheet.
    void removeSpriteFramesFromFile(const std::string& plistName);
    bool isSheetLoaded(const std::string& plistName) const { return sheets_.count(plistName) > 0; }
    size_t frameCount() const { return frames_.size(); }

    // Distinct frame names asked for and not found since the last reset.
    size_t missingFrameCount() const { return missing_.size(); }
    const std::set<std::string>& missingFrameNames() const { return missing_; }
    void resetMissingFrames() { missing_.clear(); }

  private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // the sheet that added it; empty for addSpriteFrame
    };

    TextureCache& textures_;
    ResourceReader& reader_;
    std::map<std::string, Entry> frames_;
    std::set<std::string> sheets_;
    std::set<std::string> missing_;
};

}  // namespace tide
