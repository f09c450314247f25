// The spawn messages (0x8098-0x809C) through the spawn system's handler on
// the server. Byte 0 picks the message, byte 1 the sender (this process,
// the first player's machine or an unknown one), the rest is the payload.
// Whatever the bytes, every one of the five is consumed (0x809A is not the
// handler's), and a message from a remote machine never touches the second
// player, who plays on none.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include <cstdlib>
#include <vector>

namespace Fuzz_spawn_messages_Local
{
constexpr unsigned int kuFirst = 14050;
constexpr unsigned int kuSecond = 14051;
constexpr short kiFirstMachine = 1;

class Server final : public ZT_Server_Neighbours
{
public:
    bool IsServer() const override { return true; }
    bool IsPlayerOnSendersMachine(Tolva_Message const& rxMessage, unsigned int uGuid) const override
    {
        return uGuid == kuFirst && rxMessage.sFromMachine == kiFirstMachine;
    }
};
} // namespace Fuzz_spawn_messages_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_spawn_messages_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 64)
        return 0;
    Server xServer;
    ZT_Server_Neighbours::Install(&xServer);
    Tolva_Environment_System::Initialise();
    ZT_ServerEntity_PlayerInfo* const pxFirst = ZT_ServerEntity_PlayerInfo::Create(kuFirst, 0, 2, false);
    ZT_ServerEntity_PlayerInfo* const pxSecond = ZT_ServerEntity_PlayerInfo::Create(kuSecond, 1, 2, false);
    short const asSenders[3] = {Tolva_Message::kiThisMachine, kiFirstMachine, 5};
    short const sFrom = asSenders[pData[1] % 3];
    std::vector<uint8_t> xBytes(pData + 2, pData + uSize);
    unsigned int const auTargets[3] = {kuFirst, kuSecond, 999};
    Tolva_Message xMessage;
    xMessage.usMsgID = static_cast<unsigned short>(ZT_SpawnSystem::kusMsgSpawnPlayer + pData[0] % 5);
    xMessage.uTargetGuid = auTargets[(pData[0] / 5) % 3];
    xMessage.sFromMachine = sFrom;
    xMessage.uDataSize = static_cast<unsigned int>(xBytes.size());
    xMessage.pData = xBytes.empty() ? nullptr : xBytes.data();
    bool const bHandled = ZT_SpawnSystem::MessageHandler(&xMessage);
    if (bHandled != (xMessage.usMsgID != ZT_SpawnSystem::kusMsgRevivePlayer))
        std::abort();
    if (sFrom != Tolva_Message::kiThisMachine && (pxSecond->HasSpawned() || pxSecond->GetPuppetGuid() != 999))
        std::abort();
    for (ZT_ServerEntity_PlayerInfo* pxInfo : {pxFirst, pxSecond})
    {
        delete ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid());
        delete pxInfo;
    }
    Tolva_Environment_System::Shutdown();
    ZT_Server_Neighbours::Install(nullptr);
    return 0;
}
