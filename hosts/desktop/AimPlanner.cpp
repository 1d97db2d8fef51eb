/*
 * Chooses a shot for a bubble board by trying shots out: it rebuilds the grid from the bubble
 * positions it is given, flies a shot along each usable whole-degree direction and scores the cell
 * where it comes to rest. The constructor prepares those directions once; decide then ranks them
 * for the bubble to fire and, where a swap is allowed, for the one on the bench. The skill
 * settings add chance on top: a lesser shot from the head of the ranking, a swap on a whim, or an
 * aim some degrees off. The random generator belongs to the caller, and its state advances with
 * the draws made here.
 */
#include "AimPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random48.h"
#include "round/BubbleSprite.h"
#include "round/ShotGeometry.h"

namespace {

constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
// A bubble drawn farther than this from a cell's centre is between cells.
constexpr float kCellTolerance = 14;
// A shot that has not landed after this many frames is not followed further
// (one flies the board's height in about 20).
constexpr int kMaxFlightFrames = 240;
// The round's flight rule: where a shot turns to the top row.
using RoundLayout::kTopCollisionY;

struct SeenCell {
    int column = 0;
    int row = 0;
    bool gap = false;
};

// Rounds to the nearest row, then tries the column under both row layouts, plain before shifted,
// since the position alone must tell which one the row has. A point off the board, or too far from
// the centre on either axis, gives no cell.
std::optional<SeenCell> cellUnder(tide::Vec2 p) {
    const int row = static_cast<int>(std::lround((p.y - kRowZeroY) / kCellSpacing));
    if (row < 0 || row >= kBoardRows) return std::nullopt;
    for (bool gap : {false, true}) {
        const int column = static_cast<int>(
            std::lround((p.x - (gap ? kShiftedRowLeftX : kPlainRowLeftX)) / kCellSpacing));
        if (column < 0 || column >= kBoardColumns) continue;
        const tide::Vec2 centre = bubbleCentre(column, row, gap);
        if (std::fabs(centre.x - p.x) <= kCellTolerance &&
            std::fabs(centre.y - p.y) <= kCellTolerance)
            return SeenCell{column, row, gap};
    }
    return std::nullopt;
}

}  // namespace

AimBoard AimBoard::fromBubbles(const std::vector<SeenBubble>& bubbles) {
    struct Read {
        SeenCell cell;
        int type = 0;
    };
    std::vector<Read> read;
    int highestRow = -1;
    bool highestGap = false;
    for (const SeenBubble& bubble : bubbles) {
        const std::optional<SeenCell> cell = cellUnder(bubble.position);
        if (!cell) continue;
        read.push_back({*cell, bubble.type});
        // Strictly higher, so the first bubble read in the highest row decides that row's layout.
        if (cell->row > highestRow) {
            highestRow = cell->row;
            highestGap = cell->gap;
        }
    }
    AimBoard board;
    // Rows alternate between plain and shifted, so an even distance to the top row means the same
    // layout and an odd one the opposite. If the highest bubble sits one row below the top in a
    // shifted row, the top row is plain. Without bubbles the flag keeps its default.
    if (highestRow >= 0)
        board.topRowGap_ = (kTopRow - highestRow) % 2 == 0 ? highestGap : !highestGap;
    for (const Read& r : read) board.set(r.cell.column, r.cell.row, r.type);
    return board;
}

void AimBoard::setTopRowGap(bool gap) {
    topRowGap_ = gap;
    // Each occupied cell is written again with its own type, so that set runs for it under the new
    // flag.
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (occupied(c, r)) set(c, r, at(c, r));
}

// Finds a point in the aiming area that makes the round's own shotDirection return exactly this
// degree and side. Empty when there is none.
std::optional<tide::Vec2> AimPlanner::aimPointFor(int degrees, bool leftward) const {
    if (degrees < 0 || degrees > 90) return std::nullopt;
    if (degrees == 90) return tide::Vec2(shooter_.x, (kAimBottom + kAimTop) / 2);
    // Half a degree past the whole degree, so the truncation the round applies
    // gives it back with room on both sides.
    const float radians = (static_cast<float>(degrees) + 0.5f) * kRadiansPerDegree;
    const float ux = std::cos(radians) * (leftward ? -1.0f : 1.0f);
    const float uy = std::sin(radians);
    // The distance along the ray to the top edge, then cut to the side edge if that comes sooner.
    // The added half degree keeps both ux and uy away from zero: the angle runs from 0.5 to 89.5
    // here.
    float reach = (kAimTop - shooter_.y) / uy;
    reach = std::min(reach, ux > 0 ? (kAimRight - shooter_.x) / ux : (kAimLeft - shooter_.x) / ux);
    // Rounding may leave the point a hair outside the edge it was aimed at.
    const tide::Vec2 point(std::clamp(shooter_.x + reach * ux, kAimLeft, kAimRight),
                           std::clamp(shooter_.y + reach * uy, kAimBottom - 1, kAimTop));
    // The clamp stops one unit below kAimBottom so that a ray leaving the area too low still shows
    // up here instead of being lifted onto the edge.
    if (point.y < kAimBottom) return std::nullopt;
    // The round's formula has the last word: a point that it would read as another degree or side
    // is refused.
    const ShotDirection direction = shotDirection(shooter_, point, kFlightStep);
    if (direction.degrees != degrees || (direction.step.x < 0) != leftward) return std::nullopt;
    return point;
}

