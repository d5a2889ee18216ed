// Engine start-up and tear-down through the C interface.
#include "support/FakeHost.h"

#include <gtest/gtest.h>

TEST(Lifecycle, InitDestroyInitWorksAgain)
{
    for (int round = 0; round < 3; ++round) {
        zeljs::testing::FakeHost host;
        EXPECT_EQ(JS_LoadScript(nullptr, nullptr, nullptr, 0), JS_RESULT_NO_OBJECT);
    }
}
