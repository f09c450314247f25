/*
 * Checks the emerge test data of a cover point: a grid of two-byte cells per emerge point, looked
 * up by direction. Prepare fills a cover point with cells whose values encode their own place, and
 * Answer turns a lookup back into that place, so a wrong slice, segment or emerge point shows as a
 * wrong number. Record and Read pass the same cover point through a memory stream for the round
 * trip, old version and damage tests. The last test also sends records through the level's chunk
 * path, which it sets up and tears down around the calls.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tolva_coverpoint_coverdata_test
{
constexpr unsigned int kuSlices = 8;
constexpr unsigned int kuSegments = 3;

// Cells that name themselves: a = 100 e + 10 s + g, b = a + 1.
std::vector<unsigned char> Cells(unsigned int uEmergePoints)
{
    std::vector<unsigned char> xCells;
    for (unsigned int e = 0; e < uEmergePoints; ++e)
        for (unsigned int s = 0; s < kuSlices; ++s)
            for (unsigned int g = 0; g < kuSegments; ++g)
            {
                // The emerge point is the outermost index, then the slice, then the segment. Point
                // 1, slice 2, segment 1 is cell (8 + 2) * 3 + 1 = 31, so bytes 62 and 63 hold 121
                // and 122. Two emerge points peak at 173; a third would pass 255 and wrap, and
                // cells would no longer be unique.
                xCells.push_back(static_cast<unsigned char>(100 * e + 10 * s + g));
                xCells.push_back(static_cast<unsigned char>(100 * e + 10 * s + g + 1));
            }
    return xCells;
}

// A cover point at (1, 0, 2) with two emerge points and the cells above.
void Prepare(Tolva_ServerNode_Coverpoint& rxCover)
{
    rxCover.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 2.0f));
    Tolva_Vector_3 const axAt[2] = {Tolva_Vector_3(0.0f, 0.0f, 2.0f), Tolva_Vector_3(2.0f, 0.0f, 2.0f)};
    Tolva_Vector_3 const axAngles[2] = {Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.5f, 0.0f)};
    // The emerge points go in before the cells, because the byte count SetCoverData accepts
    // depends on their number: 2 * 8 * 3 * 2 = 96. ASSERT_TRUE leaves only Prepare when it fails;
    // the calling test carries on.
    ASSERT_TRUE(rxCover.SetEmergePoints(axAt, axAngles, 2));
    std::vector<unsigned char> const xCells = Cells(2);
    ASSERT_TRUE(rxCover.SetCoverData(kuSlices, kuSegments, xCells.data(), static_cast<unsigned int>(xCells.size())));
}

std::vector<unsigned char> Record(Tolva_ServerNode_Coverpoint const& rxCover)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxCover.WriteToChunkStream(xOut);
    // Copies only the bytes written so far, up to the stream's position, and does so before the
    // local stream and its buffer go away.
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Tolva_ServerNode_Coverpoint& rxCover, std::vector<unsigned char> const& rxBytes)
{
    Tolva_Chunk_Memory_Stream xIn(rxBytes.data(), static_cast<unsigned int>(rxBytes.size()));
    return rxCover.ReadFromChunkStream(xIn);
}

// Returns a for a cell whose b is a + 1, 0 when both bytes are 0, and -1 for any other pair. Cell
// 0 (a = 0, b = 1) also returns 0, so a caller that must tell it from "no cell" has to look at the
// bytes itself.
int Answer(Tolva_ServerNode_Coverpoint const& rxCover, unsigned int uIndex, Tolva_Vector_3 const& xDirection)
{
    // Both start at 0xEE, so a lookup that leaves them untouched yields -1 and is not mistaken for
    // "no cell".
    unsigned char ucA = 0xEE, ucB = 0xEE;
    rxCover.EmergePointTestFunction(uIndex, xDirection, ucA, ucB);
    return ucA == 0 && ucB == 0 ? 0 : (ucB == ucA + 1 ? ucA : -1);
}

// Overwrites four bytes in place, in host byte order; memcpy because the offset need not be
// aligned. The caller keeps uOffset + 4 within the vector.
void Put(std::vector<unsigned char>& rxBytes, size_t uOffset, unsigned int uValue) { std::memcpy(rxBytes.data() + uOffset, &uValue, 4); }

bool AnyMessage(Tolva_Message const*) { return true; }
} // namespace tolva_coverpoint_coverdata_test

// Slices turn from +x towards +z, slice 0 centred on +x; segments rise from
// -y (up in a level) to +y. The answer names the cell: 100 e + 10 s + g.
TEST(AICoverData, EmergeTestAnswersBySliceAndSegment)
{
    using namespace tolva_coverpoint_coverdata_test;
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8400u);
    Prepare(xCover);
    EXPECT_EQ(xCover.GetCoverDataNumSlices(), kuSlices);
    EXPECT_EQ(xCover.GetCoverDataNumSegments(), kuSegments);
    EXPECT_NE(xCover.GetFlags() & Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData, 0u);
    // Eight slices are 45 degrees each, and slice 0 is centred on +x, so it ends at 22.5 degrees.
    // The cases step 0.01 radians to either side and stay clear of rounding on the edge itself.
    float const fEdge = 22.5f * 3.14159265f / 180.0f; // between slices 0 and 1
    struct Case
    {
        char const* szName;
        unsigned int uIndex;
        Tolva_Vector_3 xDirection;
        // For example, -z lies 270 degrees round, slice 270 / 45 = 6, and a level direction is
        // segment 1, hence 61, or 161 for emerge point 1. A z of -0.0 along -x turns an atan2
        // angle from +pi to -pi, yet must stay in slice 4.
        int iCell; // 0: no cell
    } const axCases[] = {
        {"+x, level", 0, Tolva_Vector_3(1, 0, 0), 1},
        {"+z", 0, Tolva_Vector_3(0, 0, 1), 21},
        {"-x", 0, Tolva_Vector_3(-1, 0, 0), 41},
        {"-x from below the axis", 0, Tolva_Vector_3(-1, 0, -0.0f), 41},
        {"-z", 0, Tolva_Vector_3(0, 0, -1), 61},
        {"half way to +z", 0, Tolva_Vector_3(1, 0, 1), 11},
        {"just short of slice 1", 0, Tolva_Vector_3(std::cos(fEdge - 0.01f), 0, std::sin(fEdge - 0.01f)), 1},
        {"just into slice 1", 0, Tolva_Vector_3(std::cos(fEdge + 0.01f), 0, std::sin(fEdge + 0.01f)), 11},
        {"just short of +x from -z", 0, Tolva_Vector_3(1, 0, -0.1f), 1},
        {"length does not matter", 0, Tolva_Vector_3(0, 0, 40), 21},
        {"up (-y)", 0, Tolva_Vector_3(0, -1, 0), 0 + 0},
        {"steeply up along +z", 0, Tolva_Vector_3(0, -2, 1), 20},
        {"down (+y)", 0, Tolva_Vector_3(0, 1, 0), 2},
        {"gently down along -x", 0, Tolva_Vector_3(-1, 0.2f, 0), 41},
        {"the second emerge point", 1, Tolva_Vector_3(0, 0, -1), 161},
        {"past the emerge points", 2, Tolva_Vector_3(1, 0, 0), 0},
        {"no length", 0, Tolva_Vector_3(0, 0, 0), 0},
        {"not a number", 0, Tolva_Vector_3(NAN, 0, 1), 0},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Answer(xCover, rxCase.uIndex, rxCase.xDirection), rxCase.iCell) << rxCase.szName;
    // Straight up, slice 0 and segment 0: a = 0 and b = 1.
    unsigned char ucA = 9, ucB = 9;
    // Answer gives 0 here as well as for "no cell", so the bytes are checked directly. The 9s
    // match neither expected value, which shows that both were written.
    xCover.EmergePointTestFunction(0, Tolva_Vector_3(0, -1, 0), ucA, ucB);
    EXPECT_EQ(ucA, 0);
    EXPECT_EQ(ucB, 1);

    // Counts that do not fit are refused and keep the data; the flags cannot
    // claim data, and another number of emerge points drops it.
    std::vector<unsigned char> const xCells = Cells(2);
    // A byte count of 0 agrees with zero slices, so the slice count itself has to be refused.
    EXPECT_FALSE(xCover.SetCoverData(0, kuSegments, xCells.data(), 0));
    // The byte count fits 65 slices (2 * 65 * 1 * 2 = 260), so only the limit on slices can refuse
    // it. That must happen before cells are read, since xCells holds 96 bytes.
    EXPECT_FALSE(xCover.SetCoverData(65, 1, xCells.data(), 2 * 65 * 2));
    EXPECT_FALSE(xCover.SetCoverData(kuSlices, 17, xCells.data(), static_cast<unsigned int>(xCells.size())));
    EXPECT_FALSE(xCover.SetCoverData(kuSlices, kuSegments, xCells.data(), static_cast<unsigned int>(xCells.size()) - 2));
    EXPECT_EQ(Answer(xCover, 1, Tolva_Vector_3(0, 0, 1)), 121);
    xCover.SetFlags(xCover.GetFlags() & ~Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData);
    EXPECT_EQ(Answer(xCover, 1, Tolva_Vector_3(0, 0, 1)), 121);
    Tolva_Vector_3 const xOne[1] = {Tolva_Vector_3(0, 0, 2)};
    // With one emerge point the grid would need 48 bytes, not 96, so the old cells no longer fit.
    ASSERT_TRUE(xCover.SetEmergePoints(xOne, xOne, 1));
    EXPECT_EQ(xCover.GetFlags() & Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData, 0u);
    EXPECT_EQ(xCover.GetCoverDataNumSlices(), 0u);
    EXPECT_EQ(Answer(xCover, 0, Tolva_Vector_3(1, 0, 0)), 0);
    xCover.SetFlags(xCover.GetFlags() | Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData);
    EXPECT_EQ(xCover.GetFlags() & Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData, 0u);
}

// The data goes out and comes back with the record; a version 0 record
// (no data, even with bit 3 set) reads without it.
TEST(AICoverData, RecordsRoundTripAndOldVersionsReadWithout)
{
    using namespace tolva_coverpoint_coverdata_test;
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8410u);
    Prepare(xCover);
    std::vector<unsigned char> const xRecord = Record(xCover);
    Tolva_ServerNode_Coverpoint xRead(Tolva_ServerNode_Coverpoint::kusClassID, 8411u);
    ASSERT_TRUE(Read(xRead, xRecord));
    EXPECT_EQ(xRead.GetFlags(), xCover.GetFlags());
    EXPECT_EQ(xRead.GetCoverDataNumSlices(), kuSlices);
    EXPECT_EQ(Answer(xRead, 1, Tolva_Vector_3(1, 0, 1)), 111);
    // Writing the copy again must give identical bytes, which also covers fields that have no
    // check of their own here.
    EXPECT_EQ(Record(xRead), xRecord);

    // Version 0: the own part is version, flags and the emerge points.
    Tolva_ServerNode_Coverpoint xPlain(Tolva_ServerNode_Coverpoint::kusClassID, 8412u);
    Prepare(xPlain);
    xPlain.ClearCoverData();
    std::vector<unsigned char> xOld = Record(xPlain);
    // The own part is counted back from the end, so the length of what precedes it need not be
    // known: 8 bytes of version and flags, then 24 per emerge point, 56 in all. This holds only
    // because the cover data was cleared first.
    size_t const uOwn = xOld.size() - 8 - 2 * 24;
    Put(xOld, uOwn, 0);
    Put(xOld, uOwn + 4, xPlain.GetFlags() | Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData);
    Tolva_ServerNode_Coverpoint xOldRead(Tolva_ServerNode_Coverpoint::kusClassID, 8413u);
    ASSERT_TRUE(Read(xOldRead, xOld));
    EXPECT_EQ(xOldRead.GetNumEmergePoints(), 2u);
    EXPECT_EQ(xOldRead.GetFlags() & Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData, 0u);
    EXPECT_EQ(xOldRead.GetCoverDataNumSegments(), 0u);
    EXPECT_EQ(Answer(xOldRead, 0, Tolva_Vector_3(1, 0, 0)), 0);
}

// Damaged data refuses the record, and the cover point keeps what it had;
// placed in a level, that cover point is not made and the next one is.
TEST(AICoverData, DamagedDataIsRefusedAndTheLevelGoesOn)
{
    using namespace tolva_coverpoint_coverdata_test;
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, 8420u);
    Prepare(xCover);
    std::vector<unsigned char> const xRecord = Record(xCover);
    // The header is four words: version, slices at +4, segments at +8 and byte count at +12. With
    // 96 bytes of cells behind it, it starts 112 bytes before the end.
    size_t const uData = xRecord.size() - 16 - 2 * kuSlices * kuSegments * 2; // the data's header
    struct Case
    {
        char const* szName;
        size_t uOffset;
        unsigned int uValue;
        // When not 0, this many bytes are dropped from the end and nothing is patched. 1 loses
        // half of the last cell; 96 + 2 leaves 14 of the header's 16 bytes.
        size_t uCut;
    } const axCases[] = {
        {"unknown data version", uData, 1, 0},
        {"no slices", uData + 4, 0, 0},
        {"too many slices", uData + 4, 65, 0},
        {"too many segments", uData + 8, 17, 0},
        {"byte count not the counts'", uData + 12, 2 * kuSlices * kuSegments * 2 - 2, 0},
        {"byte count past the record", uData + 12, 0x40000000u, 0},
        {"cells cut short", uData, 0, 1},
        {"header cut short", uData, 0, 2 * kuSlices * kuSegments * 2 + 2},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<unsigned char> xBad(xRecord.begin(), xRecord.end() - static_cast<long>(rxCase.uCut));
        if (rxCase.uCut == 0)
            Put(xBad, rxCase.uOffset, rxCase.uValue);
        Tolva_ServerNode_Coverpoint xKept(Tolva_ServerNode_Coverpoint::kusClassID, 8421u);
        Prepare(xKept);
        // Starting without cover data means that any slices seen after the failed read could only
        // come from the bad record.
        xKept.ClearCoverData();
        EXPECT_FALSE(Read(xKept, xBad)) << rxCase.szName;
        EXPECT_EQ(xKept.GetCoverDataNumSlices(), 0u) << rxCase.szName;
        EXPECT_EQ(xKept.GetEmergePointOrientation(1).y, 0.5f) << rxCase.szName;
    }

    Tolva_EntityClass_Registry::Initialise();
    Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Tolva_Chunk_Entity::kuID;
    xHeader.m_iVersion = Tolva_Chunk_Entity::kiVersion;
    xHeader.m_uFlags = Tolva_Chunk_Entity::kuFlagNoClientHalf;
    xHeader.m_auExtraWords[1] = Tolva_ServerNode_Coverpoint::kusClassID;
    std::vector<unsigned char> xPast = xRecord;
    Put(xPast, uData + 12, 0x40000000u);
    // The damaged record goes first, so finding 8431 afterwards shows that a refusal does not stop
    // the entities behind it.
    for (unsigned int const uGuid : {8430u, 8431u})
    {
        std::vector<unsigned char> const& rxBytes = uGuid == 8430u ? xPast : xRecord;
        xHeader.m_auExtraWords[0] = uGuid;
        // The chunk's size includes the entity header, while Process is given the record bytes and
        // their length alone.
        xHeader.m_uSize = Tolva_Chunk_Entity::kuHeaderSize + static_cast<unsigned int>(rxBytes.size());
        Tolva_Chunk_Entity::Process(xHeader, reinterpret_cast<char const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    }
    EXPECT_EQ(Tolva_ServerNode_Coverpoint::FindCoverpoint(8430u), nullptr);
    Tolva_ServerNode_Coverpoint const* pxMade = Tolva_ServerNode_Coverpoint::FindCoverpoint(8431u);
    ASSERT_NE(pxMade, nullptr);
    EXPECT_EQ(Answer(*pxMade, 0, Tolva_Vector_3(0, 0, -1)), 61);
    // The entity sits in a static list that outlives the test, so it is deleted here, while the
    // registry and the message handler are still in place.
    delete Tolva_Entity_Server::s_xList.FindEntity(8431u, false);
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    Tolva_EntityClass_Registry::Reset();
}
