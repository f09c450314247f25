#pragma once
// The round trip a record harness makes of its input: a record that reads
// is written back, read into a second object (which must take exactly the
// written bytes) and must write the same bytes again; anything else aborts.
//
//   Tolva_FuzzRecordRoundTrip::Run<ZT_Behaviour_BTA_SquadSearch>(pData, uSize, rxBrain);
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tolva_FuzzRecordRoundTrip
{
template <class T, class... Args>
void Run(uint8_t const* pData, size_t uSize, Args&... rxArgs)
{
    auto pxFirst = std::make_unique<T>(rxArgs...);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!pxFirst->ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxFirst->WriteToChunkStream(xOut);
    auto pxAgain = std::make_unique<T>(rxArgs...);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!pxAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    pxAgain->WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_FuzzRecordRoundTrip
