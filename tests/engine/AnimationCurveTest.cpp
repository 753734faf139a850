/*
 * Checks that a curve sorts its keys, passes through them, holds its end values outside them and
 * gives 0 when it has none.
 */
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AnimationCurve, HoldsItsEndsAndPassesThroughItsKeys) {
    AnimationCurve none;
    EXPECT_EQ(none.Evaluate(3), 0.0f);

    AnimationCurve line = AnimationCurve::Linear(1, 10, 5, 50);
    EXPECT_EQ(line.Evaluate(-100), 10.0f);
    EXPECT_EQ(line.Evaluate(1), 10.0f);
    // The line climbs 40 over 4 units, so one unit past the first key gives 10 + 10 = 20.
    EXPECT_NEAR(line.Evaluate(2), 20.0f, 1e-4);
    EXPECT_NEAR(line.Evaluate(4.5f), 45.0f, 1e-4);
    EXPECT_EQ(line.Evaluate(5), 50.0f);
    // 2^31 does not fit a signed 32-bit int.
    EXPECT_EQ(line.Evaluate(2147483648.0f), 50.0f);

    AnimationCurve unordered({{2, 7}, {0, 1}, {1, 4}});
    EXPECT_EQ(unordered.keys().front().time, 0.0f);
    EXPECT_EQ(unordered.Evaluate(1), 4.0f);
    float between = unordered.Evaluate(1.5f);
    EXPECT_GT(between, 4.0f);
    EXPECT_LT(between, 7.0f);
}
