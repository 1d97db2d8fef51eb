#include "ScreenHandlers.h"

#include <cmath>

#include "AutoPlayFinger.h"
#include "MenuHandler.h"
#include "PetHandlers.h"
#include "ResultHandlers.h"
#include "SettingsHandlers.h"
#include "ShopHandlers.h"
#include "engine/base/Random48.h"
#include "round/BubbleSprite.h"
#include "round/ReviveLayer.h"
#include "round/RoundLayout.h"

namespace {

// Where the round draws the bubble to fire when it is ready.
using RoundLayout::kFireSlot;
// How far before the release point a firing drag starts.
constexpr float kDragLength = 80;
constexpr int kDragMoves = 3;
// Frames to let a pressed button's panel go away before looking again.
constexpr int kAfterPressFrames = 20;
// How often the player glances at a shooter that is not ready yet.
constexpr int kGlanceFrames = 3;

int between(tide::Random48& dice, int low, int high) {
    return low + static_cast<int>(dice.nextLong() % (high - low + 1));
}

}  // namespace

bool NoticeHandler::wants(const AutoPlayScreen& screen) const {
    return screen.noticeShown && screen.button("btn/close.png");
}

int NoticeHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    context.finger().tap(screen.topButton("btn/close.png")->centre);
    context.answered();
    return kAfterPressFrames;
}

bool RevivePanelHandler::wants(const AutoPlayScreen& screen) const {
    return screen.button("revive/reviveClose.png") != nullptr;
}

int RevivePanelHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    const SeenButton* gold = screen.button("revive/reviveBuy.png");
    const SeenButton* ruby = screen.button("revive/reviveBuy1.png");
    const SeenButton* buy = gold ? gold : ruby;
    if (!decided_) {
        decided_ = true;
        wantsRevive_ = context.dice().nextDouble() < (gold ? kGoldReviveChance : kRubyReviveChance);
    }
    // A buy that left the panel up (too few rubies) is not tried again.
    if (wantsRevive_ && buy && !pressedBuy_) {
        pressedBuy_ = true;
        context.finger().tap(buy->centre);
        // The gold button is offered only when the gold covers it.
        if (buy == gold) context.goldSpent(ReviveLayer::kGoldPrice);
    } else {
        context.finger().tap(screen.button("revive/reviveClose.png")->centre);
    }
    context.answered();
    return kAfterPressFrames;
}

void RevivePanelHandler::reset() {
    decided_ = false;
    pressedBuy_ = false;
    wantsRevive_ = false;
}

bool PausePanelHandler::wants(const AutoPlayScreen& screen) const {
    return screen.button("UIImage/continue.png") != nullptr;
}

int PausePanelHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    context.finger().tap(screen.button("UIImage/continue.png")->centre);
    context.answered();
    return kAfterPressFrames;
}

bool GameOverHandler::wants(const AutoPlayScreen& screen) const {
    return screen.round && screen.gameOverShown;
}

int GameOverHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (!counted_) {
        counted_ = true;
        context.roundEnded(screen.score, screen.gold, screen.roundPet.value_or(-1));
    }
    return WaitHandler::kWaitFrames;
}

bool RoundHandler::wants(const AutoPlayScreen& screen) const {
    return screen.round && !screen.gameOverShown && !screen.roundPanelShown && !screen.openingShown;
}

void RoundHandler::reset() {
    lastFirePosition_.reset();
    thinkLeft_ = -1;
    releasedShot_ = false;
    tappedSwap_ = false;
    swapTried_ = false;
}

bool RoundHandler::ready(const AutoPlayScreen& screen) const {
    if (!screen.fire || screen.shotFlying) return false;
    const tide::Vec2 at = screen.fire->position;
    return at.distance(kFireSlot) < 0.5f && lastFirePosition_ &&
           lastFirePosition_->distance(at) < 0.01f;
}

int RoundHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    const bool isReady = ready(screen);
    const std::optional<tide::Vec2> before = lastFirePosition_;
    lastFirePosition_ =
        screen.fire ? std::optional<tide::Vec2>(screen.fire->position) : std::nullopt;

    if (releasedShot_) {
        // The release fires at once: a bubble still resting in the slot
        // means the round did not take the touch (it was not ready after all).
        releasedShot_ = false;
        const bool stayed = screen.fire && before && !screen.shotFlying &&
                            screen.fire->position.distance(*before) < 0.01f;
        if (!stayed) {
            context.shotFired();
            swapTried_ = false;
        }
        thinkLeft_ = -1;
        return 1;
    }
    if (tappedSwap_) {
        if (!isReady) return kGlanceFrames;
        // Swapped, or refused (a fever's bomb): either way, no second swap for this shot.
        tappedSwap_ = false;
        swapTried_ = true;
        if (screen.fire->type != typeBeforeSwap_) context.swapped();
    }
    if (!isReady) {
        thinkLeft_ = -1;
        return kGlanceFrames;
    }
    if (thinkLeft_ < 0) {
        thinkLeft_ = between(context.dice(), kMinThinkFrames, kMaxThinkFrames);
        return thinkLeft_;
    }
    thinkLeft_ = -1;
    return shoot(screen, context);
}

int RoundHandler::shoot(const AutoPlayScreen& screen, AutoPlayContext& context) {
    tide::Random48& dice = context.dice();
    // Drawn for every shot, so the rest of the player's sequence does not
    // depend on whether the round shows a pause button.
    if (dice.nextDouble() < kPauseChance) {
        if (const SeenButton* pause = screen.button("UIImage/pauseMenu.png")) {
            context.finger().tap(pause->centre);
            return kAfterPressFrames;
        }
    }
    const int fireType = screen.fire->type;
    const int benchType = screen.bench ? screen.bench->type : AimBoard::kEmpty;
    const bool canSwap = !swapTried_ && screen.bench && fireType < kFirstSpecialBubble &&
                         benchType < kFirstSpecialBubble;
    const AimBoard board = AimBoard::fromBubbles(screen.board);
    const std::optional<AimDecision> decision =
        planner_.decide(board, fireType, benchType, canSwap, dice);

    if (decision && decision->swap) {
        const tide::Vec2 at = screen.swapButton ? *screen.swapButton : screen.bench->position;
        context.finger().tap(at);
        tappedSwap_ = true;
        typeBeforeSwap_ = fireType;
        return 1;
    }
    // Nowhere to land (a full top row): straight up all the same.
    const tide::Vec2 aim =
        decision ? decision->shot.aimPoint
                 : tide::Vec2(kFireSlot.x, (AimPlanner::kAimBottom + AimPlanner::kAimTop) / 2);
    // The finger comes down a little short of the point and slides onto it,
    // staying on the same line so every moment aims the same way.
    const tide::Vec2 along = aim - kFireSlot;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    tide::Vec2 from = aim - along * (kDragLength / length);
    if (from.y < AimPlanner::kAimBottom) from = aim;
    context.finger().drag(from, aim, kDragMoves);
    releasedShot_ = true;
    return 1;
}

std::vector<std::unique_ptr<ScreenHandler>> makeScreenHandlers() {
    std::vector<std::unique_ptr<ScreenHandler>> handlers;
    // Pop-ups first: they cover and block whatever is under them.
    handlers.push_back(std::make_unique<NoticeHandler>());
    handlers.push_back(std::make_unique<PrizeHandler>());
    handlers.push_back(std::make_unique<SettingsHandler>());
    handlers.push_back(std::make_unique<RubyShopHandler>());
    handlers.push_back(std::make_unique<CarrotShopHandler>());
    handlers.push_back(std::make_unique<MoreCarrotHandler>());
    // The pet overlays, the newest first: each stands over the one before.
    handlers.push_back(std::make_unique<PetLevelUpResultHandler>());
    handlers.push_back(std::make_unique<PetLevelUpConfirmHandler>());
    handlers.push_back(std::make_unique<PetBornHandler>());
    handlers.push_back(std::make_unique<PetSummonHandler>());
    handlers.push_back(std::make_unique<PetDetailHandler>());
    handlers.push_back(std::make_unique<PetListHandler>());
    handlers.push_back(std::make_unique<SummonGuideHandler>());
    handlers.push_back(std::make_unique<RevivePanelHandler>());
    handlers.push_back(std::make_unique<PausePanelHandler>());
    handlers.push_back(std::make_unique<GameOverHandler>());
    handlers.push_back(std::make_unique<RoundHandler>());
    handlers.push_back(std::make_unique<MenuHandler>());
    // The screens after a round.
    handlers.push_back(std::make_unique<ResultScreenHandler>());
    handlers.push_back(CelebrationHandler::levelUp());
    handlers.push_back(CelebrationHandler::highScore());
    handlers.push_back(std::make_unique<WaitHandler>());
    return handlers;
}
