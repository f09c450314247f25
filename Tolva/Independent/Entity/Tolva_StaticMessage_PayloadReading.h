#pragma once
// Reading helpers shared by the static message payload records: most stored
// payloads are a u32 version followed by fields that only some versions carry.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdint>

namespace Tolva_StaticMessage_PayloadReading
{
// The version word, then (for version 0 only) the fields in order; false
// when cut short. Other versions leave the fields as they are.
template <class... TFields>
bool ReadVersionZeroFields(Tolva_Chunk_Stream& rxStream, TFields&... rxFields)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    return uVersion != 0 || (xIn.Read(rxFields) && ...);
}
} // namespace Tolva_StaticMessage_PayloadReading
