// The statistics store behind its module: the host's life cycle, messages,
// signals, prerequisites and static messages reach the real store.
#include "Project/Shared/Independent/Modules/Shared_StatTracker_Module.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>

namespace shared_stattracker_module_test
{
using namespace shared_stattracker_testfixture;
typedef Shared_StatTracker S;

// Kept at namespace scope because the callback takes only the signal and has no user data to carry
// a counter. SetUp sets it back to 0 for each test.
unsigned int s_uChangedSignals = 0;
void CountChanged(unsigned int) { ++s_uChangedSignals; }

// Sends one statistics event through the host. The payload is a local that the message only points
// to, so it is valid just until this function returns.
bool SendEvent(unsigned int uEvent, int iValue)
{
    Shared_StatTracker_EventMessage xPayload{uEvent, iValue};
    Tolva_Message xMessage;
    xMessage.usMsgID = Shared_StatTracker_EventMessage::kiMessageID;
    xMessage.pData = &xPayload;
    xMessage.uDataSize = sizeof xPayload;
    return Shared_Modules::MessageHandler(&xMessage);
}

class Shared_StatTrackerModuleTest : public StatTrackerFixture
{
protected:
    void SetUp() override
    {
        StatTrackerFixture::SetUp();
        Shared_Modules::Test_Reset();
        // The real store is plugged in after the host's reset, so that the reset cannot undo it.
        // TearDown resets the host first and then takes the store out.
        Shared_StatTracker_Module::SetStore(&Shared_StatTracker_Module::GetStatisticsStore());
        s_uChangedSignals = 0;
    }
    void TearDown() override
    {
        Shared_Modules::Test_Reset();
        Shared_StatTracker_Module::SetStore(nullptr);
        StatTrackerFixture::TearDown();
    }
};

TEST_F(Shared_StatTrackerModuleTest, TheHostDrivesTheStoreAndCarriesItsSignalsAndChecks)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
    // Passes while Kills' current value is at least 5.
    Add("Gate",
        {{"Prerequisite.Statistic", Unsigned{H("Kills")}}, {"Prerequisite.Value", 5}, {"Prerequisite.Comparison", 5}}, "");
    // Linkage is established once all blueprints are in, since it connects them to the parents
    // they name.
    Tolva_Blueprint_System::EstablishAllLinkage(H("stats"));
    Tolva_Blueprint const* const pxGate = Tolva_Blueprint_System::GetBlueprintByHashID(H("stats"), H("Gate"));
    ASSERT_NE(nullptr, pxGate);

    // Clears the changed flag so that the later ChunkDataHasChanged checks measure only what
    // happens from here on.
    S::SetChanged(false);
    Shared_Modules::Initialise();
    ASSERT_TRUE(S::IsInitialised());
    // Gate lives in the same blueprint type but is not counted as a statistic.
    EXPECT_EQ(1u, S::GetNumStatistics());
    EXPECT_FALSE(Shared_Modules::ChunkDataHasChanged());
    // The store's change signal is identified by the statistic's hash extended with ".OnChanged",
    // not by the statistic's hash alone.
    Shared_Modules::AttachToSignal(Tolva_ConcatenateHashID(H("Kills"), ".OnChanged"), 0,
                                   Tolva_Callback_Void<void, unsigned int>(&CountChanged));
    Shared_Modules::SetCurrentLevel(H("Mission1"));
    EXPECT_EQ(H("Mission1"), S::GetCurrentLevel());

    // 0xC002 reaches the store through the host, and the store's signal the host's listeners.
    EXPECT_TRUE(SendEvent(H("Kill"), 3));
    EXPECT_EQ(3, S::GetCurrentStatisticAsInt(H("Kills"), 0));
    EXPECT_EQ(1u, s_uChangedSignals);
    EXPECT_TRUE(Shared_Modules::ChunkDataHasChanged());
    // The current value is 3, below the 5 that Gate asks for. The next event adds 2, and 3 + 2 = 5
    // passes.
    EXPECT_FALSE(Shared_Modules::CheckPrerequisites(pxGate, H("Prerequisite.")));
    EXPECT_TRUE(SendEvent(H("Kill"), 2));
    EXPECT_EQ(2u, s_uChangedSignals);
    EXPECT_TRUE(Shared_Modules::CheckPrerequisites(pxGate, H("Prerequisite.")));
    // A short payload is taken and changes nothing.
    Tolva_Message xShort;
    // Only the id is set and no payload is attached. The handler still returns true, and the value
    // stays at 5.
    xShort.usMsgID = Shared_StatTracker_EventMessage::kiMessageID;
    EXPECT_TRUE(Shared_Modules::MessageHandler(&xShort));
    EXPECT_EQ(5, S::GetCurrentStatisticAsInt(H("Kills"), 0));

    Shared_Modules::EndCurrentLevel(true);
    Shared_Modules::Shutdown();
    EXPECT_FALSE(S::IsInitialised());
    // The store's check went with it, and so did the signal sender.
    EXPECT_TRUE(Shared_Modules::CheckPrerequisites(pxGate, H("Prerequisite.")));
    // The store is started directly here, not through the host, so nothing connects its signals to
    // the host again. The event is handled but the counter stays at 2.
    S::Initialise();
    S::HandleEventImmediate(H("Kill"), 1);
    EXPECT_EQ(2u, s_uChangedSignals);
}

