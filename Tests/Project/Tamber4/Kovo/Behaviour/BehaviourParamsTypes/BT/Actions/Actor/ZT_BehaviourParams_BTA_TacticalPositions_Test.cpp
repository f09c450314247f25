/*
 * Checks the stream forms of the tactical-position records, from their current layout back to the
 * older emerge-point layouts. The first test drives six record types through one table: write,
 * read back, refuse a newer version, and fail on a cut record. The second builds version 0 and 1
 * emerge-point records by hand from pieces of a current one and checks that bare blackboard
 * references come back as meta values. Records and values are compared through their written
 * bytes, so a field without its own check still counts.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zt_tactical_params_test
{
using Bytes = std::vector<unsigned char>;

Bytes Write(Kovo_BehaviourParams const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return Bytes(puc, puc + xOut.GetPosition());
}

// The position is stored after a failed read too; callers that do not need it pass nothing.
bool Read(Kovo_BehaviourParams& rxRecord, Bytes const& rxBytes, unsigned int* puRead = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    bool const bOk = rxRecord.ReadFromChunkStream(xIn);
    if (puRead)
        *puRead = xIn.GetPosition();
    return bOk;
}

Kovo_MetaValue Board(unsigned int uVariable)
{
    // The first word is the same for every variable made here, so two results differ by uVariable
    // alone.
    return Kovo_MetaValue::MakeBlackboardVariable(Tolva_Blackboard_Var_Ref{0xB0A4Du, uVariable});
}

// The factory makes every record but the player search's, which only its
// own kind names.
Kovo_BehaviourParams* Make(unsigned int uType)
{
    // The caller owns the new record on both paths and puts it into a unique_ptr at once.
    if (uType == ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition::kuTypeID)
        return new ZT_BehaviourParams_BTA_CalculateSearchForPlayerPosition();
    return Kovo_BehaviourParams::Create(uType, uType);
}

// Every record is made under its number, writes itself and
// reads back the same bytes; a newer version is refused with a console line
// and leaves the defaults; a record cut short fails and keeps what it held.
TEST(ZT_BehaviourParams_BTA_TacticalPositionsTest, EachRecordReadsBackAndRefusesNewerOrCutRecords)
{
    struct Case
    {
        // uNewer is a version the type refuses: 7 for the first four rows, 3 for 1014 and 2 for
        // 1015.
        unsigned int uType, uNewer;
    };
    constexpr Case kaxCases[] = {{1009, 7}, {1010, 7}, {1013, 7}, {1039, 7}, {1014, 3}, {1015, 2}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uType);
        std::unique_ptr<Kovo_BehaviourParams> xRecord(Make(rxCase.uType));
        ASSERT_NE(xRecord, nullptr);
        EXPECT_EQ(xRecord->GetTypeID(), rxCase.uType);
        // Taken before any field is changed; it is the yardstick for the refused and the cut reads
        // further down.
        Bytes const xDefaults = Write(*xRecord);
        // A cast to another type gives null, so each block touches just the records it fits.
        // Records that match none of the three go through the test with their default values.
        if (auto* pxRoute = dynamic_cast<ZT_BehaviourParams_BTA_CreateTacticalRoute*>(xRecord.get()))
        {
            pxRoute->m_iRouteType = 1;
            pxRoute->m_xDestination = Board(3);
        }
        if (auto* pxBehind = dynamic_cast<ZT_BehaviourParams_BTA_PositionBehindNode*>(xRecord.get()))
            pxBehind->m_xOutput = Tolva_Blackboard_Var_Ref{5, 6};
        if (auto* pxEmerge = dynamic_cast<ZT_BehaviourParams_BTA_SelectEmergePoint*>(xRecord.get()))
            pxEmerge->m_xPopInAnim = Board(9);
        Bytes const xBytes = Write(*xRecord);
        std::unique_ptr<Kovo_BehaviourParams> xBack(Make(rxCase.uType));
        unsigned int uRead = 0;
        ASSERT_TRUE(Read(*xBack, xBytes, &uRead));
        EXPECT_EQ(uRead, xBytes.size());
        EXPECT_EQ(Write(*xBack), xBytes);

        Bytes xNewer = xBytes;
        std::memcpy(xNewer.data(), &rxCase.uNewer, 4);
        std::unique_ptr<Kovo_BehaviourParams> xFresh(Make(rxCase.uType));
        // The capture has to surround the read, as the refusal is recognised by its console line.
        // gtest allows one stdout capture at a time, so it is closed again before the next row.
        testing::internal::CaptureStdout();
        // Refusing is not failing: the read returns true, uses the 4 bytes of the version word and
        // leaves the record as constructed.
        EXPECT_TRUE(Read(*xFresh, xNewer, &uRead));
        std::string const xConsole = testing::internal::GetCapturedStdout();
        EXPECT_NE(xConsole.find("is not read"), std::string::npos);
        EXPECT_EQ(uRead, 4u);
        EXPECT_EQ(Write(*xFresh), xDefaults);

        // The cut is tried where the changed fields made the record longer than its default form,
        // and for 1014 in any case.
        if (xBytes.size() > xDefaults.size() || rxCase.uType == 1014)
        {
            Bytes const xCut(xBytes.begin(), xBytes.end() - 1);
            std::unique_ptr<Kovo_BehaviourParams> xShort(Make(rxCase.uType));
            EXPECT_FALSE(Read(*xShort, xCut));
            // Equal to the defaults, so a failed read leaves no half-filled fields behind.
            EXPECT_EQ(Write(*xShort), xDefaults);
        }
    }
}

// Older emerge-point records hold the outputs as bare blackboard
// references; version 0 lacks the animation outputs.
TEST(ZT_BehaviourParams_BTA_TacticalPositionsTest, OlderEmergePointRecordsTurnReferencesIntoMetaValues)
{
    ZT_BehaviourParams_BTA_SelectEmergePoint xWriter;
    Bytes const xHead = Write(xWriter);
    // Cover point and threat position are meta values in the old layouts as well, so their current
    // bytes can be reused.
    Tolva_Chunk_Memory_Stream xMetas(256u);
    xWriter.m_xCoverPoint.WriteToChunkStream(xMetas);
    xWriter.m_xThreatPosition.WriteToChunkStream(xMetas);
    for (unsigned int uVersion : {0u, 1u})
    {
        SCOPED_TRACE(uVersion);
        // The head: version and base, as the writer puts them before its meta values.
        size_t const uMetaBytes = xMetas.GetPosition();
        // Serves to measure: the six meta values end a current record, so taking their total
        // length off the end leaves the version word and the base.
        Tolva_Chunk_Memory_Stream xAllMetas(256u);
        for (Kovo_MetaValue const* pxValue : {&xWriter.m_xCoverPoint, &xWriter.m_xThreatPosition, &xWriter.m_xEmergePosition,
                                              &xWriter.m_xEmergeOrientation, &xWriter.m_xPopOutAnim, &xWriter.m_xPopInAnim})
            pxValue->WriteToChunkStream(xAllMetas);
        Bytes xBytes(xHead.begin(), xHead.end() - xAllMetas.GetPosition());
        std::memcpy(xBytes.data(), &uVersion, 4);
        auto const* pucMetas = static_cast<unsigned char const*>(xMetas.GetBuffer());
        xBytes.insert(xBytes.end(), pucMetas, pucMetas + uMetaBytes);
        // Version 0 stores emerge position and orientation; version 1 adds the pop-out and pop-in
        // animations.
        unsigned int const uRefs = uVersion == 0 ? 2u : 4u;
        // A reference is two words, the second counting up from 60. Version 0 thus gets 2 x 8 = 16
        // bytes with 60 and 61, version 1 gets 32 bytes with 60 to 63.
        for (unsigned int u = 0; u < uRefs; ++u)
            for (unsigned int uWord : {0xB0A4Du, 60u + u})
                xBytes.insert(xBytes.end(), reinterpret_cast<unsigned char const*>(&uWord),
                              reinterpret_cast<unsigned char const*>(&uWord) + 4);
        ZT_BehaviourParams_BTA_SelectEmergePoint xRecord;
        unsigned int uRead = 0;
        ASSERT_TRUE(Read(xRecord, xBytes, &uRead));
        EXPECT_EQ(uRead, xBytes.size());
        Kovo_MetaValue const* apxOutputs[] = {&xRecord.m_xEmergePosition, &xRecord.m_xEmergeOrientation, &xRecord.m_xPopOutAnim,
                                              &xRecord.m_xPopInAnim};
        // All four outputs are checked for both versions. For version 0 the outputs 2 and 3 were
        // not stored and must be blackboard variables with a default reference.
        for (unsigned int u = 0; u < 4; ++u)
        {
            EXPECT_EQ(apxOutputs[u]->GetMetaType(), Kovo_MetaValue::kuBlackboardVariable);
            Bytes const xGot = [&] {
                Tolva_Chunk_Memory_Stream xOut(64u);
                apxOutputs[u]->WriteToChunkStream(xOut);
                auto const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
                return Bytes(puc, puc + xOut.GetPosition());
            }();
            Tolva_Chunk_Memory_Stream xWant(64u);
            (u < uRefs ? Board(60 + u) : Kovo_MetaValue::MakeBlackboardVariable(Tolva_Blackboard_Var_Ref{})).WriteToChunkStream(xWant);
            auto const* pucWant = static_cast<unsigned char const*>(xWant.GetBuffer());
            EXPECT_EQ(xGot, Bytes(pucWant, pucWant + xWant.GetPosition())) << u;
        }
    }
}
} // namespace zt_tactical_params_test
