// The opening movie's load job: no job does nothing, a job without a file
// still signals "FMVLoaded" (once), and the signal is taken without waiting.
#include "Project/Tamber4/Game/Independent/Core/ZT_FMV.h"

#include <gtest/gtest.h>

namespace zt_fmv_test
{
TEST(ZT_FMVTest, JobsSignalOnce)
{
    while (ZT_FMV::TryTakeLoaded())
    {
    }
    EXPECT_EQ(ZT_FMV::ThreadFunc_LoadFMV(nullptr), 0);
    EXPECT_FALSE(ZT_FMV::TryTakeLoaded());
    ZT_FMV::Job xJob;
    EXPECT_EQ(ZT_FMV::ThreadFunc_LoadFMV(&xJob), 0);  // no file: nothing read
    EXPECT_EQ(xJob.iFile, -1);
    EXPECT_TRUE(ZT_FMV::TryTakeLoaded());
    EXPECT_FALSE(ZT_FMV::TryTakeLoaded());
}
} // namespace zt_fmv_test
