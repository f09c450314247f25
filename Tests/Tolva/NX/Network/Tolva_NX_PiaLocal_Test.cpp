/*
 * Checks that a second Initialise is refused until Shutdown has run, after which it succeeds
 * again.
 */
#include "Tolva/NX/Network/Tolva_NX_PiaLocal.h"

#include <gtest/gtest.h>

TEST(Tolva_NX_PiaLocal, InitialisesOnceUntilShutDown)
{
    EXPECT_TRUE(Tolva_NX_PiaLocal::Initialise());
    EXPECT_FALSE(Tolva_NX_PiaLocal::Initialise());
    Tolva_NX_PiaLocal::Shutdown();
    EXPECT_TRUE(Tolva_NX_PiaLocal::Initialise());
    Tolva_NX_PiaLocal::Shutdown();
}
