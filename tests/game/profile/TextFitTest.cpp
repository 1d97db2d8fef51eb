// Every display text of both languages, drawn by the screens that show it,
// fits its box: nothing clipped at the bottom, no word broken between its
// letters, nothing beyond the panel or row it sits on. English runs longer
// than Chinese; a text that fails here needs fewer words. The one font has
// every letter of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/FontLibrary.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "pets/MyPetLayer.h"
#include "pets/PetCatalogue.h"
#include "pets/PetItem.h"
#include "pets/PetNoBuyLayer.h"
#include "pets/SummonPet.h"
#include "pets/SummonPetGuideLayer.h"
#include "profile/GameGroup.h"
#include "profile/TTUserDefault.h"
#include "promo/PrizeLayer.h"
#include "props/EmptyPetMenuItem.h"
#include "props/EndMenuItem.h"
#include "props/PropItem.h"
#include "props/PropType.h"
#include "props/PropsData.h"
#include "shop/BuyCarrotLayer.h"
#include "shop/BuyRubyScene.h"
#include "shop/MoreCarrotLayer.h"
#include "support/GameHarness.h"
#include "ui/NotifiLayer.h"

namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes of Chinese text
// can be where char is signed. In the C locale such bytes are not alphanumeric, so a line may
// break between Chinese characters.
bool isWordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The label's box in `node`'s space: (left, bottom, right, top).
std::vector<float> boxIn(const tide::Label& label, const tide::Node& node) {
    const tide::Size size = label.getContentSize();
    const tide::Vec2 a = node.convertToNodeSpace(label.convertToWorldSpace(tide::Vec2(0, 0)));
    const tide::Vec2 b =
        node.convertToNodeSpace(label.convertToWorldSpace(tide::Vec2(size.width, size.height)));
    // Sorting the corners keeps the order right even if a node on the way is mirrored by a
    // negative scale.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct Box {
    float left, bottom, right, top;
    // Boxes must share more than one unit in both directions to count. Spans 0 to 10 and 9 to 20
    // do not overlap, since 9 < 10 - 1 is false; starting at 8 they would.
    bool overlaps(const Box& o) const {
        return left < o.right - 1 && o.left < right - 1 && bottom < o.top - 1 && o.bottom < top - 1;
    }
};

