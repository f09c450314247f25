#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Utilities.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_recon_utilities_test
{
unsigned int s_uNow = 0;
unsigned int TestClock() { return s_uNow; }
bool s_bKeys = false;
bool TestKeys() { return s_bKeys; }

class Tolva_Recon_Utilities_Clock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_uNow = 5000;
        s_bKeys = false;
        Tolva_Recon_Utilities::Test_SetClock(&TestClock);
        Tolva_Recon_Utilities::Test_SetKeys(&TestKeys);
    }
    void TearDown() override
    {
        Tolva_Recon_Utilities::Test_SetClock(nullptr);
        Tolva_Recon_Utilities::Test_SetKeys(nullptr);
    }
};

// A randomised 60-second timer first fires 1 to 60 s after it starts, then
// every 60 s; interval 0 never fires; the clock's wrap does not stop it.
TEST_F(Tolva_Recon_Utilities_Clock, UpdateTimersFireOnTheirIntervals)
{
    for (uint32_t uSeed = 1; uSeed <= 40; ++uSeed)
    {
        Tolva_Random::s_xSharedGenerator.Seed(uSeed, uSeed * 7);
        s_uNow = 5000;
        Tolva_Recon_Utilities::UpdateTimer xTimer;
        xTimer.Initialise(60, true);
        unsigned int uFirst = 0;
        for (unsigned int uSecond = 1; uSecond <= 61 && !uFirst; ++uSecond)
        {
            s_uNow = 5000 + uSecond * 1000;
            if (xTimer.CheckForUpdate())
                uFirst = uSecond;
        }
        ASSERT_GE(uFirst, 2u) << uSeed;   // due after 1-60 s: seen on the next whole second
        ASSERT_LE(uFirst, 61u) << uSeed;
        s_uNow += 60000;
        EXPECT_FALSE(xTimer.CheckForUpdate());
        s_uNow += 1;
        EXPECT_TRUE(xTimer.CheckForUpdate());
        s_uNow += 10 * 60000;   // late by many intervals: fires once
        EXPECT_TRUE(xTimer.CheckForUpdate());
        EXPECT_FALSE(xTimer.CheckForUpdate());
    }
    Tolva_Recon_Utilities::UpdateTimer xNever;
    xNever.Initialise(0, true);
    s_uNow += 1000000;
    EXPECT_FALSE(xNever.CheckForUpdate());
    Tolva_Recon_Utilities::UpdateTimer xWrap;
    s_uNow = 0xFFFFF000u;
    xWrap.Initialise(10, false);
    s_uNow = 0xFFFFF000u + 10001u;   // past 2^32
    EXPECT_TRUE(xWrap.CheckForUpdate());
}

// Duration timers across the clock's wrap, stopped ones adding nothing.
TEST_F(Tolva_Recon_Utilities_Clock, DurationTimersReadWholeSecondsAcrossTheWrap)
{
    char acBytes[64];
    Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    Tolva_Recon_Report xReport(&xWriter);
    Tolva_Recon_Utilities::DurationTimer xTimer;
    xTimer.Read(xReport, Tolva_Recon_Param::xLOBBY_DURATION);
    EXPECT_EQ(xBuffer.GetNumBytesWritten(), 0u);
    s_uNow = 0xFFFFFC18u;   // 1000 ms before the wrap
    xTimer.Start();
    s_uNow = 2500;
    EXPECT_EQ(xTimer.CalculateDuration(), 3u);
    xTimer.Read(xReport, Tolva_Recon_Param::xLOBBY_DURATION);
    EXPECT_EQ(xBuffer.GetNumBytesWritten(), 7u);   // key, then a one-byte integer item
    xTimer.Stop();
    EXPECT_EQ(xTimer.CalculateDuration(), 0u);
}

// Three 15-second windows with activity only in the second: 15 s. A stopped
// timer reads 0; a ninth timer while eight run is never updated.
TEST_F(Tolva_Recon_Utilities_Clock, ActiveTimersCountOnlyWindowsWithActivity)
{
    Tolva_Recon_Utilities::ActiveDurationTimer xTimer;
    xTimer.Start();
    for (unsigned int uTenth = 1; uTenth <= 460; ++uTenth)
    {
        s_uNow = 5000 + uTenth * 100;
        bool const bActive = uTenth == 200;
        Tolva_Recon_Utilities::ActiveDurationTimer::Update();
        if (bActive)
            xTimer.Update(true, s_uNow);
    }
    EXPECT_EQ(xTimer.CalculateDuration(), 15u);
    s_uNow += 5000;
    s_bKeys = true;   // a key down right now counts the open window too
    EXPECT_EQ(xTimer.CalculateDuration(), 20u);
    s_bKeys = false;
    xTimer.Stop();
    EXPECT_EQ(xTimer.CalculateDuration(), 0u);

    std::unique_ptr<Tolva_Recon_Utilities::ActiveDurationTimer> apxTimers[9];
    for (auto& pxTimer : apxTimers)
    {
        pxTimer = std::make_unique<Tolva_Recon_Utilities::ActiveDurationTimer>();
        pxTimer->Start();
    }
    EXPECT_EQ(Tolva_Recon_Utilities::ActiveDurationTimer::GetRegisteredCount(), 8u);
    s_bKeys = true;
    for (unsigned int uSecond = 1; uSecond <= 31; ++uSecond)
    {
        s_uNow += 1000;
        Tolva_Recon_Utilities::ActiveDurationTimer::Update();
    }
    s_bKeys = false;
    EXPECT_GE(apxTimers[0]->CalculateDuration(), 30u);
    EXPECT_EQ(apxTimers[8]->CalculateDuration(), 0u);
    apxTimers[3].reset();   // the destructor takes a timer out
    EXPECT_EQ(Tolva_Recon_Utilities::ActiveDurationTimer::GetRegisteredCount(), 7u);
}
} // namespace tolva_recon_utilities_test
