/*
 * Draws from the engine's one generator, so each draw shifts what later callers get.
 */
#include "ui/RandomHelpers.h"

#include <cassert>

#include "engine/core/Engine.h"

int randfromto(int a, int b) {
    assert(b > a && "randfromto needs b > a");
    // With asserts compiled out, an empty range returns a and draws nothing.
    if (b <= a) return a;
    const long r = tide::Engine::get().random().nextLong();
    return a + static_cast<int>(r % (static_cast<long>(b) - a));
}

float randomBetweenFloat(float a, float b) {
    const double u = tide::Engine::get().random().nextDouble();
    return a + (b - a) * static_cast<float>(u);
}