// Takes a box in node's own space and carries two opposite corners through world space, so node's
// position and scale are included.
Box boxInParent(const tide::Node& node, const tide::Node& parent, Box local) {
    const tide::Vec2 a =
        parent.convertToNodeSpace(node.convertToWorldSpace(tide::Vec2(local.left, local.bottom)));
    const tide::Vec2 b =
        parent.convertToNodeSpace(node.convertToWorldSpace(tide::Vec2(local.right, local.top)));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Box ownBox(const tide::Node& node) {
    const tide::Size size = node.getContentSize();
    return {0, 0, size.width, size.height};
}

// Where the label's letters are, in its own space: its lines, aligned in
// its box as the label draws them.
Box inkBox(const tide::Label& label, tide::FontLibrary& fonts) {
    const tide::TextStyle& style = label.getTextStyle();
    tide::TextStyle free = style;
    // The text is first split into lines with the real box, then each line is measured without
    // one, which gives the width of the letters and not of the box.
    free.box = tide::Size();
    float widest = 0;
    for (const std::string& line : fonts.layoutLines(label.getString(), style))
        widest = std::max(widest, fonts.measure(line, free).width);
    tide::TextStyle wrapped = style;
    // A height of 0 lifts the limit, so lines that would be clipped count towards the height.
    wrapped.box.height = 0;
    const float high = fonts.measure(label.getString(), wrapped).height;
    const tide::Size size = label.getContentSize();
    using H = tide::TextStyle::HAlign;
    using V = tide::TextStyle::VAlign;
    // In a box 200 wide, centred lines of at most 120 run from 40 to 160.
    const float left = style.hAlign == H::Left     ? 0
                       : style.hAlign == H::Center ? (size.width - widest) / 2
                                                   : size.width - widest;
    // The y axis points up, so text aligned to the top starts at the box height less its own. Text
    // taller than the box gives a negative bottom when aligned to the top or centre, which lets
    // the overlap check see it stick out.
    const float bottom = style.vAlign == V::Top      ? size.height - high
                         : style.vAlign == V::Center ? (size.height - high) / 2
                                                     : 0;
    return {left, bottom, left + widest, bottom + high};
}

// The first thing beside the label (a sibling, or an item of a sibling
// menu) that its letters run into; backgrounds do not count.
std::string whatItRunsInto(const tide::Label& label, tide::FontLibrary& fonts) {
    const tide::Node* parent = label.getParent();
    if (!parent) return "";
    const Box ink = boxInParent(label, *parent, inkBox(label, fonts));
    std::vector<const tide::Node*> beside;
    for (const auto& child : parent->getChildren()) {
        if (child.get() == &label || !child->isVisible()) continue;
        if (dynamic_cast<const tide::Menu*>(child.get())) {
            // The items are tested one by one, because the menu's own box says nothing about where
            // its buttons are.
            for (const auto& item : child->getChildren()) beside.push_back(item.get());
        } else {
            beside.push_back(child.get());
        }
    }
    for (const tide::Node* other : beside) {
        // Nodes without a width only group others and have nothing to run into.
        if (!other->isVisible() || other->getContentSize().width <= 0) continue;
        const Box box = boxInParent(*other, *parent, ownBox(*other));
        // A background spans the text from side to side.
        const bool background = box.left <= ink.left + 1 && box.right >= ink.right - 1;
        if (ink.overlaps(box) && !background) {
            if (auto* text = dynamic_cast<const tide::Label*>(other))
                return "runs into the text \"" + text->getString() + "\"";
            return "runs into a " + std::to_string(static_cast<int>(box.right - box.left)) + " x " +
                   std::to_string(static_cast<int>(box.top - box.bottom)) + " picture";
        }
    }
    return "";
}

// Why the label's text does not fit, or "" when it does.
std::string whyCut(const tide::Label& label, tide::FontLibrary& fonts) {
    const std::string& text = label.getString();
    const tide::TextStyle& style = label.getTextStyle();
    if (style.box.height > 0) {
        tide::TextStyle unbounded = style;
        unbounded.box.height = 0;
        const float needed = fonts.measure(text, unbounded).height;
        // The half unit absorbs rounding in the measured heights.
        if (needed > style.box.height + 0.5f)
            return "needs " + std::to_string(needed) + " of " + std::to_string(style.box.height) +
                   " high";
    }
    if (style.box.width > 0) {
        size_t at = 0;
        for (const std::string& line : fonts.layoutLines(text, style)) {
            // Finds each line again in the full text to see what follows it. For "buy more" split
            // at the space, the byte after "buy" is a space, which is fine; for "carrots" split
            // into "carr" and "ots", letters stand on both sides of the break. The search goes on
            // from the end of the last line, so repeated words are not mixed up.
            at = text.find(line, at);
            // A line that does not occur in the text as it stands cannot be placed, so the word
            // check ends there.
            if (at == std::string::npos) break;
            at += line.size();
            if (!line.empty() && at < text.size() && isWordByte(line.back()) &&
                isWordByte(text[at]))
                return "a word is broken after \"" + line + "\"";
        }
    }
    if (std::string into = whatItRunsInto(label, fonts); !into.empty()) return into;
    const float kSlack = 1;
    for (const tide::Node* up = label.getParent(); up; up = up->getParent()) {
        const tide::Size room = up->getContentSize();
        // Parents without a size set no limit, but the walk goes on to those above them.
        if (room.width <= 0 || room.height <= 0) continue;
        const std::vector<float> box = boxIn(label, *up);
        if (box[0] < -kSlack || box[1] < -kSlack || box[2] > room.width + kSlack ||
            box[3] > room.height + kSlack)
            return "passes the edge of its " + std::to_string(static_cast<int>(room.width)) +
                   " x " + std::to_string(static_cast<int>(room.height)) + " parent";
    }
    return "";
}

// Goes through the whole tree, node included, and hands out plain pointers that last only as long
// as the tree does.
void collectLabels(tide::Node* node, std::vector<tide::Label*>& out) {
    if (auto* label = dynamic_cast<tide::Label*>(node)) out.push_back(label);
    for (const auto& child : node->getChildren()) collectLabels(child.get(), out);
}

struct Screen {
    const char* name;
    // Building is put off until the test calls it, since the texts are looked up at that moment
    // and need the engine running with the language chosen.
    std::function<tide::Node*()> build;
};

std::vector<Screen> screensWithTexts() {
    std::vector<Screen> screens;
    for (int type = kPropRevive; type <= kPropScore30; ++type) {
        // type is captured by value because the loop is over by the time the function runs.
        screens.push_back({"prop row", [type] {
                               return static_cast<tide::Node*>(
                                   PropItem::create(PropsData::createByType(type)));
                           }});
    }
    screens.push_back({"last prop row", [] { return EndMenuItem::create(); }});
    screens.push_back({"empty pet row", [] { return EmptyPetMenuItem::create(); }});
    for (const char* key : {"notEnoughRuby", "notEnoughGold"}) {
        screens.push_back(
            {key,
             [key] { return NotifiLayer::create(TTUserDefault::getStringForKey(key), true, ""); }});
    }
    screens.push_back({"purchase failed", [] {
                           return NotifiLayer::create(
                               GameGroup::getChargeFailedText("network unreachable"), false, "");
                       }});
    for (int day : {1, 7}) {
        screens.push_back({"login prize", [day] {
                               return PrizeLayer::createLayer(GameGroup::getLoginPrizeText(day, 28),
                                                              true);
                           }});
    }
    screens.push_back(
        {"purchase done",
         [] { return PrizeLayer::createLayer(GameGroup::getChargeSuccessText(1000), true); }});
    screens.push_back({"more carrots", [] { return MoreCarrotLayer::createLayer(); }});
    screens.push_back({"ruby shop", [] { return BuyRubyScene::createLayer(); }});
    screens.push_back({"carrot shop", [] { return BuyCarrotLayer::createLayer(); }});
    for (int type = 0; type < PetCatalogue::kPetCount; ++type) {
        screens.push_back({"pet card", [type] { return PetItem::create(type); }});
        screens.push_back({"pet not owned", [type] { return PetNoBuyLayer::createLayer(type); }});
    }
    screens.push_back({"pet list", [] { return MyPetLayer::createLayer(); }});
    screens.push_back({"summoning", [] { return SummonPet::create(); }});
    screens.push_back({"summon promotion", [] { return SummonPetGuideLayer::create(); }});
    return screens;
}

class TextFit : public ::testing::TestWithParam<const char*> {};

// The language is set before any screen is built, so each one picks up its texts in that language.
// Every screen is then measured alone in a running scene.
TEST_P(TextFit, EveryTextFitsItsBox) {
    zorpix::test::GameHarness harness;
    ASSERT_TRUE(harness.engine().resources().setLanguage(GetParam()));
    harness.usePack();
    tide::Scene* scene = harness.runNewScene();
    tide::FontLibrary& fonts = harness.engine().fonts();
    size_t checked = 0;
    for (const Screen& screen : screensWithTexts()) {
        tide::Node* node = screen.build();
        ASSERT_NE(node, nullptr) << screen.name;
        // Once the screen is in the scene, the walk up the parents in whyCut reaches the scene
        // too, so a sized scene also limits the text.
        scene->addChild(node);
        std::vector<tide::Label*> labels;
        collectLabels(node, labels);
        for (tide::Label* label : labels) {
            if (label->getString().empty()) continue;
            ++checked;
            EXPECT_EQ(whyCut(*label, fonts), "")
                << screen.name << ": \"" << label->getString() << "\"";
            // One font draws both languages: no letter shows as an empty box.
            EXPECT_TRUE(fonts.hasGlyphs(label->getString(), label->getFontName()))
                << screen.name << ": \"" << label->getString() << "\"";
        }
        // Comes after the loop over labels, which point into this screen, and clears the scene for
        // the next one.
        node->removeFromParent();
    }
    // Guards against passing without having looked at anything, for instance if the screens came
    // up without labels.
    EXPECT_GE(checked, 20u);
    EXPECT_EQ(harness.engine().resources().missingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values("zh", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
