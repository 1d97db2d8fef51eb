#include "MenuHandler.h"

#include "AutoPlayFinger.h"
#include "engine/base/Random48.h"
#include "screens/GameTitle.h"
#include "screens/MenuLayout.h"
#include "shop/MoreCarrotLayer.h"

namespace {

// Frames for a pressed button's press effect and what it opens.
constexpr int kAfterPressFrames = 20;
// Until the round replaces the menu after the start (about 2.6 s, more with
// the random prop's draw).
constexpr int kStartingLookFrames = 30;

}  // namespace

bool MenuHandler::wants(const AutoPlayScreen& screen) const {
    return screen.menu && !screen.menu->coveredByPopUp && !screen.noticeShown &&
           !screen.carrotShopShown;
}

void MenuHandler::reset() {
    // A pop-up over the menu (a notice, the settings) ends the plan; what the
    // player knows of this menu stays: how its list looked at rest and that
    // the list is scrolled, to be scrolled back before the start.
    planned_ = false;
    tapsLeft_ = 0;
    scrollPlanned_ = false;
}

int MenuHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (screen.sceneIdentity != scene_) {
        // A new menu: its list at rest, nothing under way.
        reset();
        scene_ = screen.sceneIdentity;
        scrolled_ = false;
        restIcons_.clear();
        startTapped_ = false;
        lastCountdown_.clear();
    }
    const SeenMenu& menu = *screen.menu;
    const SeenButton* start = screen.button(MenuLayout::kStartButton);
    // The start is under way: its buttons are off until the round comes.
    if (startTapped_ || !start) return kStartingLookFrames;

    if (!planned_) {
        planned_ = true;
        if (restIcons_.empty())
            for (const SeenPropRow& row : menu.propRows) restIcons_.push_back(row.icon);
        tide::Random48& dice = context.dice();
        if (dice.nextDouble() < kShopPropsChance) {
            tapsLeft_ = 1;
            while (tapsLeft_ < kMaxTaps && dice.nextDouble() < kAnotherTapChance) ++tapsLeft_;
            scrollPlanned_ = dice.nextDouble() < kScrollChance;
        }
        // Now and then the carrot shop, the settings, the pet list or
        // summoning, at rest only (their handlers play them; the plan starts
        // again afterwards).
        const double other = dice.nextDouble();
        const double pets = kCarrotShopChance + kSettingsChance;
        const char* button = other < kCarrotShopChance       ? GameTitle::kAddCarrotPicture
                             : other < pets                  ? GameTitle::kSettingsPicture
                             : other < pets + kPetListChance ? MenuLayout::kMyPetsButton
                             : other < pets + kPetListChance + kSummonChance
                                 ? MenuLayout::kSummonButton
                                 : nullptr;
        if (button && !scrolled_) {
            if (const SeenButton* seen = screen.button(button)) {
                context.finger().tap(seen->centre);
                context.answered();
                return kAfterPressFrames;
            }
        }
        return kLookFrames;
    }
    if (tapsLeft_ > 0 && scrollPlanned_ && !scrolled_) {
        scrolled_ = true;
        if (scroll(menu, kScrollUp, context)) return kSettleFrames;
    }
    if (tapsLeft_ > 0) {
        --tapsLeft_;
        std::vector<const SeenPropRow*> rows;
        for (const SeenPropRow& row : menu.propRows)
            if (row.tappable && seenAtRest(row)) rows.push_back(&row);
        if (!rows.empty()) {
            const SeenPropRow* row =
                rows[static_cast<size_t>(context.dice().nextLong()) % rows.size()];
            context.finger().tap(row->centre);
            context.answered();
            return kLookFrames;
        }
    }
    // Back to rest before the start, so every bought row is in sight.
    if (scrolled_) {
        scrolled_ = false;
        scrollPlanned_ = false;
        if (scroll(menu, -kScrollBack, context)) return kSettleFrames;
    }
    if (menu.carrots <= 0) {
        // Waiting for the refill: the countdown moving on is the game going on.
        if (menu.carrotLabel != lastCountdown_) {
            lastCountdown_ = menu.carrotLabel;
            context.answered();
        }
        return kRefillLookFrames;
    }
    return startRound(screen, context);
}

bool MenuHandler::scroll(const SeenMenu& menu, float dy, AutoPlayContext& context) {
    for (const SeenPropRow& row : menu.propRows) {
        if (!row.tappable) continue;
        context.finger().drag(row.centre, row.centre + tide::Vec2(0, dy), kScrollMoves);
        context.answered();
        return true;
    }
    return false;
}

bool MenuHandler::seenAtRest(const SeenPropRow& row) const {
    for (const std::string& icon : restIcons_)
        if (icon == row.icon) return true;
    return false;
}

int MenuHandler::startRound(const AutoPlayScreen& screen, AutoPlayContext& context) {
    // What the round start pays: the rows drawn as bought, at their prices.
    RoundPurchase purchase;
    for (const SeenPropRow& row : screen.menu->propRows) {
        if (!row.selected) continue;
        ++purchase.props;
        const int price = row.price.value_or(0);
        if (row.rubyPrice)
            purchase.rubies += price;
        else
            purchase.gold += price;
    }
    context.finger().tap(screen.button(MenuLayout::kStartButton)->centre);
    context.roundStartTapped(purchase);
    startTapped_ = true;
    return kStartingLookFrames;
}

bool MoreCarrotHandler::wants(const AutoPlayScreen& screen) const {
    return screen.button(MoreCarrotLayer::kRefillCaption) && screen.button("btn/close.png");
}

int MoreCarrotHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    context.finger().tap(screen.button("btn/close.png")->centre);
    context.answered();
    return kAfterPressFrames;
}

bool CarrotShopHandler::wants(const AutoPlayScreen& screen) const {
    return screen.carrotShopShown && screen.button("btn/close.png");
}

int CarrotShopHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    context.finger().tap(screen.button("btn/close.png")->centre);
    context.answered();
    return kAfterPressFrames;
}
