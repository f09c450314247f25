#pragma once
// The round trip of a record kind that reads and writes itself through a
// chunk stream: the input read into one T (constructed from rxArgs); when
// that read succeeds its written record must read whole into a second T
// and write the same bytes again, else the harness aborts.
//
//   Tolva_FuzzRoundTrip<ZT_BehaviourParams_BTA_ChangeWeapon>(pData, uSize);
//   Tolva_FuzzRoundTrip<ZT_Behaviour_BTA_LookHandler>(pData, uSize, xBrain);
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

template <class T, class... Args>
void Tolva_FuzzRoundTrip(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    T xFirst(rxArgs...);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst.WriteToChunkStream(xOut);
    T xSecond(rxArgs...);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    if (!xSecond.ReadFromChunkStream(xBack) || xBack.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xAgain(256u);
    xSecond.WriteToChunkStream(xAgain);
    if (xAgain.GetPosition() != xOut.GetPosition() || std::memcmp(xAgain.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