AimPlanner::AimPlanner(AimSkill skill, tide::Vec2 shooter) : skill_(skill), shooter_(shooter) {
    auto add = [this](int degrees, bool leftward) {
        if (const std::optional<tide::Vec2> aim = aimPointFor(degrees, leftward))
            sweep_.push_back(
                {degrees, leftward, *aim, shotDirection(shooter_, *aim, kFlightStep).step});
    };
    // The order runs from flat right over straight up to flat left, at most 181 directions.
    // rankShots needs it, because it groups neighbouring entries that land in the same cell.
    for (int d = 0; d <= 90; ++d) add(d, false);
    for (int d = 89; d >= 0; --d) add(d, true);
}

ShotLanding AimPlanner::predict(const AimBoard& board, tide::Vec2 aimPoint) const {
    return fly(board, shotDirection(shooter_, aimPoint, kFlightStep).step);
}

// Steps the shot frame by frame, testing at the current position before each move: contact with a
// bubble first, then the wall, then the top row. The result has lands set only if a cell was found
// to snap to; a shot still flying after the last frame counts as not landing.
ShotLanding AimPlanner::fly(const AimBoard& board, tide::Vec2 step) const {
    ShotLanding landing;
    tide::Vec2 p = shooter_;
    for (int frame = 0; frame < kMaxFlightFrames; ++frame) {
        landing.frames = frame;
        if (const std::optional<CellCoord> touched = board.model().contactAtRest(p)) {
            if (const std::optional<BoardModel::Snap> snap =
                    board.model().snapBeside(*touched, p)) {
                landing.cell = snap->cell;
                landing.lands = true;
            }
            return landing;
        }
        // A bounce turns the step and still moves in the same frame; the top test waits until the
        // next one.
        if (bouncesOffWall(p.x, step.x)) {
            // Only the sideways part flips, so the shot keeps climbing at the same rate.
            step.x = -step.x;
        } else if (static_cast<int>(p.y) > kTopCollisionY) {
            landing.atTop = true;
            if (const std::optional<BoardModel::Snap> snap =
                    board.model().snapToTop(p, board.rowHasGap(kTopRow))) {
                landing.cell = snap->cell;
                landing.lands = true;
            }
            return landing;
        }
        p = p + step;
    }
    return landing;
}

// Plays the shot on a copy of the board and scores the outcome; higher is better. A shot that does
// not land scores far below all others.
double AimPlanner::valueOf(const AimBoard& board, const ShotLanding& landing, int type) const {
    if (!landing.lands) return -1e9;
    const CellCoord at = landing.cell;
    AimBoard after = board;
    after.set(at.column, at.row, type);
    double value = 0;
    bool clears = false;
    if (type == kBombBubble) {
        // Everything within reach of the bomb goes, then what hung from it.
        const std::vector<CellCoord> reach = after.model().bombReach(at.column, at.row);
        for (const CellCoord& cell : reach) after.set(cell.column, cell.row, AimBoard::kEmpty);
        const int caught = static_cast<int>(reach.size());
        // A reach of 5 cells that leaves 2 hanging scores 100 + 48 + 28 = 176.
        value = 100 + 12.0 * (caught - 1) + 14.0 * static_cast<double>(after.hangingCells().size());
        clears = true;
    } else if (type < kFirstSpecialBubble) {
        const std::vector<CellCoord> group = after.groupAt(at.column, at.row);
        if (group.size() >= 3) {
            // The group has to be emptied before hangingCells is asked, since the bubbles that
            // hung from it only then come loose. A group of 4 that drops 2 more scores 100 + 40 +
            // 28 = 168.
            for (const CellCoord& cell : group) after.set(cell.column, cell.row, AimBoard::kEmpty);
            value = 100 + 10.0 * static_cast<double>(group.size()) +
                    14.0 * static_cast<double>(after.hangingCells().size());
            clears = true;
        } else {
            // A pair to finish with the next bubble of this colour.
            value = 15.0 * static_cast<double>(group.size() - 1);
        }
    }
    // A shot that clears nothing is punished for landing low: 60 points in row 3, rising to 240 in
    // row 0.
    if (!clears && at.row <= 3) value -= 60.0 * (4 - at.row);
    // Among equal shots, one that sits higher keeps the death line farther.
    return value + 0.5 * at.row;
}

