// The spawn manager brain's actions: single-player reinforcements by
// engaged soldiers per player, the survival waves (wave messages, the
// wave's enemy count, immediate, delayed and threshold records), the saved
// state that restores nothing of their own, their records and factory rows.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnRecord.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SpawnManager/ZT_BehaviourParams_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_Behaviour_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_SpawnManagerNodes_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_behaviour_bta_spawnmanager_test
{
// The guid the Owner below reports. FakeWorld checks requests against it, which shows that the
// nodes ask on behalf of their own brain's owner.
constexpr unsigned int kuManager = 31;
constexpr unsigned int kuVehicleType = Tolva_GetHashID("Vehicle");
// GetVehicleKind in FakeWorld gives these hashes their kinds. kuMissing has no branch there and
// falls through to VEHICLE_MISSING.
constexpr unsigned int kuHalfTrack = 0x4001, kuTruck = 0x4002, kuTank = 0x4003, kuMissing = 0x4004;

struct Owner final : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return kuManager; }
};

// Records every request; a spawn succeeds unless its category or record
// is listed as refused.
struct FakeWorld final : ZT_SpawnManagerNodes_Neighbours
{
    unsigned int uAll = 0, uNotEngaged = 0, uPlayers = 1, uRemaining = 0;
    std::vector<unsigned int> xRefusedCategories;
    // Holds refused tries as well as successful ones, so a test can check the order of fallback.
    std::vector<unsigned int> xTriedCategories;
    std::vector<unsigned int> xRequesters;
    std::vector<ZT_SpawnRecord> xRecords;
    // Records are matched by address, not by content, since several in a test can be equal. The
    // pointers refer into xRecords, which must not be resized while they are in use.
    std::vector<ZT_SpawnRecord const*> xRefusedRecords;
    std::vector<ZT_SpawnRecord const*> xSpawnedRecords;
    std::vector<unsigned int> xTotals;
    std::vector<std::vector<unsigned int>> xSent;

    void CountAxisAI(unsigned int& ruAll, unsigned int& ruNotEngaged) const override
    {
        ruAll = uAll;
        ruNotEngaged = uNotEngaged;
    }
    unsigned int GetNumPlayers() const override { return uPlayers; }
    bool SpawnFromCategories(unsigned int uOwner, unsigned int uCategory, unsigned int uRequester) override
    {
        EXPECT_EQ(kuManager, uOwner);
        xTriedCategories.push_back(uCategory);
        xRequesters.push_back(uRequester);
        return std::find(xRefusedCategories.begin(), xRefusedCategories.end(), uCategory) == xRefusedCategories.end();
    }
    // Hands out the live list, so the nodes see the same records, at the same addresses, that the
    // tests compare with.
    std::vector<ZT_SpawnRecord> const* GetRecords(unsigned int uOwner) const override
    {
        return uOwner == kuManager ? &xRecords : nullptr;
    }
    bool SpawnWave(unsigned int, ZT_SpawnRecord const& rxRecord) override
    {
        // A refusal is not recorded, so xSpawnedRecords lists successes in the order they
        // happened.
        if (std::find(xRefusedRecords.begin(), xRefusedRecords.end(), &rxRecord) != xRefusedRecords.end())
            return false;
        xSpawnedRecords.push_back(&rxRecord);
        return true;
    }
    unsigned int GetNumAIRemaining() const override { return uRemaining; }
    VehicleKind GetVehicleKind(unsigned int uHash) const override
    {
        return uHash == kuHalfTrack ? VEHICLE_HALF_TRACK : uHash == kuTruck ? VEHICLE_TRANSPORT : uHash == kuTank ? VEHICLE_COUNTED : VEHICLE_MISSING;
    }
    void SetWaveEnemyTotal(unsigned int uTotal) override { xTotals.push_back(uTotal); }
    void SendWaveCounts(unsigned int uTotal, unsigned int uSoldiers, unsigned int uVehicles) override
    {
        xSent.push_back({uTotal, uSoldiers, uVehicles});
    }
};

