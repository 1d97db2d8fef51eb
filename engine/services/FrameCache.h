#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/SpriteFrame.h"

namespace tide {

class FrameCache;
class ResourceReader;
class TextureCache;

// One screen's hold on a frame sheet, made by FrameCache::useSheet. While any
// use of a sheet lives, its frames stay in the cache; when the last use goes,
// the frames the sheet added are dropped and the sheet is forgotten, so a
// screen that is released takes away only what no one else uses. A screen
// keeps its uses as members, so they go when the screen goes, after the next
// screen has taken its own: two screens of one sheet share it across the
// change.
//
// Move-only; a moved-from or default-made use holds nothing. Releasing after
// the cache has gone, or after the sheet was removed outright
// (removeSpriteFrames, removeSpriteFramesFromFile), does nothing. Main thread
// only; may be released from any call-back.
class FrameSheetUse {
  public:
    FrameSheetUse() = default;
    ~FrameSheetUse() { release(); }
    FrameSheetUse(FrameSheetUse&& other) noexcept;
    FrameSheetUse& operator=(FrameSheetUse&& other) noexcept;
    FrameSheetUse(const FrameSheetUse&) = delete;
    FrameSheetUse& operator=(const FrameSheetUse&) = delete;

    // Whether the use holds a sheet (false when the sheet could not be loaded).
    explicit operator bool() const { return load_ != 0; }
    // The sheet's resource name; empty when the use holds nothing.
    const std::string& sheet() const { return sheet_; }
    // Lets go of the sheet now; the use holds nothing afterwards.
    void release();

  private:
    friend class FrameCache;
    FrameSheetUse(std::weak_ptr<FrameCache*> cache, std::string sheet, std::uint64_t load)
        : cache_(std::move(cache)), sheet_(std::move(sheet)), load_(load) {}

    std::weak_ptr<FrameCache*> cache_;
    std::string sheet_;
    std::uint64_t load_ = 0;  // which load of the sheet this use holds; 0: none
};

// Named sprite frames, mostly from frame sheets: a property-list file that
// cuts one texture into named frames. Reads the usual sheet formats 0 to 3
// (format 2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated",
// "sourceSize" "{w,h}"; format 3: "textureRect", "spriteOffset",
// "spriteSourceSize", "textureRotated", "aliases"). A sheet is taken whole or
// not at all.
//
// Screens take their sheets with useSheet and hold the returned use; the
// sheet stays while one of its uses lives. A sheet loaded with
// addSpriteFramesWithFile instead stays until it is removed. The cache holds
// one reference to each frame and frames retain their textures, so a frame
// still shown by a sprite or held by an animation stays valid after its
// sheet has gone. Main thread only.
class FrameCache {
  public:
    // Both are borrowed and must outlive the cache.
    FrameCache(TextureCache& textures, ResourceReader& reader)
        : textures_(textures), reader_(reader) {}
    // Uses still alive hold nothing afterwards.
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // Loads the sheet as addSpriteFramesWithFile does, unless it is loaded
    // already (then it is shared as it is, whatever `textureName`), and
    // returns a use that keeps it. A sheet that cannot be loaded is logged and
    // gives an empty use (false), which holds nothing.
    [[nodiscard]] FrameSheetUse useSheet(const std::string& plistName,
                                         const std::string& textureName = "");
    // How many uses of the sheet are alive.
    int sheetUseCount(const std::string& plistName) const;

    // The frame called `name` from a loaded sheet, else the whole picture file
    // of that name (not cached as a frame); null when neither exists (the
    // missing file is counted by the resource reader). For pictures that the
    // game names the same way whether they sit in a sheet or in their own file.
    RefPtr<SpriteFrame> frameOrFile(const std::string& name);

    // Loads every frame of the sheet `plistName` (a resource name) for good:
    // it stays, whatever its uses do, until it is removed. The texture is
    // `textureName` when given, else the sheet's own texture file name taken
    // relative to the sheet's folder, else the sheet's name with ".png". A
    // sheet already loaded is not read again (true). A missing, malformed or
    // out-of-bounds sheet, or a missing texture, is logged and adds nothing
    // (false). Frames replace same-named frames already held.
    bool addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName = "");

    // The frame called `name`, or nullptr: a missing frame is logged once per
    // name and counted (a running game must keep the count at zero).
    SpriteFrame* spriteFrameByName(const std::string& name);
    // Like spriteFrameByName, but a miss is neither logged nor counted.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    // Holds `frame` (retained; null ignored) under `name`, replacing any frame there.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Drops every frame and forgets every sheet (purge), for the engine's
    // own end: screens let go of their sheets through their uses, which hold
    // nothing afterwards. Frames retained elsewhere live on.
    void removeSpriteFrames();
    // Drops the frames that the sheet added (not those replaced since by
    // another sheet or by addSpriteFrame) and forgets the sheet, uses or not.
    void removeSpriteFramesFromFile(const std::string& plistName);
    bool isSheetLoaded(const std::string& plistName) const { return sheets_.count(plistName) > 0; }
    size_t frameCount() const { return frames_.size(); }
    // The pictures of the frames loaded from sheets, each once.
    std::vector<const Texture*> sheetTextures() const;

    // Distinct frame names asked for and not found since the last reset.
    size_t missingFrameCount() const { return missing_.size(); }
    const std::set<std::string>& missingFrameNames() const { return missing_; }
    void resetMissingFrames() { missing_.clear(); }

  private:
    friend class FrameSheetUse;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // the sheet that added it; empty for addSpriteFrame
    };
    struct Sheet {
        std::uint64_t load = 0;  // tells this load from a later one of the same sheet
        int uses = 0;
        bool forGood = false;  // loaded by addSpriteFramesWithFile
    };

    // Reads the sheet and adds its frames; false (logged) when it cannot.
    bool loadSheet(const std::string& plistName, const std::string& textureName);
    void releaseUse(const std::string& plistName, std::uint64_t load);

    TextureCache& textures_;
    ResourceReader& reader_;
    std::map<std::string, Entry> frames_;
    std::map<std::string, Sheet> sheets_;
    std::set<std::string> missing_;
    std::uint64_t loads_ = 0;
    // Uses reach the cache through this; it expires with the cache.
    std::shared_ptr<FrameCache*> self_ = std::make_shared<FrameCache*>(this);
};

}  // namespace tide
