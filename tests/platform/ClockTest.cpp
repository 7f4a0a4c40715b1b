#include <gtest/gtest.h>
#include "platform/core/Clock.h"
TEST(ClockTest, Placeholder) { EXPECT_TRUE(true); }
