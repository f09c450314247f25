/*
 * Follows a sequence record through its forms: chunk stream, packed bits, and the live handler it
 * is taken from and restored to. Playing() supplies a filled record, which the tests write and
 * read back, cut short or alter. Failed reads are made into a filled record too, so that leftovers
 * would show where reset values are due. The graph tests load one layer graph and one sequence
 * graph into the static registry, because validation, entry points and restoring look states up
 * there.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

namespace tolva_animation_layer_savedata_test
{
typedef Tolva_Animation_Layer_SaveData SaveData;

// The values differ from those a reset gives, such as loop count 4 and not 1, or generator A
// 0x12345678 and not 0, so a lost field is noticed. 1023 is the largest state the packed form
// takes, and -2 carries a sign through the round trip.
SaveData Playing()
{
    SaveData xData;
    xData.m_uLayerState = 12;
    xData.m_uSequenceState = 1023;
    xData.m_aucSequenceData = {1, 2, 3};
    xData.m_aucManagerData = {9};
    xData.m_uFlags = SaveData::FLAG_RESTART | SaveData::FLAG_DATA;
    xData.m_iGeneratorB = -2;
    xData.m_iGeneratorA = 0x12345678;
    xData.m_iLoopCount = 4;
    xData.m_uGraphHash = 0xAAu;
    xData.m_uSequenceHash = 0xBBu;
    return xData;
}

// The hashes are compared after a chunk round trip; the packed form is checked without them.
void ExpectSame(SaveData const& a, SaveData const& b, bool bWithHashes)
{
    EXPECT_EQ(a.m_uLayerState, b.m_uLayerState);
    EXPECT_EQ(a.m_uSequenceState, b.m_uSequenceState);
    EXPECT_EQ(a.m_aucSequenceData, b.m_aucSequenceData);
    EXPECT_EQ(a.m_aucManagerData, b.m_aucManagerData);
    EXPECT_EQ(a.m_uFlags, b.m_uFlags);
    EXPECT_EQ(a.m_iGeneratorB, b.m_iGeneratorB);
    EXPECT_EQ(a.m_iGeneratorA, b.m_iGeneratorA);
    EXPECT_EQ(a.m_iLoopCount, b.m_iLoopCount);
    if (bWithHashes)
    {
        EXPECT_EQ(a.m_uGraphHash, b.m_uGraphHash);
        EXPECT_EQ(a.m_uSequenceHash, b.m_uSequenceHash);
    }
}

// Returns what survives a trip through the bit packer. uKeepBytes cuts the packed bytes to act as
// an exhausted buffer, and ~0u keeps them whole because the smaller number wins. The target starts
// as Playing(), so a field that Unpack does not reset stands out.
SaveData PackAndUnpack(SaveData const& rxData, bool* pbUnpacked = nullptr, unsigned int uKeepBytes = ~0u)
{
    Tolva_BitPacker xPacker(4096);
    rxData.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(pucData, uBytes < uKeepBytes ? uBytes : uKeepBytes);
    SaveData xOut = Playing();
    bool const bUnpacked = xOut.Unpack(xUnpacker);
    if (pbUnpacked)
        *pbUnpacked = bUnpacked;
    return xOut;
}

TEST(Tolva_Animation_Layer_SaveData, ChunksRoundTripAndOlderVersionsStopEarly)
{
    SaveData const xData = Playing();
    Tolva_Chunk_Memory_Stream xOut(256u);
    xData.WriteToChunkStream(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        SaveData xRead;
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        ExpectSame(xRead, xData, true);
    }
    // Version 2: the record ends after the flags; the rest keeps its reset values.
    Tolva_Chunk_Memory_Stream xOld(64u);
    // In order: version 2, layer state 5, sequence state 6, one byte of sequence data, 0x77, no
    // manager data, flags 3. The casts fix the width of a field in the stream, so dropping one
    // would shift what follows.
    xOld << 2u << static_cast<unsigned short>(5) << static_cast<unsigned short>(6) << static_cast<unsigned short>(1)
         << static_cast<unsigned char>(0x77) << static_cast<unsigned short>(0) << 3u;
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    SaveData xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xOldIn));
    EXPECT_EQ(xRead.m_uLayerState, 5u);
    EXPECT_EQ(xRead.m_aucSequenceData, std::vector<unsigned char>{0x77});
    EXPECT_EQ(xRead.m_uFlags, 3u);
    EXPECT_EQ(xRead.m_uGraphHash, 0u);
    EXPECT_EQ(xRead.m_iLoopCount, 1);

    // A newer version, or a cut-short record, leaves no sequence.
    for (unsigned int uKeep : {0u, 4u, 10u, xOut.GetPosition() - 1u})
    {
        // The cuts leave nothing, the 4-byte version alone, a little more, and the record without
        // its last byte; that one shows that a nearly complete record is refused as well.
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), uKeep);
        SaveData xCut = Playing();
        EXPECT_FALSE(xCut.ReadFromChunkStream(xShort)) << uKeep;
        EXPECT_FALSE(xCut.HasSequence()) << uKeep;
    }
    Tolva_Chunk_Memory_Stream xNewer(16u);
    xNewer << 6u << static_cast<unsigned short>(1) << static_cast<unsigned short>(2);
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.GetBuffer(), xNewer.GetPosition());
    SaveData xNew = Playing();
    EXPECT_FALSE(xNew.ReadFromChunkStream(xNewerIn));
    EXPECT_FALSE(xNew.HasSequence());
}

TEST(Tolva_Animation_Layer_SaveData, PackingClampsWhatItsFieldsCannotHold)
{
    bool bUnpacked = false;
    SaveData const xData = Playing();
    ExpectSame(PackAndUnpack(xData, &bUnpacked), xData, false);
    EXPECT_TRUE(bUnpacked);

    SaveData xLoops = Playing();
    // The loop count is held within 0 to 127, so 300 becomes 127 and -3 becomes 0. Sequence data
    // too long to pack is dropped whole instead of cut, and the manager data still arrives intact.
    xLoops.m_iLoopCount = 300;
    xLoops.m_aucSequenceData.assign(2000, 0x5A);
    SaveData const xClamped = PackAndUnpack(xLoops);
    EXPECT_EQ(xClamped.m_iLoopCount, 127);
    EXPECT_TRUE(xClamped.m_aucSequenceData.empty());
    EXPECT_EQ(xClamped.m_aucManagerData, xLoops.m_aucManagerData);
    xLoops.m_iLoopCount = -3;
    EXPECT_EQ(PackAndUnpack(xLoops).m_iLoopCount, 0);

    // No sequence, or a state past 1023, sends the single "none" bit.
    for (unsigned short uState : {SaveData::kuNoState, static_cast<unsigned short>(1024)})
    {
        // 1023 still fits and 1024 is the first that does not. One bit is sent then, and unpacking
        // it succeeds with an empty record: having no sequence is valid content, unlike running
        // out of bits.
        SaveData xNone = Playing();
        xNone.m_uLayerState = uState;
        Tolva_BitPacker xPacker(64);
        xNone.Pack(xPacker);
        EXPECT_EQ(xPacker.GetBitPosition(), 1u) << uState;
        SaveData const xRead = PackAndUnpack(xNone, &bUnpacked);
        EXPECT_TRUE(bUnpacked);
        EXPECT_FALSE(xRead.HasSequence()) << uState;
        EXPECT_TRUE(xRead.m_aucSequenceData.empty());
    }
}

TEST(Tolva_Animation_Layer_SaveData, AnExhaustedUnpackLeavesNoSequence)
{
    for (unsigned int uKeep : {0u, 2u, 5u, 8u})
    {
        // Starts as true, so the check fails if the helper does not report back. The lengths are
        // all too short for the packed record, and a partial read is not kept: the sequence data
        // is empty again, generator A is 0 and the loop count 1.
        bool bUnpacked = true;
        SaveData const xRead = PackAndUnpack(Playing(), &bUnpacked, uKeep);
        EXPECT_FALSE(bUnpacked) << uKeep;
        EXPECT_FALSE(xRead.HasSequence()) << uKeep;
        EXPECT_TRUE(xRead.m_aucSequenceData.empty()) << uKeep;
        EXPECT_EQ(xRead.m_iGeneratorA, 0) << uKeep;
        EXPECT_EQ(xRead.m_iLoopCount, 1) << uKeep;
    }
}

// One full-body graph 0xF0: state 0 a clip, states 1 and 2 sequence 0xAA,
// state 3 sequence 0xBB (not loaded); sequence 0xAA enters at its state 1.
class Tolva_Animation_Layer_SaveDataGraphTest : public ::testing::Test
{
protected:
    // The graphs go in empty and are filled through references; PostLoadInitialise has to wait
    // until both are complete. Entry state 1 instead of 0 lets the tests tell a looked-up entry
    // from a plain zero.
    void SetUp() override
    {
        typedef Tolva_Animation_Layer_State State;
        Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 1);
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(Tolva_Animation_Layer_Graph());
        Tolva_Animation_Layer_Graph& rxGraph = Tolva_Animation_Layer_System::s_xLayerList[0];
        rxGraph.m_uNameHash = 0xF0u;
        Tolva_TestLayerGraphs::AddStates(rxGraph, 4);
        unsigned int const auSequences[] = {0u, 0xAAu, 0xAAu, 0xBBu};
        // State 0 keeps the kind AddStates gave it, a clip. State 3 points at 0xBB, which is not
        // among the loaded sequences.
        for (unsigned int u = 1; u < 4; ++u)
        {
            rxGraph.m_xStates[u].m_uKind = State::KIND_SEQUENCE;
            rxGraph.m_xStates[u].m_uContentHash = auSequences[u];
        }
        Tolva_Animation_Layer_System::s_xSequenceList.PushBack(Tolva_Animation_Layer_SequenceGraph());
        Tolva_Animation_Layer_SequenceGraph& rxSequence = Tolva_Animation_Layer_System::s_xSequenceList[0];
        rxSequence.m_uNameHash = 0xAAu;
        Tolva_TestLayerGraphs::AddStates(rxSequence, 2);
        rxSequence.m_uEntryState = 1;
        Tolva_Animation_Layer_System::PostLoadInitialise();
    }
    void TearDown() override { Tolva_Animation_Layer_System::Shutdown(); }
};

TEST_F(Tolva_Animation_Layer_SaveDataGraphTest, ValidationRepairsRenumberedStatesAndDropsWhatNoLongerFits)
{
    // A state is kept if its content hash is still the record's sequence. Otherwise the graph is
    // searched for that sequence: from 0, 3 or 50 the answer is 1, the first state with 0xAA. 0xCC
    // is found in no state and 0xF1 names no loaded graph, so those two records are reset.
    struct Case
    {
        unsigned short uLayerState;
        unsigned int uGraphHash;
        unsigned int uSequenceHash;
        unsigned short uExpectedState; // 0xFFFF: the record was reset
    } const axCases[] = {
        {2, 0xF0u, 0xAAu, 2},        // still the sequence's state
        {0, 0xF0u, 0xAAu, 1},        // renumbered onto a clip: the sequence's first state
        {3, 0xF0u, 0xAAu, 1},        // onto another sequence's state
        {50, 0xF0u, 0xAAu, 1},       // past the graph
        {1, 0xF0u, 0xCCu, 0xFFFF},   // the sequence has no state in the graph
        {1, 0xF1u, 0xAAu, 0xFFFF},   // the graph is not loaded
    };
    for (Case const& rxCase : axCases)
    {
        // Playing() brings sequence state 1023, beyond the two states of the sequence graph;
        // validation repairs the layer state and leaves this one alone.
        SaveData xData = Playing();
        xData.m_uLayerState = rxCase.uLayerState;
        xData.m_uGraphHash = rxCase.uGraphHash;
        xData.m_uSequenceHash = rxCase.uSequenceHash;
        xData.ValidateSaveData();
        EXPECT_EQ(xData.m_uLayerState, rxCase.uExpectedState) << rxCase.uLayerState << " " << rxCase.uSequenceHash;
        if (rxCase.uExpectedState == SaveData::kuNoState)
        {
            EXPECT_FALSE(xData.HasSequence());
            EXPECT_TRUE(xData.m_aucSequenceData.empty());
            EXPECT_EQ(xData.m_uSequenceHash, 0u);
        }
        else
            EXPECT_EQ(xData.m_uSequenceState, 1023u) << "the sequence's own state is kept";
    }

    // Without both states and both hashes the record is left as read.
    SaveData xNoHash = Playing();
    // Layer state 0 is a clip and would be moved to 1 if the sequence hash were there; with hash 0
    // there is nothing to search for.
    xNoHash.m_uLayerState = 0;
    xNoHash.m_uSequenceHash = 0;
    xNoHash.ValidateSaveData();
    EXPECT_EQ(xNoHash.m_uLayerState, 0u);
    EXPECT_EQ(xNoHash.m_aucSequenceData.size(), 3u);
    SaveData xNoState = Playing();
    xNoState.m_uGraphHash = 0xF1u;
    // The unknown graph 0xF1 would reset a complete record, but with the sequence state missing
    // validation does not act on it.
    xNoState.m_uSequenceState = SaveData::kuNoState;
    xNoState.ValidateSaveData();
    EXPECT_EQ(xNoState.m_uLayerState, 12u);
    EXPECT_EQ(xNoState.m_uGraphHash, 0xF1u);
}

TEST_F(Tolva_Animation_Layer_SaveDataGraphTest, EntryPointIsTheSequenceGraphsEntryStateOfASequenceState)
{
    Tolva_Animation_Layer_Handler xHandler;
    // No animation is needed: the call ties the handler to graph 0, whose hash 0xF0 the cases
    // expect.
    xHandler.SetAnimation(nullptr, 0);
    struct Case
    {
        unsigned short uState;
        unsigned short uEntry;
        unsigned int uSequenceHash;
    } const axCases[] = {
        {1, 1, 0xAAu}, {2, 1, 0xAAu}, {0, 0xFFFF, 0u}, {3, 0xFFFF, 0u}, {99, 0xFFFF, 0u}, {0xFFFF, 0xFFFF, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        // Preset to 7 to show that both are written on failure too: the graph's hash is reported
        // even for a state outside the graph, and the sequence hash falls to 0 where there is no
        // entry. State 3 is a sequence state, but 0xBB has no graph to enter.
        unsigned int uGraphHash = 7;
        unsigned int uSequenceHash = 7;
        EXPECT_EQ(SaveData::GetSequenceEntryPoint(xHandler, rxCase.uState, uGraphHash, uSequenceHash), rxCase.uEntry) << rxCase.uState;
        EXPECT_EQ(uGraphHash, 0xF0u) << rxCase.uState;
        EXPECT_EQ(uSequenceHash, rxCase.uSequenceHash) << rxCase.uState;
    }
}

// A handler's sequence as save data records it: nothing outside a
// sequence, the entry of one it waits for only when asked, the one it
// plays with its flags, generator and the manager's packed state; and a
// record notices what changed since.
TEST_F(Tolva_Animation_Layer_SaveDataGraphTest, SetDataRecordsTheHandlersSequenceAndHasDataChangedNoticesChanges)
{
    Tolva_Animation_Layer_Handler xHandler;
    xHandler.SetAnimation(nullptr, 0);
    SaveData xData;
    xData.SetData(xHandler, true);
    EXPECT_FALSE(xData.HasSequence());
    EXPECT_FALSE(xData.HasDataChanged(&xHandler, true));
    EXPECT_FALSE(xData.HasDataChanged(nullptr, true));

    // Waiting to enter sequence 0xAA by state 2.
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xHandler, 0xAAu, SaveData::kuNoState);
    // The desired state says where a waiting handler is heading. The bool argument decides whether
    // that counts: with true the record is stale, with false there is nothing to record.
    xHandler.GetLayerData().m_auStates[Tolva_Animation_Layer_Data::kuDesired] = 2;
    EXPECT_TRUE(xData.HasDataChanged(&xHandler, true));
    EXPECT_FALSE(xData.HasDataChanged(&xHandler, false));
    xData.SetData(xHandler, false);
    EXPECT_FALSE(xData.HasSequence());
    xData.SetData(xHandler, true);
    EXPECT_EQ(xData.m_uLayerState, 2u);
    EXPECT_EQ(xData.m_uSequenceState, 1u);
    EXPECT_EQ(xData.m_uSequenceHash, 0xAAu);
    EXPECT_EQ(xData.m_uGraphHash, 0xF0u);
    EXPECT_TRUE(xData.m_aucManagerData.empty());

    // Playing its state 1 from layer state 2, with a manager.
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xHandler, 0xAAu, 1);
    // Slot 1 is the current layer state. A playing sequence is recorded from it and from the
    // handler's own sequence state, where the waiting one was recorded from the desired state and
    // the entry state.
    xHandler.GetLayerData().m_auStates[1] = 2;
    xHandler.SetSequenceManager(new Tolva_Animation_Layer_SequenceManager());
    Tolva_Animation_Layer_FullBodyData& rxFullBody = xHandler.GetFullBodyData();
    // The arguments are generator A, generator B and the output, here equal to A; the record is
    // checked for A and B.
    rxFullBody.SetGenerator(0x1234u, 0x5678u, 0x1234u);
    uint8_t const auBytes[] = {1, 2, 3};
    rxFullBody.StoreSequenceData(3, auBytes, true);
    // Adds the bit to the flags already there. Assigning it alone would lose the mark for stored
    // sequence data, which the record shows as FLAG_DATA.
    rxFullBody.SetFlags(static_cast<uint8_t>(rxFullBody.GetFlags() | Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED));
    xData.SetData(xHandler, false);
    EXPECT_EQ(xData.m_uLayerState, 2u);
    EXPECT_EQ(xData.m_uSequenceState, 1u);
    EXPECT_EQ(xData.m_uFlags, SaveData::FLAG_RESTART | SaveData::FLAG_DATA);
    EXPECT_EQ(xData.m_iGeneratorA, 0x1234);
    EXPECT_EQ(xData.m_iGeneratorB, 0x5678);
    EXPECT_EQ(xData.m_iLoopCount, 1);
    EXPECT_EQ(xData.m_aucSequenceData.size(), 3u);
    EXPECT_FALSE(xData.m_aucManagerData.empty());
    EXPECT_FALSE(xData.HasDataChanged(&xHandler, false));

    // A difference of one in generator A is enough to make the record stale. Setting it back
    // isolates the cancel flag, and recording again isolates the sequence data, 2 bytes against 3.
    rxFullBody.SetGenerator(0x1235u, 0x5678u, 0x1235u);
    EXPECT_TRUE(xData.HasDataChanged(&xHandler, false));
    rxFullBody.SetGenerator(0x1234u, 0x5678u, 0x1234u);
    rxFullBody.SetFlags(static_cast<uint8_t>(rxFullBody.GetFlags() | Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED));
    EXPECT_TRUE(xData.HasDataChanged(&xHandler, false));
    xData.SetData(xHandler, false);
    rxFullBody.StoreSequenceData(2, auBytes, true);
    EXPECT_TRUE(xData.HasDataChanged(&xHandler, false));
}

// A started manager's change flag makes the record stale until the record
// takes the manager's state again; a later change makes it stale anew.
TEST_F(Tolva_Animation_Layer_SaveDataGraphTest, SetDataClearsTheManagersChangeFlag)
{
    Tolva_Animation_Layer_Handler xHandler;
    xHandler.SetAnimation(nullptr, 0);
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xHandler, 0xAAu, 1);
    xHandler.GetLayerData().m_auStates[1] = 2;
    auto* const pxManager = new Tolva_Animation_Layer_SequenceManager();
    xHandler.SetSequenceManager(pxManager);
    // Start raises the manager's change flag. SetData lowers it on the manager itself, so taking a
    // record is not a read-only step for the handler's manager.
    Tolva_Animation_Layer_SequenceManager::Start(pxManager);
    ASSERT_TRUE(pxManager->HasDataChanged());

    SaveData xData;
    xData.SetData(xHandler, false);
    EXPECT_FALSE(pxManager->HasDataChanged());
    EXPECT_FALSE(xData.HasDataChanged(&xHandler, false));

    Tolva_Animation_Layer_SequenceManager::Restart(pxManager);
    EXPECT_TRUE(xData.HasDataChanged(&xHandler, false));
    xData.SetData(xHandler, false);
    EXPECT_FALSE(xData.HasDataChanged(&xHandler, false));
}

class LoopingOwner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    LoopingOwner() : Tolva_Entity(kusClassID, 640), Tolva_ClientEntity_PhysicalObject(kusClassID, 640) {}
};

// Restoring puts the layer into the saved sequence state with the saved
// data, flags, generator and loop count; a layer state that is no sequence
// state only clears the sequence.
TEST_F(Tolva_Animation_Layer_SaveDataGraphTest, RestoreFromSaveDataPutsTheSequenceBack)
{
    LoopingOwner xOwner;
    Tolva_Animation_Layer_Handler xHandler;
    // The owner must be set before the restore, which stores the loop count in it as the sequence
    // property. It is declared before the handler and so outlives it.
    xHandler.GetFullBodyData().SetOwner(&xOwner);
    xHandler.SetAnimation(nullptr, 0);
    xHandler.Initialise();
    SaveData xData = Playing();
    xData.m_uLayerState = 2;
    xData.m_uSequenceState = 1;
    // CANCEL is set without RESTART, so the checks see both a flag that is carried over and one
    // that stays off.
    xData.m_uFlags = SaveData::FLAG_CANCEL | SaveData::FLAG_DATA;
    xData.m_iGeneratorA = 11;
    xData.m_iGeneratorB = 22;
    xData.m_iLoopCount = 4;
    xData.m_aucManagerData.clear();
    xHandler.RestoreFromSaveData(xData);
    EXPECT_NE(xHandler.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE, 0u);
    EXPECT_EQ(xHandler.GetSequenceHash(), 0xAAu);
    EXPECT_EQ(xHandler.GetSequenceState(), 1u);
    // The layer state goes into the slots from 1 on, current and next among them, so they agree on
    // the sequence state after the restore.
    for (unsigned int u = 1; u < Tolva_Animation_Layer_Data::kuNumStates; ++u)
        EXPECT_EQ(xHandler.GetLayerData().m_auStates[u], 2u) << u;
    Tolva_Animation_Layer_FullBodyData const& rxFullBody = xHandler.GetFullBodyData();
    EXPECT_EQ(rxFullBody.GetSequenceData(), xData.m_aucSequenceData);
    EXPECT_NE(rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_CANCEL_REQUESTED, 0u);
    EXPECT_NE(rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_SEQUENCE_DATA, 0u);
    EXPECT_EQ(rxFullBody.GetFlags() & Tolva_Animation_Layer_FullBodyData::FLAG_RESTART_REQUESTED, 0u);
    EXPECT_EQ(rxFullBody.GetGeneratorA(), 11u);
    EXPECT_EQ(rxFullBody.GetGeneratorB(), 22u);
    EXPECT_EQ(rxFullBody.GetGeneratorOutput(), 11u);
    EXPECT_EQ(xOwner.GetSequenceProperty(), 4u);
    EXPECT_EQ(xHandler.GetNumLoopsForSaveData(), 4);

    // The round trip: what was restored records as saved.
    SaveData xAgain;
    xAgain.SetData(xHandler, false);
    EXPECT_EQ(xAgain.m_uLayerState, 2u);
    EXPECT_EQ(xAgain.m_uSequenceState, 1u);
    EXPECT_EQ(xAgain.m_iLoopCount, 4);
    EXPECT_EQ(xAgain.m_uFlags, xData.m_uFlags);

    Tolva_Animation_Layer_Handler xOther;
    xOther.SetAnimation(nullptr, 0);
    xOther.Initialise();
    // Puts a sequence in place first, so that the restore of a clip state can be seen to clear it.
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xOther, 0xBBu, 0);
    SaveData xClip = xData;
    xClip.m_uLayerState = 0;   // a clip state
    xOther.RestoreFromSaveData(xClip);
    EXPECT_EQ(xOther.GetSequenceHash(), 0u);
    EXPECT_EQ(xOther.GetSequenceState(), 0u);
    SaveData xSequenceGone = xData;
    // The layer state is a valid one, but 9 is past the two states of sequence 0xAA, so the
    // handler does not enter the sequence.
    xSequenceGone.m_uSequenceState = 9;   // past the sequence graph
    Tolva_Animation_Layer_Handler xThird;
    xThird.SetAnimation(nullptr, 0);
    xThird.RestoreFromSaveData(xSequenceGone);
    EXPECT_EQ(xThird.GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE, 0u);
}
} // namespace tolva_animation_layer_savedata_test
