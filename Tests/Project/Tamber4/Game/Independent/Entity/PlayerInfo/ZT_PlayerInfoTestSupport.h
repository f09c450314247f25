#pragma once
// Test support for the player-info tests: a message over a test's payload,
// and whether the console printed a line holding a text.
//
// Threads: test main thread only.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <string>

namespace ZT_PlayerInfoTestSupport
{
inline Tolva_Message Message(unsigned short usID, unsigned int uSender, void* pData, unsigned int uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = uSender;
    xMessage.pData = pData;
    xMessage.uDataSize = uSize;
    return xMessage;
}

inline bool ConsoleSays(wchar_t const* wszPart)
{
    for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::StoredLines())
        if (rxLine.find(wszPart) != std::wstring::npos)
            return true;
    return false;
}
} // namespace ZT_PlayerInfoTestSupport