std::vector<ShotChoice> AimPlanner::rankShots(const AimBoard& board, int type) const {
    std::vector<ShotChoice> sweep;
    sweep.reserve(sweep_.size());
    for (const Direction& direction : sweep_) {
        ShotChoice choice;
        choice.degrees = direction.degrees;
        choice.leftward = direction.leftward;
        choice.aimPoint = direction.aimPoint;
        choice.landing = fly(board, direction.step);
        if (choice.landing.lands) sweep.push_back(choice);
    }

    std::vector<ShotChoice> ranked;
    // Each run of neighbouring directions with the same landing cell becomes one choice. A cell
    // reached by separate runs, say directly and off a wall, can appear more than once.
    for (size_t first = 0; first < sweep.size();) {
        size_t last = first;
        while (last + 1 < sweep.size() && sweep[last + 1].landing.cell == sweep[first].landing.cell)
            ++last;
        // The middle of the run leaves the most room for a trembling board.
        ShotChoice choice = sweep[(first + last) / 2];
        choice.spread = static_cast<int>(last - first + 1);
        choice.value = valueOf(board, choice.landing, type);
        ranked.push_back(choice);
        first = last + 1;
    }
    // Best value first, then the widest spread; full ties keep the sweep order, so the ranking is
    // repeatable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const ShotChoice& a, const ShotChoice& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.spread > b.spread;
    });
    return ranked;
}

// ranked must not be empty; decide checks that beforehand. A sloppy pick draws from the first
// sloppyChoices entries, so it can still hit the best one.
ShotChoice AimPlanner::pick(const std::vector<ShotChoice>& ranked, tide::Random48& rng) const {
    if (ranked.size() > 1 && skill_.sloppyChance > 0 && rng.nextDouble() < skill_.sloppyChance) {
        const int choices = std::min(static_cast<int>(ranked.size()), skill_.sloppyChoices);
        return ranked[static_cast<size_t>(rng.nextLong() % choices)];
    }
    return ranked.front();
}

void AimPlanner::shake(ShotChoice& choice, tide::Random48& rng) const {
    if (skill_.shakeDegrees <= 0 || skill_.shakeChance <= 0 ||
        rng.nextDouble() >= skill_.shakeChance)
        return;
    // With shakeDegrees 3 the span is 7, and remainders 0 to 6 become offsets -3 to 3.
    const int span = 2 * skill_.shakeDegrees + 1;
    const int off = static_cast<int>(rng.nextLong() % span) - skill_.shakeDegrees;
    // A heading from 0 (the right wall) over 90 (straight up) to 180.
    int heading = choice.leftward ? 180 - choice.degrees : choice.degrees;
    // On this single scale a shake can cross the vertical: 88 to the right plus 3 is heading 91,
    // which is 89 to the left. If the new heading has no aim point, the choice stays as it was.
    heading = std::clamp(heading + off, 0, 180);
    const bool leftward = heading > 90;
    const int degrees = leftward ? 180 - heading : heading;
    if (const std::optional<tide::Vec2> aim = aimPointFor(degrees, leftward)) {
        choice.degrees = degrees;
        choice.leftward = leftward;
        choice.aimPoint = *aim;
    }
}

std::optional<AimDecision> AimPlanner::decide(const AimBoard& board, int fireType, int benchType,
                                              bool swapAllowed, tide::Random48& rng) const {
    const std::vector<ShotChoice> fire = rankShots(board, fireType);
    // The bench is not considered when the bubble to fire has no shot that lands.
    if (fire.empty()) return std::nullopt;
    AimDecision decision;
    if (swapAllowed && benchType != AimBoard::kEmpty) {
        const std::vector<ShotChoice> bench = rankShots(board, benchType);
        // The bench must win by more than swapGain: with a gain of 20 against a best shot of 100,
        // a value of 120 is not enough.
        const bool better =
            !bench.empty() && bench.front().value > fire.front().value + skill_.swapGain;
        // Drawn even when the swap is already better, so the number of draws does not depend on
        // the scores.
        const bool whim = skill_.whimSwapChance > 0 && rng.nextDouble() < skill_.whimSwapChance;
        if (!bench.empty() && (better || whim)) {
            decision.swap = true;
            // A swap takes the best bench shot as it is, without a sloppy pick or a shake.
            decision.shot = bench.front();
            return decision;
        }
    }
    decision.shot = pick(fire, rng);
    const ShotLanding steady = decision.shot.landing;
    shake(decision.shot, rng);
    // The landing reported is the one predicted for the steady aim, even when the shake has moved
    // the aim point.
    decision.shot.landing = steady;
    return decision;
}
