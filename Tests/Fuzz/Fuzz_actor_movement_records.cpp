// The actor movement behaviour's save record (ZT_Behaviour_Movement::
// ReadFromChunkStream), read into a movement its actor brain owns. A record
// that reads is written back, read into a second movement and must write
// the same bytes again.
// Seeds: the records of an idle and of a requested movement as they are
// written, versions 1004 and 1007, a bare framework record and a newer
// version.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Kovo_Project_Brain xBrain;
    ZT_Behaviour_Movement xMove(xBrain);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xMove.ReadFromChunkStream(xIn))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(512u);
    xMove.WriteToChunkStream(xOut);
    ZT_Behaviour_Movement xAgain(xBrain);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain.ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(512u);
    xAgain.WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    return 0;
}
