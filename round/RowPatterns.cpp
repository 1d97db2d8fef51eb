/*
 * Decides the colours of each new row and the pace of the rows from the round's time and push
 * count. chooseRowPattern picks a table row, then rowBubbleType reads it column by column and
 * draws a colour by time wherever the entry is 0.
 */
#include "round/RowPatterns.h"

#include <algorithm>

#include "ui/RandomHelpers.h"

namespace {

const std::array<RowPattern, kRowPatternCount> kPatterns = {{
    {1, 1, 2, 2, 0, 3, 3, 0, 1, 1},
    {0, 3, 3, 3, 0, 1, 1, 0, 2, 2},
    {2, 2, 2, 0, 0, 1, 1, 0, 3, 3},
    {1, 0, 2, 2, 0, 3, 3, 0, 1, 0},
    {0, 3, 3, 0, 0, 1, 1, 0, 0, 2},
    {0, 2, 2, 0, 0, 1, 0, 0, 3, 3},
    {1, 1, 2, 2, 0, 3, 3, 0, 4, 4},
    {2, 2, 0, 3, 3, 0, 4, 4, 1, 1},
    {0, 3, 3, 0, 4, 4, 1, 1, 2, 2},
    {0, 0, 2, 2, 0, 3, 3, 0, 4, 4},
    {2, 2, 0, 0, 0, 0, 4, 4, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {4, 4, 1, 1, 0, 2, 2, 3, 3, 5},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};

}  // namespace

const RowPattern& rowPattern(int index) {
    if (index < 0 || index >= kRowPatternCount) return kPatterns[kRowPatternCount - 1];
    return kPatterns[index];
}

int chooseRowPattern(float t) {
    int base;
    if (t <= 10)
        base = 0;
    else if (t <= 15)
        base = 3;
    else if (t <= 25)
        base = 6;
    else if (t <= 30)
        base = 9;
    else if (t <= 40)
        base = 12;
    else
        return 14;
    // The upper bound is exclusive: at 12 s base is 3, so the draw gives 3 or 4.
    return randfromto(base, base + 2);
}

int colourBoundAt(float t) {
    if (t <= 15) return 3;
    if (t <= 30) return 4;
    if (t <= 50) return 5;
    if (t <= 75) return 6;
    if (t <= 110) return 7;
    if (t < 120) return 8;
    return 9;
}

int randomColourAt(float t) {
    return randfromto(1, colourBoundAt(t));
}

int rowBubbleType(int pattern, int column, float t) {
    const RowPattern& row = rowPattern(pattern);
    // A column outside the row counts as 0 and so gets a random colour.
    const int entry = column >= 0 && column < static_cast<int>(row.size()) ? row[column] : 0;
    // Fixed entries ignore the time bound: pattern 12 ends in 5 even while random colours stop at
    // 4.
    return entry != 0 ? entry : randomColourAt(t);
}

float rowIntervalAfter(int pushCount) {
    // After 10 pushes the interval is 7 s; it reaches the floor of 3 s at 30.
    return std::max(3.0f, 9.0f - 0.2f * static_cast<float>(pushCount));
}