// uWave is the zero-based wave the record belongs to. uKind 0 spawns at once, 1 after fDelay
// seconds of the wave, and 2 when the enemies remaining have fallen to iThreshold.
ZT_SpawnRecord Record(unsigned int uWave, unsigned int uKind, std::vector<ZT_SpawnEntry> xEntries = {}, float fDelay = 0.0f,
                      int iThreshold = 0)
{
    ZT_SpawnRecord xRecord;
    xRecord.Category = uWave;
    xRecord.ReinforcementType = uKind;
    xRecord.ReinforcementTime = fDelay;
    xRecord.ReinforcementThreshold = iThreshold;
    xRecord.Entries = std::move(xEntries);
    return xRecord;
}

// The actor type is what marks an entry as soldiers; Vehicle below differs by its type hash.
ZT_SpawnEntry Soldiers(int iCount) { return {0x5001, ZT_SpawnRecord::kuActorType, iCount}; }
ZT_SpawnEntry Vehicle(unsigned int uHash, int iCount = 1) { return {uHash, kuVehicleType, iCount}; }

class ZT_SpawnManagerNodesTest : public ::testing::Test
{
protected:
    void SetUp() override { ZT_SpawnManagerNodes_Neighbours::Install(&m_xWorld); }
    void TearDown() override { ZT_SpawnManagerNodes_Neighbours::Install(nullptr); }

    // Passes the message straight to the node, bypassing the network. uEntityGuid is what the
    // single-player node takes as the requester. The message lives on the stack and is gone once
    // the call returns.
    static bool Send(Kovo_Behaviour& rxNode, unsigned short usMsgID, unsigned int uEntityGuid = 999)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.uEntityGuid = uEntityGuid;
        return rxNode.HandleMessage(&xMessage);
    }
    // Copies the bytes written so far, up to the stream's position rather than its capacity,
    // because the stream and its buffer end with this function.
    static std::vector<unsigned char> Bytes(Kovo_Behaviour const& rxNode)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNode.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool Read(Kovo_Behaviour& rxNode, std::vector<unsigned char> const& raucBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(raucBytes.size()));
        return rxNode.ReadFromChunkStream(xIn);
    }

    FakeWorld m_xWorld;
    Owner m_xOwner;
    // Declared after m_xOwner because it is built with that member's address; members are
    // constructed in order of declaration and destroyed in reverse.
    ZT_Brain_SpawnManager m_xBrain{&m_xOwner};
};

// ---------------------------------------------------------------------------
// Single player

TEST_F(ZT_SpawnManagerNodesTest, EngagedSoldiersPerPlayerPickTheFirstCategoryTried)
{
    struct Case
    {
        unsigned int uAll, uNotEngaged, uPlayers;
        std::vector<unsigned int> xRefused;
        std::vector<unsigned int> xTried;
    };
    // The engaged are those counted less those not engaged, shared among the players: 13 - 5 = 8
    // for one player, 12 / 2 = 6 for two. Of the values tried, 5 and below start at category 2, 6
    // and 8 at category 1, 11 and above at category 0. For 2 counted and 4 not engaged, a plain
    // unsigned subtraction would wrap to a huge number and start at category 0.
    for (Case const& rxCase : {
             Case{3, 0, 1, {}, {2}},                 // 3 engaged: the smallest spawns first
             Case{12, 0, 1, {}, {0}},                // 12 engaged: the largest first
             Case{13, 5, 1, {}, {1}},                // 8 engaged
             Case{5, 0, 1, {}, {2}},                 // 5 is still few
             Case{11, 0, 1, {}, {0}},                // 11 is many
             Case{12, 0, 2, {}, {1}},                // 6 per player
             Case{2, 4, 1, {}, {2}},                 // more not engaged than counted: none engaged
             Case{12, 0, 0, {}, {0}},                // a lobby of none counts as one player
             Case{3, 0, 1, {2}, {2, 1}},             // the next category when the first spawns nothing
             Case{12, 0, 1, {0, 1, 2}, {0, 1, 2}},   // none spawns: the request is dropped
         })
    {
        SCOPED_TRACE(::testing::Message() << rxCase.uAll << " " << rxCase.uNotEngaged << " " << rxCase.uPlayers);
        m_xWorld.uAll = rxCase.uAll;
        m_xWorld.uNotEngaged = rxCase.uNotEngaged;
        m_xWorld.uPlayers = rxCase.uPlayers;
        m_xWorld.xRefusedCategories = rxCase.xRefused;
        m_xWorld.xTriedCategories.clear();
        m_xWorld.xRequesters.clear();
        // A fresh node for each case, so no request is carried over from the one before.
        ZT_Behaviour_BTA_SpawnManager_SinglePlayer xNode(m_xBrain);
        ASSERT_TRUE(Send(xNode, 0x8061, 4711));
        EXPECT_TRUE(xNode.IsSpawnRequested());
        // The message merely sets the request; the category is chosen and tried in this update.
        xNode.PerFrameUpdate(0.1f);
        EXPECT_EQ(rxCase.xTried, m_xWorld.xTriedCategories);
        // Each try, fallbacks included, must name the sender of the message as requester.
        EXPECT_EQ(std::vector<unsigned int>(rxCase.xTried.size(), 4711u), m_xWorld.xRequesters);
        // One attempt per request, whatever came of it.
        EXPECT_FALSE(xNode.IsSpawnRequested());
        // No new message has come in, so this update must not try again, even where the first
        // attempt spawned nothing.
        xNode.PerFrameUpdate(0.1f);
        EXPECT_EQ(rxCase.xTried.size(), m_xWorld.xTriedCategories.size());
        EXPECT_FALSE(xNode.IsFinished());
    }
}

