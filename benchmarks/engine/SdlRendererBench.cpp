/*
 * Measures how long the SDL software renderer takes to draw fixed scenes offscreen. Two pictures
 * are generated once into a temporary folder, and each benchmark builds a Stage that loads them
 * through the engine's search path. The benchmarks differ in the sprites they place, then hand
 * over to runFrames(), which warms up, times the rendering and reports the renderer's counters as
 * averages per frame. Those counters show which drawing path the sprites really took.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/ImageCodec.h"
#include "engine/widgets/Sprite.h"

namespace {

using namespace tide;

// A background taller than the design area (as the game's are) and a
// bubble-like 60 x 60 picture: a disc with transparent corners and a soft rim.
class PictureFixture {
  public:
    PictureFixture() {
        char pattern[] = "/tmp/zx-renderbench-XXXXXX";
        // With no folder, dir_ stays empty and ok_ stays false, so the destructor removes nothing.
        if (!mkdtemp(pattern)) return;
        dir_ = pattern;
        PixelBuffer bg;
        bg.width = 640;
        bg.height = 1136;
        bg.rgba.resize(size_t(bg.width) * bg.height * 4);
        for (int y = 0; y < bg.height; ++y)
            for (int x = 0; x < bg.width; ++x) {
                const size_t o = bg.offset(x, y);
                // The colours vary from pixel to pixel yet stay within a byte: red reaches 639 / 3
                // = 213, green 1135 / 5 = 227 and blue 120 + 59 = 179.
                bg.rgba[o] = uint8_t(x / 3);
                bg.rgba[o + 1] = uint8_t(y / 5);
                bg.rgba[o + 2] = uint8_t(120 + (x ^ y) % 60);
                bg.rgba[o + 3] = 255;
            }
        PixelBuffer bubble;
        bubble.width = bubble.height = 60;
        bubble.rgba.resize(60 * 60 * 4);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                // Pixel indices run from 0 to 59, so 29.5 is the exact centre and the disc comes
                // out symmetrical.
                const float d = std::hypot(x - 29.5f, y - 29.5f);
                const size_t o = bubble.offset(x, y);
                bubble.rgba[o] = uint8_t(200 - x);
                bubble.rgba[o + 1] = uint8_t(80 + y);
                bubble.rgba[o + 2] = 220;
                // Opaque inside radius 28, clear from radius 30, and a linear ramp between: at d =
                // 29 alpha is 255 * 1 / 2, cut to 127.
                bubble.rgba[o + 3] = d < 28 ? 255 : d < 30 ? uint8_t(255 * (30 - d) / 2) : 0;
            }
        ok_ = writePng(bg, dir_ + "/bg.png") && writePng(bubble, dir_ + "/bubble.png");
    }
    ~PictureFixture() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    bool ok_ = false;
};

const PictureFixture& pictures() {
    // Built on first use and shared by the benchmarks, so the pictures are written once; the
    // folder is removed when the process exits.
    static PictureFixture f;
    return f;
}

// An engine with a running scene and a 640 x 960 software-rendered frame.
struct Stage {
    Stage() {
        // The search path must be in place before add() is called, since sprites name their
        // pictures by bare file name.
        engine.resources().addSearchPath(pictures().dir());
        engine.runner().setDesignResolutionSize(Size(640, 960));
        scene = Scene::create();
        engine.runner().runWithScene(scene);
        offscreen = SdlOffscreen::create(640, 960);
    }
    ~Stage() {
        // The frame goes first, then the autoreleased objects, both while the engine member still
        // exists; members are destroyed only after this body ends.
        offscreen.reset();
        AutoreleasePool::current().drain();
    }
    Sprite* add(const char* file, Vec2 at) {
        Sprite* s = Sprite::create(file);
        s->setPosition(at);
        scene->addChild(s);
        return s;
    }
    // 200 bubbles in rows, like a busy board.
    void addBubbles(const std::function<void(Sprite*, int)>& style) {
        for (int i = 0; i < 200; ++i) {
            const int row = i / 10, col = i % 10;
            // Odd rows shift by half a column, as in a bubble grid. Bubble 0 sits at (60, 920),
            // bubble 10 at (87.5, 875), and the last row is at y = 920 - 45 * 19 = 65.
            Sprite* s = add("bubble.png", Vec2(60 + 55 * col + (row % 2) * 27.5f, 920 - 45 * row));
            style(s, i);
        }
    }
    // Renders until the counters say it is warm (pictures uploaded).
    void warmUp() { offscreen->render(engine); }

    Engine engine;
    Scene* scene = nullptr;
    std::unique_ptr<SdlOffscreen> offscreen;
};

void runFrames(benchmark::State& state, Stage& stage) {
    if (!pictures().ok() || !stage.offscreen) return state.SkipWithError("fixture not ready");
    stage.warmUp();
    // Clears what the warm-up frame counted, so the averages below cover the timed frames alone.
    stage.offscreen->renderer().resetStats();
    for (auto _ : state) stage.offscreen->render(stage.engine);
    const SdlRenderer::Stats& s = stage.offscreen->renderer().stats();
    const double frames = double(s.frames);
    state.counters["copies"] = double(s.copies) / frames;
    state.counters["flipped"] = double(s.flippedCopies) / frames;
    state.counters["turned"] = double(s.rotatedCopies) / frames;
    state.counters["triangles"] = double(s.geometryQuads) / frames;
    state.counters["culled"] = double(s.culled) / frames;
}

// One frame of a busy screen: the background and 200 bubbles, a few of them
// turned or fading, as during a round.
void BM_BusyFrame(benchmark::State& state) {
    Stage stage;
    stage.add("bg.png", Vec2(320, 480));
    stage.addBubbles([](Sprite* s, int i) {
        // Of the 200 bubbles, 8 are turned (bubble 25 by 40 degrees) and 14 are faded; bubbles 0,
        // 75 and 150 are both.
        if (i % 25 == 0) s->setRotation(float(i % 90) + 15);
        if (i % 15 == 0) s->setOpacity(160);
    });
    runFrames(state, stage);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// 200 bubbles by one path each, without background.
enum class Path { Plain, Faded, Flipped, Turned, Skewed };

void BM_Path(benchmark::State& state) {
    // The argument indexes both the enum and kNames, so the two must keep the same order, and the
    // registered range 0 to 4 must grow with them.
    const Path path = static_cast<Path>(state.range(0));
    static const char* const kNames[] = {"plain", "faded", "flipped", "turned", "skewed"};
    state.SetLabel(kNames[state.range(0)]);
    Stage stage;
    Node* parent = stage.scene;
    if (path == Path::Skewed) {
        // A stretched parent turns its turned children into skews.
        parent = Node::create();
        parent->setScale(1.2f, 1);
        stage.scene->addChild(parent);
    }
    stage.addBubbles([&](Sprite* s, int) {
        switch (path) {
            case Path::Plain:
                break;
            case Path::Faded:
                s->setOpacity(160);
                break;
            case Path::Flipped:
                s->setFlipX(true);
                break;
            case Path::Turned:
            case Path::Skewed:
                s->setRotation(30);
                break;
        }
        if (parent != stage.scene) {
            // Leaving the scene drops the scene's reference, so this extra one keeps the sprite
            // alive until the new parent holds it.
            s->retain();
            s->removeFromParent();
            // Cancels the parent's horizontal stretch: x = 60 becomes 50, which the parent scales
            // back to 60, so the layout matches the other paths.
            s->setPositionX(s->getPositionX() / 1.2f);
            parent->addChild(s);
            s->release();
        }
    });
    runFrames(state, stage);
}
BENCHMARK(BM_Path)->ArgName("path")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The background alone: one opaque 640 x 1136 picture cut to the frame.
void BM_BackgroundOnly(benchmark::State& state) {
    Stage stage;
    stage.add("bg.png", Vec2(320, 480));
    runFrames(state, stage);
}
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);

}  // namespace
