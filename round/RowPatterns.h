#pragma once

#include <array>

// What new rows are made of. The first minutes use hand-made patterns with few
// colours; later rows are random with more colours, and rows come faster.
// Every draw goes through randfromto, so a seeded engine replays the rows.

constexpr int kRowPatternCount = 15;
using RowPattern = std::array<int, 10>;

// Pattern `index` (0 to 14): a colour type per column, or 0 for a random
// colour by time. An index outside the table gives pattern 14 (all random).
const RowPattern& rowPattern(int index);

// The pattern for a row built at `roundSeconds`: 0 or 1 up to 10 s, 3 or 4 up
// to 15 s, 6 or 7 up to 25 s, 9 or 10 up to 30 s, 12 or 13 up to 40 s (one
// even draw each), 14 after that (no draw).
int chooseRowPattern(float roundSeconds);

// The bound B of the random colours at `roundSeconds`: colours are 1 to B - 1.
// 3 up to 15 s, 4 up to 30, 5 up to 50, 6 up to 75, 7 up to 110, 8 below 120, 9 from 120 on.
int colourBoundAt(float roundSeconds);

// A random colour by time: randfromto(1, colourBoundAt(roundSeconds)).
int randomColourAt(float roundSeconds);

// The colour of `column` in a row of `pattern` at `roundSeconds`.
int rowBubbleType(int pattern, int column, float roundSeconds);

// The row timer's interval after `pushCount` ticks: 9 - 0.2 x pushCount, at least 3.
float rowIntervalAfter(int pushCount);
