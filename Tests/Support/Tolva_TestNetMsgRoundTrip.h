#pragma once
// A record sent whole through the replicated type of (message, class) and
// read back into another: false when no such type is registered, its record
// size is not the record's, or the bits do not read back whole.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Recipients.h"

namespace tolva_testnetmsg
{
template <class Record>
bool RoundTripWhole(unsigned short usMsgID, unsigned short usClass, Record const& rxSent, Record& rxRead)
{
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(usMsgID, usClass);
    if (!pxType || pxType->GetRecordSize() != sizeof(Record))
        return false;
    Tolva_BitPacker xPacker(1024);
    Tolva_BitPacker* apxTo[] = {&xPacker};
    Tolva_NetMsg_Recipients xTo(apxTo, 1);
    pxType->PackWholeMessage(&rxSent, xTo);
    unsigned int uBytes = 0;
    unsigned char const* p = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(p, uBytes);
    return pxType->UnpackWholeMessage(&rxRead, xUnpacker);
}
} // namespace tolva_testnetmsg
