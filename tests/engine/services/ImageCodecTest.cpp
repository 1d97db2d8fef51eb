/*
 * Checks that pictures are judged by their bytes and not by their names, and that damaged or
 * oversized ones are turned away. The fixture writes one small real PNG and one JPEG into a
 * temporary folder and keeps their bytes; the tests patch, cut or pad those bytes to build bad
 * input. That input goes through the size reader and the decoder, from memory or from a file, and
 * at the end through the texture cache, which must count refusals as missing resources.
 */
#include "engine/services/ImageCodec.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "engine/services/ResourceReader.h"
#include "engine/services/TextureCache.h"
#include "support/LogCapture.h"
#include "support/PngHeader.h"
#include "support/SolidPicture.h"
#include "support/TempFolder.h"

namespace tide {
namespace {

using Bytes = std::string;

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A real JPEG whose frame header claims another size.
Bytes jpegClaiming(Bytes jpeg, uint16_t width, uint16_t height) {
    // Starts after the two-byte start marker. FF C0 opens a baseline frame header: two bytes of
    // length and one of precision follow, then height before width, high byte first. A width of
    // 30000 is 0x7530 and is stored as 75 30.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (static_cast<uint8_t>(jpeg[i]) == 0xFF && static_cast<uint8_t>(jpeg[i + 1]) == 0xC0) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    // Records a failure without stopping, and the bytes are returned unpatched.
    ADD_FAILURE() << "no baseline frame header";
    return jpeg;
}

// Runs `work` in a child process and says whether it ended, normally, within
// `seconds`: a decoder that loops fails the test instead of hanging the run.
bool finishesWithin(int seconds, const std::function<void()>& work) {
    // The child works on a copy of the process, so nothing it changes in memory reaches the
    // parent. The exit code carries the outcome.
    const pid_t child = fork();
    if (child == 0) {
        work();
        // Unlike exit, this skips exit handlers and static destructors, which belong to the
        // parent's test run.
        _exit(0);
    }
    if (child < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // With WNOHANG the call returns 0 while the child is still running, so the loop can watch the
    // deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie.
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A crash by signal and a nonzero code such as 3 or 4 from the work itself both count as not
    // finished.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class ImageCodecFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        // The PNG is half transparent to check that alpha survives. The JPEG is opaque, as the
        // format has no alpha.
        ASSERT_TRUE(writePng(test::solidPicture(16, 8, {10, 200, 30, 128}), path("real.png")));
        ASSERT_TRUE(writeJpeg(test::solidPicture(16, 8, {10, 200, 30, 255}), path("real.jpg")));
        png_ = readAll(path("real.png"));
        jpeg_ = readAll(path("real.jpg"));
        // The truncation helper below cuts at 45 bytes, so the real file has to be longer than
        // that.
        ASSERT_GT(png_.size(), 45u);
        reader_.addSearchPath(folder_.path());
    }
    std::string path(const std::string& name) const { return folder_.file(name); }

    test::TempFolder folder_{"zx-codec"};
    Bytes png_, jpeg_;
    ResourceReader reader_;
};

// The signature, IHDR, and a bKGD chunk whose six bytes run past the end of
// the file: a picture cut at 45 bytes.
Bytes truncatedInBackgroundChunk(const Bytes& png) {
    // The length 14 is given because the text contains zero bytes: 4 for the chunk length, 4 for
    // its type and 6 of data.
    Bytes chunk(
        "\0\0\0\x06"
        "bKGD\0\x01\0\x02\0\x03",
        14);
    // The signature takes 8 bytes and IHDR 25, which makes 33. Adding 14 gives 47, and the cut at
    // 45 leaves four of the six data bytes.
    return (png.substr(0, 33) + chunk).substr(0, 45);
}

TEST_F(ImageCodecFiles, TruncatedPngFailsPromptly) {
    const Bytes cut = truncatedInBackgroundChunk(png_);
    writeAll(path("cut.png"), cut);
    const std::string file = path("cut.png");
    EXPECT_TRUE(finishesWithin(20, [&] {
        test::LogCapture quiet;
        // Exits with a code of its own if decoding succeeds, which makes finishesWithin return
        // false.
        if (decodeImage(file)) _exit(3);
        if (decodeImageFromMemory(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()))
            _exit(4);
    })) << "decoding a truncated PNG must fail, not loop or succeed";
    // The header itself is whole: the size is known, the pixels are not.
    test::LogCapture quiet;
    std::optional<ImageSize> size = readImageSize(file);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 16);
    EXPECT_EQ(size->height, 8);
}

TEST_F(ImageCodecFiles, OnlyPngAndJpegWithinTheCapAreAccepted) {
    Bytes bmp(54, '\0');
    bmp[0] = 'B', bmp[1] = 'M';
    test::putBigEndian32(bmp, 18, 0x00C80000u);  // 51 200 x 51 200 once read little-endian
    test::putBigEndian32(bmp, 22, 0x00C80000u);
    bmp[26] = 1, bmp[28] = 24;
    // The explicit length keeps the embedded zero bytes, at which a plain C string would end.
    Bytes xcf("gimp xcf file\0\0\0\x7f\xff\0\0\x7f\xff\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 38);
    const Bytes svg = "<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>";
    // The claimed sizes cover both ends: zero, one past 8192, and values near and above the signed
    // 32-bit limit. 0xFFFFFFFF must be reported as 4294967295 and not as -1.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    } cases[] = {
        {"bitmap.png", bmp, "not a PNG or JPEG"},
        {"gimp.png", xcf, "not a PNG or JPEG"},
        {"vector.png", svg, "not a PNG or JPEG"},
        {"empty.png", "", "not a PNG or JPEG"},
        {"huge.png", test::pngClaiming(png_, 30000, 30000), "30000 x 30000 is outside"},
        {"wide.png", test::pngClaiming(png_, 8193, 1), "8193 x 1 is outside"},
        {"nearly2g.png", test::pngClaiming(png_, 0x7FFFFFFF, 0x7FFFFFFE),
         "2147483647 x 2147483646"},
        {"past2g.png", test::pngClaiming(png_, 0xFFFFFFFF, 1), "4294967295 x 1"},
        {"zero.png", test::pngClaiming(png_, 0, 8), "0 x 8 is outside"},
        {"huge.jpg", jpegClaiming(jpeg_, 30000, 30000), "30000 x 30000 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_FALSE(readImageSizeFromMemory(data, c.bytes.size(), &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Emptied so that the text left by the size check cannot satisfy the check on the decoder.
        why.clear();
        EXPECT_FALSE(decodeImageFromMemory(data, c.bytes.size(), &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;

        writeAll(path(c.name), c.bytes);
        test::LogCapture log;
        EXPECT_FALSE(readImageSize(path(c.name)));
        EXPECT_FALSE(decodeImage(path(c.name)));
        EXPECT_TRUE(log.hasError(c.name)) << "the log names the file";
    }
}

TEST_F(ImageCodecFiles, PicturesDecodeStraightToRgbaWhateverTheirName) {
    writeAll(path("png-named.jpg"), png_);
    writeAll(path("jpeg-named.png"), jpeg_);
    for (const char* name : {"real.png", "png-named.jpg", "real.jpg", "jpeg-named.png"}) {
        SCOPED_TRACE(name);
        std::optional<ImageSize> size = readImageSize(path(name));
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, 16);
        EXPECT_EQ(size->height, 8);
        std::optional<PixelBuffer> pixels = decodeImage(path(name));
        ASSERT_TRUE(pixels);
        ASSERT_TRUE(pixels->isValid());
        const uint8_t* px = &pixels->rgba[pixels->offset(5, 3)];
        // Tells the real format by name: "png-named.jpg" matches neither text and is rightly
        // treated as a PNG.
        const bool jpeg = std::strstr(name, "real.jpg") || std::strstr(name, "jpeg-");
        // JPEG is lossy, so its colours may be off by up to 6, while PNG must match exactly.
        // Colours multiplied by alpha would fail: green would be about 100 instead of 200.
        EXPECT_NEAR(px[0], 10, jpeg ? 6 : 0);
        EXPECT_NEAR(px[1], 200, jpeg ? 6 : 0);
        EXPECT_NEAR(px[2], 30, jpeg ? 6 : 0);
        EXPECT_EQ(px[3], jpeg ? 255 : 128);
    }
}

TEST_F(ImageCodecFiles, JpegSizedFromItsHeaderPastLongMetadata) {
    // An APP segment of 65 533 bytes, twice, before the frame header: more
    // than the first read takes in.
    Bytes app(4, '\0');
    // FF E5 is the segment marker and FF FF its length, 65535, which counts its own two bytes and
    // leaves 65533 for the filler.
    app[0] = '\xFF', app[1] = '\xE5', app[2] = '\xFF', app[3] = '\xFF';
    app += Bytes(65533, 'x');
    // The segments go right after the two-byte start marker. At 65537 bytes each, they push the
    // frame header back by 131074 bytes.
    writeAll(path("metadata.jpg"), jpeg_.substr(0, 2) + app + app + jpeg_.substr(2));
    std::optional<ImageSize> size = readImageSize(path("metadata.jpg"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 16);
    EXPECT_EQ(size->height, 8);
}

TEST_F(ImageCodecFiles, RefusedPicturesAreMissingResourcesInEitherMode) {
    writeAll(path("huge.png"), test::pngClaiming(png_, 30000, 30000));
    writeAll(path("nearly2g.png"), test::pngClaiming(png_, 0x7FFFFFFF, 0x7FFFFFFF));
    writeAll(path("cut.png"), truncatedInBackgroundChunk(png_));
    for (bool decode : {false, true}) {
        SCOPED_TRACE(decode ? "decoding" : "sizes only (headless)");
        // The reader is shared by both rounds, so its missing names are cleared to let the second
        // round count from zero.
        reader_.resetMissing();
        TextureCache cache(reader_);
        cache.setDecodePixels(decode);
        test::LogCapture log;
        EXPECT_EQ(cache.addImage("huge.png"), nullptr);
        EXPECT_EQ(cache.addImage("nearly2g.png"), nullptr);
        Texture* cut = cache.addImage("cut.png");
        // The header of this file is readable, so the cache may hand out a texture with a known
        // size. Loading its pixels must then fail, and by either route the file ends up as the
        // third missing resource.
        if (cut) {
            EXPECT_FALSE(cache.loadPixels(*cut)) << "its size is known, its pixels are not";
        }
        EXPECT_EQ(reader_.missingCount(), 3u);
        EXPECT_EQ(reader_.missingNames().count("huge.png"), 1u);
        EXPECT_TRUE(log.contains("30000 x 30000")) << log.all();
    }
}

}  // namespace
}  // namespace tide
