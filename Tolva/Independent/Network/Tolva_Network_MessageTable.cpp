/*
 * Keeps one static table of handler pointers, indexed by side and then by message identifier, plus
 * helpers that handlers use to read a payload. Register writes an entry and Find reads it back,
 * both behind the same bounds test. A handler calls HasPayload before Word or FloatWord, because
 * those two read without checking.
 */
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace Tolva_Network_MessageTable_Local
{
namespace
{
Tolva_Network_MessageTable::Handler g_apfnHandlers[2][Tolva_Network_MessageTable::kuNumIdentifiers] = {};
} // namespace
} // namespace Tolva_Network_MessageTable_Local

bool Tolva_Network_MessageTable::Register(Side eSide, unsigned short usMsgID, Handler pfnHandler)
{
    // The identifier 255 is the last that fits. The side is tested too, since it is the first
    // array index and an enum can carry other values.
    if (usMsgID >= kuNumIdentifiers || eSide > CLIENT)
    {
        Tolva_CommandConsole::Printf("Network: message %u is no engine message; its handler is not registered", unsigned(usMsgID));
        return false;
    }
    Tolva_Network_MessageTable_Local::g_apfnHandlers[eSide][usMsgID] = pfnHandler;
    return true;
}

Tolva_Network_MessageTable::Handler Tolva_Network_MessageTable::Find(Side eSide, unsigned short usMsgID)
{
    if (usMsgID >= kuNumIdentifiers || eSide > CLIENT)
        return nullptr;
    return Tolva_Network_MessageTable_Local::g_apfnHandlers[eSide][usMsgID];
}

bool Tolva_Network_MessageTable::HasPayload(Tolva_Message const* pxMessage, unsigned uNeeded)
{
    // A null payload is refused even when uNeeded is 0.
    if (pxMessage->pData && pxMessage->uDataSize >= uNeeded)
        return true;
    Tolva_CommandConsole::Printf("Network: message %u carries %u bytes, needs %u; dropped", unsigned(pxMessage->usMsgID),
                                 pxMessage->uDataSize, uNeeded);
    return false;
}

unsigned Tolva_Network_MessageTable::Word(Tolva_Message const* pxMessage, unsigned uIndex)
{
    unsigned uWord = 0;
    // The payload has no promised alignment, so the word is copied bytewise; index 2 reads bytes 8
    // to 11.
    std::memcpy(&uWord, static_cast<unsigned char const*>(pxMessage->pData) + 4 * uIndex, 4);
    return uWord;
}

float Tolva_Network_MessageTable::FloatWord(Tolva_Message const* pxMessage, unsigned uIndex)
{
    float fWord = 0.0f;
    std::memcpy(&fWord, static_cast<unsigned char const*>(pxMessage->pData) + 4 * uIndex, 4);
    return fWord;
}
