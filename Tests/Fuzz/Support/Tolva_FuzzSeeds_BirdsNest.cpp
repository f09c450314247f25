// Seeds of the birds_nest_records harness (part of tolva_fuzz_seeds): the
// records of a sphere nest and of a segment nest as they are written,
// version 0 (no preferred flag), a newer version, a segment count past the
// bytes and cut records.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void BirdsNestRecords()
{
    constexpr char const* kszHarness = "birds_nest_records";
    // No reader number goes in front here, unlike seeds that serve several readers. Byte 0 is
    // therefore the first byte of the record's version, which the patches below rely on.
    auto const Record = [](ZT_ServerEntity_BirdsNest const& rxNest)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxNest.WriteToChunkStream(xOut);
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    ZT_ServerEntity_BirdsNest xSphere(9700u);
    xSphere.GetSphere().m_xCentre = Tolva_Vector_3(1.0f, -0.5f, 2.0f);
    xSphere.GetSphere().m_fRadius = 3.0f;
    xSphere.SetPreferred(true);
    Bytes const xSphereRecord = Record(xSphere);
    Put(kszHarness, "seed_sphere", xSphereRecord);

    ZT_ServerEntity_BirdsNest xSegments(9701u);
    xSegments.SetUseSphere(false);
    xSegments.SetOccupied(true);
    xSegments.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    xSegments.AddPerchSegment(Tolva_Vector_3(0.0f, 0.0f, 4.0f), Tolva_Vector_3(0.0f, 2.0f, 4.0f));
    // Both ends are the same point, which gives a segment of zero length.
    xSegments.AddPerchSegment(Tolva_Vector_3(5.0f, 1.0f, 5.0f), Tolva_Vector_3(5.0f, 1.0f, 5.0f));
    Bytes const xSegmentRecord = Record(xSegments);
    Put(kszHarness, "seed_segments", xSegmentRecord);

    // Version 0 ends before the preferred flag, so the last byte is dropped and the version byte
    // set to 0. The two changes go together: either one alone would leave version and length at
    // odds.
    Bytes xOld(xSegmentRecord.begin(), xSegmentRecord.end() - 1);
    xOld[0] = 0;
    Put(kszHarness, "seed_segments_v0", xOld);
    Bytes xNewer = xSegmentRecord;
    // Only the version changes; the body keeps its present layout.
    xNewer[0] = 2;
    Put(kszHarness, "seed_newer", xNewer);
    Bytes xHuge = xSegmentRecord;
    // Counted back from the end: one flag byte, three segments of 24 bytes (two points of three
    // floats), then the highest byte of the count. The count of 3 becomes 0x7F000003. Adding or
    // removing a segment above means changing the 3 here.
    xHuge[xSegmentRecord.size() - 1 - 3 * 24 - 1] = 0x7F;
    Put(kszHarness, "seed_segment_count_past_bytes", xHuge);
    // Five bytes take away the flag and the last float of the third segment.
    Put(kszHarness, "seed_segments_cut", Bytes(xSegmentRecord.begin(), xSegmentRecord.end() - 5));
    Put(kszHarness, "seed_sphere_cut", Bytes(xSphereRecord.begin(), xSphereRecord.begin() + 6));
}
} // namespace Tolva_FuzzSeeds
