/*
 * Checks that norm2 of (3, 4), held in slots 1 and 2, is exactly 5.
 */
#include <gtest/gtest.h>

#include "numerics.h"

TEST(Smoke, NormOfThreeFour)
{
    double x[4] = {0.0, 3.0, 4.0, 0.0};
    EXPECT_EQ(norm2(2, x), 5.0);
}
