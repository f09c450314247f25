// The framework decorators' save records (each decorator's
// ReadFromChunkStream): the first u32 names the decorator type, the rest is
// its record, read into a node the framework brain builds. A record that
// reads is written back, read into a second node and must write the same
// bytes again.
// Seeds: a timer's record with its time run and duration as the node writes
// it, an older timer record (the tree-node record alone), a timer record
// whose time run is not finite, one of a newer marker, one cut inside its
// times, and a loop's record.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 65536)
        return 0;
    unsigned int uType = 0;
    std::memcpy(&uType, pData, 4);
    if (uType < Kovo_Behaviour_BTD_Base::kuTypeID || uType >= Kovo_Behaviour_BTD_Base::kuTypeID + 100)
        return 0;
    Kovo_Brain xBrain;
    Kovo_Behaviour* pxNode = xBrain.CreateBehaviour(uType);
    if (!pxNode)
        return 0;
    if (!pxNode->IsBaseOrDerivativeOf(Kovo_Behaviour_BTD_Base::kuTypeID))
    {
        xBrain.DestroyBehaviour(pxNode);
        return 0;
    }
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 4), static_cast<unsigned int>(uSize - 4));
    if (!pxNode->ReadFromChunkStream(xIn))
    {
        xBrain.DestroyBehaviour(pxNode);
        return 0;
    }
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxNode->WriteToChunkStream(xOut);
    Kovo_Behaviour* pxAgain = xBrain.CreateBehaviour(uType);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!pxAgain || !pxAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    pxAgain->WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
    xBrain.DestroyBehaviour(pxAgain);
    xBrain.DestroyBehaviour(pxNode);
    return 0;
}
