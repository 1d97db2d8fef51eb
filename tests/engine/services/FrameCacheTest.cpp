/*
 * Writes small plist sheets and PNG textures into a temporary asset folder, loads them through the
 * frame cache and checks the frames, textures and log lines that result. String helpers build a
 * frame entry or a whole sheet, and the fixture chains a reader, a texture cache and a frame
 * cache. The tests cover the sheet formats, rejection of a bad sheet as a whole, missing frames,
 * and how long sheets and frames live. Several of them overwrite a loaded sheet with garbage: a
 * later load that succeeds did not read the file again, and one that fails did.
 */
#include "engine/services/FrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/ImageCodec.h"
#include "engine/services/ResourceReader.h"
#include "engine/services/TextureCache.h"
#include "support/SolidPicture.h"
#include "support/TempAssets.h"
#include "support/WarningLog.h"

namespace tide {
namespace {

namespace fs = std::filesystem;

// Opens the plist and its root dict, which kTail closes, so whatever stands between the two must
// be pairs of key and value.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";
const char* const kTail = "</dict>\n</plist>\n";

// A whole sheet: `frames` is the body of the frames dict.
std::string sheet(const std::string& frames, int format = 2,
                  const std::string& textureFile = "sheet.png") {
    // The format number comes after the frames, so the keys of a frame cannot be interpreted until
    // the metadata has been found as well. The stated size matches the 128 by 64 test textures.
    return std::string(kHead) + "<key>frames</key>\n<dict>\n" + frames +
           "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>" +
           std::to_string(format) + "</integer>\n<key>size</key><string>{128,64}</string>\n" +
           "<key>textureFileName</key><string>" + textureFile + "</string>\n</dict>\n" + kTail;
}

std::string format2Frame(const std::string& name, const std::string& rect, bool rotated,
                         const std::string& offset, const std::string& source) {
    // The values go in unchecked, which lets the tests pass broken rectangles and sizes.
    // sourceColorRect is the same in every frame, and no test here looks at it.
    return "<key>" + name + "</key>\n<dict>\n<key>frame</key><string>" + rect +
           "</string>\n<key>offset</key><string>" + offset + "</string>\n<key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") +
           "\n<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>\n"
           "<key>sourceSize</key><string>" +
           source + "</string>\n</dict>\n";
}

// Gives each test an empty frame cache over a fresh asset folder with two textures of equal size,
// so that only their names tell them apart.
class FrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops the setup if there is no temporary folder, before any path is built from it.
        ASSERT_FALSE(assets_.dir().empty());
        // With the folder as a search path, the tests can name assets relative to it, such as
        // bomb/sheet.png.
        reader_.addSearchPath(assets_.dir());
        const PixelBuffer sheetPixels = test::solidPicture(128, 64, {255, 255, 255, 255});
        // The folder must exist before the PNG files are written into it.
        fs::create_directories(path("bomb"));
        ASSERT_TRUE(writePng(sheetPixels, path("bomb/sheet.png")));
        ASSERT_TRUE(writePng(sheetPixels, path("bomb/other.png")));
    }

    std::string path(const std::string& name) const { return assets_.path(name); }
    void write(const std::string& name, const std::string& text) { assets_.text(name, text); }

    // First, so it outlives the caches and hears what they log as they go.
    test::WarningLog lines_;
    test::TempAssets assets_;
    // The order matters from here on: the texture cache is built with the reader, and the frame
    // cache with both. Destruction runs the other way round, so each of them goes before what it
    // was built with.
    ResourceReader reader_;
    TextureCache textures_{reader_};
    FrameCache frames_{textures_, reader_};
};

