#include "AutoPlayScreen.h"

#include <cctype>

#include "engine/core/Scene.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "round/BubbleSprite.h"
#include "round/GameScene.h"
#include "ui/UIManager.h"
#include "ui/VERORLabel.h"

namespace {

// How the round draws its layers: shooter bubbles sit at this depth, and
// whatever pops, falls or flies is drawn from kAirZOrder up.
constexpr int kShooterZOrder = 1000;
constexpr int kAirZOrder = 3000;
constexpr int kFlyingZOrder = 3001;
// The score display's digits and the gold number on its coin.
constexpr int kScoreStyle = 4;
constexpr int kGoldLabelTag = 101;

bool shown(const tide::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

const std::string* pictureOf(const tide::Node* node) {
    if (auto* sprite = dynamic_cast<const tide::Sprite*>(node))
        if (tide::Texture* texture = sprite->getTexture()) return &texture->name();
    return nullptr;
}

void collectPictures(const tide::Node* node, std::vector<std::string>& pictures) {
    if (!node->isVisible()) return;
    if (const std::string* picture = pictureOf(node)) pictures.push_back(*picture);
    for (const auto& child : node->getChildren()) collectPictures(child.get(), pictures);
}

void collectButtons(const tide::Node* node, std::vector<SeenButton>& buttons) {
    // A leaf holds no button (a menu without items neither).
    if (!node->isVisible() || node->getChildren().empty()) return;
    // Bubbles hold no buttons, and there are many of them.
    if (dynamic_cast<const BubbleSprite*>(node)) return;
    if (auto* menu = dynamic_cast<const tide::Menu*>(node)) {
        if (!menu->isEnabled() || !menu->isTouchEnabled()) return;
        for (const auto& child : menu->getChildren()) {
            auto* item = dynamic_cast<const tide::MenuItem*>(child.get());
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            const tide::Rect area = item->touchRect();
            if (area.size.width <= 0 || area.size.height <= 0) continue;
            SeenButton button;
            collectPictures(item, button.pictures);
            button.centre = item->convertToWorldSpace(tide::Vec2(area.midX(), area.midY()));
            button.tag = item->getTag();
            buttons.push_back(std::move(button));
        }
        return;
    }
    for (const auto& child : node->getChildren()) collectButtons(child.get(), buttons);
}

void readBoard(const tide::Node* boardLayer, AutoPlayScreen& screen) {
    for (const auto& child : boardLayer->getChildren()) {
        const tide::Node* node = child.get();
        if (node->getTag() == GameScene::kGameOverLayerTag && node->isVisible())
            screen.gameOverShown = true;
        if (!node->isVisible() || node->getOpacity() == 0) continue;
        if (auto* bubble = dynamic_cast<const BubbleSprite*>(node)) {
            const SeenBubble seen{bubble->getPosition(), bubble->getBubbleType()};
            if (node->getZOrder() >= kAirZOrder) {
                if (node->getZOrder() == kFlyingZOrder) screen.shotFlying = true;
            } else if (node->getZOrder() == kShooterZOrder) {
                if (node->getTag() == GameScene::kFireTag)
                    screen.fire = seen;
                else if (node->getTag() == GameScene::kBenchTag)
                    screen.bench = seen;
            } else {
                screen.board.push_back(seen);
            }
            continue;
        }
        if (auto* label = dynamic_cast<const VERORLabel*>(node)) {
            if (label->getStyle() == kScoreStyle)
                screen.score = AutoPlayScreen::readNumber(label->getString());
            continue;
        }
        // The gold number sits on the coin picture.
        if (auto* label = dynamic_cast<const VERORLabel*>(node->getChildByTag(kGoldLabelTag))) {
            screen.gold = AutoPlayScreen::readNumber(label->getString());
            continue;
        }
        if (const std::string* picture = pictureOf(node); picture && *picture == "UIImage/swap.png")
            screen.swapButton = node->getPosition();
    }
}

}  // namespace

bool SeenButton::shows(const std::string& picture) const {
    for (const std::string& p : pictures)
        if (p == picture) return true;
    return false;
}

AutoPlayScreen AutoPlayScreen::read(tide::Scene* scene) {
    AutoPlayScreen screen;
    screen.sceneIdentity = scene;
    if (!scene) return screen;
    for (const auto& child : scene->getChildren()) {
        if (child->getTag() == UIManager::kNotifyTag && child->isVisible())
            screen.noticeShown = true;
        auto* round = dynamic_cast<const GameScene*>(child.get());
        if (!round || !round->isVisible()) continue;
        screen.round = true;
        if (const tide::Node* mask = round->getChildByTag(GameScene::kOpeningMaskTag))
            screen.openingShown = mask->isVisible();
        if (const tide::Node* panel = round->getChildByTag(GameScene::kPauseLayerTag))
            screen.roundPanelShown = panel->isVisible();
        // The board is hidden while the round is paused: nothing of it is seen.
        if (const tide::Node* board = round->getBoardLayer(); board && shown(board))
            readBoard(board, screen);
    }
    collectButtons(scene, screen.buttons);
    return screen;
}

const SeenButton* AutoPlayScreen::button(const std::string& picture) const {
    for (const SeenButton& b : buttons)
        if (b.shows(picture)) return &b;
    return nullptr;
}

std::optional<int> AutoPlayScreen::readNumber(const std::string& text) {
    long long value = 0;
    bool digits = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = value * 10 + (c - '0');
            digits = true;
            if (value > 2000000000) return std::nullopt;
        } else if (c != ',') {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return static_cast<int>(value);
}
