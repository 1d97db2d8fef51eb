#include "engine/backend/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestPictures.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "engine/services/SpriteFrame.h"
#include "engine/services/TextureCache.h"
#include "engine/widgets/Sprite.h"
#include "support/EngineHarness.h"
#include "support/LogCapture.h"

namespace tide {
namespace {

using test::colorNear;
using namespace test::colors;

// A 640 x 960 frame (design units are pixels, y flipped: design (x, y) is
// pixel (x, 960 - y)) over a white background, pictures from a folder of the
// test's own.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(pictures.dir().empty());
        engine().resources().addSearchPath(pictures.dir());
        ASSERT_TRUE(pictures.write("red.png", test::solidPicture(60, 60, kRed)));
        ASSERT_TRUE(pictures.write("white.png", test::solidPicture(60, 60, kWhite)));
        ASSERT_TRUE(pictures.write("quadrants.png", test::quadrantPicture(60, 60)));
        offscreen = SdlOffscreen::create(640, 960);
        ASSERT_NE(offscreen, nullptr);
        scene = harness.runNewScene();
        scene->addChild(ColorLayer::create(kWhite));
    }

    Engine& engine() { return harness.engine(); }
    const SdlRenderer::Stats& stats() { return offscreen->renderer().stats(); }
    Color4B at(int x, int y) { return offscreen->pixelAt(x, y); }

    // Draws one frame with fresh counters.
    void render() {
        offscreen->renderer().resetStats();
        offscreen->render(engine());
    }

    Sprite* addSprite(const std::string& file, Vec2 position, Node* parent = nullptr) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(position);
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }

    test::EngineHarness harness;
    test::PictureFolder pictures;
    std::unique_ptr<SdlOffscreen> offscreen;
    Scene* scene = nullptr;
};

TEST_F(SdlRendererTest, CentredPictureShowsOverTheBackgroundWithExactEdges) {
    addSprite("red.png", Vec2(320, 480));
    render();
    EXPECT_TRUE(colorNear(at(320, 480), kRed));
    // The picture covers pixels 290..349 both ways, no more.
    EXPECT_TRUE(colorNear(at(290, 450), kRed));
    EXPECT_TRUE(colorNear(at(349, 509), kRed));
    EXPECT_TRUE(colorNear(at(289, 480), kWhite));
    EXPECT_TRUE(colorNear(at(350, 480), kWhite));
    EXPECT_TRUE(colorNear(at(320, 449), kWhite));
    EXPECT_TRUE(colorNear(at(320, 510), kWhite));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 0}, {0, 959}, {639, 959}})
        EXPECT_TRUE(colorNear(at(x, y), kWhite)) << x << ", " << y;
    EXPECT_EQ(stats().copies, 1u);
    EXPECT_EQ(stats().rectFills, 1u);
}

