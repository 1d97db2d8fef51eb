/*
 * Tests that a texture cache turns image files and raw pixel arrays into shared textures, and that
 * the codec beneath it refuses bad input. Most tests write small generated pictures into a
 * temporary asset folder, request them by relative name through the cache, which finds them via a
 * reader searching that folder, then compare sizes, pixels, reference counts and logged warnings.
 * The cache has a size-only mode, used unless a test switches it, and a decoding mode that keeps
 * pixels. Returned raw pointers are borrowed from the cache, so a test that needs a texture past
 * its removal retains it first.
 */
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/ImageCodec.h"
#include "engine/services/ResourceReader.h"
#include "support/LogCapture.h"
#include "support/TempAssets.h"
#include "support/TempFolder.h"
#include "support/WarningLog.h"

namespace tide {
namespace {

namespace fs = std::filesystem;

// Each pixel depends on its position, so swapped axes or shifted rows change the data. The widest
// picture here is 37 pixels, making the largest red value 36 * 7 = 252, so no channel wraps
// around.
PixelBuffer gradient(int w, int h) {
    PixelBuffer p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p.rgba[p.offset(x, y)];
            px[0] = static_cast<uint8_t>(x * 7);
            px[1] = static_cast<uint8_t>(y * 5);
            px[2] = 200;
            // The left column is fully transparent yet keeps blue at 200, so a codec that drops
            // alpha or clears the colour of invisible pixels fails the exact comparison.
            px[3] = static_cast<uint8_t>(x == 0 ? 0 : 255);
        }
    return p;
}

// A new fixture is built for each test, so texture and missing-name counts start from zero.
class TextureCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(assets_.dir().empty());
        fs::create_directories(path("ui"));
        reader_.addSearchPath(assets_.dir());
    }

    std::string path(const std::string& name) const { return assets_.path(name); }
    void writeBytes(const std::string& name, const std::string& bytes) {
        assets_.text(name, bytes);
    }

    // First, so it outlives the caches and hears what they log as they go.
    test::WarningLog lines_;
    test::TempAssets assets_;
    ResourceReader reader_;
    // Takes reader_ at construction, so it has to be declared after it; members are destroyed in
    // reverse, which also ends the cache before its reader.
    TextureCache cache_{reader_};
};

TEST_F(TextureCacheTest, SizesComeFromPngAndJpegHeaders) {
    // Width and height differ in each picture, so returning them swapped would be noticed.
    ASSERT_TRUE(writePng(gradient(37, 21), path("ui/a.png")));
    ASSERT_TRUE(writeJpeg(gradient(30, 18), path("ui/b.jpg")));
    // A PNG under another extension is still sized from its header.
    ASSERT_TRUE(writePng(gradient(5, 9), path("ui/c.img")));

    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"ui/a.png", 37, 21}, {"ui/b.jpg", 30, 18}, {"ui/c.img", 5, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture* t = cache_.addImage(c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixelsWide(), c.w);
        EXPECT_EQ(t->pixelsHigh(), c.h);
        EXPECT_EQ(t->contentSize(), Size(c.w, c.h));
        EXPECT_EQ(t->name(), c.name);
        EXPECT_EQ(t->fullPath(), path(c.name));
        EXPECT_EQ(t->pixels(), nullptr) << "size-only mode keeps no pixels";
        EXPECT_EQ(cache_.addImage(c.name), t) << "second request is served from the cache";
    }
    // Six requests were made for three names, so repeats must not add entries.
    EXPECT_EQ(cache_.textureCount(), 3u);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(TextureCacheTest, MissingImageIsCountedOnceAndNeverCrashes) {
    EXPECT_EQ(cache_.addImage("ui/nothere.png"), nullptr);
    EXPECT_EQ(cache_.addImage("ui/nothere.png"), nullptr);
    EXPECT_EQ(cache_.addImage(""), nullptr);
    // Three requests failed, but the repeated name counts once, leaving two.
    EXPECT_EQ(reader_.missingCount(), 2u);
    EXPECT_EQ(reader_.missingNames().count("ui/nothere.png"), 1u);
    EXPECT_EQ(cache_.textureCount(), 0u);
}

