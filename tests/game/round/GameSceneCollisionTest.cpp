#include <gtest/gtest.h>

#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

using GameSceneCollision = RoundTest;

// Rows 7 to 12 full, so whatever settles below row 7 is held to the top.
void holdFromTheTop(RoundTest& test, int type) {
    for (int r = 7; r <= 12; ++r) test_fill(test, type, r);
}

}  // namespace
}  // namespace round_test