TEST_F(ZT_SpawnManagerNodesTest, OnlyTheReinforcementCallIsHandled)
{
    ZT_Behaviour_BTA_SpawnManager_SinglePlayer xNode(m_xBrain);
    // The first two are wave messages that the survival node handles; this node must leave them
    // alone.
    for (unsigned short usMsgID : {0x8060, 0x8054, 0x8062})
        EXPECT_FALSE(Send(xNode, usMsgID));
    EXPECT_FALSE(xNode.HandleMessage(nullptr));
    xNode.PerFrameUpdate(0.1f);
    EXPECT_TRUE(m_xWorld.xTriedCategories.empty());
    EXPECT_EQ(999u, xNode.GetRequester());
}

// ---------------------------------------------------------------------------
// Survival

TEST_F(ZT_SpawnManagerNodesTest, WaveMessagesSetTheWaveAndTheNextStopsAfterEleven)
{
    // An iWaveBefore of -1 stands for a node that has had no wave message yet.
    struct Case
    {
        int iWaveBefore;
        unsigned short usMsgID;
        bool bHandled;
        int iWaveAfter;
        bool bStarts;
    };
    // Messages 0x8054 to 0x805F name a wave directly as the id less 0x8054, so 0x805F is wave 11
    // and 0x8056 goes back from 5 to 2. 0x8060 asks for the next wave: -1 becomes 0 and 10 becomes
    // 11, while at 11 it is still handled but starts nothing. 0x8053 and 0x8061 lie just outside
    // the range.
    for (Case const& rxCase : {Case{-1, 0x8054, true, 0, true}, Case{3, 0x805F, true, 11, true}, Case{5, 0x8056, true, 2, true},
                               Case{-1, 0x8060, true, 0, true}, Case{10, 0x8060, true, 11, true}, Case{11, 0x8060, true, 11, false},
                               Case{4, 0x8061, false, 4, false}, Case{4, 0x8053, false, 4, false}})
    {
        SCOPED_TRACE(::testing::Message() << rxCase.iWaveBefore << " 0x" << std::hex << rxCase.usMsgID);
        ZT_Behaviour_BTA_SpawnManager_Survival xNode(m_xBrain);
        if (rxCase.iWaveBefore >= 0)
        {
            // Reach the wave: a wave message, then the update that starts it.
            ASSERT_TRUE(Send(xNode, static_cast<unsigned short>(0x8054 + rxCase.iWaveBefore)));
            xNode.Update(0.1f);
        }
        // Holds without a wave too: a new node reports its wave as started, so there is nothing
        // for Update to start.
        EXPECT_TRUE(xNode.HasWaveStarted());
        // The message that led up to this wave has set a total of its own, which would spoil the
        // count below.
        m_xWorld.xTotals.clear();
        EXPECT_EQ(rxCase.bHandled, Send(xNode, rxCase.usMsgID));
        EXPECT_EQ(rxCase.iWaveAfter, xNode.GetWave());
        // A wave message clears the started flag, and it stays clear until the next Update starts
        // the wave.
        EXPECT_EQ(rxCase.bStarts, !xNode.HasWaveStarted());
        // The total is set while the message is handled, before any update runs.
        EXPECT_EQ(rxCase.bStarts ? 1u : 0u, m_xWorld.xTotals.size());
    }
}