// Where each quadrant of the picture lands, sampled at the middle of the four
// quarters of the drawn square (half side `half`) around (cx, cy) in pixels.
struct Quadrants {
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

::testing::AssertionResult showsQuadrants(SdlOffscreen& o, int cx, int cy, int half,
                                          const Quadrants& want) {
    const int q = half / 2;
    const std::pair<const char*, std::pair<Color4B, Color4B>> samples[4] = {
        {"top-left", {o.pixelAt(cx - q, cy - q), want.topLeft}},
        {"top-right", {o.pixelAt(cx + q, cy - q), want.topRight}},
        {"bottom-left", {o.pixelAt(cx - q, cy + q), want.bottomLeft}},
        {"bottom-right", {o.pixelAt(cx + q, cy + q), want.bottomRight}}};
    for (const auto& [where, colors] : samples) {
        auto result = colorNear(colors.first, colors.second);
        if (!result) return result << " at the " << where;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(SdlRendererTest, OrientationFollowsFlipsAndQuarterTurns) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX, flipY;
        Quadrants want;
        uint64_t SdlRenderer::Stats::*path;
    };
    // Which copy the renderer makes: plain, mirrored (flips and half turns) or turned.
    const auto plain = &SdlRenderer::Stats::copies;
    const auto mirrored = &SdlRenderer::Stats::flippedCopies;
    const auto turned = &SdlRenderer::Stats::rotatedCopies;
    const Case cases[] = {
        // name, rotation, flipX, flipY, quadrants (TL, TR, BL, BR), copy
        {"upright", 0, false, false, {kRed, kGreen, kBlue, kYellow}, plain},
        {"flipX", 0, true, false, {kGreen, kRed, kYellow, kBlue}, mirrored},
        {"flipY", 0, false, true, {kBlue, kYellow, kRed, kGreen}, mirrored},
        {"both flips", 0, true, true, {kYellow, kBlue, kGreen, kRed}, mirrored},
        // Clockwise: the top-left corner goes to the top-right.
        {"90", 90, false, false, {kBlue, kRed, kYellow, kGreen}, turned},
        {"180", 180, false, false, {kYellow, kBlue, kGreen, kRed}, mirrored},
        {"-90", -90, false, false, {kGreen, kYellow, kRed, kBlue}, turned},
        {"90 flipX", 90, true, false, {kYellow, kGreen, kBlue, kRed}, turned},
    };
    Sprite* sprite = addSprite("quadrants.png", Vec2(320, 480));
    for (const Case& c : cases) {
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        render();
        EXPECT_TRUE(showsQuadrants(*offscreen, 320, 480, 30, c.want)) << c.name;
        EXPECT_EQ(stats().*c.path, 1u) << c.name;
    }
}

TEST_F(SdlRendererTest, NestedRotationAndScaleLandWhereExpected) {
    // A parent at the centre turned 90 degrees clockwise and scaled 2; its
    // child 40 units to the right of its origin ends up 80 pixels below it.
    Node* parent = Node::create();
    parent->setPosition(320, 480);
    parent->setRotation(90);
    parent->setScale(2);
    scene->addChild(parent);
    addSprite("quadrants.png", Vec2(40, 0), parent);
    render();
    // 120 x 120 pixels centred on pixel (320, 560).
    EXPECT_TRUE(showsQuadrants(*offscreen, 320, 560, 60, {kBlue, kRed, kYellow, kGreen}));
    EXPECT_TRUE(colorNear(at(320 - 58, 530), kBlue));
    EXPECT_TRUE(colorNear(at(320 - 62, 530), kWhite));
    EXPECT_TRUE(colorNear(at(320, 560 + 62), kWhite));
    EXPECT_TRUE(colorNear(at(320, 480), kWhite));
    EXPECT_EQ(stats().rotatedCopies, 1u);
}

TEST_F(SdlRendererTest, FreeAnglesUseTurnedCopiesAndSkewsUseTriangles) {
    Sprite* turned = addSprite("red.png", Vec2(160, 480));
    turned->setRotation(30);
    turned->setScale(1.5f, 0.75f);  // an axis scale under a turn: still no skew
    // A turned child under a parent stretched along x is skewed.
    Node* stretched = Node::create();
    stretched->setPosition(480, 480);
    stretched->setScale(2, 1);
    scene->addChild(stretched);
    Sprite* skewed = addSprite("red.png", Vec2(), stretched);
    skewed->setRotation(45);
    render();
    EXPECT_EQ(stats().rotatedCopies, 1u);
    EXPECT_EQ(stats().geometryQuads, 1u);
    EXPECT_EQ(stats().copies, 0u);
    EXPECT_TRUE(colorNear(at(160, 480), kRed));
    EXPECT_TRUE(colorNear(at(480, 480), kRed));
    // The skewed diamond reaches about 2 * 42 pixels left and right of its
    // centre but only 42 up and down.
    EXPECT_TRUE(colorNear(at(480 - 70, 480), kRed));
    EXPECT_TRUE(colorNear(at(480, 480 - 50), kWhite));
}

TEST_F(SdlRendererTest, OpacityAndColourBlendExactly) {
    Sprite* faded = addSprite("red.png", Vec2(160, 480));
    faded->setOpacity(128);
    Sprite* tinted = addSprite("white.png", Vec2(320, 480));
    tinted->setColor(Color3B{0, 128, 255});
    // Opacity multiplies down the tree: 128 * 128 / 255 = 64 for the child.
    Node* half = Node::create();
    half->setOpacity(128);
    half->setPosition(480, 480);
    scene->addChild(half);
    Sprite* quarter = addSprite("red.png", Vec2(), half);
    quarter->setOpacity(128);
    render();
    // Red over white at 128/255: the green and blue of the white show 127/255.
    EXPECT_TRUE(colorNear(at(160, 480), Color4B{255, 127, 127, 255}, 2));
    EXPECT_TRUE(colorNear(at(320, 480), Color4B{0, 128, 255, 255}, 1));
    EXPECT_TRUE(colorNear(at(480, 480), Color4B{255, 191, 191, 255}, 2));
}

TEST_F(SdlRendererTest, FadedSkewedQuadsBlendLikeCopies) {
    // The triangles path takes its opacity from the vertices: the same
    // fade must give the same pixel as the copy path.
    Sprite* copied = addSprite("red.png", Vec2(160, 480));
    copied->setOpacity(128);
    copied->setColor(Color3B{255, 255, 0});
    Node* stretched = Node::create();
    stretched->setPosition(480, 480);
    stretched->setScale(2, 1);
    scene->addChild(stretched);
    Sprite* skewed = addSprite("red.png", Vec2(), stretched);
    skewed->setRotation(45);
    skewed->setOpacity(128);
    skewed->setColor(Color3B{255, 255, 0});
    render();
    ASSERT_EQ(stats().geometryQuads, 1u);
    EXPECT_TRUE(colorNear(at(480, 480), at(160, 480), 2));
    EXPECT_TRUE(colorNear(at(160, 480), Color4B{255, 127, 127, 255}, 2));
}

TEST_F(SdlRendererTest, RotatedFramesOfASheetDrawUpright) {
    // A 60 x 40 picture stored turned clockwise (40 x 60) at (20, 10) of a
    // larger sheet whose other pixels are black.
    PixelBuffer sheet = test::solidPicture(100, 80, kBlack);
    test::paste(sheet, test::turnedClockwise(test::quadrantPicture(60, 40)), 20, 10);
    ASSERT_TRUE(pictures.write("sheet.png", sheet));
    Texture* texture = engine().textures().addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    RefPtr<SpriteFrame> frame(
        new SpriteFrame(texture, Rect(20, 10, 60, 40), true, Vec2(), Size(60, 40)));
    frame->release();

    struct Case {
        const char* name;
        float rotation;
        bool flipX;
        Quadrants want;
        int halfWidth, halfHeight;
        uint64_t SdlRenderer::Stats::*path;
    };
    const Case cases[] = {
        {"upright",
         0,
         false,
         {kRed, kGreen, kBlue, kYellow},
         30,
         20,
         &SdlRenderer::Stats::rotatedCopies},
        {"mirrored",
         0,
         true,
         {kGreen, kRed, kYellow, kBlue},
         30,
         20,
         &SdlRenderer::Stats::rotatedCopies},
        // Turned clockwise on screen as it is in the sheet: a plain copy.
        {"turned", 90, false, {kBlue, kRed, kYellow, kGreen}, 20, 30, &SdlRenderer::Stats::copies},
    };
    Sprite* sprite = Sprite::createWithSpriteFrame(frame.get());
    sprite->setPosition(320, 480);
    scene->addChild(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(60, 40));
    for (const Case& c : cases) {
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        render();
        const int qx = c.halfWidth / 2, qy = c.halfHeight / 2;
        const Color4B got[4] = {at(320 - qx, 480 - qy), at(320 + qx, 480 - qy),
                                at(320 - qx, 480 + qy), at(320 + qx, 480 + qy)};
        const Color4B want[4] = {c.want.topLeft, c.want.topRight, c.want.bottomLeft,
                                 c.want.bottomRight};
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(colorNear(got[i], want[i])) << c.name << " " << i;
        // Nothing of the sheet around the region shows.
        EXPECT_TRUE(colorNear(at(320 - c.halfWidth - 1, 480), kWhite)) << c.name;
        EXPECT_TRUE(colorNear(at(320, 480 + c.halfHeight + 1), kWhite)) << c.name;
        EXPECT_TRUE(colorNear(at(320 + c.halfWidth - 1, 480 - c.halfHeight), c.want.topRight))
            << c.name;
        EXPECT_EQ(stats().*c.path, 1u) << c.name;
    }
}

TEST_F(SdlRendererTest, ClipsCutAndNestedClipsIntersect) {
    // Clip to design x 300..340 (pixels 300..339), then within it to y 470..490.
    scene->addChild(test::DrawHook::create([](Renderer& r) { r.pushClip(Rect(300, 0, 40, 960)); }));
    addSprite("red.png", Vec2(320, 600));
    scene->addChild(test::DrawHook::create([](Renderer& r) { r.pushClip(Rect(0, 470, 640, 20)); }));
    addSprite("red.png", Vec2(320, 480));
    scene->addChild(test::DrawHook::create([](Renderer& r) {
        r.popClip();
        r.popClip();
    }));
    addSprite("red.png", Vec2(100, 480));
    render();
    // Above: only the first clip applies.
    EXPECT_TRUE(colorNear(at(320, 360), kRed));
    EXPECT_TRUE(colorNear(at(299, 360), kWhite));
    EXPECT_TRUE(colorNear(at(340, 360), kWhite));
    // Middle: both clips apply.
    EXPECT_TRUE(colorNear(at(320, 480), kRed));
    EXPECT_TRUE(colorNear(at(320, 469), kWhite));
    EXPECT_TRUE(colorNear(at(320, 491), kWhite));
    EXPECT_TRUE(colorNear(at(295, 480), kWhite));
    // After both pops nothing is cut.
    EXPECT_TRUE(colorNear(at(100, 480), kRed));
    EXPECT_TRUE(colorNear(at(71, 480), kRed));
}

TEST_F(SdlRendererTest, QuadsOutsideTheClipAreSkippedAndEmptyClipsDrawNothing) {
    addSprite("red.png", Vec2(-100, 480));
    addSprite("red.png", Vec2(320, 1100));
    addSprite("red.png", Vec2(610, 480));  // half inside: drawn
    render();
    EXPECT_EQ(stats().culled, 2u);
    EXPECT_EQ(stats().copies, 1u);

    scene->addChild(test::DrawHook::create([](Renderer& r) {
        r.pushClip(Rect(0, 0, 100, 100));
        r.pushClip(Rect(200, 200, 100, 100));  // no overlap with the first
    }));
    addSprite("red.png", Vec2(250, 250));
    scene->addChild(test::DrawHook::create([](Renderer& r) {
        r.popClip();
        r.popClip();
    }));
    render();
    EXPECT_TRUE(colorNear(at(250, 710), kWhite));
}

TEST_F(SdlRendererTest, ColourLayersFillExactlyAndTurnedOnesUseTriangles) {
    auto* dim = ColorLayer::create(Color4B{0, 0, 0, 128}, 100, 100);
    dim->setPosition(50, 50);
    scene->addChild(dim);
    auto* quarterTurn = ColorLayer::create(Color4B{0, 0, 255, 255}, 100, 50);
    quarterTurn->setPosition(300, 300);
    quarterTurn->setRotation(90);
    scene->addChild(quarterTurn);
    auto* tilted = ColorLayer::create(Color4B{0, 255, 0, 255}, 60, 60);
    tilted->setAnchorPoint(Vec2(0.5f, 0.5f));
    tilted->setPosition(500, 700);
    tilted->setRotation(45);
    scene->addChild(tilted);
    render();
    EXPECT_EQ(stats().rectFills, 3u);  // the background, the dimming and the quarter turn
    EXPECT_EQ(stats().geometryFills, 1u);
    // Black at 128 over white leaves 127.
    EXPECT_TRUE(colorNear(at(100, 860), Color4B{127, 127, 127, 255}, 1));
    EXPECT_TRUE(colorNear(at(49, 860), kWhite));
    // Turned clockwise about its bottom-left corner: it now hangs below it.
    EXPECT_TRUE(colorNear(at(320, 700), kBlue));
    EXPECT_TRUE(colorNear(at(320, 640), kWhite));
    EXPECT_TRUE(colorNear(at(500, 260), kGreen));
    // A diamond: its corner regions stay white.
    EXPECT_TRUE(colorNear(at(500 - 28, 260 - 28), kWhite));
}

TEST_F(SdlRendererTest, ModulationIsSetOnlyWhenItChanges) {
    // Whole frames: every frame draws every sprite.
    offscreen->renderer().setPartialRedraw(false);
    Sprite* a = addSprite("red.png", Vec2(100, 480));
    a->setOpacity(100);
    render();
    EXPECT_EQ(stats().alphaModChanges, 1u);
    EXPECT_EQ(stats().colorModChanges, 0u);
    render();
    EXPECT_EQ(stats().alphaModChanges, 0u) << "the same opacity again";

    // Two sprites of one picture, modulated differently, switch it each time.
    Sprite* b = addSprite("red.png", Vec2(300, 480));
    b->setColor(Color3B{10, 20, 30});
    render();
    render();
    EXPECT_EQ(stats().alphaModChanges, 2u);
    EXPECT_EQ(stats().colorModChanges, 2u);
    // Alike again: after one frame of settling, no call at all.
    b->setColor(Color3B::white());
    b->setOpacity(100);
    render();
    render();
    EXPECT_EQ(stats().alphaModChanges + stats().colorModChanges + stats().blendModeChanges, 0u);
}

TEST_F(SdlRendererTest, EachPictureIsUploadedOnceAndOpaqueOnesCoverWithoutBlending) {
    // Whole frames: every frame draws every sprite.
    offscreen->renderer().setPartialRedraw(false);
    for (int i = 0; i < 20; ++i) addSprite("red.png", Vec2(40 + 25 * i, 480));
    render();
    EXPECT_EQ(stats().textureUploads, 1u);
    // Fully opaque at full opacity: switched once from blending to a plain cover.
    EXPECT_EQ(stats().blendModeChanges, 1u);
    render();
    EXPECT_EQ(stats().textureUploads, 0u);
    EXPECT_EQ(stats().blendModeChanges, 0u);
    // A faded one among them blends; the texture switches there and back.
    auto* faded = addSprite("red.png", Vec2(320, 200));
    faded->setOpacity(200);
    render();
    render();
    EXPECT_EQ(stats().blendModeChanges, 2u);
    EXPECT_TRUE(colorNear(at(320, 760), Color4B{255, 55, 55, 255}, 2));
    EXPECT_TRUE(colorNear(at(40, 480), kRed));
}

TEST_F(SdlRendererTest, TranslucentPictureBlendsWithWhatIsBelow) {
    ASSERT_TRUE(pictures.write("glass.png", test::solidPicture(60, 60, Color4B{0, 0, 255, 64})));
    addSprite("glass.png", Vec2(320, 480));
    render();
    // 64/255 blue over white.
    // The software blend rounds a little: within 2 per channel.
    EXPECT_TRUE(colorNear(at(320, 480), Color4B{191, 191, 255, 255}, 2));
}

TEST_F(SdlRendererTest, GeneratedPicturesKeepTheirPixelsOffscreen) {
    PixelBuffer green = test::solidPicture(8, 8, kGreen);
    Texture* texture = engine().textures().addTextureFromPixels("gen:green", 8, 8, green.rgba);
    ASSERT_NE(texture, nullptr);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(320, 480);
    sprite->setScale(4);
    scene->addChild(sprite);
    render();
    EXPECT_TRUE(colorNear(at(320, 480), kGreen));
    EXPECT_TRUE(colorNear(at(305, 465), kGreen));
    EXPECT_TRUE(colorNear(at(303, 480), kWhite));
    // A window drawing it later still finds its pixels.
    EXPECT_NE(texture->pixels(), nullptr);
}

TEST_F(SdlRendererTest, PicturesThatCannotBeDecodedAreLoggedOnceAndSkipped) {
    // A real PNG header (so the size is known) over a damaged body.
    ASSERT_TRUE(pictures.write("broken.png", test::solidPicture(60, 60, kRed)));
    std::filesystem::resize_file(pictures.path("broken.png"), 40);
    addSprite("broken.png", Vec2(320, 480));
    addSprite("red.png", Vec2(100, 480));
    size_t logged = 0;
    {
        test::LogCapture log;
        render();
        render();
        logged = log.count("", LogLevel::Error, "RENDER");
    }
    EXPECT_EQ(logged, 1u);
    EXPECT_TRUE(colorNear(at(320, 480), kWhite));
    EXPECT_TRUE(colorNear(at(100, 480), kRed));
}

TEST_F(SdlRendererTest, TexturesOutliveTheirRendererAndRenderersTheirTextures) {
    addSprite("red.png", Vec2(320, 480));
    render();
    Texture* texture = engine().textures().textureForKey("red.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->backendHandle(), nullptr);

    // A second renderer while the first lives keeps a copy of its own.
    auto second = SdlOffscreen::create(320, 480);
    ASSERT_NE(second, nullptr);
    second->render(engine());
    EXPECT_EQ(second->renderer().stats().textureUploads, 1u);
    EXPECT_TRUE(colorNear(second->pixelAt(160, 240), kRed));
    render();
    EXPECT_EQ(stats().textureUploads, 0u) << "the first renderer's upload stayed in place";

    // The first renderer goes; the texture's handle must not free twice, and
    // the next renderer uploads afresh.
    offscreen.reset();
    second.reset();
    auto third = SdlOffscreen::create(640, 960);
    ASSERT_NE(third, nullptr);
    third->render(engine());
    EXPECT_EQ(third->renderer().stats().textureUploads, 1u);
    EXPECT_TRUE(colorNear(third->pixelAt(320, 480), kRed));

    // The texture goes while the renderer lives.
    scene->removeAllChildren();
    engine().textures().removeAllTextures();
    AutoreleasePool::current().drain();
    third->render(engine());
    EXPECT_TRUE(colorNear(third->pixelAt(320, 480), kBlack));
}

}  // namespace
}  // namespace tide
