/*
 * Turns group size, combo and bonus into points; at combo 0 both terms vanish, whatever the group
 * size.
 */
#include "round/ScoreFormula.h"

#include "round/GameData.h"

int pointsPerBubble(int n, int c) {
    // Five bubbles at combo 2 give 150 + 8 = 158 each.
    return (c > 0 ? 120 + 30 * (c - 1) : 0) + 2 * (n - 3) * c;
}

int calculateScore(int groupSize) {
    return pointsPerBubble(groupSize, GameData::createGameData()->getCombomValue());
}

int raiseByMultiple(int points, float multiple) {
    const float p = static_cast<float>(points);
    return static_cast<int>(p + p * multiple);
}
