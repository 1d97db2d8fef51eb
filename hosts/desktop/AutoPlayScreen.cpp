/*
 * Walks a scene's node tree and writes down what is drawn as plain values, so the result can be
 * used without touching the nodes again. read() goes through the scene's direct children and hands
 * the menu, the pet list, the level-up confirmation and the round's board to their own readers,
 * then gathers the buttons of the whole tree. Things are recognised by node class, tag, depth or
 * picture name, and label texts become numbers through readNumber(). The readers fill one shared
 * AutoPlayScreen, so where two children set the same field, the later child wins.
 */
#include "AutoPlayScreen.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/widgets/LabelAtlas.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "pets/MyPetLayer.h"
#include "pets/PetItem.h"
#include "pets/PetLine.h"
#include "pets/PetListPanel.h"
#include "pets/PetNoBuyLayer.h"
#include "pets/PetScreensLayout.h"
#include "pets/PetSprite.h"
#include "props/PropListLayout.h"
#include "props/PropListPanel.h"
#include "round/BubbleSprite.h"
#include "round/GameScene.h"
#include "round/RoundLayout.h"
#include "screens/GameTitle.h"
#include "screens/GameTopTitle.h"
#include "screens/MenuScene.h"
#include "shop/BuyRubyScene.h"
#include "ui/KKTableView.h"
#include "ui/ModalLayer.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

