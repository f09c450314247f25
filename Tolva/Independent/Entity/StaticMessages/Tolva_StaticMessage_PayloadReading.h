#pragma once
// Reading helpers shared by the static message payload records: most stored
// payloads are a u32 version followed by fields that only some versions carry.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdint>

namespace Tolva_StaticMessage_PayloadReading
{
// The guid the tools store for "no entity": the default of every payload
// field that names one.
inline constexpr uint32_t kuNoGuid = 999;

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

// The version word; for versions up to uMaxVersion, rxReadFields(reader,
// version, copy) reads into a copy of the record, which replaces the record
// when it arrived whole. Newer versions leave the record as it is. False
// when cut short.
template <class TRecord, class TReadFields>
bool ReadVersionsUpTo(Tolva_Chunk_Stream& rxStream, uint32_t uMaxVersion, TRecord& rxRecord, TReadFields const& rxReadFields)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > uMaxVersion)
        return true;
    TRecord xRead = rxRecord;
    if (!rxReadFields(xIn, uVersion, xRead) || !xIn.IsOk())
        return false;
    rxRecord = xRead;
    return true;
}
} // namespace Tolva_StaticMessage_PayloadReading