TEST_F(ZT_SpawnManagerNodesTest, TheWavesEnemiesCountVehiclesAndSoldiersOfTheWaveOnly)
{
    struct Case
    {
        char const* szName;
        std::vector<ZT_SpawnRecord> xRecords;
        std::vector<unsigned int> xSent; // total, soldiers, vehicles
    };
    // The wave under test is 2. Each half-track counts as one vehicle and takes two soldiers off:
    // 4 - 2 = 2 soldiers and 1 vehicle make 3. With two half-tracks and one soldier the result
    // stops at 0 instead of going to -3. Transports and unknown vehicles add nothing, and a
    // negative count is treated as none, so -5 and 3 give 3. Neither the order of the records nor
    // their kind may change the result.
    std::vector<Case> const xCases = {
        {"half-track and four soldiers", {Record(2, 0, {Vehicle(kuHalfTrack), Soldiers(4)})}, {3, 2, 1}},
        {"the half-track listed last", {Record(2, 0, {Soldiers(4)}), Record(2, 1, {Vehicle(kuHalfTrack)})}, {3, 2, 1}},
        {"a truck counts nothing", {Record(2, 0, {Vehicle(kuTruck), Soldiers(4)})}, {4, 4, 0}},
        {"a tank and an unknown vehicle", {Record(2, 0, {Vehicle(kuTank, 2), Vehicle(kuMissing, 3)})}, {2, 0, 2}},
        {"two half-tracks and one soldier: no soldiers, not fewer", {Record(2, 0, {Vehicle(kuHalfTrack), Vehicle(kuHalfTrack), Soldiers(1)})}, {2, 0, 2}},
        {"a negative count", {Record(2, 0, {Soldiers(-5), Soldiers(3)})}, {3, 3, 0}},
        {"other waves", {Record(1, 0, {Soldiers(7)}), Record(3, 0, {Vehicle(kuTank)}), Record(2, 2, {Soldiers(1)})}, {1, 1, 0}},
        {"nothing for the wave", {Record(1, 0, {Soldiers(7)})}, {0, 0, 0}},
    };
    for (Case const& rxCase : xCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xWorld.xRecords = rxCase.xRecords;
        m_xWorld.xSent.clear();
        m_xWorld.xTotals.clear();
        ZT_Behaviour_BTA_SpawnManager_Survival xNode(m_xBrain);
        // Message 0x8056 selects wave 2. Counting needs no update, so the results are checked
        // right after it.
        ASSERT_TRUE(Send(xNode, 0x8056));
        ASSERT_EQ(1u, m_xWorld.xSent.size());
        EXPECT_EQ(rxCase.xSent, m_xWorld.xSent[0]);
        // The total set in the world must match the one sent. The braces make a list of one
        // element; parentheses would make a list of that many zeros.
        EXPECT_EQ(std::vector<unsigned int>{rxCase.xSent[0]}, m_xWorld.xTotals);
    }
}

