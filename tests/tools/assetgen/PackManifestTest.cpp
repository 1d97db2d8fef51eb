// Checks of the game's own manifest (assets/manifest.json), beyond what the
// pack's verifier checks of every manifest.
#include <gtest/gtest.h>

#include <string>

#include "tools/assetgen/Manifest.h"

namespace assetgen {
namespace {

const PictureSpec* picture(const Manifest& m, const std::string& name) {
    for (const auto& p : m.pictures)
        if (p.name == name) return &p;
    return nullptr;
}

// The game has one name: the splash shows it and no other title.
TEST(PackManifestTest, TheSplashShowsTheGamesNameAndNothingElse) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(loadManifest(ZX_MANIFEST, m, error)) << error;
    const PictureSpec* splash = picture(m, "splash/splash1.png");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->draw.value("title", std::string()), "Zorpix");
    for (const char* other : {"subtitle", "text", "caption", "labels"})
        EXPECT_FALSE(splash->draw.contains(other)) << other;
}

}  // namespace
}  // namespace assetgen
