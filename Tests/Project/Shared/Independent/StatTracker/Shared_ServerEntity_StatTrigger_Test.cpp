// The stat trigger: its condition against the store, the latch, its record
// (versions 1, 0 and newer), the client half and the registration.
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shared_serverentity_stattrigger_test
{
using Trigger = Shared_ServerEntity_StatTrigger;
using shared_stattracker_testfixture::H;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::Step;

constexpr unsigned int kuGuid = 5950;

// Kills (int, current and total add 1 a kill), Accuracy (a float) and
// Idle (never recorded), with the trigger fixture's blocks.
class Shared_StatTrigger : public Tolva_TriggerTestSupport::EventFixture
{
protected:
    // The order matters: the blueprint system comes first, then the type and its buckets, then the
    // blueprints and their linkage, and the store last because it builds its statistics from them.
    // TearDown goes the opposite way.
    void SetUp() override
    {
        Tolva_TriggerTestSupport::EventFixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(H("stats"));
        pxType->GetBlueprints().AllocateBuckets(8);
        Add(*pxType, "base", {}, "");
        Add(*pxType, "Kills",
            {{"Enabled", true}, {"Event", static_cast<int>(H("Kill"))}, {"TrackingType.Current", 0}, {"TrackingType.Total", 0}});
        // Tracking type 3 keeps the last value instead of adding to it.
        Add(*pxType, "Accuracy", {{"Enabled", true}, {"Event", static_cast<int>(H("Shot"))}, {"TrackingType.Current", 3}});
        Add(*pxType, "Idle", {{"Enabled", true}});
        Tolva_Blueprint_System::EstablishAllLinkage(H("stats"));
        Shared_StatTracker::Initialise();
    }
    void TearDown() override
    {
        Shared_StatTracker::Shutdown();
        Tolva_Blueprint_System::Shutdown();
        Tolva_TriggerTestSupport::EventFixture::TearDown();
    }
    // Builds one blueprint and puts it in the type's table under the hash of its name. It is not
    // deleted here; the table holds it from then on. Nothing is filled in for the caller, so each
    // statistic passes its own Enabled parameter.
    static void Add(Tolva_BlueprintType& rxType, char const* szName, shared_stattracker_testfixture::Params const& xParams,
                    char const* szParent = "base")
    {
        Tolva_Blueprint* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(H(szName), H(szParent));
        for (auto const& x : xParams)
            pxBlueprint->AddParameter(H(x.first), shared_stattracker_testfixture::ToValue(x.second));
        rxType.GetBlueprints().Insert(H(szName), pxBlueprint);
    }
    // Records one event per kill, each applied at once. A count of zero or less records nothing,
    // which the Accuracy case with -1 relies on.
    static void Kills(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            Shared_StatTracker::HandleEventImmediate(H("Kill"), 1);
    }
};

struct ConditionCase
{
    char const* szStatistic;
    int iKills;          // kills recorded first (-1: Accuracy gets a float instead)
    // Scope 0 reads the current value and 2 the total; 9 stands for a scope that the store does
    // not know.
    unsigned int uScope;
    unsigned int uComparison;
    int iThreshold;
    // In the cases that fire through a comparison this is false, so their true result cannot have
    // come from the default.
    bool bDefault;
    bool bFires;
};

TEST_F(Shared_StatTrigger, TheConditionComparesTheValueOrGivesTheDefault)
{
    // Worked examples: with 2 kills, comparison 2 against 3 fires because 2 is below 3, while
    // comparison 5 against 3 does not, since it needs at least 3. For comparison 6, 6 modulo 3 is
    // 0 and fires, and 7 modulo 3 is 1 and does not. Thresholds 0 and -1 have their own cases
    // because modulo by 0 is undefined in C++ and the lowest int modulo -1 overflows.
    ConditionCase const axCases[] = {
        // No value, no statistic, a float, an unknown scope: the default result.
        {"Idle", 0, 0, 3, 0, true, true},
        {"Idle", 0, 0, 3, 0, false, false},
        {"Missing", 0, 2, 0, 0, true, true},
        {"Missing", 0, 2, 0, 0, false, false},
        {"Accuracy", -1, 0, 3, 0, true, true},
        {"Kills", 2, 9, 3, 0, true, true},
        // The initial comparison (greater than 0).
        {"Kills", 1, 0, 3, 0, false, true},
        // Comparisons 0 to 5 against 2 kills.
        {"Kills", 2, 0, 0, 2, false, true},
        {"Kills", 2, 0, 1, 2, true, false},
        {"Kills", 2, 0, 2, 3, false, true},
        {"Kills", 2, 0, 4, 2, false, true},
        {"Kills", 2, 0, 5, 3, false, false},
        // Multiple of: 0 only for 0, -1 for any int, else the modulo.
        {"Kills", 0, 2, 6, 0, false, true},
        {"Kills", 3, 2, 6, 0, false, false},
        {"Kills", 3, 2, 6, -1, false, true},
        {"Kills", 6, 2, 6, 3, false, true},
        {"Kills", 7, 2, 6, 3, false, false},
        // An unknown comparison never fires, whatever the default.
        {"Kills", 2, 0, 7, 2, true, false},
    };
    for (ConditionCase const& c : axCases)
    {
        // Values add up across events, so without clearing, a second case with 2 kills would
        // compare against 4.
        Shared_StatTracker::ClearAllStatistics();
        // Kills 0 with the total scope: a value of 0 exists after one set.
        Shared_StatTracker::SetStatistic(H("Kills"), 0, ESTATTRACKING_VALUETYPE_TOTAL);
        if (c.iKills < 0)
            Shared_StatTracker::HandleEventImmediate(H("Shot"), 0.5f);
        Kills(c.iKills);
        // Test also sets the condition's latch, so each case needs a new condition; a latch left
        // from the case before would change the outcome.
        Shared_StatTrigger_Condition xCondition;
        xCondition.m_uStatistic = H(c.szStatistic);
        xCondition.m_uScope = c.uScope;
        xCondition.m_uComparison = c.uComparison;
        xCondition.m_iThreshold = c.iThreshold;
        xCondition.m_bDefaultResult = c.bDefault;
        EXPECT_EQ(c.bFires, xCondition.Test()) << c.szStatistic << " kills " << c.iKills << " comparison " << c.uComparison
                                               << " threshold " << c.iThreshold;
        // The latch must agree with the returned result, including when the result is the default.
        EXPECT_EQ(c.bFires, xCondition.m_bTriggered);
    }
    // The level scope reads the current level's entry.
    Shared_StatTracker::SetCurrentLevel(H("Mission1"));
    Kills(4);
    // The fixture gives Kills operations for the current value and the total only, so these four
    // kills make no entry for the level.
    Shared_StatTracker::EndCurrentLevel(true);
    Shared_StatTrigger_Condition xLevel;
    xLevel.m_uStatistic = H("Kills");
    xLevel.m_uScope = ESTATTRACKING_VALUETYPE_LEVEL;
    xLevel.m_bDefaultResult = true;
    EXPECT_TRUE(xLevel.Test()); // no level operation: no entry, the default
}

TEST_F(Shared_StatTrigger, ALatchedTriggerFiresOnceUntilItIsUntriggered)
{
    Trigger xTrigger(kuGuid);
    Tolva_TriggerTestSupport::SetEventTable(xTrigger, {2}, 1);
    // Only the statistic is chosen. The other fields keep their constructed values, which make the
    // condition "current value greater than 0".
    xTrigger.GetCondition().m_uStatistic = H("Kills");
    xTrigger.SetEntityActive(true);
    g_xLog.clear();
    // No kill has been recorded, so there is no value to compare and the default result, false,
    // applies.
    Step(xTrigger, 0.016f);
    EXPECT_TRUE(g_xLog.empty());
    Kills(1);
    Step(xTrigger, 0.016f);
    Kills(1);
    Step(xTrigger, 0.016f);
    // The first kill makes 1 > 0 true and fires. After the second kill 2 > 0 is true as well, but
    // the latch is set and nothing more is logged.
    EXPECT_EQ(Got({102}, kuGuid), g_xLog);
    EXPECT_TRUE(xTrigger.IsTriggered());
    EXPECT_FALSE(xTrigger.ShouldTrigger());
    // Untriggered, it tests again.
    xTrigger.OnUnTrigger();
    EXPECT_FALSE(xTrigger.IsTriggered());
    // Asking is not free of side effects: a true result sets the latch again, which is why the
    // trigger is untriggered once more before the next check.
    EXPECT_TRUE(xTrigger.ShouldTrigger());
    // An unknown comparison leaves the latch as it is.
    xTrigger.OnUnTrigger();
    // The kills are still in the store, so only the unknown comparison can make the result false
    // here.
    xTrigger.GetCondition().m_uComparison = 11;
    EXPECT_FALSE(xTrigger.ShouldTrigger());
    EXPECT_FALSE(xTrigger.IsTriggered());
    EXPECT_TRUE(xTrigger.IsBaseOrDerivativeOf(0xC000));
    EXPECT_EQ(Trigger::FindByGuid(kuGuid, false), &xTrigger);
}

TEST_F(Shared_StatTrigger, RecordsRoundTripOlderVersionsReadAndNewerKeepTheFields)
{
    Trigger xTrigger(kuGuid);
    Shared_StatTrigger_Condition& rxWritten = xTrigger.GetCondition();
    // The order is triggered, networked, statistic, scope, threshold, comparison, default result.
    // The threshold comes before the comparison, the reverse of ConditionCase above, so swapping
    // the two would compile with at most a narrowing complaint.
    rxWritten = {true, true, H("Kills"), 2u, -4, 6u, true};
    Tolva_Chunk_Memory_Stream xOut(128u);
    xTrigger.WriteToChunkStream(xOut);
    Tolva_TriggerTestSupport::Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Trigger xCopy(kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        // The whole record is consumed, with no bytes left over for whatever is read next.
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        Shared_StatTrigger_Condition const& c = xCopy.GetCondition();
        EXPECT_TRUE(c.m_bTriggered); // a trigger that had fired stays fired
        EXPECT_TRUE(c.m_bNetworked);
        EXPECT_TRUE(xCopy.HasClientEntities());
        EXPECT_EQ(H("Kills"), c.m_uStatistic);
        EXPECT_EQ(2u, c.m_uScope);
        EXPECT_EQ(-4, c.m_iThreshold);
        EXPECT_EQ(6u, c.m_uComparison);
        EXPECT_TRUE(c.m_bDefaultResult);
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Trigger xCopy(kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });
    // Version 0 has no default result: false.
    auto Versioned = [](unsigned int uVersion) {
        // Writes the common trigger part, then the version and the condition in field order: two
        // flags, statistic, scope, threshold 7, comparison 0. Only version 2 gets the closing
        // default result here, because version 0 ends before it.
        Tolva_Chunk_Memory_Stream xOld(128u);
        Tolva_TriggerTestSupport::TriggerRecord(xOld);
        xOld << uVersion << false << false << H("Kills") << 0u << 7 << 0u;
        if (uVersion == 2)
            xOld << true;
        return Tolva_TriggerTestSupport::Written(xOld);
    };
    Tolva_TriggerTestSupport::Bytes const xV0 = Versioned(0);
    Tolva_Chunk_Memory_Stream xIn0(xV0.data(), static_cast<unsigned int>(xV0.size()));
    Trigger xOld(kuGuid + 3);
    // Set to true beforehand so that the false found below must come from reading the record.
    xOld.GetCondition().m_bDefaultResult = true;
    ASSERT_TRUE(xOld.ReadFromChunkStream(xIn0));
    EXPECT_EQ(7, xOld.GetCondition().m_iThreshold);
    EXPECT_FALSE(xOld.GetCondition().m_bDefaultResult);
    // A constructed condition has comparison 3, so 0 shows that the field was taken from the
    // record.
    EXPECT_EQ(0u, xOld.GetCondition().m_uComparison);
    // A newer version: the constructed fields stay.
    Tolva_TriggerTestSupport::Bytes const xV2 = Versioned(2);
    Tolva_Chunk_Memory_Stream xIn2(xV2.data(), static_cast<unsigned int>(xV2.size()));
    Trigger xNewer(kuGuid + 4);
    // The read succeeds although nothing is taken over: the record holds Kills, threshold 7 and
    // comparison 0, while the trigger keeps 0, 0 and 3.
    EXPECT_TRUE(xNewer.ReadFromChunkStream(xIn2));
    EXPECT_EQ(0u, xNewer.GetCondition().m_uStatistic);
    EXPECT_EQ(3u, xNewer.GetCondition().m_uComparison);
    EXPECT_EQ(0, xNewer.GetCondition().m_iThreshold);
}

TEST_F(Shared_StatTrigger, TheClientHalfComesFromItsCreateMessageAndTestsItsOwnStatistics)
{
    Trigger xServer(kuGuid);
    // Networked, current value, comparison 5 with threshold 1: it holds once at least one kill is
    // recorded.
    xServer.GetCondition() = {false, true, H("Kills"), 0u, 1, 5u, false};
    Tolva_Chunk_Memory_Stream xCreate(128u);
    xServer.WriteToClientCreateStream(xCreate);
    // The message points at this copy, which has to live until the last HandleMessage call below.
    std::vector<unsigned char> xPayload(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    xMessage.uEntityGuid = kuGuid;
    xMessage.pData = xPayload.data();
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    // The factory returns a base class pointer that the caller owns. GetCondition is not reached
    // through it, so the test builds the concrete client class next and hands it the same message.
    std::unique_ptr<Tolva_Entity> const pxMade(Shared_ClientEntity_StatTrigger::CreateFromCreateMessage(&xMessage));
    EXPECT_NE(nullptr, pxMade);
    // The client half as its factory makes it.
    auto const pxClient = std::make_unique<Shared_ClientEntity_StatTrigger>(kuGuid);
    ASSERT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_EQ(H("Kills"), pxClient->GetCondition().m_uStatistic);
    EXPECT_EQ(5u, pxClient->GetCondition().m_uComparison);
    EXPECT_TRUE(pxClient->GetCondition().m_bNetworked);
    // Active and networked, it latches once its machine's kills reach 1;
    // no longer active, the latch is cleared.
    pxClient->SetEntityActive(true);
    Step(*pxClient, 0.016f);
    EXPECT_FALSE(pxClient->GetCondition().m_bTriggered);
    Kills(1);
    // One kill meets the threshold, 1 >= 1, and this step sets the latch.
    Step(*pxClient, 0.016f);
    EXPECT_TRUE(pxClient->GetCondition().m_bTriggered);
    pxClient->SetEntityActive(false);
    // The kill is still recorded, so the condition itself would still hold; being inactive is what
    // clears the latch on this step.
    Step(*pxClient, 0.016f);
    EXPECT_FALSE(pxClient->GetCondition().m_bTriggered);
    // Another message makes nothing; damaged create data changes nothing.
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateFromChunkData;
    EXPECT_EQ(nullptr, Shared_ClientEntity_StatTrigger::CreateFromCreateMessage(&xMessage));
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgCreateWithPayload;
    // One byte short is enough for the create data to be refused as a whole. HandleMessage still
    // returns true, so the unchanged comparison is what shows the refusal.
    xMessage.uDataSize -= 1;
    EXPECT_TRUE(pxClient->HandleMessage(&xMessage));
    EXPECT_EQ(5u, pxClient->GetCondition().m_uComparison);
}

TEST_F(Shared_StatTrigger, TheStoreRegistersTheClassUnderItsName)
{
    Tolva_EntityClass_Registry::Initialise();
    // This class is registered by the statistics store, not by the module host.
    Shared_StatTracker::RegisterEntityClasses();
    char const* szName = nullptr;
    ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(0xC000, &szName));
    EXPECT_STREQ(szName, "SHARED_ENTITYCLASS_STATTRIGGER");
    std::unique_ptr<Tolva_Entity_Server> pxEntity(Tolva_EntityClass_Registry::CreateServerEntity(0xC000, kuGuid + 9));
    ASSERT_NE(pxEntity, nullptr);
    EXPECT_TRUE(pxEntity->IsBaseOrDerivativeOf(0xC000));
    // A newly created trigger is not networked, so it asks for no client half.
    EXPECT_FALSE(pxEntity->HasClientEntities());
    // The entity is destroyed while the registry is still set up; the pointer would otherwise hold
    // it until the end of the test.
    pxEntity.reset();
    // Reset, not Shutdown: the fixture's receivers are not the registry's to destroy.
    Tolva_EntityClass_Registry::Reset();
}
} // namespace shared_serverentity_stattrigger_test
