#pragma once

// Points for each bubble of a popped group of `groupSize` at combo value
// `comboValue`: 120 + 30 (c - 1) for a positive combo (0 otherwise), plus
// 2 (n - 3) c. A group of 3 at combo 1 gives 120 a bubble.
int pointsPerBubble(int groupSize, int comboValue);

// The same with the round's current combo value (GameData).
int calculateScore(int groupSize);

// The whole part of p + p x multiple in single precision: points raised by the
// pet's colour bonus.
int raiseByMultiple(int points, float multiple);