TEST_F(ZT_SpawnManagerNodesTest, ImmediateDelayedAndThresholdRecordsSpawnWhenDue)
{
    // By index: 0, 3 and 5 are immediate, 1 waits 2 s, 2 waits until 3 enemies remain, and 4
    // belongs to wave 0. It must stay out while wave 1 runs.
    m_xWorld.xRecords = {Record(1, 0), Record(1, 1, {}, 2.0f), Record(1, 2, {}, 0.0f, 3), Record(1, 0), Record(0, 0), Record(1, 0)};
    std::vector<ZT_SpawnRecord> const& rxR = m_xWorld.xRecords;
    m_xWorld.xRefusedRecords = {&rxR[3]};   // cannot spawn yet
    // Above the threshold of 3, which holds record 2 back until the count is lowered further down.
    m_xWorld.uRemaining = 5;
    ZT_Behaviour_BTA_SpawnManager_Survival xNode(m_xBrain);
    // Nothing happens before the first wave message.
    xNode.Update(0.5f);
    EXPECT_TRUE(m_xWorld.xSpawnedRecords.empty());
    ASSERT_TRUE(Send(xNode, 0x8055));
    xNode.Update(0.5f);
    // The wave's immediate records at once, the refused one kept.
    EXPECT_EQ((std::vector<ZT_SpawnRecord const*>{&rxR[0], &rxR[5]}), m_xWorld.xSpawnedRecords);
    // Still waiting are the delayed record 1, the threshold record 2 and the refused record 3.
    EXPECT_EQ(3u, xNode.GetNumPending());
    // The update that starts a wave does not add its own 0.5 s to the wave's timer.
    EXPECT_EQ(0.0f, xNode.GetWaveTimer());
    // Not yet due: 1.5 s of the 2 s delay, 5 enemies against a threshold of
    // 3; the refused immediate record is tried again and refused again.
    xNode.Update(1.5f);
    EXPECT_EQ(2u, m_xWorld.xSpawnedRecords.size());
    m_xWorld.xRefusedRecords.clear();
    // Brings the timer to 1.6 s, still short of the delay, so record 3 is the one addition.
    xNode.Update(0.1f);
    // Once the manager can, the immediate record comes in.
    EXPECT_EQ(&rxR[3], m_xWorld.xSpawnedRecords.back());
    // 1.5 + 0.1 + 0.4 reaches the 2 s delay.
    xNode.Update(0.4f);
    // The delay has run: the delayed record.
    EXPECT_EQ((std::vector<ZT_SpawnRecord const*>{&rxR[0], &rxR[5], &rxR[3], &rxR[1]}), m_xWorld.xSpawnedRecords);
    // One enemy above the threshold is not enough, so the count of spawned records stays at 4.
    m_xWorld.uRemaining = 4;
    xNode.Update(0.1f);
    EXPECT_EQ(4u, m_xWorld.xSpawnedRecords.size());
    // Reaching the threshold exactly makes the record due.
    m_xWorld.uRemaining = 3;
    xNode.Update(0.1f);
    EXPECT_EQ(&rxR[2], m_xWorld.xSpawnedRecords.back());
    EXPECT_EQ(0u, xNode.GetNumPending());
    // Counts the five records of wave 1. The refused tries of record 3 are left out.
    EXPECT_EQ(5u, xNode.GetNumSpawned());
    EXPECT_FALSE(xNode.IsFinished());
    // A new wave lists its own records afresh.
    ASSERT_TRUE(Send(xNode, 0x8054));
    xNode.Update(0.1f);
    // Record 4 is the wave 0 record that was passed over during wave 1.
    EXPECT_EQ(&rxR[4], m_xWorld.xSpawnedRecords.back());
    EXPECT_EQ(0u, xNode.GetNumPending());
}