// A node is drawn only if every ancestor is visible too, so this climbs to the root. Null counts
// as shown, which is why callers test the pointer first.
bool shown(const tide::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Null for a null node, a node that is no sprite, or a sprite without a texture, so the result of
// a failed child lookup can be passed straight in. The pointer leads to the texture's own name;
// callers copy or compare it at once.
const std::string* pictureOf(const tide::Node* node) {
    if (auto* sprite = dynamic_cast<const tide::Sprite*>(node))
        if (tide::Texture* texture = sprite->getTexture()) return &texture->name();
    return nullptr;
}

// Adds the parent's picture before its children's and keeps duplicates, which countPicture()
// needs. A hidden node cuts off everything below it, but the ancestors of the starting node are
// not looked at.
void collectPictures(const tide::Node* node, std::vector<std::string>& pictures) {
    if (!node->isVisible()) return;
    if (const std::string* picture = pictureOf(node)) pictures.push_back(*picture);
    for (const auto& child : node->getChildren()) collectPictures(child.get(), pictures);
}

// Appends in child order, depth first. button() and topButton() depend on that order when they
// take the first or the last match.
void collectButtons(const tide::Node* node, std::vector<SeenButton>& buttons) {
    // A leaf holds no button (a menu without items neither).
    if (!node->isVisible() || node->getChildren().empty()) return;
    // Bubbles hold no buttons, and there are many of them.
    if (dynamic_cast<const BubbleSprite*>(node)) return;
    // A menu ends the descent either way: its items are the buttons, and when it is disabled or
    // takes no touches nothing below it can be pressed.
    if (auto* menu = dynamic_cast<const tide::Menu*>(node)) {
        if (!menu->isEnabled() || !menu->isTouchEnabled()) return;
        for (const auto& child : menu->getChildren()) {
            auto* item = dynamic_cast<const tide::MenuItem*>(child.get());
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            const tide::Rect area = item->touchRect();
            // An item without a touch area has no point a finger could hit.
            if (area.size.width <= 0 || area.size.height <= 0) continue;
            SeenButton button;
            collectPictures(item, button.pictures);
            // The touch area is in the item's own space, so its middle is converted to the space
            // the finger taps in.
            button.centre = item->convertToWorldSpace(tide::Vec2(area.midX(), area.midY()));
            button.tag = item->getTag();
            buttons.push_back(std::move(button));
        }
        return;
    }
    for (const auto& child : node->getChildren()) collectButtons(child.get(), buttons);
}

// Sorts the board layer's direct children into shots, resting bubbles, pet, labels and swap
// button. Depth tells bubbles apart first, then the tag. Positions are taken as the children hold
// them, in the layer's own space.
void readBoard(const tide::Node* boardLayer, AutoPlayScreen& screen) {
    for (const auto& child : boardLayer->getChildren()) {
        const tide::Node* node = child.get();
        // Tested before the opacity check below, so the picture counts as soon as it is visible,
        // even at opacity 0.
        if (node->getTag() == RoundLayout::kGameOverLayerTag && node->isVisible())
            screen.gameOverShown = true;
        if (!node->isVisible() || node->getOpacity() == 0) continue;
        if (auto* bubble = dynamic_cast<const BubbleSprite*>(node)) {
            const SeenBubble seen{bubble->getPosition(), bubble->getBubbleType()};
            // Whatever pops, falls or flies is drawn from the air's depth up.
            if (node->getZOrder() >= RoundLayout::kAirZOrder) {
                // Only a bubble at exactly the flying depth marks a shot under way; the others
                // from the air's depth up are dropped, so they never count as resting on the
                // board.
                if (node->getZOrder() == RoundLayout::kFlyingZOrder) screen.shotFlying = true;
            } else if (node->getZOrder() == RoundLayout::kShooterZOrder) {
                // A bubble at the shooter's depth with neither tag is left out altogether rather
                // than added to the board.
                if (node->getTag() == RoundLayout::kFireTag)
                    screen.fire = seen;
                else if (node->getTag() == RoundLayout::kBenchTag)
                    screen.bench = seen;
            } else {
                screen.board.push_back(seen);
            }
            continue;
        }
        if (auto* pet = dynamic_cast<const PetSprite*>(node)) {
            screen.roundPet = pet->getPet().getPetType();
            continue;
        }
        if (auto* label = dynamic_cast<const VERORLabel*>(node)) {
            // The score label is told by its style; labels of other styles are passed over.
            if (label->getStyle() == RoundLayout::kScoreLabelStyle)
                screen.score = AutoPlayScreen::readNumber(label->getString());
            continue;
        }
        // The gold number sits on the coin picture.
        if (auto* label =
                dynamic_cast<const VERORLabel*>(node->getChildByTag(RoundLayout::kGoldLabelTag))) {
            // Reaches the number through its parent, as only direct children of the layer are
            // walked.
            screen.gold = AutoPlayScreen::readNumber(label->getString());
            continue;
        }
        if (const std::string* picture = pictureOf(node); picture && *picture == "UIImage/swap.png")
            screen.swapButton = node->getPosition();
    }
}

// Counts repeated drawings of one picture under `node`, such as one carrot per filled slot of the
// menu's bar.
int countPicture(const tide::Node* node, const std::string& picture) {
    std::vector<std::string> pictures;
    collectPictures(node, pictures);
    int count = 0;
    for (const std::string& p : pictures)
        if (p == picture) ++count;
    return count;
}

// Exact match on the whole picture name; a part of a name does not count.
bool holds(const std::vector<std::string>& pictures, const char* picture) {
    for (const std::string& p : pictures)
        if (p == picture) return true;
    return false;
}

// The prop rows of the panel's list that are drawn now, tappable or not.
void readPropRows(const PropListPanel* panel, SeenMenu& menu) {
    // No rows are reported when the panel or its table is missing, when an ancestor hides it, or
    // when the table takes no touches.
    const KKTableView* table = panel ? panel->getTableView() : nullptr;
    if (!table || !shown(table) || !table->isTouchEnabled()) return;
    const float offsetY = table->getContentOffset().y;
    const float viewHeight = table->getViewSize().height;
    for (size_t index : table->shownIndices()) {
        const int i = static_cast<int>(index);
        const tide::Rect rect = PropListLayout::rowRectInContainer(i);
        // Row rectangles are in the scrolled container, so adding the offset gives their place in
        // the view. A row from 100 to 200 at offset -150 spans -50 to 50 and is kept as partly
        // drawn; at offset -200 its top edge is at 0 and it is skipped.
        if (rect.maxY() + offsetY <= 0 || rect.minY() + offsetY >= viewHeight) continue;
        const tide::TableViewCell* cell = table->cellAtIndex(index);
        const tide::Node* row = cell ? cell->getChildByTag(PropListLayout::kRowTag) : nullptr;
        if (!row || !shown(row)) continue;
        std::vector<std::string> pictures;
        collectPictures(row, pictures);
        // Prop rows carry the bought-or-not flag; the end and pet rows do not.
        const bool selected = holds(pictures, PropListLayout::kSelectedFlag);
        if (!selected && !holds(pictures, PropListLayout::kNormalFlag)) continue;
        SeenPropRow seen;
        // The centre comes from the list layout and the scroll offset, then goes through the table
        // to world space. For a row cut by the view's edge it may lie outside the view, so
        // `tappable` has to be checked before tapping.
        seen.centre = table->convertToWorldSpace(PropListLayout::rowCentreInView(i, offsetY));
        seen.selected = selected;
        seen.tappable = PropListLayout::rowTappable(i, offsetY, viewHeight);
        if (const std::string* icon = pictureOf(row->getChildByTag(PropListLayout::kIconTag)))
            seen.icon = *icon;
        if (auto* price =
                dynamic_cast<const VERORLabel*>(row->getChildByTag(PropListLayout::kPriceLabelTag)))
            seen.price = AutoPlayScreen::readNumber(price->getString());
        // Read from the icon beside the price, since the digits alone do not tell the currency.
        seen.rubyPrice = holds(pictures, PropListLayout::kRubyPriceIcon);
        menu.propRows.push_back(std::move(seen));
    }
}

// The pet list's cards drawn whole inside its view, and its locked detail.
void readPetList(const MyPetLayer* list, AutoPlayScreen& screen) {
    // The locked detail is looked for before the table, so it is noticed even when the list itself
    // is missing or hidden.
    for (const auto& child : list->getChildren())
        if (dynamic_cast<const PetNoBuyLayer*>(child.get()) && child->isVisible())
            screen.petLockedDetailShown = true;
    const KKTableView* table = list->getPanel() ? list->getPanel()->getTableView() : nullptr;
    if (!table || !shown(table)) return;
    // The view's two opposite corners in world space, the same space as the card corners compared
    // with them below.
    const tide::Vec2 low = table->convertToWorldSpace(tide::Vec2(0, 0));
    const tide::Vec2 high = table->convertToWorldSpace(
        tide::Vec2(table->getViewSize().width, table->getViewSize().height));
    for (size_t index : table->shownIndices()) {
        const tide::TableViewCell* cell = table->cellAtIndex(index);
        auto* line =
            cell ? dynamic_cast<const PetLine*>(cell->getChildByTag(PetScreensLayout::kListCellTag))
                 : nullptr;
        if (!line || !shown(line)) continue;
        for (const PetItem* item : {line->getLeft(), line->getRight()}) {
            const tide::Size size = item->getContentSize();
            const tide::Vec2 a = item->convertToWorldSpace(tide::Vec2(0, 0));
            const tide::Vec2 b = item->convertToWorldSpace(tide::Vec2(size.width, size.height));
            // Both corners must lie inside, edges included. In a view from y 100 to 500, a card
            // from 100 to 300 is kept and one from 80 to 280 is left out.
            if (a.x < low.x || a.y < low.y || b.x > high.x || b.y > high.y) continue;
            std::vector<std::string> pictures;
            collectPictures(item, pictures);
            SeenPetCard card;
            card.centre = tide::Vec2((a.x + b.x) / 2, (a.y + b.y) / 2);
            card.placeholder = holds(pictures, PetScreensLayout::kComingSoon);
            card.locked = holds(pictures, PetScreensLayout::kLock);
            card.chosen = holds(pictures, PetScreensLayout::kCardChosen);
            screen.petCards.push_back(card);
        }
    }
}

// The digits on the level-up confirmation's gold button.
std::optional<int> readGoldPrice(const tide::Node* node) {
    // Searches depth first for the menu item with the gold button's tag and reads its first digit
    // label. An item with the tag but no such label yields none, and the search goes on with its
    // siblings.
    if (auto* item = dynamic_cast<const tide::MenuItem*>(node);
        item && item->getTag() == PetScreensLayout::kConfirmGoldTag) {
        for (const auto& child : item->getChildren())
            if (auto* digits = dynamic_cast<const tide::LabelAtlas*>(child.get()))
                return AutoPlayScreen::readNumber(digits->getString());
        return std::nullopt;
    }
    for (const auto& child : node->getChildren())
        if (std::optional<int> price = readGoldPrice(child.get())) return price;
    return std::nullopt;
}

// Fills a fresh SeenMenu and hands it over at the end. A bar that is missing or hidden leaves its
// fields at their defaults: no carrots, an empty label, no gold or ruby number.
void readMenu(const MenuScene* layer, AutoPlayScreen& screen) {
    SeenMenu menu;
    if (const GameTitle* bar = layer->getGameTitle(); bar && shown(bar)) {
        menu.carrots = countPicture(bar, GameTitle::kCarrotPicture);
        menu.carrotLabel = bar->getCarrotLabelText();
    }
    if (const GameTopTitle* top = layer->getTopTitle(); top && shown(top)) {
        menu.gold = AutoPlayScreen::readNumber(top->getGoldText());
        menu.rubies = AutoPlayScreen::readNumber(top->getRubyText());
    }
    readPropRows(layer->getPropPanel(), menu);
    // Only the menu layer's direct children count here; overlays placed on the scene itself are
    // noted in read().
    for (const auto& child : layer->getChildren())
        if (dynamic_cast<const ModalLayer*>(child.get()) && child->isVisible())
            menu.coveredByPopUp = true;
    screen.menu = std::move(menu);
}

}  // namespace