TEST_F(FrameCacheTest, ReadsEveryFieldOfEachSheetFormat) {
    struct Expected {
        const char* name;
        Rect rect;
        bool rotated;
        // Offsets may be negative or fractional, and must come through unchanged.
        Vec2 offset;
        Size source;
    };
    struct Case {
        const char* label;
        std::string plist;
        std::vector<Expected> frames;
    };
    // The formats name the same facts differently. Format 3 has its own key names, and an alias
    // becomes a second frame with the same values. Format 1 may leave out the rotation, which then
    // means upright. Format 0 gives plain numbers, and a negative original width of -20 is read as
    // 20.
    const std::vector<Case> cases = {
        {"format 2",
         sheet(format2Frame("cry11.png", "{{2,2},{60,60}}", false, "{0,0}", "{60,60}") +
               // Fits only turned: upright it would pass the bottom edge.
               format2Frame("blast_01.png", "{{64,30},{20,40}}", true, "{-1.5,2}", "{26,44}")),
         {{"cry11.png", Rect(2, 2, 60, 60), false, Vec2(0, 0), Size(60, 60)},
          {"blast_01.png", Rect(64, 30, 20, 40), true, Vec2(-1.5f, 2), Size(26, 44)}}},
        {"format 3 with aliases",
         sheet("<key>duck.png</key><dict>"
               "<key>aliases</key><array><string>duck_alias.png</string></array>"
               "<key>spriteOffset</key><string>{1,-1}</string>"
               "<key>spriteSize</key><string>{30,20}</string>"
               "<key>spriteSourceSize</key><string>{32,24}</string>"
               "<key>textureRect</key><string>{{90,4},{30,20}}</string>"
               "<key>textureRotated</key><true/></dict>",
               3),
         {{"duck.png", Rect(90, 4, 30, 20), true, Vec2(1, -1), Size(32, 24)},
          {"duck_alias.png", Rect(90, 4, 30, 20), true, Vec2(1, -1), Size(32, 24)}}},
        {"format 1 without rotation key",
         sheet("<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
               "<key>offset</key><string>{0,0}</string>"
               "<key>sourceSize</key><string>{10,10}</string></dict>",
               1),
         {{"a.png", Rect(0, 0, 8, 8), false, Vec2(0, 0), Size(10, 10)}}},
        {"format 0 numbers",
         sheet("<key>b.png</key><dict><key>x</key><integer>10</integer>"
               "<key>y</key><integer>12</integer><key>width</key><real>14</real>"
               "<key>height</key><real>16.5</real><key>offsetX</key><real>-2</real>"
               "<key>offsetY</key><real>3</real><key>originalWidth</key><integer>-20</integer>"
               "<key>originalHeight</key><integer>22</integer></dict>",
               0),
         {{"b.png", Rect(10, 12, 14, 16.5f), false, Vec2(-2, 3), Size(20, 22)}}},
        {"optional keys default to the untrimmed frame",
         sheet("<key>c.png</key><dict><key>frame</key><string>{{4,4},{9,7}}</string></dict>"),
         {{"c.png", Rect(4, 4, 9, 7), false, Vec2(0, 0), Size(9, 7)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one path. Without this removal the sheet would still count as loaded and
        // the next text would not be read.
        frames_.removeSpriteFrames();
        write("bomb/newBomb.plist", c.plist);
        ASSERT_TRUE(frames_.addSpriteFramesWithFile("bomb/newBomb.plist"));
        // Aliases count as frames of their own, so the duck sheet gives two.
        EXPECT_EQ(frames_.frameCount(), c.frames.size());
        // The texture is named sheet.png in the metadata, and its key gets the folder of the plist
        // in front.
        Texture* sheetTexture = textures_.textureForKey("bomb/sheet.png");
        ASSERT_NE(sheetTexture, nullptr) << "texture named by the sheet, next to the sheet";
        for (const Expected& e : c.frames) {
            SCOPED_TRACE(e.name);
            SpriteFrame* f = frames_.spriteFrameByName(e.name);
            ASSERT_NE(f, nullptr);
            // All frames of a sheet share one texture object, so the pointers are compared.
            EXPECT_EQ(f->texture(), sheetTexture);
            EXPECT_EQ(f->rect(), e.rect);
            EXPECT_EQ(f->rotated(), e.rotated);
            EXPECT_EQ(f->offset(), e.offset);
            EXPECT_EQ(f->originalSize(), e.source);
        }
    }
    EXPECT_EQ(frames_.missingFrameCount(), 0u);
    // A valid sheet must load without any warning, even when optional keys are left out.
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FrameCacheTest, RotatedFrameCoversTurnedRegion) {
    SpriteFrame* f = nullptr;
    // This plist lies in the asset root, so it names the texture with its folder.
    write("s.plist", sheet(format2Frame("r.png", "{{64,30},{20,40}}", true, "{0,0}", "{20,40}"), 2,
                           "bomb/sheet.png"));
    ASSERT_TRUE(frames_.addSpriteFramesWithFile("s.plist"));
    f = frames_.spriteFrameByName("r.png");
    ASSERT_NE(f, nullptr);
    // rect() keeps the upright size of 20 by 40, while the region in the texture swaps the sides
    // to 40 by 20 from the same corner.
    EXPECT_EQ(f->regionInTexture(), Rect(64, 30, 40, 20));
}

TEST_F(FrameCacheTest, GivenTextureNameWinsOverTheSheetsOwn) {
    // The sheet names a texture that does not exist. With the missing count still at 0 at the end,
    // that name was not even tried.
    write("bomb/newBomb1.plist",
          sheet(format2Frame("x.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), 2, "missing.png"));
    ASSERT_TRUE(frames_.addSpriteFramesWithFile("bomb/newBomb1.plist", "bomb/other.png"));
    EXPECT_EQ(frames_.spriteFrameByName("x.png")->texture(),
              textures_.textureForKey("bomb/other.png"));
    EXPECT_EQ(reader_.missingCount(), 0u);
}

TEST_F(FrameCacheTest, MalformedSheetsAddNothing) {
    // A valid frame put before the faulty one, so that a loader adding frames as it reads them
    // would be caught.
    const std::string good = format2Frame("good.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}");
    struct Case {
        const char* label;
        // The edge cases rest on the 128 by 64 texture. A frame at x 100 and 40 wide ends at 140,
        // past the right edge. The rotated one at y 30 would end at 40 upright, but turned it is
        // 40 high and ends at 70, past the bottom.
        std::string plist;
    } cases[] = {
        {"empty file", ""},
        {"not xml", "{{0,0},{4,4}}"},
        {"unclosed xml", sheet(good).substr(0, 200)},
        {"wrong root", "<dict><key>frames</key><dict/></dict>"},
        {"no frames", std::string(kHead) + "<key>other</key><dict/>" + kTail},
        {"frames not a dict", std::string(kHead) + "<key>frames</key><string>x</string>" + kTail},
        {"key without value", sheet(good + "<key>lonely.png</key>")},
        {"frame not a dict", sheet(good + "<key>s.png</key><string>{{0,0},{1,1}}</string>")},
        {"frame without rectangle", sheet(good + "<key>s.png</key><dict/>")},
        {"short rectangle",
         sheet(good + format2Frame("s.png", "{{0,0},{4}}", false, "{0,0}", "{4,4}"))},
        {"text after rectangle",
         sheet(good + format2Frame("s.png", "{{0,0},{4,4}}junk", false, "{0,0}", "{4,4}"))},
        {"nan offset",
         sheet(good + format2Frame("s.png", "{{0,0},{4,4}}", false, "{nan,0}", "{4,4}"))},
        {"bad source size",
         sheet(good + format2Frame("s.png", "{{0,0},{4,4}}", false, "{0,0}", "4x4"))},
        {"rotation as text",
         sheet(good + "<key>s.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                      "<key>rotated</key><string>yes</string></dict>")},
        {"unknown format", sheet(good, 7)},
        {"past the right edge",
         sheet(good + format2Frame("s.png", "{{100,0},{40,10}}", false, "{0,0}", "{40,10}"))},
        {"rotated past the bottom",
         sheet(good + format2Frame("s.png", "{{0,30},{40,10}}", true, "{0,0}", "{40,10}"))},
        {"negative origin",
         sheet(good + format2Frame("s.png", "{{-1,0},{4,4}}", false, "{0,0}", "{4,4}"))},
        {"bad alias list",
         sheet(good + "<key>s.png</key><dict><key>textureRect</key><string>{{0,0},{4,4}}"
                      "</string><key>aliases</key><string>t.png</string></dict>",
               3)},
        {"texture missing", sheet(good, 2, "nothere.png")},
    };
    write("bomb/keep.plist",
          sheet(format2Frame("kept.png", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}")));
    // Loaded first, so that each rejection can be checked for side effects on a sheet that is
    // already there.
    ASSERT_TRUE(frames_.addSpriteFramesWithFile("bomb/keep.plist"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The same path serves all cases. That works because a rejected sheet is not remembered as
        // loaded, so the file is read again each time.
        write("bomb/bad.plist", c.plist);
        // Cleared for each case, or the warning of an earlier one would satisfy the check below.
        lines_.clear();
        EXPECT_FALSE(frames_.addSpriteFramesWithFile("bomb/bad.plist"));
        EXPECT_FALSE(lines_.empty()) << "the rejection is logged";
        EXPECT_FALSE(frames_.isSheetLoaded("bomb/bad.plist"));
        EXPECT_EQ(frames_.frameCount(), 1u) << "not even the good frame is added";
        EXPECT_EQ(frames_.findSpriteFrame("good.png"), nullptr);
        EXPECT_NE(frames_.findSpriteFrame("kept.png"), nullptr) << "other sheets are untouched";
    }
    EXPECT_FALSE(frames_.addSpriteFramesWithFile("bomb/absent.plist"));
    // A sheet that cannot be found is also recorded by the reader under the name that was asked
    // for.
    EXPECT_EQ(reader_.missingNames().count("bomb/absent.plist"), 1u);
}

TEST_F(FrameCacheTest, MissingFrameIsLoggedAndCountedOncePerName) {
    EXPECT_EQ(frames_.spriteFrameByName("biaoqing3_2.png"), nullptr);
    EXPECT_EQ(frames_.spriteFrameByName("biaoqing3_2.png"), nullptr);
    EXPECT_EQ(frames_.spriteFrameByName("cry33.png"), nullptr);
    // findSpriteFrame is the quiet lookup: a miss is neither logged nor counted. That leaves two
    // names, one of them asked for twice, and two log lines.
    EXPECT_EQ(frames_.findSpriteFrame("quiet.png"), nullptr);
    EXPECT_EQ(frames_.missingFrameCount(), 2u);
    EXPECT_EQ(lines_.size(), 2u);
    frames_.resetMissingFrames();
    EXPECT_EQ(frames_.missingFrameCount(), 0u);
}

TEST_F(FrameCacheTest, SheetIsReadOnceUntilRemoved) {
    // Both sheets define shared.png with different rectangles, so the rectangle tells whose frame
    // is in the cache.
    write("a.plist", sheet(format2Frame("a1.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}") +
                               format2Frame("shared.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"),
                           2, "bomb/sheet.png"));
    write("b.plist", sheet(format2Frame("b1.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}") +
                               format2Frame("shared.png", "{{8,8},{4,4}}", false, "{0,0}", "{4,4}"),
                           2, "bomb/other.png"));
    ASSERT_TRUE(frames_.addSpriteFramesWithFile("a.plist"));
    write("a.plist", "garbage");
    EXPECT_TRUE(frames_.addSpriteFramesWithFile("a.plist")) << "already loaded: not read again";
    ASSERT_TRUE(frames_.addSpriteFramesWithFile("b.plist"));
    EXPECT_EQ(frames_.findSpriteFrame("shared.png")->rect(), Rect(8, 8, 4, 4)) << "later wins";

    // Removing a sheet drops the frames that still belong to it. The shared name passed to b when
    // b was loaded, so it must stay.
    frames_.removeSpriteFramesFromFile("a.plist");
    EXPECT_EQ(frames_.findSpriteFrame("a1.png"), nullptr);
    EXPECT_NE(frames_.findSpriteFrame("shared.png"), nullptr) << "replaced by b, so b's to drop";
    EXPECT_NE(frames_.findSpriteFrame("b1.png"), nullptr);
    EXPECT_FALSE(frames_.isSheetLoaded("a.plist"));
    EXPECT_FALSE(frames_.addSpriteFramesWithFile("a.plist")) << "read again after removal";
}

TEST_F(FrameCacheTest, PurgeDropsFramesButHeldOnesStayValid) {
    write("bomb/newBomb.plist",
          sheet(format2Frame("f.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}")));
    ASSERT_TRUE(frames_.addSpriteFramesWithFile("bomb/newBomb.plist"));
    // A reference of the test's own, which must outlast the purge below.
    RefPtr<SpriteFrame> held = frames_.spriteFrameByName("f.png");
    ASSERT_TRUE(held);

    // Without a rectangle the frame covers the whole texture, 128 by 64.
    auto* manual = new SpriteFrame(textures_.addImage("bomb/other.png"));
    frames_.addSpriteFrame(manual, "manual.png");
    // Gives up the reference that came with new. The cache holds its own from addSpriteFrame, so
    // the frame lives on under its name.
    manual->release();
    EXPECT_EQ(frames_.findSpriteFrame("manual.png")->rect(), Rect(0, 0, 128, 64));

    frames_.removeSpriteFrames();
    EXPECT_EQ(frames_.frameCount(), 0u);
    EXPECT_FALSE(frames_.isSheetLoaded("bomb/newBomb.plist"));
    // Drops the textures that nothing else holds. other.png was held by the manual frame alone,
    // which went with the purge, while sheet.png is still held through the frame kept above.
    textures_.removeUnused();
    EXPECT_EQ(textures_.textureForKey("bomb/other.png"), nullptr);
    ASSERT_NE(textures_.textureForKey("bomb/sheet.png"), nullptr) << "the held frame keeps it";
    EXPECT_EQ(held->texture()->pixelsWide(), 128);
    // The cache has let go of its reference, so the test's own is the last one.
    EXPECT_EQ(held->referenceCount(), 1u);
}

// A sheet of the one frame `frame`, cut from the test texture.
std::string oneFrameSheet(const std::string& frame) {
    // The tests write this sheet to the asset root, so the texture is named with its folder.
    return sheet(format2Frame(frame, "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), 2,
                 "bomb/sheet.png");
}

TEST_F(FrameCacheTest, UsesOfOneSheetShareItAndTheLastToGoDropsItsFrames) {
    write("a.plist", oneFrameSheet("a1.png"));
    // The first use loads the sheet. Later uses of the same name add to its count, and the sheet
    // is unloaded when the count falls back to 0.
    FrameSheetUse first = frames_.useSheet("a.plist");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.sheet(), "a.plist");
    write("a.plist", "garbage");
    FrameSheetUse second = frames_.useSheet("a.plist");
    ASSERT_TRUE(second) << "already loaded: shared, not read again";
    EXPECT_EQ(frames_.sheetUseCount("a.plist"), 2);
    // A frame somebody still shows, held apart from any use of its sheet.
    RefPtr<SpriteFrame> shown = frames_.spriteFrameByName("a1.png");
    ASSERT_TRUE(shown);

    first.release();
    EXPECT_FALSE(first);
    first.release();  // a second release does nothing
    EXPECT_EQ(frames_.sheetUseCount("a.plist"), 1);
    EXPECT_NE(frames_.findSpriteFrame("a1.png"), nullptr) << "the other use keeps it";
    {
        // The move takes over the use and leaves second empty. The end of the block then destroys
        // the last use, and with it goes the sheet.
        FrameSheetUse moved = std::move(second);
        EXPECT_FALSE(second);
        EXPECT_EQ(frames_.sheetUseCount("a.plist"), 1) << "moving is no new use";
    }
    EXPECT_FALSE(frames_.isSheetLoaded("a.plist"));
    EXPECT_EQ(frames_.findSpriteFrame("a1.png"), nullptr);
    EXPECT_EQ(frames_.sheetUseCount("a.plist"), 0);
    // A frame still shown lives on with its texture.
    textures_.removeUnused();
    EXPECT_NE(textures_.textureForKey("bomb/sheet.png"), nullptr);
    // The cache has dropped the frame, so this reference alone keeps it and its texture alive.
    EXPECT_EQ(shown->referenceCount(), 1u);

    // The next use reads the file again.
    EXPECT_FALSE(frames_.useSheet("a.plist"));
    // A use that failed to load its sheet is empty and must not be counted.
    EXPECT_EQ(frames_.sheetUseCount("a.plist"), 0);
}

TEST_F(FrameCacheTest, AssigningAUseLetsGoOfTheSheetItHeld) {
    write("a.plist", oneFrameSheet("a1.png"));
    write("b.plist", oneFrameSheet("b1.png"));
    FrameSheetUse use = frames_.useSheet("a.plist");
    // The right side is evaluated first, so b is loaded before the use of a is let go. As that was
    // the only use, a is unloaded.
    use = frames_.useSheet("b.plist");
    EXPECT_EQ(use.sheet(), "b.plist");
    EXPECT_FALSE(frames_.isSheetLoaded("a.plist"));
    EXPECT_TRUE(frames_.isSheetLoaded("b.plist"));
    // Assigning an empty use is another way to release the sheet.
    use = FrameSheetUse();
    EXPECT_FALSE(frames_.isSheetLoaded("b.plist"));
}

TEST_F(FrameCacheTest, UsesNeverDropASheetLoadedForGoodOrLoadedAgainAfterARemoval) {
    write("a.plist", oneFrameSheet("a1.png"));
    struct Case {
        // The label names the case in the trace. The step itself is a plain function pointer, so
        // the lambdas cannot capture and are handed the cache and the second use as arguments.
        const char* label;
        // Runs with the first use alive; returns whether the sheet must stay
        // once that use has gone.
        bool (*between)(FrameCache& frames, FrameSheetUse& later);
    } cases[] = {
        {"loaded for good as well",
         [](FrameCache& frames, FrameSheetUse&) {
             // The sheet is already loaded through the first use. Asking for it directly as well
             // makes it permanent, so the end of that use must not unload it.
             return frames.addSpriteFramesWithFile("a.plist");
         }},
        {"purged, then used again",
         [](FrameCache& frames, FrameSheetUse& later) {
             // The purge ends the load that the first use belongs to, and the next line starts a
             // new one. When the first use goes, it must not count against the new load, though
             // the name is the same.
             frames.removeSpriteFrames();
             later = frames.useSheet("a.plist");
             return static_cast<bool>(later);
         }},
        {"removed, then loaded again by another use",
         [](FrameCache& frames, FrameSheetUse& later) {
             // The same situation, reached by removing the single sheet instead of purging the
             // whole cache.
             frames.removeSpriteFramesFromFile("a.plist");
             later = frames.useSheet("a.plist");
             return static_cast<bool>(later);
         }},
        {"purged and left so",
         [](FrameCache& frames, FrameSheetUse&) {
             // Nothing is loaded when the first use goes, and its release must neither fail nor
             // bring the sheet back.
             frames.removeSpriteFrames();
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the previous case left behind, above all the sheet that was loaded for good.
        frames_.removeSpriteFrames();
        // Declared outside the block, so that it is still alive when the first use ends.
        FrameSheetUse later;
        bool stays = false;
        {
            FrameSheetUse first = frames_.useSheet("a.plist");
            ASSERT_TRUE(first);
            stays = c.between(frames_, later);
        }
        // Checked after the block, when the first use has gone and only later may still hold the
        // sheet.
        EXPECT_EQ(frames_.isSheetLoaded("a.plist"), stays);
        EXPECT_EQ(frames_.findSpriteFrame("a1.png") != nullptr, stays);
        // A sheet loaded for good stays although nobody uses it, so here the count is 0 while the
        // sheet is loaded.
        EXPECT_EQ(frames_.sheetUseCount("a.plist"), later ? 1 : 0);
    }
}

TEST_F(FrameCacheTest, AUseOfAMissingSheetHoldsNothingAndAUseMayOutliveItsCache) {
    FrameSheetUse missing = frames_.useSheet("bomb/absent.plist");
    EXPECT_FALSE(missing);
    // A failed use does not keep the name it was asked for.
    EXPECT_TRUE(missing.sheet().empty());
    EXPECT_EQ(reader_.missingNames().count("bomb/absent.plist"), 1u);
    EXPECT_EQ(frames_.sheetUseCount("bomb/absent.plist"), 0);

    write("a.plist", oneFrameSheet("a1.png"));
    // A cache of its own, because the fixture's lives until the end of the test and this one has
    // to go before the use does.
    auto cache = std::make_unique<FrameCache>(textures_, reader_);
    FrameSheetUse outliving = cache->useSheet("a.plist");
    ASSERT_TRUE(outliving);
    // The use is still alive here, so it must be able to tell that its cache has gone instead of
    // calling into it.
    cache.reset();
    outliving.release();  // the cache has gone: nothing to tell
    EXPECT_FALSE(outliving);
}

}  // namespace
}  // namespace tide