TEST_F(ZT_SpawnManagerNodesTest, TheSavedStateRestoresNoWave)
{
    // A delay of 5 s keeps this record pending when the state is saved, so there is a running wave
    // that could be restored by mistake.
    m_xWorld.xRecords = {Record(1, 1, {}, 5.0f)};
    ZT_Behaviour_BTA_SpawnManager_Survival xNode(m_xBrain);
    ASSERT_TRUE(Send(xNode, 0x8055));
    xNode.Update(0.1f);
    // Moves the wave timer off zero, since the update before it just started the wave.
    xNode.Update(1.0f);
    std::vector<unsigned char> const aucBytes = Bytes(xNode);
    ASSERT_GE(aucBytes.size(), 8u);
    // The record opens with its version, 1000, as a four-byte word with the lowest byte first.
    EXPECT_EQ(1000u, aucBytes[0] | (aucBytes[1] << 8) | (aucBytes[2] << 16) | (aucBytes[3] << 24));
    ZT_Behaviour_BTA_SpawnManager_Survival xRestored(m_xBrain);
    ASSERT_TRUE(Read(xRestored, aucBytes));
    // These are the values of a node that has had no wave message.
    EXPECT_EQ(-1, xRestored.GetWave());
    EXPECT_TRUE(xRestored.HasWaveStarted());
    EXPECT_EQ(0u, xRestored.GetNumPending());
    // Saving a node without a wave gives the same bytes, so nothing of the running wave was in the
    // record.
    EXPECT_EQ(aucBytes, Bytes(xRestored));
    // Below 1000 only the version word is read; a cut record is refused.
    EXPECT_TRUE(Read(xRestored, {0xE7, 0x03, 0, 0}));
    // 0xE8 0x03 is the start of version 1000, but the word is cut after three bytes. The next line
    // drops just the last byte of a full record, and both must be refused.
    EXPECT_FALSE(Read(xRestored, {0xE8, 0x03, 0}));
    EXPECT_FALSE(Read(xRestored, std::vector<unsigned char>(aucBytes.begin(), aucBytes.end() - 1)));
    ZT_Behaviour_BTA_SpawnManager_SinglePlayer xSingle(m_xBrain);
    // Leaves a request open on purpose: it must not come back in the node restored from these
    // bytes.
    ASSERT_TRUE(Send(xSingle, 0x8061, 77));
    ZT_Behaviour_BTA_SpawnManager_SinglePlayer xSingleRestored(m_xBrain);
    ASSERT_TRUE(Read(xSingleRestored, Bytes(xSingle)));
    EXPECT_FALSE(xSingleRestored.IsSpawnRequested());
}

// ---------------------------------------------------------------------------
// Records and factory rows

TEST(ZT_SpawnManagerRecordsTest, RecordsReadVersionsZeroAndOneAndTheBrainMakesTheNodes)
{
    // The console has to be running before the records are read, because the check for a version 2
    // record searches its stored lines. The Shutdown at the end is the counterpart.
    Tolva_CommandConsole::EarlyInitialise();
    for (unsigned int uType : {1065u, 1066u})
    {
        SCOPED_TRACE(uType);
        std::unique_ptr<Kovo_BehaviourParams> pxRecord(ZT_BehaviourTypes::CreateParams(uType, uType));
        ASSERT_NE(nullptr, pxRecord);
        EXPECT_TRUE(pxRecord->IsBaseOrDerivativeOf(uType));
        Tolva_Chunk_Memory_Stream xOut(64u);
        pxRecord->WriteToChunkStream(xOut);
        std::vector<unsigned char> aucBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        ASSERT_GE(aucBytes.size(), 8u);
        // Records are written as version 1. The version is the first word, lowest byte first, so
        // the lines below change it through this one byte.
        EXPECT_EQ(1u, aucBytes[0]);
        // Both versions are read to the last byte, from the same layout.
        for (unsigned char ucVersion : {0, 1})
        {
            aucBytes[0] = ucVersion;
            Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
            EXPECT_TRUE(pxRecord->ReadFromChunkStream(xIn));
            EXPECT_EQ(aucBytes.size(), xIn.GetPosition());
        }
        // A newer version is not treated as an error: the read succeeds, stops after the four-byte
        // version word and leaves a line in the console.
        aucBytes[0] = 2;
        Tolva_Chunk_Memory_Stream xNewer(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_TRUE(pxRecord->ReadFromChunkStream(xNewer));
        EXPECT_EQ(4u, xNewer.GetPosition());
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("version 2 is not read"));
        // Back to a version that is read in full, so the failure below comes from the missing last
        // byte and not from the version.
        aucBytes[0] = 1;
        Tolva_Chunk_Memory_Stream xCut(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size() - 1));
        EXPECT_FALSE(pxRecord->ReadFromChunkStream(xCut));

        ZT_Brain_SpawnManager xBrain;
        // The brain builds the node in memory supplied by the caller, so the buffer must have the
        // size it asks for and must outlive the node.
        std::vector<unsigned char> aucMemory(xBrain.GetBehaviourSize(uType));
        Kovo_Behaviour* const pxNode = xBrain.CreateBehaviourHere(uType, aucMemory.data());
        ASSERT_NE(nullptr, pxNode);
        EXPECT_TRUE(pxNode->IsBaseOrDerivativeOf(uType));
        // Type 1065 must give the single-player node, and 1066 must not.
        EXPECT_EQ(uType == 1065u, dynamic_cast<ZT_Behaviour_BTA_SpawnManager_SinglePlayer*>(pxNode) != nullptr);
        // The vector owns the memory, so the destructor is called by hand; delete would try to
        // free a block that did not come from new.
        pxNode->~Kovo_Behaviour();
    }
    Tolva_CommandConsole::Shutdown();
}
} // namespace zt_behaviour_bta_spawnmanager_test

