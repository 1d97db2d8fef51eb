/*
 * Gives the pet screen tests a running scene, direct writes to the profile, and lookups and taps
 * by tag. Taps go through the harness at the node's centre in world space, so they reach a button
 * by position, as a touch does. The names of the broadcasts heard are kept in the order they came,
 * for tests to count or to look at the latest.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "profile/GameEvents.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "support/GameHarness.h"
#include "ui/UIManager.h"

namespace zorpix::test {

// The pet screens over a bare scene with the generated pack: a profile to
// set up, the overlays by tag, their buttons tapped by tag, and the
// broadcasts they post counted.
class PetScreensFixture : public ::testing::Test {
  protected:
    PetScreensFixture() {
        h.usePack();
        scene = h.runNewScene();
        for (const char* name : {GameEvents::kPetMenuItemChanged, GameEvents::kRubyBalanceChanged,
                                 GameEvents::kShowPetList, GameEvents::kDisposePetList})
            heard.push_back(h.engine().broadcasts().observe(
                name, [this, name](tide::Ref*) { posts.push_back(name); }));
    }
    // Checked as each test ends, so a missing resource fails a test whose own expectations all
    // held.
    ~PetScreensFixture() override { EXPECT_EQ(h.engine().missingResourceCount(), 0u); }

    tide::SettingsStore& store() { return h.engine().settings(); }
    GameGroup* group() { return GameGroup::createGameGroup(); }
    void hold(int gold, int rubies) {
        store().setIntegerForKey(StoredKeys::kGold, gold);
        store().setIntegerForKey(StoredKeys::kRubyCount, rubies);
        // Set with the stored balances because purchases are also limited by these static amounts,
        // which do not reset themselves between tests.
        GameGroup::totleGoldToBuyProps = gold;
        GameGroup::totleRubyToBuyProps = rubies;
    }
    // Leaving out `chosen` writes false, so a second call for the same pet also drops its stored
    // choice.
    void own(int type, int level, bool chosen = false) {
        const auto& keys = PropPetKeyTables::pets[type];
        store().setBoolForKey(keys.summonKey, true);
        store().setIntegerForKey(keys.levelKey, level);
        store().setBoolForKey(keys.selectKey, chosen);
    }
    int level(int type) {
        return store().getIntegerForKey(PropPetKeyTables::pets[type].levelKey, 0);
    }
    bool chosen(int type) {
        return store().getBoolForKey(PropPetKeyTables::pets[type].selectKey, false);
    }
    int count(const std::string& name) {
        int n = 0;
        for (const std::string& post : posts) n += post == name;
        return n;
    }
    // Sees the direct children of the scene made in the constructor; `scene` is not updated when a
    // test replaces the running one.
    tide::Node* overlay(int tag) { return scene->getChildByTag(tag); }
    int overlays(int tag) {
        int n = 0;
        for (const auto& child : scene->getChildren()) n += child->getTag() == tag;
        return n;
    }
    // Searches depth first and returns the first match. Just the direct children of a Menu count,
    // so another node with the same tag is passed over. A null `node` gives null, which lets
    // callers pass a layer that may not be open.
    static tide::Node* findItem(tide::Node* node, int tag) {
        if (!node) return nullptr;
        for (const auto& child : node->getChildren()) {
            if (auto* menu = dynamic_cast<tide::Menu*>(child.get()))
                if (tide::Node* item = menu->getChildByTag(tag)) return item;
            if (tide::Node* found = findItem(child.get(), tag)) return found;
        }
        return nullptr;
    }
    // A null node is reported as a failure, but the ASSERT leaves just this helper and the calling
    // test runs on.
    void tapNode(const tide::Node* node) {
        ASSERT_NE(node, nullptr);
        const tide::Size size = node->getContentSize();
        h.tap(node->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
    }
    // Taps the button with `tag` in `layer` and lets its press end.
    void tapButton(tide::Node* layer, int tag) {
        tide::Node* item = findItem(layer, tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tapNode(item);
        h.advance(0.3);
    }

    GameHarness h;
    tide::Scene* scene = nullptr;
    std::vector<tide::Subscription> heard;
    std::vector<std::string> posts;
};

}  // namespace zorpix::test
