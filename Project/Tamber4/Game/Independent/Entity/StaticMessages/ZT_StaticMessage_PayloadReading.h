#pragma once
// Reading helpers of the game's payload records (ZT_StaticMessage_Payloads).
//
// Threads: those of the registry's readers.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace ZT_StaticMessage_PayloadReading
{
inline constexpr uint32_t kuNoGuid = 999;

// The version word, then rxRead(reader, version, copy) reads the fields that
// version stores into a copy of the record, which replaces the record once
// it arrived whole. False when cut short, or when rxRead answers false
// (a stored count that cannot be right).
template <class T, class F>
bool ReadPayload(Tolva_Chunk_Stream& rxStream, T& rxRecord, F const& rxRead)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    T xRead = rxRecord;
    bool bSound = true;
    if constexpr (std::is_same_v<decltype(rxRead(xIn, uVersion, xRead)), bool>)
        bSound = rxRead(xIn, uVersion, xRead);
    else
        rxRead(xIn, uVersion, xRead);
    if (!bSound || !xIn.IsOk())
        return false;
    rxRecord = xRead;
    return true;
}

template <class T>
void Zero(T& rxRecord)
{
    std::memset(static_cast<void*>(&rxRecord), 0, sizeof rxRecord);
}

inline uint8_t Byte(bool b) { return b ? 1 : 0; }
} // namespace ZT_StaticMessage_PayloadReading
