/*
 * Answers the spawn manager's questions by turning guids into live entities, and carries out the
 * spawns it orders. Containers and players are copied into plain views, so the manager holds
 * values and guids rather than entity pointers, and each later call looks its guid up again. A
 * spawn runs from a container to one of its points, then through SpawnFromPoint to a new guid,
 * which PrepareSpawnedActor can place in a squad made by CreateSquad. The one piece of shared
 * state is the installed pointer that Get consults.
 */
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"

#include <algorithm>

namespace ZT_SpawnManager_Neighbours_Local
{
namespace
{
// Not owned here: nothing in this code deletes it, and null means that Get answers with its own
// default object.
ZT_SpawnManager_Neighbours* s_pxInstalled = nullptr;

// The view is a snapshot: later changes to the container do not reach it, so a caller that needs
// fresh values must ask again.
ZT_SpawnContainerView ViewOf(ZT_ServerEntity_SpawnPointContainer const& rxContainer)
{
    ZT_SpawnContainerView xView;
    xView.uGuid = rxContainer.GetGuid();
    xView.xPosition = rxContainer.GetPosition();
    xView.bActive = rxContainer.IsEntityActive();
    xView.bHasVehicleSpawnPoints = rxContainer.HasVehicleSpawn();
    xView.bNotInPlayerView = rxContainer.IsNotInPlayerView();
    xView.bKeepDistance = rxContainer.KeepsDistance();
    xView.fDistance = rxContainer.GetDistance();
    xView.bFallback = rxContainer.IsFallback();
    return xView;
}

ZT_ServerEntity_SpawnPointContainer const* FindLiveContainer(unsigned int uGuid)
{
    return ZT_ServerEntity_SpawnPointContainer::GetList().FindEntity(uGuid, true);
}
} // namespace
} // namespace ZT_SpawnManager_Neighbours_Local

void ZT_SpawnManager_Neighbours::GetPlayers(std::vector<ZT_SpawnPlayerView>& rxOut) const
{
    rxOut.clear();
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        // A player info gives no view when it is destroyed or when its puppet guid finds no server
        // actor, so the result can be shorter than the list of players, or empty.
        if (pxInfo->IsDestroyed())
            return;
        if (ZT_ServerEntity_Actor const* pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(pxInfo->GetPuppetGuid(), true))
            rxOut.push_back({pxActor->GetPosition(), pxActor->GetFacingDirection()});
    });
}

void ZT_SpawnManager_Neighbours::GetContainers(std::vector<ZT_SpawnContainerView>& rxOut) const
{
    rxOut.clear();
    ZT_ServerEntity_SpawnPointContainer::GetList().ForEach([&](ZT_ServerEntity_SpawnPointContainer* pxContainer) {
        if (!pxContainer->IsDestroyed())
            rxOut.push_back(ZT_SpawnManager_Neighbours_Local::ViewOf(*pxContainer));
    });
    // The sort makes the result independent of the entity list's own order: containers 12, 5 and 9
    // come out as 5, 9, 12.
    std::sort(rxOut.begin(), rxOut.end(), [](ZT_SpawnContainerView const& rxA, ZT_SpawnContainerView const& rxB) { return rxA.uGuid < rxB.uGuid; });
}

bool ZT_SpawnManager_Neighbours::FindContainer(unsigned int uGuid, ZT_SpawnContainerView& rxOut) const
{
    ZT_ServerEntity_SpawnPointContainer const* const pxContainer = ZT_SpawnManager_Neighbours_Local::FindLiveContainer(uGuid);
    // rxOut keeps its old contents when the guid finds no container.
    if (pxContainer)
        rxOut = ZT_SpawnManager_Neighbours_Local::ViewOf(*pxContainer);
    return pxContainer != nullptr;
}

bool ZT_SpawnManager_Neighbours::GetVehicleSpawnPoint(unsigned int uContainer, unsigned int uSpawned, unsigned int uNearGuid,
                                                      unsigned int& ruPoint, unsigned int& ruNode)
{
    ZT_ServerEntity_SpawnPointContainer const* const pxContainer = ZT_SpawnManager_Neighbours_Local::FindLiveContainer(uContainer);
    // Set before the lookup, so the node reads as none when the container is missing. ruPoint gets
    // no such reset and keeps the caller's value on failure.
    ruNode = ZT_ServerEntity_Squad::kuNoGuid;
    ZT_ServerNode_SpawnPoint const* const pxPoint = pxContainer ? pxContainer->GetVehicleSpawnPoint(uSpawned, uNearGuid, ruNode) : nullptr;
    if (pxPoint)
        ruPoint = pxPoint->GetGuid();
    return pxPoint != nullptr;
}

