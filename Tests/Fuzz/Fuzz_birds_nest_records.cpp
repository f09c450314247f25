// The birds' nest's record reader. The input is a nest's record; one that
// reads is saved, must read again and be saved the same, and the nest it
// made is then asked for its root and four places (a record's NaN or huge
// perch must neither crash nor hang the search). Seeds: the record of a
// sphere nest and of a segment nest, version 0, a newer version, a segment
// count past the bytes, cut records.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    unsigned int uNext = 9700u;
    Tolva_FuzzSupport::RecordRoundTrip([&uNext] { return std::make_unique<ZT_ServerEntity_BirdsNest>(uNext++); }, pData, uSize);
    ZT_ServerEntity_BirdsNest xNest(9720u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xNest.ReadFromChunkStream(xIn))
        return 0;
    (void)xNest.GetRootPosition();
    std::vector<Tolva_Vector_3> xPositions;
    std::vector<Tolva_Quat> xOrientations;
    Tolva_RandomGenerator xRandom(1u, 2u);
    xNest.GeneratePositions(4, xPositions, xOrientations, xRandom);
    return 0;
}
