#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "round/BoardGeometry.h"
#include "round/BoardModel.h"
#include "round/RoundLayout.h"

namespace tide {
class Random48;
}

// The built-in player's eye and judgement for one shot: the board as it reads
// it off the screen, where a shot in a given direction would stop, and which
// shot (and whether a swap) looks best. Nothing here touches the game; it
// works on what the player saw.

// A bubble seen on the board: where it is drawn and the type it shows.
struct SeenBubble {
    tide::Vec2 position;
    int type = 0;
};

// The board as the player makes it out: which cell holds which type (0 for
// none), and which rows are shifted. Rows alternate; row 12 is plain on an
// empty board. What a shot does to it (groups, hanging bubbles, contact,
// snapping) is the round's own board model's to say.
class AimBoard {
  public:
    static constexpr int kEmpty = BoardModel::kEmpty;

    // Places each bubble in the cell it is drawn over (within a few units of
    // its centre, so trembling and knocked bubbles still count); bubbles
    // between cells (sliding in) are left out. The shifted rows follow the
    // highest bubble.
    static AimBoard fromBubbles(const std::vector<SeenBubble>& bubbles);

    int at(int column, int row) const { return model_.at(column, row); }
    // A bubble of `type` (kEmpty empties the cell), shifted as its row is.
    void set(int column, int row, int type) { model_.place(column, row, type, rowHasGap(row)); }
    bool occupied(int column, int row) const { return model_.occupied(column, row); }
    // Bit c set: column c of the row holds a bubble.
    unsigned rowBits(int row) const { return model_.rowBits(row); }
    bool rowHasGap(int row) const { return (kTopRow - row) % 2 == 0 ? topRowGap_ : !topRowGap_; }
    // Shifts the rows anew; the bubbles on the board follow.
    void setTopRowGap(bool gap);
    tide::Vec2 centre(int column, int row) const {
        return bubbleCentre(column, row, rowHasGap(row));
    }
    int bubbleCount() const { return model_.bubbleCount(); }
    // Cells no longer held from the top row through their neighbours.
    std::vector<CellCoord> hangingCells() const { return model_.hangingCells(); }
    // The connected cells of `type` around (column, row), itself included.
    std::vector<CellCoord> groupAt(int column, int row) const {
        return model_.groupAt(column, row);
    }
    const BoardModel& model() const { return model_; }

  private:
    BoardModel model_;
    bool topRowGap_ = false;
};

// Where a shot ends: in a cell next to the bubble it touched, in the top row,
// or nowhere (every cell around the touched bubble taken: the shot is lost).
struct ShotLanding {
    bool lands = false;
    bool atTop = false;
    CellCoord cell;
    int frames = 0;  // frames of flight
};

// One shot the player could make: the game's whole-degree direction
// (0 to 90, mirrored for `leftward`), the point to release at, where it ends
// and how good that looks.
struct ShotChoice {
    int degrees = 90;
    bool leftward = false;
    tide::Vec2 aimPoint;
    ShotLanding landing;
    double value = 0;
    int spread = 1;  // neighbouring directions that end in the same cell
};

// Swap first (the shot is then the bench bubble's best), or take the shot.
struct AimDecision {
    bool swap = false;
    ShotChoice shot;
};

// How well the player plays: how often it settles for a lesser shot, how
// unsteady its hand is, and how it weighs a swap.
struct AimSkill {
    // How often it takes one of the next best landings instead of the best.
    double sloppyChance = 0.2;
    int sloppyChoices = 4;
    // How often the release is off by up to `shakeDegrees` either way.
    double shakeChance = 0.35;
    int shakeDegrees = 3;
    // A swap when the bench looks this much better...
    double swapGain = 40;
    // ...or now and then on a whim.
    double whimSwapChance = 0.04;

    // Always the best landing, a steady hand, swaps only for a gain.
    static AimSkill perfect() { return AimSkill{0, 1, 0, 0, 40, 0}; }
};

class AimPlanner {
  public:
    // Releases stay inside this part of the aiming area: clear of its edges,
    // of the swap area below and of the pause button above.
    static constexpr float kAimLeft = RoundLayout::kAimArea.minX() + 15;
    static constexpr float kAimRight = RoundLayout::kAimArea.maxX() - 15;
    static constexpr float kAimBottom = RoundLayout::kAimArea.minY() + 20;
    static constexpr float kAimTop = RoundLayout::kAimArea.maxY() - 50;

    explicit AimPlanner(AimSkill skill = AimSkill(), tide::Vec2 shooter = RoundLayout::kFireSlot);

    // A release point whose shot flies in `degrees` (towards the left when
    // `leftward`), inside the player's part of the aiming area; none when no
    // such point exists there (shots too flat).
    std::optional<tide::Vec2> aimPointFor(int degrees, bool leftward) const;
    // Follows a shot released at `aimPoint` frame by frame as the round flies
    // it: 40-unit steps, the side walls, contact within 50 of a bubble, the
    // nearest free cell around it, or the top row.
    ShotLanding predict(const AimBoard& board, tide::Vec2 aimPoint) const;
    // How good a landing of `type` looks: popping groups and dropping the
    // bubbles below them first, building towards a group next, and staying
    // out of the rows next to the death line.
    double valueOf(const AimBoard& board, const ShotLanding& landing, int type) const;
    // Every distinct landing of `type` the player can reach, one choice per
    // landing (the middle of the directions that reach it), best first.
    std::vector<ShotChoice> rankShots(const AimBoard& board, int type) const;
    // The shot to take with `fireType` in the fire slot and `benchType` on
    // the bench (0: none), swapping only when `swapAllowed`, as played with
    // the planner's skill (its slips drawn from `rng`, the player's own
    // generator). The choice's landing is where the steady shot would end.
    // None when no shot lands anywhere.
    std::optional<AimDecision> decide(const AimBoard& board, int fireType, int benchType,
                                      bool swapAllowed, tide::Random48& rng) const;

  private:
    // One direction of the sweep: its release point and the step it flies.
    struct Direction {
        int degrees = 90;
        bool leftward = false;
        tide::Vec2 aimPoint;
        tide::Vec2 step;
    };
    ShotLanding fly(const AimBoard& board, tide::Vec2 step) const;
    ShotChoice pick(const std::vector<ShotChoice>& ranked, tide::Random48& rng) const;
    // The release of an unsteady hand, a degree or few off.
    void shake(ShotChoice& choice, tide::Random48& rng) const;

    AimSkill skill_;
    tide::Vec2 shooter_;
    // Every reachable direction from the right wall over the top to the left
    // wall, so that directions ending in the same cell lie together.
    std::vector<Direction> sweep_;
};