// Unlike the vehicle call, this one takes no near object and reports no node. ruPoint is written
// only on success.
bool ZT_SpawnManager_Neighbours::GetInfantrySpawnPoint(unsigned int uContainer, unsigned int uSpawned, unsigned int& ruPoint)
{
    ZT_ServerEntity_SpawnPointContainer const* const pxContainer = ZT_SpawnManager_Neighbours_Local::FindLiveContainer(uContainer);
    ZT_ServerNode_SpawnPoint const* const pxPoint = pxContainer ? pxContainer->GetInfantrySpawnPoint(uSpawned) : nullptr;
    if (pxPoint)
        ruPoint = pxPoint->GetGuid();
    return pxPoint != nullptr;
}

unsigned int ZT_SpawnManager_Neighbours::SpawnFromPoint(unsigned int uPoint, unsigned int uTypeHash, unsigned int uHash)
{
    // Each step runs only if the one before found something, so a missing point, an unknown
    // blueprint and a refused spawn all end in the same kuNoGuid, and the caller cannot tell them
    // apart.
    ZT_ServerNode_SpawnPoint* const pxPoint = ZT_ServerNode_SpawnPoint::GetList().FindEntity(uPoint, true);
    Tolva_Blueprint const* const pxBlueprint = pxPoint ? Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uHash) : nullptr;
    Tolva_Entity_Server const* const pxSpawned = pxBlueprint ? pxPoint->SpawnFromManager(pxBlueprint, uTypeHash) : nullptr;
    return pxSpawned ? pxSpawned->GetGuid() : ZT_ServerEntity_Squad::kuNoGuid;
}

bool ZT_SpawnManager_Neighbours::FindObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const
{
    // 999 stands for no object, and the test comes first so that the world objects are not
    // searched for it.
    return uGuid != 999 && Tolva_Entity_System::GetWorldObjects().FindServerPhysicalObject(uGuid, rxPosition);
}

bool ZT_SpawnManager_Neighbours::BlueprintExists(unsigned int uTypeHash, unsigned int uHash) const
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uHash) != nullptr;
}

unsigned int ZT_SpawnManager_Neighbours::CreateSquad()
{
    // Built with no guid, the squad takes the next run-time guid.
    auto* const pxSquad = static_cast<ZT_ServerEntity_Squad*>(ZT_ServerEntity_Squad::Create(ZT_ServerEntity_Squad::kuNoGuid));
    if (!pxSquad)
        return ZT_ServerEntity_Squad::kuNoGuid;
    pxSquad->SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
    pxSquad->PostLoadInitialise();
    // The flag is added with an OR after the post-load step, so whatever flags the squad holds by
    // then are kept.
    pxSquad->SetFlags(pxSquad->GetFlags() | ZT_ServerEntity_Squad::kuFlagDesignerSwitch);
    return pxSquad->GetGuid();
}

void ZT_SpawnManager_Neighbours::PrepareSpawnedActor(unsigned int uActor, unsigned int uSquad, bool bPassenger)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActor);
    if (!pxActor)
        return;
    // The squad guid is set before the post-load step, while the request to join comes after it,
    // once the actor is initialised. If uSquad finds no squad, the actor still keeps the guid and
    // is still initialised, and only the request is left out.
    pxActor->SetSquadGuid(uSquad);
    // The brain is fetched for passengers only; other actors keep their initial gamescene and go
    // straight on to the post-load step.
    if (Kovo_Project_Brain* const pxBrain = bPassenger ? pxActor->GetProjectBrain() : nullptr)
    {
        pxBrain->SetInitialGamesceneGuid(Kovo_Brain::kuNoGamescene);
        pxBrain->SetGamesceneOption(false);
    }
    pxActor->PostLoadInitialise();
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_ServerEntity_Squad::FindSquad(uSquad))
        pxSquad->RequestMember(uActor);
}

void ZT_SpawnManager_Neighbours::SendToAxisTeamBrain(Tolva_Message const* pxMessage)
{
    // A null message is dropped here, as is any message while there is no Axis brain.
    if (ZT_Brain_Team* const pxBrain = ZT_Brain_Team::GetAxisBrain(); pxBrain && pxMessage)
        pxBrain->DoHandleMessage(pxMessage);
}

bool ZT_SpawnManager_Neighbours::IsSurvival() const { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }

void ZT_SpawnManager_Neighbours::Install(ZT_SpawnManager_Neighbours* pxNeighbours)
{
    // Only the pointer is stored, so the installed object must outlive its use, or Install must be
    // called with null before it is destroyed.
    ZT_SpawnManager_Neighbours_Local::s_pxInstalled = pxNeighbours;
}

ZT_SpawnManager_Neighbours& ZT_SpawnManager_Neighbours::Get()
{
    // Built on the first call and kept until the program ends, so a reference to the default stays
    // valid.
    static ZT_SpawnManager_Neighbours s_xDefault;
    return ZT_SpawnManager_Neighbours_Local::s_pxInstalled ? *ZT_SpawnManager_Neighbours_Local::s_pxInstalled : s_xDefault;
}
