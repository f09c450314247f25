// The player info's outside bytes: the first byte modulo 4 picks the server
// save record (read bare; a record that reads is written again and must read
// again), the client create payload (169), the client update payload (168)
// and the messages a client sends to the server half (the second byte picks
// die, place explosive, remove explosive or objective marker). A timer list
// may never pass ten and the name always ends within 33 characters.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cwchar>
#include <vector>

namespace Fuzz_player_info_records_Local
{
constexpr unsigned int kuGuid = 811u;

void Check(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

Tolva_Message MessageOf(unsigned short usID, unsigned int uSender, uint8_t const* pData, size_t uSize)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = uSender;
    xMessage.pData = const_cast<uint8_t*>(pData);
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    return xMessage;
}

void ServerRecord(uint8_t const* pData, size_t uSize)
{
    ZT_ServerEntity_PlayerInfo xInfo(kuGuid, false);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xInfo.ReadFromChunkStream(xIn))
        return;
    Check(xInfo.GetPlacedExplosiveTimerCount() <= ZT_ServerEntity_PlayerInfo::kuMaxTimers);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xInfo.WriteToChunkStream(xOut);
    ZT_ServerEntity_PlayerInfo xAgain(kuGuid + 1, false);
    Tolva_Chunk_Memory_Stream xBack(xOut.GetBuffer(), xOut.GetPosition());
    Check(xAgain.ReadFromChunkStream(xBack));
}

void ClientPayload(unsigned short usID, uint8_t const* pData, size_t uSize)
{
    ZT_ClientEntity_PlayerInfo xInfo(kuGuid + 2);
    Tolva_Message const xMessage = MessageOf(usID, kuGuid + 2, pData, uSize);
    xInfo.HandleMessage(&xMessage);
    Check(xInfo.GetPlacedExplosiveTimerCount() <= ZT_ClientEntity_PlayerInfo::kuMaxTimers);
    Check(std::wcslen(xInfo.GetName()) <= ZT_ClientEntity_PlayerInfo::kuNameChars);
    xInfo.UpdatePlacedExplosiveTimer();
}

void ServerMessage(uint8_t ucPick, uint8_t const* pData, size_t uSize)
{
    static constexpr unsigned short kausIDs[] = {0x804C, 0x8154, 0x814E, 0x8148};
    ZT_ServerEntity_PlayerInfo xInfo(kuGuid, false);
    Tolva_Message const xMessage = MessageOf(kausIDs[ucPick % 4], ucPick & 0x80 ? kuGuid : 1234u, pData, uSize);
    for (int i = 0; i < 12; ++i)
        xInfo.HandleMessage(&xMessage);
    Check(xInfo.GetPlacedExplosiveTimerCount() <= ZT_ServerEntity_PlayerInfo::kuMaxTimers);
}
} // namespace Fuzz_player_info_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_player_info_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 8192)
        return 0;
    static ZT_Player s_xLocal(kuGuid);
    ZT_Game_Core::SetLocalPlayer(&s_xLocal);
    switch (pData[0] % 4)
    {
    case 0:
        ServerRecord(pData + 1, uSize - 1);
        break;
    case 1:
        ClientPayload(ZT_Message_PlayerInfo_ClientCreate::kusMsgID, pData + 1, uSize - 1);
        break;
    case 2:
        ClientPayload(ZT_Message_PlayerInfo_ClientUpdate::kusMsgID, pData + 1, uSize - 1);
        break;
    default:
        ServerMessage(pData[1], pData + 2, uSize - 2);
        break;
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
    return 0;
}
