#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/services/RecordingHostBridge.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "profile/GameGroup.h"
#include "profile/PropPetKeyTables.h"
#include "profile/StoredKeys.h"
#include "props/PropListLayout.h"
#include "props/PropListPanel.h"
#include "screens/GameTitle.h"
#include "screens/GameTopTitle.h"
#include "screens/MenuLayout.h"
#include "screens/MenuScene.h"
#include "support/GameHarness.h"
#include "ui/KKTableView.h"

namespace zorpix::test {

// The main menu on the generated pack, at a driven clock, with the profile a
// first launch leaves (2500 gold, 10 rubies) and the carrots a case asks for;
// touched as a player touches it.
class MenuFixture : public ::testing::Test {
  protected:
    static constexpr int64_t kT0 = 1798000000;
    static constexpr int kGold = 2500;
    static constexpr int kRubies = 10;
    // The revive row's gold price.
    static constexpr int kRevivePrice = 1000;

    MenuFixture() {
        h.usePack();
        h.engine().clock().startAt(kT0);
        store().setIntegerForKey(StoredKeys::kGold, kGold);
        store().setIntegerForKey(StoredKeys::kRubyCount, kRubies);
    }

    tide::SettingsStore& store() { return h.engine().settings(); }
    int stored(const char* key, int fallback = 0) {
        return store().getIntegerForKey(key, fallback);
    }
    int storedCarrots() { return stored(StoredKeys::kCarrot, StoredKeys::kCarrotNeverSet); }
    tide::Scene* running() { return h.engine().runner().getRunningScene(); }

    // A new menu as the running scene (its first frame drawn).
    MenuScene* openMenu() {
        h.engine().runner().runWithScene(MenuScene::createScene());
        h.frames(1);
        menu = nullptr;
        for (const auto& child : running()->getChildren())
            if (auto* layer = dynamic_cast<MenuScene*>(child.get())) menu = layer;
        return menu;
    }
    bool menuIsRunning() {
        for (const auto& child : running()->getChildren())
            if (child.get() == menu) return true;
        return false;
    }

    // Taps the middle of a node as drawn.
    void tapNode(const tide::Node* node) {
        const tide::Size size = node->getContentSize();
        h.tap(node->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2)));
    }
    tide::Node* bottomButton(int tag) {
        for (const auto& child : menu->getChildren())
            if (auto* buttons = dynamic_cast<tide::Menu*>(child.get()))
                if (tide::Node* item = buttons->getChildByTag(tag)) return item;
        return nullptr;
    }
    void tapStart() { tapNode(bottomButton(MenuLayout::kStartTag)); }
    void tapBarButton(int tag) {
        GameTitle* bar = menu->getGameTitle();
        h.tap(bar->convertToWorldSpace(bar->getButtonPosition(tag)));
    }
    void tapAddRuby() {
        GameTopTitle* top = menu->getTopTitle();
        h.tap(top->convertToWorldSpace(top->getAddRubyButtonPosition()));
    }
    // Taps a row of the prop panel where it is drawn now.
    void tapPropRow(int index) {
        KKTableView* table = menu->getPropPanel()->getTableView();
        const float offset = table->getContentOffset().y;
        ASSERT_TRUE(PropListLayout::rowTappable(index, offset, table->getViewSize().height));
        h.tap(table->convertToWorldSpace(PropListLayout::rowCentreInView(index, offset)));
        h.frames(1);
    }
    bool tableOn() { return menu->getPropPanel()->getTableView()->isTouchEnabled(); }

    // Host calls of one method so far.
    int hostCalls(const std::string& method) {
        auto* host = dynamic_cast<tide::RecordingHostBridge*>(&h.engine().host());
        if (!host) return -1;
        int count = 0;
        for (const auto& call : host->calls())
            if (call.method == method) ++count;
        return count;
    }

    template <class T>
    T* childOf(tide::Node* parent) {
        for (const auto& child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    GameHarness h;
    MenuScene* menu = nullptr;
};

}  // namespace zorpix::test
