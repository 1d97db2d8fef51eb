#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AutoPlayFinger.h"
#include "ScreenHandlers.h"
#include "engine/base/Random48.h"

namespace tide {
class Engine;
}

// The built-in player (--autoplay N). Before every frame it looks at the
// running scene and plays it like a person: it reads only what is drawn
// (AutoPlayScreen) and acts only through the engine's touch dispatcher
// (AutoPlayFinger), through the screen handler that plays what is on screen.
// Its choices come from its own generator, seeded apart from the engine's,
// so a run with a fixed clock replays exactly.
//
// It ends the run (the scene runner's end) once N rounds have reached their
// end and the screens after the last one have led back to the main menu (so
// the round's gold and experience are credited), or when nothing has moved on
// for `stallSeconds` of game time; the latter is reported and counts as a
// failure. Main thread only.
class AutoPlayer : private AutoPlayContext {
  public:
    struct Options {
        int rounds = 1;
        // The player's own seed (the desktop host passes the --clock start).
        uint64_t seed = 1;
        // No shot, no round end, no answer and no new screen for this long
        // means the game hangs.
        double stallSeconds = 600;
    };

    // What the player counted: rounds ended, shots that left the shooter,
    // swaps that happened, and the totals of the score and gold shown at the end of each round.
    struct Tally {
        int rounds = 0;
        int shots = 0;
        int swaps = 0;
        int64_t score = 0;
        int64_t gold = 0;
        // Rounds whose display could not be read at their end.
        int unreadRounds = 0;
        // Round starts tapped on the menu (each spends a carrot), the props
        // they paid for and what those cost, and gold paid in rounds.
        int carrotsSpent = 0;
        int propsBought = 0;
        int64_t goldSpent = 0;
        int64_t rubiesSpent = 0;
        // Ruby packs the player pressed buy on.
        int orders = 0;
        // The pet drawn in the last round that ended, -1 for none.
        int lastRoundPet = -1;
    };

    // `engine` must outlive the player.
    AutoPlayer(tide::Engine& engine, const Options& options);
    ~AutoPlayer() override;

    // The frame loop's hook (RunLimits::beforeFrame): one look or one finger
    // step. Returns false, after ending the scene runner, when the run is over.
    bool beforeFrame();

    const Tally& tally() const { return tally_; }
    bool finished() const { return tally_.rounds >= options_.rounds && backOnMenu_; }
    bool stalled() const { return stalled_; }
    // The handler of the last look ("" before the first).
    const std::string& lastHandler() const { return lastHandler_; }

    // Frames drawn during the run (a window's, or offscreen with --draw) and
    // the wall-clock time spent drawing them.
    struct DrawTally {
        uint64_t frames = 0;
        double seconds = 0;
    };
    // The one-line JSON report: rounds, shots, score, gold, frames,
    // game_seconds, wall_seconds, frames_per_wall_second, when frames were
    // drawn drawn_frames and draw_ms_per_frame, missing_resources; then what
    // the player paid (carrots_spent, props_bought, gold_spent) and the
    // profile as stored at the end (level, experience, rubies, stored_gold,
    // pets_owned), the pet of the last round (pet_type_last_round, -1 for
    // none); then the ruby orders the player started, those the game
    // credited in this run and the rubies they brought (orders,
    // orders_credited, rubies_bought).
    std::string reportJson(uint64_t frames, double gameSeconds, double wallSeconds,
                           size_t missingResources,
                           std::optional<DrawTally> drawn = std::nullopt) const;

  private:
    AutoPlayFinger& finger() override { return finger_; }
    tide::Random48& dice() override { return dice_; }
    void shotFired() override;
    void swapped() override { ++tally_.swaps; }
    void roundEnded(std::optional<int> score, std::optional<int> gold, int petType) override;
    void answered() override { noteProgress(); }
    void roundStartTapped(const RoundPurchase& purchase) override;
    void goldSpent(int gold) override { tally_.goldSpent += gold; }
    void orderStarted() override { ++tally_.orders; }

    void noteProgress();
    void look();
    void endRun();

    tide::Engine& engine_;
    Options options_;
    AutoPlayFinger finger_;
    tide::Random48 dice_;
    std::vector<std::unique_ptr<ScreenHandler>> handlers_;
    Tally tally_;
    int waitFrames_ = 0;
    std::uint64_t lastScene_ = 0;
    double lastProgress_ = 0;
    bool stalled_ = false;
    bool ended_ = false;
    // The menu was seen after the last round ended.
    bool backOnMenu_ = false;
    std::string lastHandler_;
};
