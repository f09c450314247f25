#pragma once
// The payload of a static message as the level-logic entities take it: the
// message's bytes are the payload record itself (see
// Tolva_StaticMessage_TriggerPayloads.h). A payload shorter than the record
// is refused with a console line, so no handler reads past it; switches are
// read as the record reader reads them (any byte but 0 is on).
//
// Threads: main thread.
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <type_traits>

namespace Tolva_TriggerMessagePayload
{
template <class T>
bool Read(Tolva_Message const& rxMessage, T& rxOut, char const* szReceiver)
{
    static_assert(std::is_trivially_copyable_v<T>, "payloads are plain records");
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof(T))
    {
        Tolva_CommandConsole::Printf("%s %u: message %u carries %u payload bytes, %u needed; ignored", szReceiver,
                                     rxMessage.uTargetGuid, static_cast<unsigned>(rxMessage.usMsgID), rxMessage.uDataSize,
                                     static_cast<unsigned>(sizeof(T)));
        return false;
    }
    Tolva_StaticMessage_PayloadReading::FromPayload(rxMessage.pData, rxOut);
    return true;
}

// A time in seconds that a timer may take: a NaN or infinite one would stall
// the timer for good (every comparison with it is false), so it is refused
// with a console line.
inline bool IsUsableTime(float fSeconds, Tolva_Message const& rxMessage, char const* szReceiver)
{
    if (std::isfinite(fSeconds))
        return true;
    Tolva_CommandConsole::Printf("%s %u: message %u carries a time that is not a number; ignored", szReceiver,
                                 rxMessage.uTargetGuid, static_cast<unsigned>(rxMessage.usMsgID));
    return false;
}
} // namespace Tolva_TriggerMessagePayload