TEST_F(TextureCacheTest, UndecodableFilesAreRejectedAndLoggedOnce) {
    const std::string pngSignature("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.png", ""},
        {"text.png", "this is not a picture at all"},
        {"short.png", pngSignature + "\0\0\0\x0dIH"},
        {"notihdr.png", pngSignature + std::string("\0\0\0\x0dIDAT\0\0\0\x10\0\0\0\x10", 16)},
        {"zerowidth.png", pngSignature + std::string("\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x10", 16)},
        {"hugewidth.png", pngSignature + std::string("\0\0\0\x0dIHDR\xff\0\0\0\0\0\0\x10", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.name, c.bytes);
        // Cleared for each file, so the check below cannot pass on a warning left by the previous
        // one.
        lines_.clear();
        EXPECT_EQ(cache_.addImage(c.name), nullptr);
        EXPECT_FALSE(lines_.empty()) << "a broken picture is reported";
        const size_t reported = lines_.size();
        EXPECT_EQ(cache_.addImage(c.name), nullptr);
        EXPECT_EQ(lines_.size(), reported) << "and reported only once";
    }
    EXPECT_EQ(reader_.missingCount(), std::size(cases))
        << "present but unusable counts as missing: the game gets nothing from it";
}

TEST_F(TextureCacheTest, DecodeModeKeepsRgbaPixels) {
    const PixelBuffer source = gradient(12, 7);
    ASSERT_TRUE(writePng(source, path("g.png")));
    // Header sizing cannot see a damaged body; decoding must.
    std::string truncated;
    {
        std::ifstream in(path("g.png"), std::ios::binary);
        truncated.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Signature (8 bytes) and the whole IHDR chunk (25) take 33 bytes, so 40 leaves the size
    // readable but cuts off inside the next chunk.
    writeBytes("broken.png", truncated.substr(0, 40));

    Texture* sizeOnly = cache_.addImage("g.png");
    ASSERT_NE(sizeOnly, nullptr);
    std::optional<PixelBuffer> decoded = cache_.loadPixels(*sizeOnly);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 12);
    EXPECT_EQ(decoded->height, 7);
    EXPECT_EQ(decoded->rgba, source.rgba) << "PNG round trip is lossless, alpha included";
    ASSERT_NE(cache_.addImage("broken.png"), nullptr) << "size-only mode reads the header only";

    // The cache must be emptied before the mode changes, or g.png would be served from its
    // size-only entry without pixels. sizeOnly is not to be used after this.
    cache_.removeAllTextures();
    cache_.setDecodePixels(true);
    Texture* full = cache_.addImage("g.png");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full->pixels(), nullptr);
    EXPECT_EQ(full->pixels()->rgba, source.rgba);
    EXPECT_EQ(cache_.addImage("broken.png"), nullptr);

    // Moves the pixels out, so the texture itself holds none afterwards.
    std::optional<PixelBuffer> taken = full->takePixels();
    ASSERT_TRUE(taken);
    EXPECT_EQ(full->pixels(), nullptr);
    std::optional<PixelBuffer> again = cache_.loadPixels(*full);
    ASSERT_TRUE(again) << "pixels handed to the backend can be decoded afresh";
    EXPECT_EQ(again->rgba, source.rgba);
}

