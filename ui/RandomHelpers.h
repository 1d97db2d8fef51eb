#pragma once

// The game's random helpers over the engine's 48-bit generator, so that a
// seeded engine replays the same round.

// A whole number from a to b - 1; b must be greater than a.
int randfromto(int a, int b);

// a + (b - a) x u with u uniform in [0, 1).
float randomBetweenFloat(float a, float b);
