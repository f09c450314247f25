#include "Tolva/Independent/Core/Tolva_Core.h"

#include <gtest/gtest.h>

TEST(Tolva_Core, MainThreadIsAnyThreadUntilRecorded)
{
    EXPECT_TRUE(Tolva_Core::Platform_IsMainThread());
}