TEST_F(Shared_StatTrackerModuleTest, RegistrationAddsTheEventMessageWhoseRecordReadsVersionZeroOnly)
{
    Tolva_StaticMessageNodeTable xTable;
    Shared_Modules::RegisterStaticMessages(xTable);
    ASSERT_TRUE(xTable.Find(0xC002));
    ASSERT_TRUE(xTable.Find(0xC007));
    Tolva_StaticMessageNode const* const pxNode = *xTable.Find(0xC002);
    Tolva_StaticMessage xMessage;
    // Two four-byte fields, the event hash and the value. The node gives the size even before the
    // message has any data.
    EXPECT_EQ(8u, pxNode->GetDataSize(xMessage));
    pxNode->InitialiseMessageData(xMessage);
    ASSERT_NE(nullptr, xMessage.GetData());
    Shared_StatTracker_EventMessage xPayload{};
    // The bytes are copied into a real object, which avoids assuming that the message's buffer is
    // aligned for the payload type. The defaults found there are event 0 and value 1.
    std::memcpy(&xPayload, xMessage.GetData(), sizeof xPayload);
    EXPECT_EQ(0u, xPayload.m_uEvent);
    EXPECT_EQ(1, xPayload.m_iValue);

    Tolva_Chunk_Memory_Stream xOut(32u);
    Shared_StatTracker_EventMessage::WriteToChunkStream(xOut, H("Kill"), -4);
    // Starts with values that the record does not contain, so the 7s cannot pass for a successful
    // read.
    Shared_StatTracker_EventMessage xRead{7u, 7};
    // Tries each shorter length, from an empty stream to one byte short of the whole record.
    for (unsigned int uCut = 0; uCut < xOut.GetPosition(); ++uCut)
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uCut);
        EXPECT_FALSE(Shared_StatTracker_EventMessage::ReadFromChunkStream(xIn, xRead)) << uCut;
    }
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(Shared_StatTracker_EventMessage::ReadFromChunkStream(xIn, xRead));
    EXPECT_EQ(H("Kill"), xRead.m_uEvent);
    EXPECT_EQ(-4, xRead.m_iValue);
    Tolva_Chunk_Memory_Stream xV1(32u);
    // A complete record with version 1 and value 2. Unlike the signal message's reader, this one
    // refuses a newer version, and xRead keeps the -4 from the read before.
    xV1 << 1u << H("Kill") << 2;
    Tolva_Chunk_Memory_Stream xInV1(xV1.GetBuffer(), xV1.GetPosition());
    EXPECT_FALSE(Shared_StatTracker_EventMessage::ReadFromChunkStream(xInV1, xRead));
    EXPECT_EQ(-4, xRead.m_iValue);
}

TEST_F(Shared_StatTrackerModuleTest, ALevelsOwnDefinitionsJoinTheStoreWhenTheLevelStarts)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Total", 0}});
    Start();
    S::HandleEventImmediate(H("Kill"), 1);
    // A level archive brings Deaths.
    Stat("Deaths", {{"Event", static_cast<int>(H("Death"))}, {"TrackingType.Current", 0}});
    Tolva_Blueprint_System::EstablishAllLinkage(H("stats"));
    // Adding and linking the blueprint is not enough: the store still has one statistic until
    // SetCurrentLevel makes it take in new definitions.
    EXPECT_EQ(1u, S::GetNumStatistics());
    S::SetCurrentLevel(H("Mission1"));
    ASSERT_EQ(2u, S::GetNumStatistics());
    // Taking in Deaths must not rebuild Kills, whose total of 1 was recorded before the level
    // started.
    EXPECT_EQ(1, S::GetTotalStatisticAsInt(H("Kills"), 0));
    S::HandleEvent(H("Death"), 1);
    // HandleEvent is followed by an Update before its effect is checked, while
    // HandleEventImmediate needs none.
    S::Update();
    EXPECT_EQ(1, S::GetCurrentStatisticAsInt(H("Deaths"), 0));
}
TEST_F(Shared_StatTrackerModuleTest, AStatisticReadsItsBlueprintAgainOnceBlueprintsChange)
{
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Total", 0}});
    Start();
    S::HandleEventImmediate(H("Kill"), 2);
    S::HandleEventImmediate(H("Kill"), 2);
    // Tracking type 0 adds up the events: 2 + 2 = 4.
    EXPECT_EQ(4, S::GetTotalStatisticAsInt(H("Kills"), 0));
    // The definitions come again (another load): Kills now keeps the last value.
    Tolva_Blueprint_System::DestroyType(H("stats"));
    // The old type went with DestroyType, so the fixture's pointer must be replaced, and the new
    // table needs its buckets before anything is inserted. The base blueprint is gone as well and
    // is added again below.
    m_pxType = Tolva_Blueprint_System::CreateType(H("stats"));
    m_pxType->GetBlueprints().AllocateBuckets(8);
    Add("base", {}, "");
    Stat("Kills", {{"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Total", 3}});
    Tolva_Blueprint_System::EstablishAllLinkage(H("stats"));
    // The store is not restarted in between; the statistic has to notice by itself that its
    // blueprint was replaced. With tracking type 3 the result is 5, where adding would have given
    // 4 + 5 = 9.
    S::HandleEventImmediate(H("Kill"), 5);
    EXPECT_EQ(5, S::GetTotalStatisticAsInt(H("Kills"), 0));
}
} // namespace shared_stattracker_module_test
