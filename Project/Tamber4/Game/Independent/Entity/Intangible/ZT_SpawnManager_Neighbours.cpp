#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"

namespace ZT_SpawnManager_Neighbours_Local
{
namespace
{
ZT_SpawnManager_Neighbours* s_pxInstalled = nullptr;
} // namespace
} // namespace ZT_SpawnManager_Neighbours_Local

void ZT_SpawnManager_Neighbours::GetPlayers(std::vector<ZT_SpawnPlayerView>& rxOut) const
{
    rxOut.clear();
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        if (pxInfo->IsDestroyed())
            return;
        if (ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(pxInfo->GetPuppetGuid(), true))
            rxOut.push_back({pxActor->GetPosition(), pxActor->GetFacingDirection()});
    });
}

bool ZT_SpawnManager_Neighbours::FindObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    return uGuid != 999 && Tolva_Entity_System::GetWorldObjects().FindServerPhysicalObject(uGuid, rxPosition);
}

bool ZT_SpawnManager_Neighbours::BlueprintExists(unsigned int uTypeHash, unsigned int uHash) const
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uHash) != nullptr;
}

bool ZT_SpawnManager_Neighbours::IsSurvival() const { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }

void ZT_SpawnManager_Neighbours::Install(ZT_SpawnManager_Neighbours* pxNeighbours)
{
    ZT_SpawnManager_Neighbours_Local::s_pxInstalled = pxNeighbours;
}

ZT_SpawnManager_Neighbours& ZT_SpawnManager_Neighbours::Get()
{
    static ZT_SpawnManager_Neighbours s_xDefault;
    return ZT_SpawnManager_Neighbours_Local::s_pxInstalled ? *ZT_SpawnManager_Neighbours_Local::s_pxInstalled : s_xDefault;
}
