/*
 * Lookup tables, layer graphs and sequence graphs are built in memory or written by hand as bytes,
 * read through a chunk stream, and then checked field by field. Written collects the bytes of
 * hand-made records and ReadBack feeds bytes to a new graph, while GraphBytes gives the current
 * form of a graph so that round trips compare as plain byte vectors. WriteBase and WriteEmptyTable
 * supply the parts of a record that a test does not vary, which lets older record versions be
 * spelled out. The tests share no state; the last one works on a registry in memory and uses no
 * stream.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace tolva_animation_layer_graph_test
{
using namespace Tolva_TestLayerGraphs;
using State = Tolva_Animation_Layer_State;

// The bytes are copied out because the stream and its buffer end with this call, and GetPosition
// limits the copy to what was written. The 256 is no upper limit: the long criteria test sends
// more than two million bytes through here.
std::vector<uint8_t> Written(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(xOut);
    auto const* puData = reinterpret_cast<uint8_t const*>(xOut.GetBuffer());
    return std::vector<uint8_t>(puData, puData + xOut.GetPosition());
}

// Works for both graph types through their ReadFromChunkStream. A true result does not say that
// all the bytes were used, so tests that care write the graph again and compare.
template <class TGraph>
bool ReadBack(std::vector<uint8_t> const& axBytes, TGraph& rxGraph)
{
    Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    return rxGraph.ReadFromChunkStream(xIn);
}

// A base graph record around hand-written state and link records.
void WriteBase(Tolva_Chunk_Stream& rxOut, unsigned int uStates, std::function<void(Tolva_Chunk_Stream&)> const& fnStates,
               unsigned int uLinks, std::function<void(Tolva_Chunk_Stream&)> const& fnLinks)
{
    // The argument types fix the record layout, so the u suffixes here and the uint16_t and
    // uint8_t casts in the callers must stay. The caller writes the graph version before this and
    // whatever its graph type adds after it.
    rxOut << 0u << 77u << "graph" << 0u << uStates;
    fnStates(rxOut);
    rxOut << uLinks;
    fnLinks(rxOut);
    rxOut << 0u << 0u;
}

// A lookup table of version 0: no keys, a 16-bit storage of no cells.
void WriteEmptyTable(Tolva_Chunk_Stream& rxOut) { rxOut << 0u << 0u << 0u; }

// Key hashes count up from 0x100 because GetCount is read before each push, so the second key is
// 0x101. The cell count is independent of the ranges, which lets a case make a table too small for
// its keys.
Tolva_Animation_Layer_LookupTable MakeTable(std::vector<std::pair<int, int>> const& axRanges, unsigned int uCells, bool bWide)
{
    Tolva_Animation_Layer_LookupTable xTable;
    for (auto const& [iMin, iMax] : axRanges)
        xTable.m_xKeys.PushBack({0x100u + xTable.m_xKeys.GetCount(), iMin, iMax});
    xTable.m_xStorage.CreateTable(uCells, bWide);
    return xTable;
}

// Ranges include both ends, so 0..1, 0..2 and 0..3 have 2, 3 and 4 values, 24 cells in all.
// Working from the last key, values 1, 2, 3 give 3, then 3 * 3 + 2 = 11, then 11 * 2 + 1 = 23, the
// last cell.
TEST(Tolva_Animation_Layer_LookupTableTest, CellIndicesFollowTheKeysFromTheLastAndStayInsideTheTable)
{
    struct Case
    {
        char const* m_szName;
        std::vector<std::pair<int, int>> m_axRanges;
        std::vector<int16_t> m_aiValues;
        unsigned int m_uCells;
        unsigned int m_uExpected;
    };
    // Cell 0 is also the answer for a value outside its range or an index past the table, so a
    // caller cannot tell those from a real cell 0. In the wide case a wrapped 5 would lie inside
    // the 10 cells and pass for a valid index.
    Case const axCases[] = {
        {"three keys", {{0, 1}, {0, 2}, {0, 3}}, {1, 2, 3}, 24, 23},
        {"no keys", {}, {}, 4, 0},
        {"past the cells", {{0, 1}, {0, 2}, {0, 3}}, {1, 2, 3}, 23, 0},
        {"negative", {{0, 3}}, {-1}, 4, 0},
        // 65536 x 65536 wraps to 5 in 32 bits: the wide product is past the table.
        {"wide ranges", {{0, 65535}, {0, 65535}, {0, 1}}, {5, 0, 1}, 10, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation_Layer_LookupTable const xTable = MakeTable(rxCase.m_axRanges, rxCase.m_uCells, true);
        // For the case without keys, data() of the empty vector may be null, so it depends on no
        // value being read when there are no keys.
        EXPECT_EQ(xTable.GetCellIndex(rxCase.m_aiValues.data()), rxCase.m_uExpected) << rxCase.m_szName;
    }
    Tolva_Animation_Layer_LookupTable const xTable = MakeTable({{0, 1}, {0, 2}}, 6, false);
    EXPECT_EQ(xTable.FindKeyIndex(0x101u), 1);
    EXPECT_EQ(xTable.FindKeyIndex(0x999u), -1);
}

// Both widths report an empty cell as 0xFFFF, so callers test for one value. A byte cell can
// therefore hold states 0 to 254 only, and 300 needs the wide form. An index equal to the cell
// count and a storage without a table give the same answer.
TEST(Tolva_Animation_Layer_LookupTableTest, ByteAndWideCellsReadTheirStatesAndNoneAsFFFF)
{
    Tolva_AnimLayer_LookupTableStorage xBytes, xWide, xNone;
    ASSERT_TRUE(xBytes.CreateTable(3, false));
    ASSERT_TRUE(xWide.CreateTable(3, true));
    xBytes.SetTableState(1, 7);
    xWide.SetTableState(1, 300);
    EXPECT_EQ(xBytes.GetTableState(0), 0xFFFF); // a 0xFF byte is no state
    EXPECT_EQ(xBytes.GetTableState(1), 7);
    EXPECT_EQ(xWide.GetTableState(1), 300);
    EXPECT_EQ(xWide.GetTableState(3), 0xFFFF);
    EXPECT_EQ(xNone.GetTableState(0), 0xFFFF);
    // The value 300 does not fit a byte, so the copy must keep the cell width as well as the
    // cells.
    Tolva_AnimLayer_LookupTableStorage const xCopy(xWide);
    EXPECT_EQ(xCopy.GetTableState(1), 300);
}

// Equal bytes alone would not reveal a field that is neither written nor read, so single fields
// are checked as well.
TEST(Tolva_Animation_Layer_GraphRecordTest, LayerAndSequenceGraphsWriteBackAsRead)
{
    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_uNameHash = 0xABCDu;
    xGraph.m_xName = "FullBody";
    AddStates(xGraph, 3);
    xGraph.m_xStates[1].m_uKind = State::KIND_SEQUENCE;
    xGraph.m_xStates[1].m_auOverrideSlots[0] = 2;
    xGraph.m_xStates[1].m_auOverrideValues[0] = 1;
    xGraph.m_xStates[2].m_auSpecifiedKeys[0] = 0;
    xGraph.m_xStates[2].m_auSpecifiedValues[0] = 4;
    xGraph.m_xStates[2].m_uCommandDataIndex = 3;
    // Links end up grouped by source state: the two links of state 0 take places 0 and 1, and the
    // link from 1 to 2 with exit hash 0x55, given second here, becomes link 2.
    SetLinks(xGraph, {{0, 1, 2.5f}, {1, 2, 1.0f, 0x55u}, {0, 2, 7.0f}});
    xGraph.m_xLinks[0].m_fBlendDelay = 0.3f;
    xGraph.m_xSecondaries.PushBack({1u, Tolva_Animation_Layer_Secondary::FLAG_SYNCED});
    xGraph.m_xSharedData.PushBack({0x5u});
    xGraph.m_xLookupTable = MakeTable({{0, 2}}, 3, false);
    xGraph.m_xLookupTable.m_xStorage.SetTableState(2, 1);
    xGraph.m_xLookupTable.m_xIndices.PushBack({0x100u, 4u, -1});
    unsigned int const auHashes[] = {0x11u, 0x22u};
    ASSERT_TRUE(xGraph.CreateBPPropertyHashTable(auHashes, 2));
    xGraph.m_bTriggerable = true;

    std::vector<uint8_t> const axBytes = GraphBytes(xGraph);
    Tolva_Animation_Layer_Graph xRead;
    ASSERT_TRUE(ReadBack(axBytes, xRead));
    EXPECT_EQ(GraphBytes(xRead), axBytes);
    EXPECT_STREQ(xRead.m_xName.c_str(), "FullBody");
    ASSERT_EQ(xRead.GetNumStates(), 3u);
    EXPECT_EQ(xRead.m_xStates[0].m_uFirstLink, 0);
    // The last link is part of the range, so 0 and 1 mean two links.
    EXPECT_EQ(xRead.m_xStates[0].m_uLastLink, 1);
    EXPECT_EQ(xRead.m_xStates[1].m_auOverrideSlots[0], 2);
    EXPECT_EQ(xRead.m_xStates[2].m_auSpecifiedValues[0], 4);
    EXPECT_FLOAT_EQ(xRead.m_xLinks[0].m_fBlendDelay, 0.3f);
    EXPECT_EQ(xRead.m_xLinks[2].m_uExitHash, 0x55u);
    // The temporary vector lives until the end of the full expression, so the pointer stays valid
    // during the call. Value 2 selects cell 2, which was set to state 1.
    EXPECT_EQ(xRead.m_xLookupTable.GetState(std::vector<int16_t>{2}.data()), 1);
    EXPECT_EQ(xRead.FindBlueprintProperty(0x22u), 1);
    EXPECT_EQ(xRead.FindBlueprintProperty(0x33u), -1);
    EXPECT_TRUE(xRead.m_bTriggerable);

    // The copy used to append to the registry keeps the records, not the tables.
    Tolva_Animation_Layer_Graph const xCopy(xRead);
    // What the copy drops is the property hash table: 0x22 is found at index 1 in xRead but not in
    // xCopy. The lookup table's cells do come along.
    EXPECT_EQ(xCopy.GetNumLinks(), 3u);
    EXPECT_EQ(xCopy.m_xLookupTable.m_xStorage.GetTableState(2), 1);
    EXPECT_EQ(xCopy.FindBlueprintProperty(0x22u), -1);

    Tolva_Animation_Layer_SequenceGraph xSequence;
    AddStates(xSequence, 2);
    SetLinks(xSequence, {{0, 1}});
    xSequence.m_xExitConditions.PushBack(Tolva_Animation_Layer_ExitCondition());
    xSequence.m_xExitConditions[0].AddCriterion(0x10u, 3, true);
    xSequence.m_xExitConditions[0].AddCriterion(0x20u, -4, false);
    xSequence.m_xExitConditions[0].m_uPriority = 9;
    xSequence.m_xCommandData.PushBack(Tolva_Animation_Layer_CommandData());
    xSequence.m_xCommandData[0].m_xBytes.PushBack(0xEE);
    xSequence.m_uCancelAction = 1;
    xSequence.m_uSequenceFlags = 1;
    xSequence.m_uEntryState = 0;
    std::vector<uint8_t> const axSequence = GraphBytes(xSequence);
    Tolva_Animation_Layer_SequenceGraph xReadSequence;
    ASSERT_TRUE(ReadBack(axSequence, xReadSequence));
    EXPECT_EQ(GraphBytes(xReadSequence), axSequence);
    ASSERT_EQ(xReadSequence.m_xExitConditions[0].GetNumCriteria(), 2u);
    // Criteria form a linked list in the order they were added, so the second one, with -4,
    // follows the head.
    EXPECT_EQ(xReadSequence.m_xExitConditions[0].m_pxCriteria->m_pxNext->m_iValue, -4);
    EXPECT_TRUE(xReadSequence.m_xExitConditions[0].m_pxCriteria->m_bNegate);
    // Nothing above sets the restart action; 2 is the value a new sequence graph starts with.
    EXPECT_EQ(xReadSequence.m_uRestartAction, 2u);
}

TEST(Tolva_Animation_Layer_GraphRecordTest, OlderRecordsTakeTheirDefaultsAndConvertedFields)
{
    // A state of version 4 with an override list of 25 bytes keeps the first
    // 20; a state of version 0 takes the defaults of the later fields; a
    // link of version 0 has no delay and no exit hash.
    std::vector<uint8_t> const axBytes = Written([](Tolva_Chunk_Stream& rxOut) {
        rxOut << 1u;
        WriteBase(
            rxOut, 2,
            [](Tolva_Chunk_Stream& rxStates) {
                rxStates << 4u << 0x1u << 0x10000u << 0u << 0u << 0 << uint16_t(0xFFFF) << uint8_t(0) << uint8_t(0) << uint16_t(0)
                         << uint16_t(0) << uint16_t(0xFFFF) << uint16_t(0xFFFF) << 25u;
                // All 25 slots come first and then all 25 values, not pairs.
                for (unsigned int u = 0; u < 25; ++u)
                    rxStates << uint8_t(u);
                for (unsigned int u = 0; u < 25; ++u)
                    rxStates << uint8_t(100 + u);
                rxStates << 0u;
                // Version 0 has three words before the selector key 5 where version 4 has four,
                // and it has no command data index. Its closing list holds one entry of two 16-bit
                // numbers, which must be read past to reach the link count but leaves the override
                // and specified lists empty.
                rxStates << 0u << 0x2u << 0x1000u << 0u << 5 << uint16_t(3) << uint8_t(1) << uint8_t(4) << uint16_t(0xFFFF)
                         << uint16_t(0xFFFF) << uint16_t(0) << 1u << uint16_t(9) << uint16_t(9);
            },
            1, [](Tolva_Chunk_Stream& rxLinks) { rxLinks << 0u << uint16_t(0) << uint16_t(1) << 2.0f << 0.4f << 3u << 1; });
        WriteEmptyTable(rxOut);
        rxOut << 0u; // no blueprint hashes
    });
    Tolva_Animation_Layer_Graph xGraph;
    ASSERT_TRUE(ReadBack(axBytes, xGraph));
    State const& rxV4 = xGraph.m_xStates[0];
    EXPECT_EQ(rxV4.m_auOverrideSlots[19], 19);
    // This shows that the five surplus slots are read past: a reader that stopped after 20 would
    // take the slot byte 20 as the first value.
    EXPECT_EQ(rxV4.m_auOverrideValues[0], 100);
    EXPECT_EQ(rxV4.m_auOverrideValues[19], 119);
    State const& rxV0 = xGraph.m_xStates[1];
    EXPECT_EQ(rxV0.m_uBlueprintTypeHash, 0u);
    EXPECT_EQ(rxV0.m_iSelectorKey, 5);
    EXPECT_EQ(rxV0.m_uKind, 4);
    EXPECT_EQ(rxV0.m_uCommandDataIndex, 0xFFFF);
    EXPECT_EQ(rxV0.m_auOverrideSlots[0], 0xFF);
    EXPECT_EQ(rxV0.m_auSpecifiedKeys[0], 0xFF);
    // The 0.4 in the link record belongs to another field and must not turn up as the delay.
    EXPECT_FLOAT_EQ(xGraph.m_xLinks[0].m_fBlendDelay, 0.0f);
    EXPECT_EQ(xGraph.m_xLinks[0].m_uFlags, 3u);
    EXPECT_EQ(xGraph.m_xLinks[0].m_uExitHash, 0u);
    EXPECT_FALSE(xGraph.m_bTriggerable);
    // With no hashes stored, even hash 0 must not match an empty place.
    EXPECT_EQ(xGraph.FindBlueprintProperty(0u), -1);

    // A sequence of version 1: criteria of version 0 and 1 on the animation
    // flags are converted from masks (version 1 then reads its negate flag),
    // and the entry state is the first state only a self-link enters.
    std::vector<uint8_t> const axSequence = Written([](Tolva_Chunk_Stream& rxOut) {
        rxOut << 1u;
        WriteBase(
            rxOut, 3,
            [](Tolva_Chunk_Stream& rxStates) {
                for (uint16_t u = 0; u < 3; ++u)
                    rxStates << 0u << 0u << 0u << 0u << 0 << uint16_t(0xFFFF) << uint8_t(0) << uint8_t(0) << u << u
                             << uint16_t(0xFFFF) << 0u;
            },
            3,
            [](Tolva_Chunk_Stream& rxLinks) {
                // State u owns link u alone. The links run 0 to 2, 1 to 1 and 2 to 0, so states 0
                // and 2 are each entered from another state and state 1 only from itself, which
                // makes 1 the entry state.
                rxLinks << 1u << uint16_t(0) << uint16_t(2) << 1.0f << 0.2f << 1u << 0 << 0u;
                rxLinks << 1u << uint16_t(1) << uint16_t(1) << 1.0f << 0.2f << 1u << 0 << 0u;
                rxLinks << 1u << uint16_t(2) << uint16_t(0) << 1.0f << 0.2f << 1u << 0 << 0u;
            });
        // After the count and the version come the flag to ignore the exit window and a flag that
        // a criterion follows. Each criterion likewise ends with a flag for the next one, and the
        // priority comes after the last.
        rxOut << 1u << 1u << true << true;
        rxOut << 0u << Tolva_Animation_Layer_ExitCondition::kuAnimationFlagHash << 8 << true;
        rxOut << 1u << Tolva_Animation_Layer_ExitCondition::kuAnimationFlagHash << 16 << true << true;
        rxOut << 2u << Tolva_Animation_Layer_ExitCondition::kuAnimationFlagHash << 16 << false << false;
        rxOut << uint16_t(6);
    });
    Tolva_Animation_Layer_SequenceGraph xSequence;
    ASSERT_TRUE(ReadBack(axSequence, xSequence));
    EXPECT_EQ(xSequence.m_uEntryState, 1);
    auto const* pxCriterion = xSequence.m_xExitConditions[0].m_pxCriteria;
    ASSERT_EQ(xSequence.m_xExitConditions[0].GetNumCriteria(), 3u);
    // A converted mask becomes its bit position plus one: 8 is bit 3 and gives 4, and 16 is bit 4
    // and gives 5. The version 2 criterion already holds a plain value, so its 16 stays 16.
    EXPECT_EQ(pxCriterion->m_iValue, 4);
    EXPECT_FALSE(pxCriterion->m_bNegate);
    EXPECT_EQ(pxCriterion->m_pxNext->m_iValue, 5);
    EXPECT_TRUE(pxCriterion->m_pxNext->m_bNegate);
    EXPECT_EQ(pxCriterion->m_pxNext->m_pxNext->m_iValue, 16);
    EXPECT_EQ(xSequence.m_xExitConditions[0].m_uPriority, 6);
    EXPECT_TRUE(xSequence.m_xExitConditions[0].m_bIgnoreExitWindow);
}

TEST(Tolva_Animation_Layer_GraphRecordTest, DamagedGraphsAreRefused)
{
    Tolva_Animation_Layer_Graph xGood;
    AddStates(xGood, 3);
    SetLinks(xGood, {{0, 1}, {1, 2}});
    std::vector<uint8_t> const axGood = GraphBytes(xGood);
    // Offsets: 0 graph version, 4 base version, 8 name hash, 12 name (one
    // word), 16 skipped, 20 state count, 24 the first state.
    struct Case
    {
        char const* m_szName;
        std::function<void(Tolva_Animation_Layer_Graph&)> m_fnBreak;
        unsigned int m_uPatchOffset;
        unsigned int m_uPatch;
    };
    // A case with a function breaks a copy of the good graph and writes it out; the others
    // overwrite four bytes of the good record at the offset. The index cases mostly use the first
    // value out of range, such as target 3 of three states or last link 2 of two links.
    Case const axCases[] = {
        {"newer graph", nullptr, 0, 3},
        {"newer base", nullptr, 4, 1},
        {"states past the bytes", nullptr, 20, 0x10000000u},
        {"newer state", nullptr, 24, 5},
        {"link past the states", [](Tolva_Animation_Layer_Graph& g) { g.m_xLinks[1].m_iTarget = 3; }, 0, 0},
        {"link from past the states", [](Tolva_Animation_Layer_Graph& g) { g.m_xLinks[0].m_uSource = 9; }, 0, 0},
        {"range past the links", [](Tolva_Animation_Layer_Graph& g) { g.m_xStates[1].m_uLastLink = 2; }, 0, 0},
        {"range backwards", [](Tolva_Animation_Layer_Graph& g) { g.m_xStates[0].m_uFirstLink = 1, g.m_xStates[0].m_uLastLink = 0; }, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<uint8_t> axBytes = axGood;
        if (rxCase.m_fnBreak)
        {
            Tolva_Animation_Layer_Graph xBroken(xGood);
            rxCase.m_fnBreak(xBroken);
            axBytes = GraphBytes(xBroken);
        }
        else
            std::memcpy(&axBytes[rxCase.m_uPatchOffset], &rxCase.m_uPatch, 4);
        Tolva_Animation_Layer_Graph xRead;
        EXPECT_FALSE(ReadBack(axBytes, xRead)) << rxCase.m_szName;
    }
    // Steps of 7 from 1 give cuts at 1, 8, 15, 22 and so on, which fall on each of the four
    // positions within a word. The full length is left out because that record is valid.
    for (size_t uCut = 1; uCut < axGood.size(); uCut += 7)
    {
        Tolva_Animation_Layer_Graph xRead;
        EXPECT_FALSE(ReadBack(std::vector<uint8_t>(axGood.begin(), axGood.begin() + static_cast<long>(uCut)), xRead)) << uCut;
    }

    Tolva_Animation_Layer_SequenceGraph xSequence;
    AddStates(xSequence, 2);
    // Two states have indices 0 and 1, so 2 is the first one past them.
    xSequence.m_uEntryState = 2;
    Tolva_Animation_Layer_SequenceGraph xRead;
    EXPECT_FALSE(ReadBack(GraphBytes(xSequence), xRead)) << "entry state past the states";
}

// Reading or freeing this list with one nested call per criterion would take 200000 stack frames.
// The inner block makes the destructor of the complete list run within the test.
TEST(Tolva_Animation_Layer_GraphRecordTest, ALongCriteriaListIsReadAndFreedWithoutRecursion)
{
    constexpr unsigned int kuCriteria = 200000;
    std::vector<uint8_t> const axBytes = Written([](Tolva_Chunk_Stream& rxOut) {
        rxOut << 1u;
        WriteBase(rxOut, 0, [](Tolva_Chunk_Stream&) {}, 0, [](Tolva_Chunk_Stream&) {});
        rxOut << 1u << 1u << false << true;
        for (unsigned int u = 0; u < kuCriteria; ++u)
            rxOut << 2u << u << 0 << false << (u + 1 < kuCriteria);
        rxOut << uint16_t(0);
    });
    {
        Tolva_Animation_Layer_SequenceGraph xSequence;
        ASSERT_TRUE(ReadBack(axBytes, xSequence));
        EXPECT_EQ(xSequence.m_xExitConditions[0].GetNumCriteria(), kuCriteria);
        // Without states there is none to choose, and 0xFFFF stands for no entry state.
        EXPECT_EQ(xSequence.m_uEntryState, 0xFFFF);
    }
    // Cut inside the list: refused, and what was read is freed.
    Tolva_Animation_Layer_SequenceGraph xCut;
    // The cut falls among the last few criteria, so almost the whole list exists when the read
    // fails and has to be freed.
    EXPECT_FALSE(ReadBack(std::vector<uint8_t>(axBytes.begin(), axBytes.end() - 100), xCut));
}

TEST(Tolva_Animation_Layer_GraphRecordTest, PostLoadRecordsEightStatesPerSequenceAndTheSecondaryHashes)
{
    Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> xRegistry;
    xRegistry.PushBack(Tolva_Animation_Layer_Graph());
    xRegistry.PushBack(Tolva_Animation_Layer_Graph());
    // The reference is taken only after both pushes, since a further push could move the elements.
    Tolva_Animation_Layer_Graph& rxGraph = xRegistry[0];
    rxGraph.m_uNameHash = 0xF00u;
    xRegistry[1].m_uNameHash = 0xBA5u;
    AddStates(rxGraph, 11, State::KIND_SEQUENCE);
    // States 0 to 8 share one hash, one more than a target array holds, so state 8 is left out and
    // the last recorded state is 7.
    for (unsigned int u = 0; u < 9; ++u)
        rxGraph.m_xStates[u].m_uContentHash = 0x5E0u;
    rxGraph.m_xStates[9].m_uContentHash = 0; // not a sequence
    rxGraph.m_xSecondaries.PushBack({1u, 0u});
    // Secondaries name graphs by registry index, and 7 is past the two graphs here. Its hash
    // becomes 0 instead of being dropped, so the list still has the graph's own hash first and
    // then one place per secondary.
    rxGraph.m_xSecondaries.PushBack({7u, 0u});
    rxGraph.PostLoadInitialise(xRegistry);
    Tolva_AnimLayer_TargetArray const* pxTargets = rxGraph.FindSequence(0x5E0u);
    ASSERT_NE(pxTargets, nullptr);
    EXPECT_EQ(pxTargets->m_uCount, 8u);
    EXPECT_EQ(pxTargets->m_auStates[7], 7);
    EXPECT_EQ(rxGraph.FindSequence(0), nullptr);
    ASSERT_NE(rxGraph.FindSequence(rxGraph.m_xStates[10].m_uContentHash), nullptr);
    ASSERT_EQ(rxGraph.m_xLayerHashes.GetCount(), 3u);
    EXPECT_EQ(rxGraph.m_xLayerHashes[0], 0xF00u);
    EXPECT_EQ(rxGraph.m_xLayerHashes[1], 0xBA5u);
    EXPECT_EQ(rxGraph.m_xLayerHashes[2], 0u);
}
} // namespace tolva_animation_layer_graph_test