TEST_F(TextureCacheTest, GeneratedTexturesAreCheckedAndReplaceTheirKey) {
    std::vector<uint8_t> rgba(4 * 3 * 4, 255);
    Texture* first = cache_.addTextureFromPixels("label:1", 4, 3, rgba);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isGenerated());
    EXPECT_EQ(first->contentSize(), Size(4, 3));
    ASSERT_NE(first->pixels(), nullptr);
    EXPECT_EQ(cache_.textureForKey("label:1"), first);

    first->retain();  // a sprite still shows the old one
    Texture* second = cache_.addTextureFromPixels("label:1", 2, 1, std::vector<uint8_t>(8, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache_.textureForKey("label:1"), second);
    // The retain made two references; replacing the key dropped the cache's own, leaving the one
    // released below.
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_EQ(first->contentSize(), Size(4, 3));
    first->release();

    // A 4 by 3 picture needs 48 bytes, so 47 and 49 miss by one. The other rows have byte counts
    // that match width * height * 4, even -2 * -2 * 4 = 16, so only the dimension or key check can
    // refuse them.
    struct Bad {
        const char* key;
        int w, h;
        size_t bytes;
    } bad[] = {{"short", 4, 3, 47},
               {"long", 4, 3, 49},
               {"zero", 0, 3, 0},
               {"negative", -2, -2, 16},
               {"", 1, 1, 4}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.key);
        EXPECT_EQ(cache_.addTextureFromPixels(b.key, b.w, b.h, std::vector<uint8_t>(b.bytes)),
                  nullptr);
    }
    EXPECT_EQ(cache_.textureCount(), 1u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    ASSERT_TRUE(writePng(gradient(2, 2), path("kept.png")));
    ASSERT_TRUE(writePng(gradient(3, 3), path("dropped.png")));
    // RefPtr adds a reference beside the cache's, which is what makes removeUnused spare this
    // texture.
    RefPtr<Texture> kept = cache_.addImage("kept.png");
    ASSERT_TRUE(kept);
    ASSERT_NE(cache_.addImage("dropped.png"), nullptr);

    cache_.removeUnused();
    EXPECT_EQ(cache_.textureForKey("kept.png"), kept.get());
    EXPECT_EQ(cache_.textureForKey("dropped.png"), nullptr);

    cache_.removeAllTextures();
    EXPECT_EQ(cache_.textureCount(), 0u);
    EXPECT_EQ(kept->referenceCount(), 1u) << "the holder keeps a live texture";
    // Since kept still holds the old texture, its address cannot be reused, so a different pointer
    // proves a new object.
    EXPECT_NE(cache_.addImage("kept.png"), kept.get()) << "a purged name loads anew";
}

TEST_F(TextureCacheTest, BackendHandleIsReleasedWithTheTexture) {
    int destroyed = 0;
    Texture* t = cache_.addTextureFromPixels("gen", 1, 1, {1, 2, 3, 4});
    ASSERT_NE(t, nullptr);
    static int token;
    // The pointer owns no memory: token merely lends an address, and the deleter counts how often
    // the handle is let go.
    t->setBackendHandle(std::shared_ptr<void>(&token, [&destroyed](void*) { ++destroyed; }));
    EXPECT_EQ(t->backendHandle(), &token);
    cache_.removeAllTextures();
    EXPECT_EQ(destroyed, 1);
}

TEST(ImageCodecTest, WritersRejectInvalidBuffers) {
    PixelBuffer bad;
    bad.width = 3;
    bad.height = 3;
    // Nine pixels need 36 bytes, so this buffer contradicts its own dimensions.
    bad.rgba.resize(8);
    test::TempFolder folder("zx-codec");
    {
        test::LogCapture quiet;
        EXPECT_FALSE(writePng(bad, folder.file("never-written.png")));
        EXPECT_FALSE(writeJpeg(bad, folder.file("never-written.jpg")));
        EXPECT_FALSE(readImageSize("/nonexistent/dir/x.png"));
        EXPECT_FALSE(decodeImage("/nonexistent/dir/x.png"));
    }
    // Refusal has to come before the output file is opened, or an empty file would remain.
    EXPECT_FALSE(fs::exists(folder.file("never-written.png")));
}

}  // namespace
}  // namespace tide
