/*
 * Measures what addImage costs for one 640 x 1136 PNG in three cases: already cached, loaded again
 * each time, and loaded again with pixel decoding on. The benchmarks share one picture on disk but
 * each builds its own reader and cache, so no cached texture carries over from one to another.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/services/ImageCodec.h"
#include "engine/services/ResourceReader.h"
#include "engine/services/TextureCache.h"

namespace {

// One full-screen background, written once per run into a temporary folder.
class BackgroundFixture {
  public:
    BackgroundFixture() {
        char pattern[] = "/tmp/zx-texbench-XXXXXX";
        // mkdtemp fills in the pattern in place, hence the writable array. On failure dir_ stays
        // empty and ok_ false, so the benchmarks skip and the destructor removes nothing.
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        tide::PixelBuffer pixels;
        pixels.width = 640;
        pixels.height = 1136;
        pixels.rgba.resize(static_cast<size_t>(pixels.width) * pixels.height * 4);
        // 31 is odd, so the bytes run through all 256 values before repeating, every 64 pixels: 0,
        // 31, 62, 93 and so on.
        for (size_t i = 0; i < pixels.rgba.size(); ++i)
            pixels.rgba[i] = static_cast<uint8_t>(i * 31);
        ok_ = tide::writePng(pixels, dir_ + "/bg.png");
    }
    ~BackgroundFixture() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    bool ok_ = false;
};

const BackgroundFixture& fixture() {
    // Built on the first call and destroyed at normal exit, which removes the folder.
    static BackgroundFixture f;
    return f;
}

void BM_AddImageCached(benchmark::State& state) {
    if (!fixture().ok()) return state.SkipWithError("fixture not written");
    tide::ResourceReader reader;
    reader.addSearchPath(fixture().dir());
    tide::TextureCache cache(reader);
    // Loads the picture before timing starts, so the loop measures only repeated requests.
    cache.addImage("bg.png");
    for (auto _ : state) benchmark::DoNotOptimize(cache.addImage("bg.png"));
}
BENCHMARK(BM_AddImageCached);

// Size-only load: find the file and read its PNG header.
void BM_AddImageUncached(benchmark::State& state) {
    if (!fixture().ok()) return state.SkipWithError("fixture not written");
    tide::ResourceReader reader;
    reader.addSearchPath(fixture().dir());
    tide::TextureCache cache(reader);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.addImage("bg.png"));
        // Forces the next addImage to load again; the time to empty the cache is counted too.
        cache.removeAllTextures();
    }
}
BENCHMARK(BM_AddImageUncached);

// For comparison: what the SDL renderer pays per picture when it decodes.
void BM_AddImageDecodePixels(benchmark::State& state) {
    if (!fixture().ok()) return state.SkipWithError("fixture not written");
    tide::ResourceReader reader;
    reader.addSearchPath(fixture().dir());
    tide::TextureCache cache(reader);
    cache.setDecodePixels(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.addImage("bg.png"));
        cache.removeAllTextures();
    }
}
BENCHMARK(BM_AddImageDecodePixels)->Unit(benchmark::kMillisecond);

}  // namespace
