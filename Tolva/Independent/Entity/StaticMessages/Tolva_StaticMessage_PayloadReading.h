#pragma once
// Reading helpers shared by the static message payload records: most stored
// payloads are a u32 version followed by fields that only some versions carry.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdint>
#include <cstring>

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

// A record from the payload of a message, whose bytes are the record's (at
// least sizeof(TRecord) of them: the caller checks the size). The bytes of a
// queued, network or script message may hold any value, and a bool holding
// one other than 0 or 1 is undefined: a record with switches (bool fields)
// gives a static FromPayload that reads each switch byte as the record reader
// does (any byte but 0 is on). Every other record is copied as it stands.
template <class TRecord>
void FromPayload(void const* pPayload, TRecord& rxRecord)
{
    if constexpr (requires { TRecord::FromPayload(pPayload, rxRecord); })
        TRecord::FromPayload(pPayload, rxRecord);
    else
        std::memcpy(&rxRecord, pPayload, sizeof rxRecord);
}

// The payload's bytes into the record, then each named switch from its own
// byte: for the records' FromPayload. A switch the copy filled is written
// again before anything reads it.
//   CopyWithSwitches(pPayload, rxRecord, &Record::m_bFirst, &Record::m_bSecond);
template <class TRecord, class... TSwitches>
void CopyWithSwitches(void const* pPayload, TRecord& rxRecord, TSwitches... pmSwitches)
{
    std::memcpy(static_cast<void*>(&rxRecord), pPayload, sizeof rxRecord);
    unsigned char const* const pucPayload = static_cast<unsigned char const*>(pPayload);
    unsigned char const* const pucRecord = reinterpret_cast<unsigned char const*>(&rxRecord);
    ((rxRecord.*pmSwitches = pucPayload[reinterpret_cast<unsigned char const*>(&(rxRecord.*pmSwitches)) - pucRecord] != 0),
     ...);
}
} // namespace Tolva_StaticMessage_PayloadReading
