/*
 * Plays the pet overlays by reading the seen screen, throwing the shared dice and tapping at most
 * one button or card per look. A handler's wants() matches its overlay's tag, and act() then
 * returns how many frames to wait before looking again. The handlers keep no fields of their own,
 * so each look decides afresh from what is drawn. Most taps go through press(), whose false result
 * lets act() fall through to closing or to a short wait.
 */
#include "PetHandlers.h"

#include <vector>

#include "AutoPlayFinger.h"
#include "engine/base/Random48.h"
#include "pets/PetPurchase.h"
#include "pets/PetScreensLayout.h"
#include "ui/UIManager.h"

namespace L = PetScreensLayout;

namespace {

// Frames for a press effect and what it opens.
constexpr int kAfterPressFrames = 20;
// A look while an overlay animates without buttons.
constexpr int kWaitFrames = 10;

// Compares only the newest overlay's tag, so a handler whose overlay lies under another one stays
// out, and a notice on top silences them all.
bool tops(const AutoPlayScreen& screen, int tag) {
    return !screen.noticeShown && screen.petOverlay == tag;
}

// Taps the first button drawn with `picture`; false when none is.
bool press(const AutoPlayScreen& screen, AutoPlayContext& context, const char* picture) {
    // When the picture is not drawn, nothing is tapped and no answer is reported, so the caller
    // can still try another button in the same look.
    const SeenButton* button = screen.topButton(picture);
    if (!button) return false;
    context.finger().tap(button->centre);
    context.answered();
    return true;
}

// Takes one value from the dice on each call. Adding, removing or reordering calls shifts the
// throws that follow.
bool chance(AutoPlayContext& context, double p) {
    return context.dice().nextDouble() < p;
}

}  // namespace

bool PetListHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetListTag);
}

int PetListHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    // The locked detail shows while the list's tag is still the newest, so it has to be dealt with
    // here, before any card is picked.
    if (screen.petLockedDetailShown)
        return press(screen, context, L::kCloseCaption) ? kAfterPressFrames : kWaitFrames;
    if (chance(context, kOpenCardChance)) {
        // With the list open, 0.6 * 0.2 = 0.12 of looks aim at a locked card and 0.48 at an owned
        // one. If no card of that kind is drawn, the list is closed instead.
        const bool locked = chance(context, kLockedCardChance);
        std::vector<const SeenPetCard*> cards;
        for (const SeenPetCard& card : screen.petCards)
            if (!card.placeholder && card.locked == locked) cards.push_back(&card);
        if (!cards.empty()) {
            // The cast to unsigned comes before the remainder, so the index stays below
            // cards.size() whatever the sign of the throw. The empty check above keeps the divisor
            // from being zero.
            const auto pick = static_cast<size_t>(context.dice().nextLong()) % cards.size();
            context.finger().tap(cards[pick]->centre);
            context.answered();
            return kAfterPressFrames;
        }
    }
    return press(screen, context, L::kPanelClose) ? kAfterPressFrames : kWaitFrames;
}

bool PetDetailHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetDetailTag);
}

int PetDetailHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    // The button is looked up before the dice are thrown, so a pet without this caption costs no
    // throw. With only this one and the level-up drawn, choosing gets 0.5, levelling up 0.25 and
    // closing 0.25.
    if (screen.topButton(L::kChooseCaption) && chance(context, kChooseChance) &&
        press(screen, context, L::kChooseCaption))
        return kAfterPressFrames;
    if (screen.topButton(L::kDropCaption) && chance(context, kDropChance) &&
        press(screen, context, L::kDropCaption))
        return kAfterPressFrames;
    // The level-up button carries its caption below the top level only.
    if (chance(context, kLevelUpChance) && press(screen, context, L::kLevelUpCaption))
        return kAfterPressFrames;
    return press(screen, context, L::kCloseCaption) ? kAfterPressFrames : kWaitFrames;
}

bool PetLevelUpConfirmHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetLevUpConfirmTag);
}

int PetLevelUpConfirmHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (chance(context, kPayChance)) {
        // Gold only when the menu's bar shows enough: then the price is paid
        // and counted as the player sees it.
        const std::optional<int> price = screen.petLevelUpGoldPrice;
        // The ruby throw comes first and is made whatever the purse holds. Both optionals are
        // tested before they are read, and an unknown price or balance means rubies.
        const bool gold = !chance(context, kRubyChance) && price && screen.menu &&
                          screen.menu->gold && *screen.menu->gold >= *price;
        if (press(screen, context, gold ? L::kGoldIcon : L::kRubyIcon)) {
            // Counted only after the gold button was really tapped; a ruby payment is not reported
            // here.
            if (gold) context.goldSpent(*price);
            return kAfterPressFrames;
        }
    }
    return press(screen, context, L::kPanelClose) ? kAfterPressFrames : kWaitFrames;
}

bool PetLevelUpResultHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetLevUpSuccessTag);
}

int PetLevelUpResultHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (chance(context, kAgainChance) && press(screen, context, L::kLevelUpCaption))
        return kAfterPressFrames;
    return press(screen, context, L::kOverlayClose) ? kAfterPressFrames : kWaitFrames;
}

bool PetSummonHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetSummonTag);
}

int PetSummonHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    // Spinning: the buttons are gone until the result comes.
    if (!screen.topButton(L::kSpinRubyCaption)) return kWaitFrames;
    if (chance(context, kSpinChance)) {
        // Gold only when the menu's bar shows enough, as on the level-up.
        const bool gold = !chance(context, kRubyChance) && screen.menu && screen.menu->gold &&
                          *screen.menu->gold >= PetPrices::kSummonGold;
        // Too little gold turns the spin to rubies rather than giving it up.
        if (press(screen, context, gold ? L::kSpinGoldCaption : L::kSpinRubyCaption)) {
            if (gold) context.goldSpent(PetPrices::kSummonGold);
            return kAfterPressFrames;
        }
    }
    return press(screen, context, L::kOverlayClose) ? kAfterPressFrames : kWaitFrames;
}

bool PetBornHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetBornTag);
}

int PetBornHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    if (press(screen, context, L::kOk)) return kAfterPressFrames;
    // The box is still opening.
    if (!screen.topButton(L::kOverlayClose)) return kWaitFrames;
    // One throw is split between three buttons: below 0.2 details, from there to 0.3 summon more,
    // the rest close. A throw of 0.25 summons more. If the picked button is not drawn, the next
    // look throws again.
    const double throw_ = context.dice().nextDouble();
    const char* button = throw_ < kDetailsChance                 ? L::kDetailsCaption
                         : throw_ < kDetailsChance + kMoreChance ? L::kSummonMoreCaption
                                                                 : L::kOverlayClose;
    return press(screen, context, button) ? kAfterPressFrames : kWaitFrames;
}

bool SummonGuideHandler::wants(const AutoPlayScreen& screen) const {
    return tops(screen, UIManager::kPetSummonGuideTag);
}

int SummonGuideHandler::act(const AutoPlayScreen& screen, AutoPlayContext& context) {
    // No second choice here: a missing button means a short wait and a new throw.
    const char* button = chance(context, kGetNowChance) ? L::kGuideGetNow : L::kGuideClose;
    return press(screen, context, button) ? kAfterPressFrames : kWaitFrames;
}
