/*
 * Runs a timeline trigger, whose entries send message blocks as its timer passes their times,
 * through steps, messages and records. Wire gives a timeline its entries, flags and event 1 block;
 * the tests then move the timer and compare g_xLog, cleared beforehand, with the expected sends.
 * Time ranges take in their start and leave out their end, which decides whether an entry fires on
 * a step that touches it. The last test builds records by hand to hold the reader to both the old
 * and the new layout.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tolva_serverentity_timelinetrigger_test
{
using Timeline = Tolva_ServerEntity_TimelineTrigger;
using Tolva_TriggerTestSupport::Deliver;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::Step;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 6100;

// Entry i sends block i (message 100 + i); block 4 is the event 1 block
// (message 150), all to receiver 7000.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        Tolva_TriggerTestSupport::Blocks({{{100, 7000u}}, {{101, 7000u}}, {{102, 7000u}}, {{103, 7000u}}, {{150, 7000u}}});
    }
};

// Entries at the times (hash i + 1), the event 1 block, active.
void Wire(Timeline& rxTimeline, std::vector<float> const& xTimes, unsigned int uFlags = 0)
{
    std::vector<Tolva_TimelineTrigger_MessageBlock> xEntries;
    for (unsigned int u = 0; u < xTimes.size(); ++u)
    {
        Tolva_TimelineTrigger_MessageBlock xEntry;
        // Hashes count from 1 and blocks from 0, so hash 3 names the third entry, which sends 102.
        xEntry.uNameHash = u + 1;
        xEntry.fTime = xTimes[u];
        xEntry.xBlock.SetIndex(static_cast<unsigned short>(u));
        xEntries.push_back(xEntry);
    }
    rxTimeline.SetEntries(static_cast<unsigned int>(xEntries.size()), xEntries.data());
    rxTimeline.SetFlags(uFlags);
    // Event 1 goes to block 4, so switching off shows up in the log as 150. The timeline is
    // switched on last, when its entries and events are in place.
    Tolva_TriggerTestSupport::SetEventTable(rxTimeline, {1}, 4);
    rxTimeline.SetEntityActive(true);
}


bool SendTime(Timeline& rxTimeline, unsigned short usMsg, float fSeconds)
{
    Tolva_Message_Time const xPayload{fSeconds};
    return Deliver(rxTimeline, usMsg, xPayload);
}

// Message 45 sets the time of the entry with this hash and 133 adds to it. An unknown hash or a
// refused time still gives true.
bool SendEntryTime(Timeline& rxTimeline, unsigned short usMsg, unsigned int uHash, float fSeconds)
{
    Tolva_Message_TimelineTrigger_EventTime xPayload;
    xPayload.m_uEventHash = uHash;
    xPayload.m_fTime = fSeconds;
    return Deliver(rxTimeline, usMsg, xPayload);
}
} // namespace tolva_serverentity_timelinetrigger_test

using Tolva_ServerEntityTimelineTriggerTest = tolva_serverentity_timelinetrigger_test::Fixture;

TEST_F(Tolva_ServerEntityTimelineTriggerTest, EntriesFireAsTheTimerPassesThem)
{
    using namespace tolva_serverentity_timelinetrigger_test;
    Timeline xTimeline(42, kuGuid);
    Wire(xTimeline, {0.0f, 1.0f, 2.0f});
    g_xLog.clear();
    // The range from 0 to 0.75 includes its start; otherwise the entry at 0 would be missed.
    Step(xTimeline, 0.75f);
    EXPECT_EQ(Got({100}, kuGuid), g_xLog);
    g_xLog.clear();
    Step(xTimeline, 0.75f);
    EXPECT_EQ(Got({101}, kuGuid), g_xLog);
    // Passing the last entry: the off blocks go first, then the entry at 2 fires.
    g_xLog.clear();
    Step(xTimeline, 0.75f);
    EXPECT_EQ(Got({150, 102}, kuGuid), g_xLog);
    EXPECT_FALSE(xTimeline.IsEntityActive());
    g_xLog.clear();
    // Switched off, the timer stays at 1.5 + 0.75 = 2.25.
    Step(xTimeline, 0.75f);
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_FLOAT_EQ(2.25f, xTimeline.GetTimer());
    // 14 restarts it from 0 and switches it on.
    EXPECT_TRUE(Deliver(xTimeline, 14));
    EXPECT_TRUE(xTimeline.IsEntityActive());
    EXPECT_EQ(0.0f, xTimeline.GetTimer());
    Step(xTimeline, 0.1f);
    EXPECT_EQ(Got({100}, kuGuid), g_xLog);

    // Looping from 0.9 to 1.2 fires the entry at 1.0 and wraps to 0.2; 0.5 waits.
    Timeline xLoop(42, kuGuid + 1);
    Wire(xLoop, {0.5f, 1.0f}, Timeline::kuFlagLoop);
    xLoop.SetFlags(Timeline::kuFlagLoop | Timeline::kuFlagPaused);
    // Brings the timer to 0.9 by message. This goes past the entry at 0.5, so the log is cleared
    // before the step that counts.
    EXPECT_TRUE(SendTime(xLoop, 43, 0.9f));
    EXPECT_TRUE(Deliver(xLoop, 47));
    g_xLog.clear();
    Step(xLoop, 0.3f);
    EXPECT_EQ(Got({101}, kuGuid + 1), g_xLog);
    // 0.9 + 0.3 = 1.2, less the last entry's time of 1.0, leaves 0.2. Float rounding in the sum
    // needs a tolerance.
    EXPECT_NEAR(0.2f, xLoop.GetTimer(), 1e-6f);
    EXPECT_TRUE(xLoop.IsEntityActive());
    g_xLog.clear();
    // Two steps go from 0.2 through 0.5 to 0.8. The first ends right at the entry, where rounding
    // may put it on either side, so the log is checked after both.
    Step(xLoop, 0.3f);
    Step(xLoop, 0.3f);
    EXPECT_EQ(Got({100}, kuGuid + 1), g_xLog);
    // A looping timeline whose entries are all at 0 goes back to 0.
    Timeline xAtZero(42, kuGuid + 2);
    Wire(xAtZero, {0.0f}, Timeline::kuFlagLoop);
    g_xLog.clear();
    // The last entry is at 0, so the loop has no length to subtract, and 0.5 has to become 0.
    Step(xAtZero, 0.5f);
    EXPECT_EQ(Got({100}, kuGuid + 2), g_xLog);
    EXPECT_EQ(0.0f, xAtZero.GetTimer());
}

TEST_F(Tolva_ServerEntityTimelineTriggerTest, TimerAndEntryMessages)
{
    using namespace tolva_serverentity_timelinetrigger_test;
    Timeline xTimeline(42, kuGuid);
    Wire(xTimeline, {1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(SendTime(xTimeline, 43, 2.5f));
    EXPECT_FLOAT_EQ(2.5f, xTimeline.GetTimer());
    // Setting the timer back fires nothing.
    g_xLog.clear();
    EXPECT_TRUE(SendTime(xTimeline, 43, 0.5f));
    EXPECT_TRUE(g_xLog.empty());
    // 132 moves it on: [0.5, 1.75) holds the entry at 1.
    EXPECT_TRUE(SendTime(xTimeline, 132, 1.25f));
    EXPECT_EQ(Got({100}, kuGuid), g_xLog);
    // An entry moved from the future into the past fires at once; one moved on does not.
    g_xLog.clear();
    // The timer is at 1.75. Entry 3 moves from 3 to 1.5, behind it, where no later step forward
    // would pass it.
    EXPECT_TRUE(SendEntryTime(xTimeline, 45, 3, 1.5f));
    EXPECT_EQ(Got({102}, kuGuid), g_xLog);
    g_xLog.clear();
    // 2 + 1 = 3. With entry 3 now at 1.5 this is the latest time, so the maximum has to be found
    // among all entries and not taken from the last one.
    EXPECT_TRUE(SendEntryTime(xTimeline, 133, 2, 1.0f));
    EXPECT_FLOAT_EQ(3.0f, xTimeline.GetEntries()[1].fTime);
    EXPECT_FLOAT_EQ(3.0f, xTimeline.GetMaxTriggerTime());
    EXPECT_TRUE(g_xLog.empty());
    // 25 disables an entry by hash, 24 enables it; unknown hashes are consumed.
    Tolva_Message_TimelineTrigger const xSecond{2};
    EXPECT_TRUE(Deliver(xTimeline, 25, xSecond));
    // Setting the timer forward passes entries as a step does: going from 1.75 to 3.5 crosses 3.
    EXPECT_TRUE(SendTime(xTimeline, 43, 3.5f));
    // Past the last entry it switches off; the disabled entry at 3 stays silent.
    EXPECT_EQ(Got({150}, kuGuid), g_xLog);
    EXPECT_TRUE(Deliver(xTimeline, 24, xSecond));
    EXPECT_EQ(1, xTimeline.GetEntries()[1].usFlags);
    EXPECT_TRUE(Deliver(xTimeline, 24, Tolva_Message_TimelineTrigger{77}));
    EXPECT_TRUE(SendEntryTime(xTimeline, 45, 77, 0.0f));

    // Paused: the timer holds; NaN times and short payloads are refused.
    Timeline xPaused(42, kuGuid + 1);
    Wire(xPaused, {1.0f});
    EXPECT_TRUE(Deliver(xPaused, 46));
    Step(xPaused, 0.5f);
    EXPECT_EQ(0.0f, xPaused.GetTimer());
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(SendTime(xPaused, 43, fNaN));
    EXPECT_TRUE(SendEntryTime(xPaused, 45, 1, fNaN));
    EXPECT_EQ(0.0f, xPaused.GetTimer());
    EXPECT_EQ(1.0f, xPaused.GetEntries()[0].fTime);
    unsigned short const usShort = 1;
    EXPECT_TRUE(Deliver(xPaused, 132, usShort));
    EXPECT_EQ(0.0f, xPaused.GetTimer());
    EXPECT_EQ(&xPaused, Timeline::s_xList.FindEntity(kuGuid + 1, false));
}

TEST_F(Tolva_ServerEntityTimelineTriggerTest, RecordsPutNewVersionsFirstAndOldOnesAfterTheActivatableRecord)
{
    using namespace tolva_serverentity_timelinetrigger_test;
    Timeline xTimeline(42, kuGuid);
    Wire(xTimeline, {0.5f, 4.0f}, Timeline::kuFlagLoop);
    EXPECT_TRUE(SendTime(xTimeline, 43, 1.0f));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xTimeline.WriteToChunkStream(xOut);
    Tolva_TriggerTestSupport::Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    ASSERT_GE(xRecord.size(), 4u);
    // The version leads the record with its low byte first: 0xE9 + 0x03 * 256 = 233 + 768 = 1001.
    EXPECT_EQ(1001, xRecord[0] | (xRecord[1] << 8));
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Timeline xCopy(42, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(1.0f, xCopy.GetTimer());
        EXPECT_EQ(Timeline::kuFlagLoop, xCopy.GetFlags());
        ASSERT_EQ(2u, xCopy.GetEntryCount());
        EXPECT_EQ(4.0f, xCopy.GetEntries()[1].fTime);
        EXPECT_EQ(1, xCopy.GetEntries()[1].xBlock.GetIndex());
        EXPECT_EQ(4.0f, xCopy.GetMaxTriggerTime());
        EXPECT_TRUE(xCopy.IsEntityActive());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Timeline xCopy(42, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });
    struct Case
    {
        char const* szName;
        unsigned int uVersion;
        bool bRead;
        unsigned short usBlockAfter;
        unsigned int uFlagsAfter;
    };
    // Block 3 is stored in every row that has a body, yet only version 1001 keeps it; the others
    // end with 0xFFFF. Versions 2 and 1002 are accepted but leave the timeline without entries.
    Case const axCases[] = {
        {"version 0: after the activatable record, no flags", 0, true, 0xFFFF, 0},
        {"version 1: flags", 1, true, 0xFFFF, 1},
        {"version 1000: first, blocks dropped", 1000, true, 0xFFFF, 1},
        {"version 1001: blocks kept", 1001, true, 3, 1},
        {"version 2 ends after its version", 2, false, 0xFFFF, 0},
        {"version 1002 ends after its version", 1002, false, 0xFFFF, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOld(128u);
        // Versions above 999 stand before the activatable record and smaller ones after it, so the
        // reader has to tell the two layouts apart from the start of the record.
        bool const bLeading = c.uVersion > 999;
        if (bLeading)
            xOld << c.uVersion;
        Tolva_TriggerTestSupport::ActivatableRecord(xOld);
        if (!bLeading)
            xOld << c.uVersion;
        if (c.bRead)
        {
            // Timer 0.25, one entry, then its hash 9, time 2.0, block 3 and flags 1.
            xOld << 0.25f << 1u << 9u << 2.0f << static_cast<unsigned short>(3) << static_cast<unsigned short>(1);
            if (c.uVersion >= 1)
                xOld << 1u;
            // The closing count of 1 and the byte after it belong to the record and have to be
            // stepped over.
            xOld << 1 << static_cast<unsigned char>(0xEE);
        }
        // Four bytes that have to stay unread; the position check below subtracts them.
        xOld << 0xAAAAAAAAu;
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        Timeline xCopy(42, kuGuid + 3);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetPosition() - 4, xIn.GetPosition());
        EXPECT_EQ(c.bRead ? 1u : 0u, xCopy.GetEntryCount());
        if (c.bRead)
        {
            EXPECT_EQ(0.25f, xCopy.GetTimer());
            EXPECT_EQ(c.usBlockAfter, xCopy.GetEntries()[0].xBlock.GetIndex());
        }
        EXPECT_EQ(c.uFlagsAfter, xCopy.GetFlags());
    }
    // A NaN entry time and an entry count past the bytes left are refused.
    for (bool bNaN : {true, false})
    {
        Tolva_Chunk_Memory_Stream xBad(128u);
        xBad << 1001u;
        Tolva_TriggerTestSupport::ActivatableRecord(xBad);
        // The second pass claims 0x08000000 = 134,217,728 entries while the bytes for one follow,
        // so the count has to be held against the bytes left.
        xBad << 0.0f << (bNaN ? 1u : 0x08000000u) << 1u << std::numeric_limits<float>::quiet_NaN() << static_cast<unsigned short>(0)
             << static_cast<unsigned short>(1) << 0u << 0;
        Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), xBad.GetPosition());
        Timeline xCopy(42, kuGuid + 4);
        EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn));
        // A refused record leaves no partly read entries behind.
        EXPECT_EQ(0u, xCopy.GetEntryCount());
    }
}
