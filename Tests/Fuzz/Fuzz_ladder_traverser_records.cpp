// The ladder traverser's saved state (ZT_LinkTraverser_Ladder::
// ReadFromChunkStream), read into the ladder of an actor movement. A record
// that reads is written back, read into a second ladder and must write the
// same bytes again.
// Seeds: a version 2 record of a climb, one of a settling ladder, version 0
// and 1 records, and a newer version.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Kovo_Project_Brain xBrain;
    ZT_Behaviour_Movement xMove(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xMove.GetLadderTraverser().ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(128u);
    xMove.GetLadderTraverser().WriteToChunkStream(xOut);
    ZT_Behaviour_Movement xAgain(xBrain);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.GetLadderTraverser().ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(128u);
    xAgain.GetLadderTraverser().WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
