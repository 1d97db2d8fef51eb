/*
 * Plays the game by looking at the screen and moving one finger, and keeps the tally of the run.
 * beforeFrame() either advances the gesture under way or, once the wait has run out, calls look(),
 * which reads the screen and lets one handler act on it. The run ends when the menu shows after
 * enough rounds, or when nothing has made progress for too long. reportJson() joins the tally with
 * the stored profile and the order ledger.
 */
#include "AutoPlayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "AutoPlayScreen.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "pets/PetCatalogue.h"
#include "pets/PetData.h"
#include "platform/PurchaseOrders.h"
#include "profile/GameGroup.h"

AutoPlayer::AutoPlayer(tide::Engine& engine, const Options& options)
    : engine_(engine),
      options_(options),
      finger_(engine.touches()),
      handlers_(makeScreenHandlers()) {
    // Mixed, so the player's sequence differs from the engine's even when
    // both are seeded from the same clock.
    dice_.seed(static_cast<long>((options.seed * 2654435761ULL + 0x9E37ULL) & 0x7FFFFFFFULL));
    // Starts the stall clock at the present game time, which need not be zero.
    lastProgress_ = engine.runner().gameTime();
}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::beforeFrame() {
    if (ended_) return false;
    const double now = engine_.runner().gameTime();
    // Checked before the finger, so a run can stall out even in the middle of a gesture.
    if (now - lastProgress_ > options_.stallSeconds) {
        stalled_ = true;
        TIDE_LOGE("AUTOPLAY",
                  "nothing moved on for %.0f s of game time (round %d, %d shots, last screen: "
                  "%s); ending the run",
                  now - lastProgress_, tally_.rounds + 1, tally_.shots, lastHandler_.c_str());
        endRun();
        return false;
    }
    // Runs down during a gesture too: the wait counts from the look that set it, not from the
    // finger's release. After a wait of 3, the next look comes three frames later if the finger is
    // idle by then.
    if (waitFrames_ > 0) --waitFrames_;
    // A finger on the screen finishes its gesture before the next look.
    if (finger_.busy()) {
        finger_.step();
        return true;
    }
    if (waitFrames_ == 0) {
        look();
        if (ended_) return false;
        // A new gesture's first touch goes in before this frame.
        if (finger_.busy()) finger_.step();
    }
    return true;
}

void AutoPlayer::look() {
    const AutoPlayScreen screen = AutoPlayScreen::read(engine_.runner().getRunningScene());
    if (screen.sceneIdentity != lastScene_) {
        lastScene_ = screen.sceneIdentity;
        noteProgress();
    }
    // Enough rounds alone do not end the run; the menu has to be on screen again.
    if (tally_.rounds >= options_.rounds && screen.menu) {
        backOnMenu_ = true;
        endRun();
        return;
    }
    ScreenHandler* chosen = nullptr;
    // The first handler that wants the screen acts, so list order is priority. The loop still
    // visits the rest, so that each one not wanting this screen is reset.
    for (const auto& handler : handlers_) {
        if (!handler->wants(screen)) {
            handler->reset();
            continue;
        }
        if (!chosen) chosen = handler.get();
    }
    // The waiting handler wants every screen.
    if (lastHandler_ != chosen->name()) {
        TIDE_LOGD("AUTOPLAY", "%.2f s: playing the %s", engine_.runner().gameTime(),
                  chosen->name());
        lastHandler_ = chosen->name();
    }
    // At least 1, since a negative count would never reach the zero beforeFrame() waits for, and
    // no look would follow.
    waitFrames_ = std::max(1, chosen->act(screen, *this));
}

void AutoPlayer::noteProgress() {
    lastProgress_ = engine_.runner().gameTime();
}

void AutoPlayer::shotFired() {
    ++tally_.shots;
    noteProgress();
}

// Score and gold are added separately: one that could not be read adds 0 while the other still
// counts, and the round is marked unread.
void AutoPlayer::roundEnded(std::optional<int> score, std::optional<int> gold, int petType) {
    ++tally_.rounds;
    tally_.lastRoundPet = petType;
    TIDE_LOGD("AUTOPLAY", "round %d ended with pet %d", tally_.rounds, petType);
    if (!score || !gold) {
        ++tally_.unreadRounds;
        TIDE_LOGW("AUTOPLAY", "round %d ended without a readable score or gold display",
                  tally_.rounds);
    }
    tally_.score += score.value_or(0);
    tally_.gold += gold.value_or(0);
    noteProgress();
}

// Each start costs one carrot; the rest comes from `purchase`.
void AutoPlayer::roundStartTapped(const RoundPurchase& purchase) {
    ++tally_.carrotsSpent;
    tally_.propsBought += purchase.props;
    tally_.goldSpent += purchase.gold;
    tally_.rubiesSpent += purchase.rubies;
    noteProgress();
}

// Also makes every later beforeFrame() return false at once.
void AutoPlayer::endRun() {
    ended_ = true;
    engine_.runner().end();
}

std::string AutoPlayer::reportJson(uint64_t frames, double gameSeconds, double wallSeconds,
                                   size_t missingResources, std::optional<DrawTally> drawn) const {
    // In the order a reader expects them, not sorted.
    nlohmann::ordered_json report;
    report["rounds"] = tally_.rounds;
    report["shots"] = tally_.shots;
    report["score"] = tally_.score;
    report["gold"] = tally_.gold;
    report["frames"] = frames;
    report["game_seconds"] = gameSeconds;
    report["wall_seconds"] = wallSeconds;
    report["frames_per_wall_second"] =
        wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0.0;
    if (drawn) {
        report["drawn_frames"] = drawn->frames;
        // Total seconds to milliseconds per frame: 0.6 s over 120 drawn frames gives 5. Without
        // drawn frames it is 0, not a division by zero.
        report["draw_ms_per_frame"] =
            drawn->frames > 0 ? drawn->seconds * 1000 / static_cast<double>(drawn->frames) : 0.0;
    }
    report["missing_resources"] = missingResources;
    report["carrots_spent"] = tally_.carrotsSpent;
    report["props_bought"] = tally_.propsBought;
    report["gold_spent"] = tally_.goldSpent;
    // The profile as stored now: what the run left the player with.
    GameGroup* profile = GameGroup::createGameGroup();
    // These are totals from the profile, unlike "gold" above, which sums what the rounds' displays
    // showed.
    report["level"] = profile->getGameLevel();
    report["experience"] = profile->getLevelExp();
    report["rubies"] = profile->getRubyCount();
    report["stored_gold"] = profile->getTotleGold();
    int petsOwned = 0;
    for (int type = 0; type < PetCatalogue::kPetCount; ++type)
        petsOwned += PetData::createPetData(type).getPetSummboned() ? 1 : 0;
    report["pets_owned"] = petsOwned;
    report["pet_type_last_round"] = tally_.lastRoundPet;
    report["orders"] = tally_.orders;
    // As the ledger credited them: an order answered after the run is not counted.
    report["orders_credited"] = PurchaseOrders::getInstance().creditedCount();
    report["rubies_bought"] = PurchaseOrders::getInstance().creditedRubies();
    return report.dump();
}
