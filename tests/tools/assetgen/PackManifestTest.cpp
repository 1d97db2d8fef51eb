// Checks of the game's own manifest (assets/manifest.json), beyond what the
// pack's verifier checks of every manifest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Every picture with words has them in English too: the game reads the same
// in both languages. A picture named here needs its English next to its
// Chinese in the manifest ("text": {"zh": "...", "en": "..."}).
TEST(PackManifestTest, EveryPictureWithChineseWordsHasThemInEnglish) {
    Manifest m;
    std::string error;
    ASSERT_TRUE(loadManifest(ZX_MANIFEST, m, error)) << error;
    ASSERT_EQ(m.languages, (std::vector<std::string>{"zh", "en"}));
    auto english = [](const PictureSpec& p) { return p.language.empty() || p.language == "en"; };
    int withWords = 0;
    for (const auto& p : m.pictures) {
        withWords += p.language == "en";
        if (english(p)) {
            EXPECT_FALSE(hasUntranslatedWords(p.draw)) << p.name;
        }
    }
    for (const auto& s : m.sheets)
        for (const auto& f : s.frames)
            if (english(f)) {
                EXPECT_FALSE(hasUntranslatedWords(f.draw)) << s.plist << " " << f.name;
            }
    EXPECT_GT(withWords, 50);
}

}  // namespace
}  // namespace assetgen
