/*
 * Checks a text label: the size it takes, when it is laid out again, and what it hands to the
 * renderer. Expected sizes come from the engine's font library, not from fixed numbers, so the
 * tests hold for whichever font file is found. Drawing is followed through a RecordingRenderer:
 * the first draw makes a white texture, the label's colour and opacity travel with the quad, and a
 * new texture is made only after the text has changed.
 */
#include "engine/widgets/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRenderer.h"
#include "engine/core/Engine.h"
#include "support/EngineHarness.h"

namespace tide {
namespace {

using HAlign = Label::HAlign;
using VAlign = Label::VAlign;

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Without a font file there is nothing to measure. A skip in SetUp also keeps the test
        // body from running.
        if (fonts().fontFile("Arial-boldMT").empty()) GTEST_SKIP() << "no installed font";
    }
    FontLibrary& fonts() { return h.engine().fonts(); }
    // A zero side of the box is left free: Size(260, 0) wraps at 260 and grows in height, and
    // Size() gives the text its own size.
    TextStyle style(float size, Size box = Size(), HAlign ha = HAlign::Left,
                    VAlign va = VAlign::Top) {
        TextStyle s;
        s.fontName = "Arial-boldMT";
        s.fontSize = size;
        s.box = box;
        s.hAlign = ha;
        s.vAlign = va;
        return s;
    }
    test::EngineHarness h;
    test::RecordingRenderer renderer;
};

TEST_F(LabelTest, SizeIsTheFontServicesMeasure) {
    const std::string longText =
        "Slows the rows down twice in a round, so the board fills more slowly";
    struct Case {
        const char* what;
        std::string text;
        TextStyle style;
    } cases[] = {
        {"single line", "Gold 1,234", style(30)},
        {"Chinese", "金币不足", style(20)},
        {"wrapped in a width", longText, style(20, Size(260, 0), HAlign::Left, VAlign::Center)},
        {"fixed box", longText, style(20, Size(260, 76), HAlign::Left, VAlign::Center)},
        {"empty", "", style(30)},
    };
    // The label and the font library get the same text and style, so a difference means that the
    // label changed one of them on the way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label* label = Label::create(c.text, c.style.fontName, c.style.fontSize, c.style.box,
                                     c.style.hAlign, c.style.vAlign);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), fonts().measure(c.text, c.style));
    }
    // The wrapped label really is several lines high and exactly the box wide.
    Label* wrapped =
        Label::create(longText, "Arial-boldMT", 20, Size(260, 0), HAlign::Left, VAlign::Center);
    const TextStyle wrappedStyle = wrapped->getTextStyle();
    const size_t lines = fonts().layoutLines(longText, wrappedStyle).size();
    // With a single line the height check below would hold without any wrapping, so more than one
    // is required first.
    ASSERT_GT(lines, 1u);
    EXPECT_EQ(wrapped->getContentSize().width, 260);
    // The first line takes the font's height and each further one a line skip, so three lines are
    // one height and two skips.
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height,
                    fonts().fontHeight(wrappedStyle) +
                        fonts().lineSkip(wrappedStyle) * static_cast<float>(lines - 1));
    Label* single = Label::create("Gold", "Arial-boldMT", 30);
    EXPECT_EQ(single->getContentSize().height, fonts().fontHeight(style(30)));
    EXPECT_EQ(single->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, ChangesRelayout) {
    Label* label = Label::create("9", "Arial-boldMT", 30);
    const Size one = label->getContentSize();
    label->setString("99999");
    EXPECT_EQ(label->getString(), "99999");
    EXPECT_GT(label->getContentSize().width, one.width);
    EXPECT_EQ(label->getContentSize(), fonts().measure("99999", style(30)));
    label->setFontSize(60);
    EXPECT_EQ(label->getContentSize(), fonts().measure("99999", style(60)));
    label->setDimensions(Size(400, 100));
    // With both sides set, the box alone decides the size, whatever the text.
    EXPECT_EQ(label->getContentSize(), Size(400, 100));
    // Takes the box away again, so that the empty text below measures 0 x 0 and not 400 x 100.
    label->setDimensions(Size());
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, RendersWhiteOncePerChangeAndTintsWithItsColour) {
    Scene* scene = h.runNewScene();
    Label* label = Label::create("Gold", "Arial-boldMT", 30);
    label->setPosition(100, 200);
    label->setColor(Color3B{255, 255, 0});
    label->setOpacity(128);
    scene->addChild(label);
    EXPECT_EQ(label->getRenderedTexture(), nullptr);  // nothing until drawn

    renderer.drawTree(scene);
    ASSERT_EQ(renderer.calls.size(), 1u);
    // This refers into the renderer's list, which holds just the latest draw, so it must not be
    // used after the next drawTree.
    const auto& call = renderer.calls[0];
    ASSERT_EQ(call.kind, test::RecordingRenderer::Call::Kind::Texture);
    Texture* texture = label->getRenderedTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(call.quad.texture, texture);
    EXPECT_TRUE(texture->isGenerated());
    const Size size = label->getContentSize();
    // A measured size may have a fraction but a texture has whole pixels, so it is rounded up;
    // rounding down could cut off the edge of the text.
    EXPECT_EQ(texture->pixelsWide(), static_cast<int>(std::ceil(size.width)));
    EXPECT_EQ(texture->pixelsHigh(), static_cast<int>(std::ceil(size.height)));
    // Its top edge on the label's top edge.
    EXPECT_FLOAT_EQ(call.quad.destination.maxY(), size.height);
    EXPECT_EQ(call.quad.color, (Color3B{255, 255, 0}));
    EXPECT_EQ(call.quad.opacity, 128);
    // The ink is white: the colour comes from the tint.
    const PixelBuffer* pixels = texture->pixels();
    ASSERT_NE(pixels, nullptr);
    int ink = 0;
    // Four bytes make a pixel, with alpha last. Clear pixels are passed over, red and blue are
    // compared, and the loop ends at the 21st inked pixel, as a failure on each one would flood
    // the output.
    for (size_t i = 0; i < pixels->rgba.size(); i += 4) {
        if (pixels->rgba[i + 3] == 0) continue;
        ++ink;
        EXPECT_EQ(pixels->rgba[i], 255);
        EXPECT_EQ(pixels->rgba[i + 2], 255);
        if (ink > 20) break;
    }
    // Without this, a texture with no ink would pass, as the loop would have compared nothing.
    EXPECT_GT(ink, 0);

    // Drawn again, or recoloured: no new rendering.
    label->setColor(Color3B{255, 0, 0});
    renderer.drawTree(scene);
    // The colour goes with the quad, so the second draw shows red from the same texture.
    EXPECT_EQ(label->renderCount(), 1u);
    EXPECT_EQ(label->getRenderedTexture(), texture);
    EXPECT_EQ(renderer.calls[0].quad.color, (Color3B{255, 0, 0}));
    // New text: rendered again.
    label->setString("Gold 100");
    renderer.drawTree(scene);
    // setString alone renders nothing; the count is read after the draw that needs the new
    // texture.
    EXPECT_EQ(label->renderCount(), 2u);
    // Empty text draws nothing.
    label->setString("");
    renderer.drawTree(scene);
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace tide
