/*
 * Checks the state one body keeps for a layered animation: its sequence data and flags, a pending
 * start message, a short sync history, and the property and blueprint caches sized from a graph. A
 * start message is first held in the pending record, and its data bytes are later moved into the
 * body's own block. The tests run without an owner object, so owner GUID 999 stands for none
 * throughout. Several tests pass one object through a series of steps, and each step relies on the
 * state left by the one before, so their order matters.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"

#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_animation_layer_fullbodydata_test
{
typedef Tolva_Animation_Layer_FullBodyData BodyData;
typedef Tolva_Animation_Layer_SequenceInfo SequenceInfo;
typedef Tolva_Animation_Layer_SeqSyncData SyncData;

// The payload borrows the vector's bytes, so the vector must live until the payload has been used.
// A temporary {} in the same call expression lasts long enough. An empty vector gives a null
// pointer and length 0, while uFlag is passed on unchanged, which lets a test offer a flag without
// data.
Tolva_AnimLayer_StartSequencePayload StartPayload(unsigned int uHash, std::vector<uint8_t> const& aucData, uint8_t uFlag)
{
    Tolva_AnimLayer_StartSequencePayload xPayload;
    xPayload.m_uSequenceHash = uHash;
    xPayload.m_uTargetGuid = 42;
    xPayload.m_uRandomSeed = 0x1234;
    xPayload.m_uDataFlag = uFlag;
    xPayload.m_puData = aucData.empty() ? nullptr : aucData.data();
    xPayload.m_uDataLength = static_cast<unsigned int>(aucData.size());
    return xPayload;
}

TEST(Tolva_Animation_Layer_FullBodyData, StartsWithNoOwnerNoSequenceAndEmptySyncRecords)
{
    BodyData xData(nullptr);
    EXPECT_EQ(xData.GetOwner(), nullptr);
    EXPECT_EQ(xData.GetOwnerGuid(), 999u);
    EXPECT_EQ(xData.GetGeneratorA(), 0xFFFFFFFFu);
    EXPECT_EQ(xData.GetGeneratorB(), 0u);
    EXPECT_EQ(xData.GetGeneratorOutput(), 0u);
    EXPECT_EQ(xData.GetSequenceStartTime(), -1.0f);
    EXPECT_TRUE(xData.GetSequenceData().empty());
    EXPECT_EQ(xData.GetFlags(), 0u);
    EXPECT_FALSE(xData.GetPendingSequence().IsPending());
    EXPECT_EQ(xData.GetPendingSequence().GetTargetGuid(), 999u);
    EXPECT_EQ(xData.FindHandler(0x1234u), nullptr) << "no graph: nothing to find";
    // An unused record is recognised by hash 0 together with state 0xFFFF; the sync history test
    // expects the same values in slots not yet filled.
    for (SyncData const& rxSync : xData.GetSyncHistory())
    {
        EXPECT_EQ(rxSync.m_fStart, 0.0f);
        EXPECT_EQ(rxSync.m_fEnd, 0.0f);
        EXPECT_EQ(rxSync.m_uSequenceHash, 0u);
        EXPECT_EQ(rxSync.m_uState, 0xFFFFu);
    }
    // Setting a null owner must leave the GUID at 999, not at 0 or some stale value.
    xData.SetOwner(nullptr);
    EXPECT_EQ(xData.GetOwnerGuid(), 999u);
}

TEST(Tolva_Animation_Layer_FullBodyData, PendingSequenceKeepsTheNewestStartMessage)
{
    // Each step offers one start message to the same record; the record
    // must end up with the expected sequence.
    struct Step
    {
        unsigned int uHash;
        float fMessageTime;
        bool bStored;
        // The hash held after the step, which differs from the offered one when the message is
        // refused.
        unsigned int uPendingHash;
    } const axSteps[] = {
        {0u, 1.0f, false, 0u},        // hash 0 is no sequence
        {0xAAu, 2.0f, true, 0xAAu},
        {0xBBu, 1.5f, false, 0xAAu},  // older than the pending one
        {0xCCu, 2.0f, true, 0xCCu},   // as new: replaces it
        {0xDDu, 3.0f, true, 0xDDu},
    };
    SequenceInfo xInfo;
    std::vector<uint8_t> const aucBytes = {1, 2, 3};
    for (Step const& rxStep : axSteps)
    {
        // The message time decides: 1.5 loses to the pending 2.0, an equal 2.0 wins, and a refused
        // message leaves the record as it was. The server time is the same 10.0 in each step, so
        // it cannot affect the outcome.
        EXPECT_EQ(xInfo.StoreSequence(StartPayload(rxStep.uHash, aucBytes, 1), rxStep.fMessageTime, 10.0f), rxStep.bStored) << rxStep.uHash;
        EXPECT_EQ(xInfo.GetSequenceHash(), rxStep.uPendingHash) << rxStep.uHash;
    }
    EXPECT_EQ(xInfo.GetMessageTime(), 3.0f);
    EXPECT_EQ(xInfo.GetServerTime(), 10.0f);
    EXPECT_EQ(xInfo.GetTargetGuid(), 42u);
    EXPECT_EQ(xInfo.GetRandomSeed(), 0x1234u);
    EXPECT_EQ(xInfo.GetData(), aucBytes);
    EXPECT_EQ(xInfo.GetDataFlag(), 1u);

    // A message without data bytes drops the data of the one it replaces.
    EXPECT_TRUE(xInfo.StoreSequence(StartPayload(0xEEu, {}, 1), 4.0f, 11.0f));
    EXPECT_TRUE(xInfo.GetData().empty());
    // The payload offered flag 1, but without bytes the stored flag is 0.
    EXPECT_EQ(xInfo.GetDataFlag(), 0u);

    // Clearing also resets the message time. Otherwise the message at 0.5 below would lose to the
    // 4.0 stored above.
    xInfo.Clear();
    EXPECT_FALSE(xInfo.IsPending());
    EXPECT_EQ(xInfo.GetTargetGuid(), 999u);
    EXPECT_EQ(xInfo.GetRandomSeed(), 0u);
    EXPECT_EQ(xInfo.GetMessageTime(), 0.0f);
    EXPECT_EQ(xInfo.GetServerTime(), 0.0f);
    // Cleared, any message is newer again.
    EXPECT_TRUE(xInfo.StoreSequence(StartPayload(0xAAu, {}, 0), 0.5f, 1.0f));
}

TEST(Tolva_Animation_Layer_FullBodyData, SequenceDataSetsTheFlagAndMovesOutOfThePendingSequence)
{
    BodyData xData(nullptr);
    std::vector<uint8_t> const aucBytes = {9, 8, 7, 6};
    xData.StoreSequenceData(4, aucBytes.data(), true);
    EXPECT_EQ(xData.GetSequenceData(), aucBytes);
    EXPECT_EQ(xData.GetFlags(), BodyData::FLAG_SEQUENCE_DATA);
    // A store replaces the whole block: length 2 takes the first two of the four bytes, and
    // passing false takes the data bit away again.
    xData.StoreSequenceData(2, aucBytes.data(), false);
    EXPECT_EQ(xData.GetSequenceData(), (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(xData.GetFlags(), 0u);
    xData.StoreSequenceData(4, nullptr, true);   // a length without bytes stores none
    EXPECT_TRUE(xData.GetSequenceData().empty());

    // The block's length travels in 16 bits: 65,535 bytes fit, a longer
    // block is refused whole rather than cut.
    std::vector<uint8_t> const aucLong(0x10005u, 0x5A);
    xData.StoreSequenceData(0xFFFFu, aucLong.data(), true);
    EXPECT_EQ(xData.GetSequenceData().size(), 0xFFFFu);
    // 0x10005 is 65,541, which cut to 16 bits would be 5, so a truncated length would show up here
    // as a five-byte block. The refusal also drops the 65,535 bytes stored just before and their
    // flag.
    xData.StoreSequenceData(static_cast<unsigned int>(aucLong.size()), aucLong.data(), true);
    EXPECT_TRUE(xData.GetSequenceData().empty());
    EXPECT_EQ(xData.GetFlags() & BodyData::FLAG_SEQUENCE_DATA, 0u);
    // The pending record keeps to the same limit as the body.
    Tolva_Animation_Layer_SequenceInfo xInfo;
    xInfo.StoreSequenceData(static_cast<unsigned int>(aucLong.size()), aucLong.data(), 1);
    EXPECT_TRUE(xInfo.GetData().empty());

    // Sets a second bit beside the data bit, to show that clearing the data leaves unrelated flags
    // alone.
    xData.SetFlags(BodyData::FLAG_SEQUENCE_DATA | BodyData::FLAG_RESTART_REQUESTED);
    xData.ClearSequenceData();
    EXPECT_TRUE(xData.GetSequenceData().empty());
    EXPECT_EQ(xData.GetFlags(), BodyData::FLAG_RESTART_REQUESTED) << "only the data bit goes";

    ASSERT_TRUE(xData.GetPendingSequence().StoreSequence(StartPayload(0xAAu, aucBytes, 1), 1.0f, 1.0f));
    xData.StoreSequenceDataFromPendingSequence();
    EXPECT_EQ(xData.GetSequenceData(), aucBytes);
    EXPECT_EQ(xData.GetFlags() & BodyData::FLAG_SEQUENCE_DATA, BodyData::FLAG_SEQUENCE_DATA);
    EXPECT_TRUE(xData.GetPendingSequence().GetData().empty());
    EXPECT_EQ(xData.GetPendingSequence().GetDataFlag(), 0u);
    EXPECT_EQ(xData.GetPendingSequence().GetSequenceHash(), 0xAAu) << "only the data moves";
    // Moving again brings the empty pending block and clears the flag.
    xData.StoreSequenceDataFromPendingSequence();
    EXPECT_TRUE(xData.GetSequenceData().empty());
    EXPECT_EQ(xData.GetFlags() & BodyData::FLAG_SEQUENCE_DATA, 0u);
}

TEST(Tolva_Animation_Layer_FullBodyData, SyncHistoryExtendsTheNewestOrPushesOutTheOldest)
{
    struct Step
    {
        SyncData xSync;
        SyncData axExpected[3];   // oldest first
    };
    SyncData const xNone{0.0f, 0.0f, 0u, 0xFFFF};
    // A sync is compared with the newest record alone. Step two matches its hash and state, so the
    // start stays 1.0 and the end moves from 2.0 to 4.0. A change of state (step three) or of hash
    // (step four) pushes a new record. Step five repeats hash 0xA and state 3, which the oldest
    // record also has, yet it is pushed as new and that oldest record drops out.
    Step const axSteps[] = {
        {{1.0f, 2.0f, 0xAu, 3}, {xNone, xNone, {1.0f, 2.0f, 0xAu, 3}}},
        {{1.5f, 4.0f, 0xAu, 3}, {xNone, xNone, {1.0f, 4.0f, 0xAu, 3}}},   // same sequence and state: end only
        {{4.0f, 5.0f, 0xAu, 4}, {xNone, {1.0f, 4.0f, 0xAu, 3}, {4.0f, 5.0f, 0xAu, 4}}},
        {{5.0f, 6.0f, 0xBu, 4}, {{1.0f, 4.0f, 0xAu, 3}, {4.0f, 5.0f, 0xAu, 4}, {5.0f, 6.0f, 0xBu, 4}}},
        {{6.0f, 7.0f, 0xAu, 3}, {{4.0f, 5.0f, 0xAu, 4}, {5.0f, 6.0f, 0xBu, 4}, {6.0f, 7.0f, 0xAu, 3}}},
    };
    BodyData xData(nullptr);
    unsigned int uStep = 0;
    for (Step const& rxStep : axSteps)
    {
        xData.ProcessSequenceSyncData(rxStep.xSync);
        // axExpected holds three entries, so it must grow with kuSyncRecords or this loop reads
        // past its end.
        for (unsigned int u = 0; u < BodyData::kuSyncRecords; ++u)
        {
            SyncData const& rxGot = xData.GetSyncHistory()[u];
            SyncData const& rxWant = rxStep.axExpected[u];
            EXPECT_EQ(rxGot.m_fStart, rxWant.m_fStart) << uStep << "/" << u;
            EXPECT_EQ(rxGot.m_fEnd, rxWant.m_fEnd) << uStep << "/" << u;
            EXPECT_EQ(rxGot.m_uSequenceHash, rxWant.m_uSequenceHash) << uStep << "/" << u;
            EXPECT_EQ(rxGot.m_uState, rxWant.m_uState) << uStep << "/" << u;
        }
        ++uStep;
    }
}

TEST(Tolva_Animation_Layer_FullBodyData, InitialiseZeroesTheCachesAndBlueprintsResolveInTableOrder)
{
    // Declared before the body data, which keeps a pointer to it, so that the graph is destroyed
    // last.
    Tolva_Animation_Layer_Graph xGraph;
    unsigned int const auHashes[] = {0x1234u, BodyData::kuOwnBlueprintHash, 0x5678u};
    ASSERT_TRUE(xGraph.CreateBPPropertyHashTable(auHashes, 3));
    BodyData xData(nullptr);
    std::vector<uint8_t> const aucBytes = {1};
    xData.StoreSequenceData(1, aucBytes.data(), true);
    // Sets up old state for Initialise to deal with: the data bit, the resolved bit and a restart
    // request. The cast is needed because the | operator promotes the flags to int.
    xData.SetFlags(static_cast<uint8_t>(xData.GetFlags() | BodyData::FLAG_BLUEPRINTS_RESOLVED | BodyData::FLAG_RESTART_REQUESTED));
    xData.SetSequenceStartTime(4.0f);
    // Five properties and three blueprints. The last argument asks for final values in an array
    // separate from the raw ones.
    xData.Initialise(5, 3, &xGraph, true);
    EXPECT_EQ(xData.GetGraph(), &xGraph);
    EXPECT_EQ(xData.GetPropertyCache().GetCount(), 5u);
    EXPECT_NE(xData.GetPropertyCache().GetFinalValues(), xData.GetPropertyCache().GetRawValues());
    EXPECT_EQ(xData.GetBlueprintCache().GetCount(), 3u);
    EXPECT_TRUE(xData.GetSequenceData().empty());
    EXPECT_EQ(xData.GetSequenceStartTime(), -1.0f);
    // A restart request survives initialisation, while the data and resolved bits go with the
    // state they describe.
    EXPECT_EQ(xData.GetFlags(), BodyData::FLAG_RESTART_REQUESTED);

    // Any non-null pointer stands for the owner-set blueprint: the cache
    // only stores it.
    static char s_cBlueprint;
    Tolva_Blueprint const* const pxOwn = reinterpret_cast<Tolva_Blueprint const*>(&s_cBlueprint);
    xData.SetOwnBlueprint(pxOwn);
    // Each cache slot takes the blueprint for the hash at the same table index. The own hash sits
    // at index 1, so slot 1 gets the owner-set pointer and the other two stay null.
    xData.UpdateAllBlueprints();
    EXPECT_EQ(xData.GetFlags() & BodyData::FLAG_BLUEPRINTS_RESOLVED, BodyData::FLAG_BLUEPRINTS_RESOLVED);
    EXPECT_EQ(xData.GetBlueprintCache().GetBlueprintPointer(0), nullptr);
    EXPECT_EQ(xData.GetBlueprintCache().GetBlueprintPointer(1), pxOwn);
    EXPECT_EQ(xData.GetBlueprintCache().GetBlueprintPointer(2), nullptr);
    xData.UpdateBlueprint(BodyData::kuOwnBlueprintHash, 3);   // past the cache: ignored
    EXPECT_EQ(xData.GetBlueprintCache().GetBlueprintPointer(3), nullptr);
    // The caller picks the slot: the own hash goes into slot 0 although the table has 0x1234
    // there.
    xData.UpdateBlueprint(BodyData::kuOwnBlueprintHash, 0);
    EXPECT_EQ(xData.GetBlueprintCache().GetBlueprintPointer(0), pxOwn);

    // Initialises again without a Shutdown in between, now with two properties and no blueprints.
    xData.Initialise(2, 0, &xGraph, false);
    EXPECT_EQ(xData.GetPropertyCache().GetFinalValues(), xData.GetPropertyCache().GetRawValues()) << "one array without synced layers";
    xData.Shutdown();
    EXPECT_EQ(xData.GetPropertyCache().GetCount(), 0u);
    EXPECT_EQ(xData.GetBlueprintCache().GetCount(), 0u);
    EXPECT_EQ(xData.GetHandlerList().GetCount(), 0u);
}
} // namespace tolva_animation_layer_fullbodydata_test
