// The splash as drawn with the pack's art: its text must read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/SplashScene.h"
#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Layer.h"
#include "engine/widgets/Label.h"
#include "hosts/desktop/DesktopHostBridge.h"
#include "support/GameHarness.h"

namespace {

tide::Color4B at(const tide::PixelBuffer& p, int x, int y) {
    const size_t i = p.offset(x, y);
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]};
}

double channel(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(double r, double g, double b) {
    return 0.2126 * channel(static_cast<uint8_t>(r)) + 0.7152 * channel(static_cast<uint8_t>(g)) +
           0.0722 * channel(static_cast<uint8_t>(b));
}

// The version text in the corner reads against the picture under it: the
// pixels the text covers, drawn with and without it, differ in luminance by
// at least the 4.5 : 1 asked of body text.
TEST(SplashLooks, TheVersionTextStandsOutFromThePicture) {
    zorpix::test::GameHarness h;
    h.usePack();
    // The desktop host tells the version, as it does when the game runs.
    DesktopHostBridge::Options options;
    options.config.displayVersion = "1.0.0";
    h.engine().setHost(std::make_unique<DesktopHostBridge>(options));
    tide::Scene* scene = SplashScene::createScene();
    h.engine().runner().runWithScene(scene);
    h.frames(1);
    tide::Label* version = nullptr;
    for (const auto& layer : scene->getChildren())
        for (const auto& child : layer->getChildren())
            if (auto* label = dynamic_cast<tide::Label*>(child.get())) version = label;
    ASSERT_NE(version, nullptr);
    auto offscreen = tide::SdlOffscreen::create(640, 960);
    ASSERT_TRUE(offscreen);
    offscreen->render(h.engine());
    const tide::PixelBuffer with = offscreen->pixels();
    version->setVisible(false);
    offscreen->render(h.engine());
    const tide::PixelBuffer without = offscreen->pixels();
    // Where the text is: the text alone over mid grey.
    for (const auto& child : version->getParent()->getChildren()) child->setVisible(false);
    version->setVisible(true);
    scene->addChild(tide::ColorLayer::create(tide::Color4B{128, 128, 128, 255}), -1);
    offscreen->render(h.engine());
    const tide::PixelBuffer alone = offscreen->pixels();

    double text[3] = {0, 0, 0}, under[3] = {0, 0, 0};
    int inked = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 640; ++x) {
            const tide::Color4B m = at(alone, x, y);
            if (std::abs(m.r - 128) + std::abs(m.g - 128) + std::abs(m.b - 128) < 150) continue;
            const tide::Color4B a = at(with, x, y), b = at(without, x, y);
            ++inked;
            text[0] += a.r, text[1] += a.g, text[2] += a.b;
            under[0] += b.r, under[1] += b.g, under[2] += b.b;
        }
    ASSERT_GT(inked, 50) << "the text drew almost nothing";
    const double lt = luminance(text[0] / inked, text[1] / inked, text[2] / inked);
    const double lu = luminance(under[0] / inked, under[1] / inked, under[2] / inked);
    const double contrast = (std::max(lt, lu) + 0.05) / (std::min(lt, lu) + 0.05);
    EXPECT_GE(contrast, 4.5);
}

}  // namespace