bool SeenButton::shows(const std::string& picture) const {
    for (const std::string& p : pictures)
        if (p == picture) return true;
    return false;
}

AutoPlayScreen AutoPlayScreen::read(tide::Scene* scene) {
    AutoPlayScreen screen;
    if (!scene) return screen;
    tide::Engine* engine = tide::Engine::current();
    // The serial identifies the running scene; for any other scene, or without an engine, the
    // node's address stands in.
    screen.sceneIdentity = engine && engine->runner().getRunningScene() == scene
                               ? engine->runner().sceneSerial()
                               : reinterpret_cast<std::uintptr_t>(scene);
    for (const auto& child : scene->getChildren()) {
        if (child->getTag() == UIManager::kNotifyTag && child->isVisible())
            screen.noticeShown = true;
        if (child->getTag() == UIManager::kBambooShopTag && child->isVisible())
            screen.carrotShopShown = true;
        if (auto* shop = dynamic_cast<const BuyRubyScene*>(child.get());
            shop && shop->isVisible()) {
            screen.rubyShopShown = true;
            // The waiting layer counts as soon as it exists, whether or not it is visible.
            screen.purchaseWaiting = shop->getWaitingLayer() != nullptr;
        }
        if (auto* menu = dynamic_cast<const MenuScene*>(child.get()); menu && menu->isVisible())
            readMenu(menu, screen);
        const int tag = child->getTag();
        // An inclusive range test, so it holds only while the pet overlays' tags lie together
        // between these two. The last visible match in child order is the one kept.
        if (tag >= UIManager::kPetListTag && tag <= UIManager::kPetSummonGuideTag &&
            child->isVisible()) {
            screen.petOverlay = tag;
            if (auto* list = dynamic_cast<const MyPetLayer*>(child.get()))
                readPetList(list, screen);
            if (tag == UIManager::kPetLevUpConfirmTag)
                screen.petLevelUpGoldPrice = readGoldPrice(child.get());
        }
        auto* round = dynamic_cast<const GameScene*>(child.get());
        if (!round || !round->isVisible()) continue;
        screen.round = true;
        // Without a mask node the flag stays false, as if the opening were over.
        if (const tide::Node* mask = round->getChildByTag(RoundLayout::kOpeningMaskTag))
            screen.openingShown = mask->isVisible();
        if (const tide::Node* panel = round->getChildByTag(RoundLayout::kPauseLayerTag))
            screen.roundPanelShown = panel->isVisible();
        // The board is hidden while the round is paused: nothing of it is seen.
        if (const tide::Node* board = round->getBoardLayer(); board && shown(board))
            readBoard(board, screen);
    }
    // Starts at the scene, so buttons of overlays lying over the round or the menu are found too.
    collectButtons(scene, screen.buttons);
    // In a round the list stays empty and shows() answers false for every picture.
    if (!screen.round) collectPictures(scene, screen.pictures);
    return screen;
}

