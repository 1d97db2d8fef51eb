/*
 * Opens prize pop-ups through the UI manager over a screen that counts its own touches and button
 * presses. The tests look through the node tree for the picture, the text and the OK button, then
 * tap as a player would. Zero counts on the screen below show that a pop-up holds touches back,
 * and a press after closing shows that the screen works again.
 */
#include "promo/PrizeLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"
#include "engine/widgets/Sprite.h"
#include "promo/PrizeLayout.h"
#include "support/ScreenBelowFixture.h"
#include "ui/UIManager.h"

namespace {

// The button below is placed here and tapped at the same point, so a touch that got past a pop-up
// would be counted as a press.
constexpr tide::Vec2 kBelowButton{80, 60};

// Depth-first search that includes the node itself. A sprite without a texture does not match, but
// its children are still searched.
bool drawsPicture(const tide::Node* node, const std::string& picture) {
    if (auto* sprite = dynamic_cast<const tide::Sprite*>(node))
        if (sprite->getTexture() && sprite->getTexture()->name() == picture) return true;
    for (const auto& child : node->getChildren())
        if (drawsPicture(child.get(), picture)) return true;
    return false;
}

// Looks for the tag inside menus only, so another kind of node that has a child with the same
// number is not taken for the button. Null when the subtree has none.
tide::Node* okButton(tide::Node* node) {
    if (auto* menu = dynamic_cast<tide::Menu*>(node))
        if (tide::Node* item = menu->getChildByTag(PrizeLayout::kOkTag)) return item;
    for (const auto& child : node->getChildren())
        if (tide::Node* found = okButton(child.get())) return found;
    return nullptr;
}

// Prize pop-ups over a screen that takes touches and has a button.
class Prize : public zorpix::test::ScreenBelowFixture {
  protected:
    Prize() : ScreenBelowFixture(kBelowButton) {}
    // Keeps the order of the scene's children; the stacking test relies on the later pop-up coming
    // last.
    std::vector<PrizeLayer*> prizes() {
        std::vector<PrizeLayer*> found;
        for (const auto& child : scene->getChildren())
            if (auto* prize = dynamic_cast<PrizeLayer*>(child.get())) found.push_back(prize);
        return found;
    }
    // Half the content size is the button's centre in its own space; the touch needs it in world
    // space. The 0.3 seconds afterwards let the press take effect before the caller looks at the
    // scene again.
    void tapOk(PrizeLayer* prize) {
        tide::Node* ok = okButton(prize);
        ASSERT_NE(ok, nullptr);
        const tide::Size size = ok->getContentSize();
        h.tap(ok->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
        h.advance(0.3);
    }
};

// otherPicture is the gift that must not be drawn, which catches a layer showing both or the wrong
// one.
struct GiftCase {
    const char* name;
    bool isRuby;
    bool onGivenScene;
    const char* picture;
    const char* otherPicture;
};

class PrizeGift : public Prize, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(PrizeGift, ShowsThePandaWithTheGiftTheTextAndOk) {
    const GiftCase& c = GetParam();
    // With a null scene the layer is still expected on the fixture's scene, at the same tag and
    // z-order as when the scene is passed in.
    UIManager::getInstance()->showPrizeLayer(c.onGivenScene ? scene : nullptr, "恭喜", c.isRuby);
    tide::Node* overlay = scene->getChildByTag(UIManager::kPrizeTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getZOrder(), UIManager::kOverlayZOrder);
    auto* prize = dynamic_cast<PrizeLayer*>(overlay);
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(drawsPicture(prize, c.picture));
    EXPECT_FALSE(drawsPicture(prize, c.otherPicture));
    EXPECT_TRUE(drawsPicture(okButton(prize), PrizeLayout::kOkPicture));
    ASSERT_NE(prize->getTextLabel(), nullptr);
    EXPECT_EQ(prize->getTextLabel()->getString(), "恭喜");
    EXPECT_EQ(prize->getTextLabel()->getDimensions(), tide::Size(400, 102));
    EXPECT_EQ(h.engine().missingResourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, PrizeGift,
                         ::testing::Values(GiftCase{"Rubies", true, false, "sales/rubys_panda.png",
                                                    "sales/gold_panda.png"},
                                           GiftCase{"GoldOnAGivenScene", false, true,
                                                    "sales/gold_panda.png",
                                                    "sales/rubys_panda.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One tap lands on the button below and one on another spot of that screen, since presses and
// plain touches are counted apart. The last tap repeats the first after OK; its single press shows
// that the pop-up caused the earlier zero.
TEST_F(Prize, NothingBelowReactsUntilOkHasBeenPressed) {
    UIManager::getInstance()->showPrizeLayer(nullptr, "8", true);
    h.frames(1);
    h.tap(kBelowButton);
    h.tap(tide::Vec2(320, 900));
    h.advance(0.3);
    EXPECT_EQ(belowPresses, 0);
    EXPECT_EQ(below->began, 0);
    ASSERT_EQ(prizes().size(), 1u);
    tapOk(prizes()[0]);
    EXPECT_TRUE(prizes().empty());
    h.tap(kBelowButton);
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(Prize, StackedPrizesCloseNewestFirst) {
    UIManager::getInstance()->showPrizeLayer(nullptr, "first", true);
    UIManager::getInstance()->showPrizeLayer(nullptr, "second", false);
    h.frames(1);
    ASSERT_EQ(prizes().size(), 2u);
    // Index 1 is the pop-up opened second. Its OK has to close that one alone, leaving the one
    // with the text "first".
    tapOk(prizes()[1]);
    ASSERT_EQ(prizes().size(), 1u);
    EXPECT_EQ(prizes()[0]->getTextLabel()->getString(), "first");
    tapOk(prizes()[0]);
    EXPECT_TRUE(prizes().empty());
    // Neither OK tap may fall through to the screen, not even the one that closed the last pop-up.
    EXPECT_EQ(below->began, 0);
}

}  // namespace