namespace zt_behaviour_bta_spawnmanager_test
{
// Uses the network fixture and installs no FakeWorld, so SendWaveCounts sends a message over the
// test network that can be inspected.
class ZT_SpawnManagerNodesNetworkTest : public Tolva_TestNetwork::NetworkFixture
{
};

// The wave's counts go to every player in a payload written whole, even
// when it is not the network's cleared scratch payload.
TEST_F(ZT_SpawnManagerNodesNetworkTest, TheWaveCountsPayloadIsClearedBesideItsThreeWords)
{
    m_xEntities.Create();
    StartExternal(true);
    // Holding the scratch payload makes the next message take one from the heap.
    Tolva_Message* const pxHolder = Tolva_Network::CreateMessage(0x8001, 16, 0, nullptr);
    ZT_SpawnManagerNodes_Neighbours::Get().SendWaveCounts(7, 5, 2);
    if (pxHolder)
        Tolva_Network::DestroyMessage(pxHolder);
    // Pushes out messages still held in the buffer, so that the transported list below includes
    // this one.
    Tolva_Network::FlushBufferedMessages();
    std::vector<std::vector<unsigned char>> xPayloads;
    for (Tolva_Message const* pxMessage : Tolva_TestNetwork::g_xTransported)
    {
        // Shared by both ways a message can arrive, inside a batch or alone. Other ids are
        // skipped, and the payload bytes are copied for comparison after the loop.
        auto const Take = [&xPayloads](Tolva_MessageHeader const& rxHeader, unsigned char const* pucPayload) {
            if (rxHeader.usMsgID != 0x802C)
                return;
            EXPECT_EQ(static_cast<unsigned int>(TOLVA_MSGTARGET_ALL_PLAYERS), rxHeader.uTargetGuid);
            EXPECT_EQ(0u, rxHeader.uEntityGuid);
            EXPECT_TRUE(rxHeader.IsGuaranteed());
            xPayloads.emplace_back(pucPayload, pucPayload + rxHeader.GetDataSize());
        };
        if (pxMessage->usMsgID == Tolva_Network::kusMsgBatch)
            Tolva_TestNetwork::ForEachBatched(pxMessage, Take);
        else if (pxMessage->usMsgID == 0x802C)
        {
            // A message sent alone has no packed header, so one is built from its fields and
            // passes through the same checks as a batched one. The size and the guaranteed bit
            // share one field.
            Tolva_MessageHeader xHeader;
            xHeader.usMsgID = pxMessage->usMsgID;
            xHeader.uTargetGuid = pxMessage->uTargetGuid;
            xHeader.uEntityGuid = pxMessage->uEntityGuid;
            xHeader.uSizeAndFlags = pxMessage->uDataSize | (pxMessage->bGuaranteed ? Tolva_MessageHeader::kuGuaranteedBit : 0u);
            Take(xHeader, static_cast<unsigned char const*>(pxMessage->pData));
        }
    }
    // One copy for each remote machine.
    ASSERT_EQ(2u, xPayloads.size());
    // The payload is 196 bytes, with total, soldiers and vehicles at offsets 4, 8 and 12, lowest
    // byte first. The remaining bytes must be zero, so leftover heap contents anywhere in the
    // payload would fail the comparison.
    std::vector<unsigned char> xExpected(196, 0);
    xExpected[4] = 7;
    xExpected[8] = 5;
    xExpected[12] = 2;
    for (std::vector<unsigned char> const& rxPayload : xPayloads)
        EXPECT_EQ(xExpected, rxPayload);
}
} // namespace zt_behaviour_bta_spawnmanager_test