bool AutoPlayScreen::shows(const std::string& picture) const {
    for (const std::string& p : pictures)
        if (p == picture) return true;
    return false;
}

// The result points into `buttons`, so it is good only while this screen lives and the list is
// unchanged.
const SeenButton* AutoPlayScreen::button(const std::string& picture) const {
    for (const SeenButton& b : buttons)
        if (b.shows(picture)) return &b;
    return nullptr;
}

// Searches from the back, because collectButtons() appends later children last.
const SeenButton* AutoPlayScreen::topButton(const std::string& picture) const {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
        if (it->shows(picture)) return &*it;
    return nullptr;
}

// Accepts digits and commas only, so a sign, a space or a colon gives none. Commas are skipped
// wherever they stand: "12,345" builds 1, 12, 123, 1234, 12345.
std::optional<int> AutoPlayScreen::readNumber(const std::string& text) {
    long long value = 0;
    bool digits = false;
    for (char c : text) {
        // The cast matters: std::isdigit is undefined for negative char values, which bytes above
        // 127 can be.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            digits = true;
            // Checked after each digit, so the value stays far from overflowing long long and the
            // final cast fits a 32-bit int.
            if (value > 2000000000) return std::nullopt;
        } else if (c != ',') {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return static_cast<int>(value);
}
