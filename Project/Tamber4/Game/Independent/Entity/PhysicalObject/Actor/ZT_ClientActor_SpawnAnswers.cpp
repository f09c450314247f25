// The spawn system's answers to the client actor's respawn command: the
// local player's server actor (the puppet of its server player info) gives
// the nearest spawn location and its facing, and the spawn system spawns the
// local player there.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

namespace ZT_ClientActor_SpawnAnswers_Local
{
namespace
{
ZT_ServerEntity_Actor const* LocalPlayersServerActor()
{
    if (!ZT_Game_Core::GetLocalPlayer())
        return nullptr;
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(ZT_Game_Core::GetPlayerGuid());
    return pxInfo ? ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
}
} // namespace
} // namespace ZT_ClientActor_SpawnAnswers_Local

bool ZT_ClientActor_PresentationNeighbours::GetNearestSpawnLocation(Tolva_Vector_3& rxOut)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ClientActor_SpawnAnswers_Local::LocalPlayersServerActor();
    Tolva_AI_NavVertex const* const pxVertex = pxActor ? pxActor->GetNearestSpawnLocation(true) : nullptr;
    if (!pxVertex)
        return false;
    rxOut = Tolva_Vector_3(pxVertex->m_afPosition[0], pxVertex->m_afPosition[1], pxVertex->m_afPosition[2]);
    return true;
}

void ZT_ClientActor_PresentationNeighbours::SpawnLocalPlayer(Tolva_Vector_3 const& xPosition)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ClientActor_SpawnAnswers_Local::LocalPlayersServerActor();
    if (!pxActor)
        return;
    ZT_SpawnSystem::SpawnPlayer(ZT_Game_Core::GetPlayerGuid(), true, false, xPosition, pxActor->GetOrientation());
}
