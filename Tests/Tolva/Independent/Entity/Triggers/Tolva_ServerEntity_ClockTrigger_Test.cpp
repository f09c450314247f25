/*
 * Drives a clock trigger with a wall clock that the tests set by hand. Building a Clock takes the
 * current time as its last check; Step then advances game time, and a check compares the new wall
 * time with the last one to send the hour, quarter and alarm blocks, start the chimes and turn the
 * two hands. A test of events therefore sets the earlier time, builds and wires the clock, and
 * sets the later time before stepping. The time, the hand orientations and the hooks that reach
 * them are globals, which the fixture sets up afresh for each test.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTriggerTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tolva_serverentity_clocktrigger_test
{
using Clock = Tolva_ServerEntity_ClockTrigger;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::Step;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 5900;
constexpr unsigned int kuHourHand = 7002;
constexpr unsigned int kuMinuteHand = 7003;
constexpr float kfPi = 3.14159265358979323846f;

Tolva_Time g_xNow;
std::map<unsigned int, Tolva_Matrix_3x3> g_xHands;

Tolva_Time Now() { return g_xNow; }

void SetNow(int iHour, int iMinute, int iSecond)
{
    g_xNow.m_uHour = static_cast<uint8_t>(iHour);
    g_xNow.m_uMinute = static_cast<uint8_t>(iMinute);
    g_xNow.m_uSecond = static_cast<uint8_t>(iSecond);
}

// Block i sends message 100 + i to receiver 7000 (0 quarter past ... 5 alarm);
// the hands are physical objects that the placeholder keeps here.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        Tolva_TriggerTestSupport::NumberedBlocks(6);
        g_xNow = Tolva_Time();
        g_xHands.clear();
        g_xHands[kuHourHand] = Tolva_Matrix_3x3();
        g_xHands[kuMinuteHand] = Tolva_Matrix_3x3();
        Tolva_ServerEntity_ClockTriggerTestAccess::SetLocalTime(&Now);
        // The getter refuses a guid that is not in the map, while the setter inserts whatever guid
        // it is given. A stray write therefore shows up as an extra entry in g_xHands, which the
        // hands test counts at its end.
        Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder.pfnGet = [](unsigned int uGuid, Tolva_Matrix_3x3& rxOut) {
            auto xIt = g_xHands.find(uGuid);
            if (xIt == g_xHands.end())
                return false;
            rxOut = xIt->second;
            return true;
        };
        Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder.pfnSet = [](unsigned int uGuid, Tolva_Matrix_3x3 const& xIn) {
            g_xHands[uGuid] = xIn;
        };
    }
    void TearDown() override
    {
        // These hooks are static and lead to this file's globals, so they are put back here, or a
        // later test could read the fake time and hands.
        Tolva_ServerEntity_ClockTriggerTestAccess::SetLocalTime(nullptr);
        Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder = {nullptr, nullptr};
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
};

// A clock whose last check saw the given time, with its blocks wired.
void Wire(Clock& rxClock, unsigned int uFlags)
{
    rxClock.SetFlags(uFlags);
    for (int i = 0; i < Clock::kiNumBlocks; ++i)
    {
        Tolva_Entity_StaticMessageBlock xBlock;
        // Block and index share a number, so an event is known from its message: block 3 gives 103
        // on the hour and block 4 gives 104 for a chime.
        xBlock.SetIndex(static_cast<unsigned short>(i));
        rxClock.SetBlock(i, xBlock);
    }
}


// The orientation with those pitch, yaw and roll, as the hands are built.
Tolva_Matrix_3x3 Euler(float fPitch, float fYaw, float fRoll)
{
    // Element 5 of the result is -sin(pitch), and elements 3 and 4 are cos(pitch) times the sine
    // and cosine of the roll, so the roll can be read back from them as long as cos(pitch) is not
    // zero.
    float const sp = std::sin(fPitch), cp = std::cos(fPitch), sy = std::sin(fYaw), cy = std::cos(fYaw);
    float const sr = std::sin(fRoll), cr = std::cos(fRoll);
    return Tolva_Matrix_3x3(cy * cr + sy * sp * sr, sy * sp * cr - cy * sr, sy * cp, cp * sr, cp * cr, -sp, cy * sp * sr - sy * cr,
                            sy * sr + cy * sp * cr, cy * cp);
}

void ExpectNear(Tolva_Matrix_3x3 const& xExpected, Tolva_Matrix_3x3 const& xActual)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xExpected.m[i], xActual.m[i], 1e-5f) << "element " << i;
}
} // namespace tolva_serverentity_clocktrigger_test

using Tolva_ServerEntityClockTriggerTest = tolva_serverentity_clocktrigger_test::Fixture;

TEST_F(Tolva_ServerEntityClockTriggerTest, TheHourChimesItsCountSpacedByTheInterval)
{
    using namespace tolva_serverentity_clocktrigger_test;
    struct Case
    {
        char const* szName;
        int iHour;
        unsigned int uChimes;
    };
    Case const axCases[] = {{"15:00 chimes three times", 15, 3}, {"00:00 chimes twelve times", 0, 12}, {"12:00 twelve", 12, 12}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // One second before the hour: (15 + 23) % 24 gives 14:59:59, and hour 0 gives 23:59:59, so
        // the midnight case crosses the day without a negative hour.
        SetNow((c.iHour + 23) % 24, 59, 59);
        Clock xClock(36, kuGuid);
        Wire(xClock, Clock::kuFlagOnTheHour);
        xClock.SetHourChimes(true, 0.5f);
        SetNow(c.iHour, 0, 0);
        g_xLog.clear();
        Step(xClock, 0.25f);
        EXPECT_EQ(Got({103}, kuGuid), g_xLog);
        EXPECT_EQ(Clock::kiChimeFirst, xClock.GetChimeState());
        // The chimes count down from the hour frame on: one every 0.5 s of game
        // time; the checks meanwhile see the same hour.
        unsigned int uChimes = 0;
        // An interval of 0.5 with steps of 0.25 puts a chime on the even frames, so three chimes
        // fall on frames 0, 2 and 4, and the twelfth of twelve on frame 22. The limit of 200 ends
        // the loop if the clock does not go idle.
        for (int iFrame = 0; iFrame < 200 && xClock.GetChimeState() != Clock::kiChimeIdle; ++iFrame)
        {
            g_xLog.clear();
            Step(xClock, 0.25f);
            uChimes += static_cast<unsigned int>(g_xLog.size());
            EXPECT_EQ(iFrame % 2 == 0 ? Got({104}, kuGuid) : Log(), g_xLog) << "frame " << iFrame;
        }
        EXPECT_EQ(c.uChimes, uChimes);
        EXPECT_EQ(0u, xClock.GetChimesRemaining());
    }
}

TEST_F(Tolva_ServerEntityClockTriggerTest, QuarterEventsAndTheAlarmNeedTheStepBeforeThem)
{
    using namespace tolva_serverentity_clocktrigger_test;
    struct Case
    {
        char const* szName;
        int aiLast[3];
        int aiNow[3];
        Log xSent;
    };
    Case const axCases[] = {
        {"quarter past", {9, 14, 59}, {9, 15, 0}, Got({100}, kuGuid)},
        {"half past", {9, 29, 59}, {9, 30, 0}, Got({101}, kuGuid)},
        {"quarter to", {9, 44, 30}, {9, 45, 2}, Got({102}, kuGuid)},
        {"a quarter reached from two minutes before", {9, 13, 59}, {9, 15, 0}, {}},
        {"the same quarter minute again", {9, 15, 0}, {9, 15, 1}, {}},
        {"the alarm on its second (and half past)", {7, 29, 59}, {7, 30, 0}, Got({101, 105}, kuGuid)},
        {"the alarm once", {7, 30, 0}, {7, 30, 1}, {}},
        {"a check stepping over the alarm's second: half past only", {7, 29, 59}, {7, 30, 1}, Got({101}, kuGuid)},
        {"the alarm's second seen again", {7, 30, 0}, {7, 30, 0}, {}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // This time becomes the clock's last check when it is built. Quarter events compare
        // minutes: 44:30 to 45:02 is a step from 44 to 45, but 13:59 to 15:00 skips minute 14 and
        // sends nothing. The alarm needs its exact second, so a check that goes from 7:29:59 to
        // 7:30:01 misses it.
        SetNow(c.aiLast[0], c.aiLast[1], c.aiLast[2]);
        Clock xClock(36, kuGuid);
        Wire(xClock, Clock::kuFlagQuarterPast | Clock::kuFlagHalfPast | Clock::kuFlagQuarterTo | Clock::kuFlagAlarm);
        xClock.SetAlarm(7, 30, 0);
        SetNow(c.aiNow[0], c.aiNow[1], c.aiNow[2]);
        g_xLog.clear();
        Step(xClock, 0.1f);
        EXPECT_EQ(c.xSent, g_xLog);
        EXPECT_EQ(c.aiNow[2], xClock.GetLastTime().m_uSecond);
    }
    // Between checks (one per game second) the wall clock is not read.
    SetNow(9, 14, 59);
    Clock xClock(36, kuGuid);
    Wire(xClock, Clock::kuFlagQuarterPast);
    // A new clock checks on its first step, here at 9:14:59. The second step brings game time to
    // 0.8, still short of a full second, so 9:15:00 goes unseen; the third reaches 1.2 and finds
    // the quarter.
    Step(xClock, 0.4f);
    SetNow(9, 15, 0);
    g_xLog.clear();
    Step(xClock, 0.4f);
    EXPECT_TRUE(g_xLog.empty());
    Step(xClock, 0.4f);
    EXPECT_EQ(Got({100}, kuGuid), g_xLog);
}

TEST_F(Tolva_ServerEntityClockTriggerTest, HandsTurnTheirRollAndKeepYawAndPitch)
{
    using namespace tolva_serverentity_clocktrigger_test;
    SetNow(2, 59, 59);
    Clock xClock(36, kuGuid);
    xClock.SetHands(kuHourHand, kuMinuteHand);
    SetNow(15, 20, 0);
    Step(xClock, 0.1f);
    // Hour 15 stands where 3 does, at 3 * pi / 6 = pi / 2, and the 20 minutes add nothing to it.
    // The minute hand turns pi / 30 a minute.
    ExpectNear(Euler(0.0f, 0.0f, kfPi / 2.0f), g_xHands[kuHourHand]);
    ExpectNear(Euler(0.0f, 0.0f, 20.0f * kfPi / 30.0f), g_xHands[kuMinuteHand]);
    // Only the minute changed: the hour hand is left alone.
    g_xHands[kuHourHand] = Tolva_Matrix_3x3();
    // The default matrix just put in the hour hand is a marker: a check that rewrote the hand
    // would turn it to pi / 2 again and fail the comparison. The step of a full second is what
    // brings the next check.
    SetNow(15, 21, 0);
    Step(xClock, 1.0f);
    ExpectNear(Tolva_Matrix_3x3(), g_xHands[kuHourHand]);
    ExpectNear(Euler(0.0f, 0.0f, 21.0f * kfPi / 30.0f), g_xHands[kuMinuteHand]);

    struct Case
    {
        char const* szName;
        float fPitch, fYaw;
    };
    Case const axCases[] = {
        {"level", 0.0f, 0.0f},
        {"pitched and turned", 0.4f, -1.2f},
        {"looking straight up", kfPi / 2.0f, 0.7f},
        {"looking straight down", -kfPi / 2.0f, 0.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Matrix_3x3 xHand = Euler(c.fPitch, c.fYaw, 0.3f);
        Clock::SetRoll(xHand, 1.1f);
        // Straight up or down, cos(pitch) is practically 0, elements 2, 3, 4 and 8 vanish, and yaw
        // and roll merge into one angle. No separate roll can be compared there, so the check
        // falls back to the pitch in element 5.
        if (std::fabs(std::fabs(c.fPitch) - kfPi / 2.0f) > 1e-3f)
            ExpectNear(Euler(c.fPitch, c.fYaw, 1.1f), xHand);
        else
            EXPECT_NEAR(-std::sin(c.fPitch), xHand.m[5], 1e-5f);
    }
    // No hand guid or no such object: nothing happens.
    xClock.SetHands(TOLVA_GUID_NONE, 8888);
    xClock.UpdateHourHandOrientation(3);
    xClock.UpdateMinuteHandOrientation(3);
    EXPECT_EQ(2u, g_xHands.size());
}

TEST_F(Tolva_ServerEntityClockTriggerTest, RecordsRoundTripAndOldVersionsRead)
{
    using namespace tolva_serverentity_clocktrigger_test;
    Clock xClock(36, kuGuid);
    Wire(xClock, Clock::kuFlagAlarm | Clock::kuFlagOnTheHour);
    xClock.SetHourChimes(true, 1.5f);
    xClock.SetAlarm(6, 45, 30);
    xClock.SetHands(kuHourHand, kuMinuteHand);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xClock.WriteToChunkStream(xOut);
    Tolva_TriggerTestSupport::Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Clock xCopy(36, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(0x18u, xCopy.GetFlags());
        EXPECT_TRUE(xCopy.GetHourChimes());
        EXPECT_EQ(1.5f, xCopy.GetChimeInterval());
        EXPECT_EQ(45, xCopy.GetAlarmMinute());
        EXPECT_EQ(kuMinuteHand, xCopy.GetMinuteHandGuid());
        EXPECT_EQ(5, xCopy.GetBlock(Clock::kiBlockAlarm).GetIndex());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Clock xCopy(36, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });
    struct Case
    {
        char const* szName;
        int iVersion;
        unsigned int uHourHandAfter;
        unsigned short usBlockAfter;
        unsigned int uFlagsAfter;
    };
    Case const axCases[] = {
        {"version 0: no padding, no hands, blocks dropped", 0, TOLVA_GUID_NONE, 0xFFFF, 8},
        {"version 1: hands, blocks dropped", 1, kuHourHand, 0xFFFF, 8},
        {"version 2: blocks kept", 2, kuHourHand, 4, 8},
        {"version 3 ends after its version", 3, TOLVA_GUID_NONE, 0xFFFF, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOld(128u);
        Tolva_TriggerTestSupport::TriggerRecord(xOld);
        xOld << c.iVersion;
        // Versions 0 to 2 share one layout, with two additions from version 1: three padding bytes
        // after the bool and the two hand guids. The six block indices are written in all three
        // and must be read past even where the clock drops them, as the position has to reach the
        // end. Version 3 stops after its number, yet the read succeeds and keeps the constructed
        // values.
        if (c.iVersion <= 2)
        {
            xOld << 8 << true;
            if (c.iVersion >= 1)
                xOld << static_cast<unsigned char>(0) << static_cast<unsigned char>(0) << static_cast<unsigned char>(0);
            xOld << 2.0f << 9.0f << 1 << 2 << 3;
            if (c.iVersion >= 1)
                xOld << kuHourHand << kuMinuteHand;
            for (unsigned short u = 0; u < 6; ++u)
                xOld << u;
        }
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        Clock xCopy(36, kuGuid + 3);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetPosition(), xIn.GetPosition());
        EXPECT_EQ(c.uHourHandAfter, xCopy.GetHourHandGuid());
        EXPECT_EQ(c.usBlockAfter, xCopy.GetBlock(Clock::kiBlockChime).GetIndex());
        EXPECT_EQ(c.uFlagsAfter, xCopy.GetFlags());
    }
}
