// ZT_MPFlag_Neighbours' default answers from the loaded level: its
// controlled zones, the server player infos' actors, the flag pickups and
// the active traps.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MPFlag_Placement.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

namespace ZT_MPFlag_Neighbours_World_Local
{
namespace
{
constexpr unsigned int kuFlagBlueprint = Tolva_GetHashID("Flag");
// A mask for bit 2, value 4: actor flags of 6 contain it, flags of 3 do not.
constexpr unsigned int kuActorFlagIgnored = 1u << 2;
constexpr float kfTrapSquaredDistance = 9.0f;

// The output is a reference to an array of exactly three floats, so an array of another size or a
// plain pointer does not compile.
void Copy(Tolva_Vector_3 const& rxFrom, float (&afOut)[3])
{
    afOut[0] = rxFrom.x;
    afOut[1] = rxFrom.y;
    afOut[2] = rxFrom.z;
}

// GetFlags and DestroyAllFlags share this test, so the flags that are reported and the flags that
// are removed are picked by one rule. A pickup already marked destroyed can still be met in the
// list and is passed over.
bool IsLiveFlag(ZT_ServerEntity_Pickup const& rxPickup)
{
    return !rxPickup.IsDestroyed() && rxPickup.GetKind() == ZT_ServerEntity_Pickup::KIND_FLAG;
}
} // namespace
} // namespace ZT_MPFlag_Neighbours_World_Local

// Both SpawnMPFlags and RespawnMPFlags ask this first and do nothing on false.
bool ZT_MPFlag_Neighbours::IsLevelLoaded() const { return Tolva_Environment_System::s_pxCurrentEnvironment != nullptr; }

// Fills a snapshot: a later SetZoneTeam changes the zone entity but not the copies handed out
// here. Zones that are not active are copied too, with bEnabled false, and the choosers skip them.
void ZT_MPFlag_Neighbours::GetZones(std::vector<ZT_MPFlag_Zone>& raxOut) const
{
    raxOut.clear();
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_ControlledZone> xIt(ZT_ServerEntity_ControlledZone::GetList(), true);
         xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_ControlledZone const& rxZone = *xIt.GetCurrent();
        ZT_MPFlag_Zone xZone;
        xZone.uGuid = rxZone.GetGuid();
        ZT_MPFlag_Neighbours_World_Local::Copy(rxZone.GetParams().xPosition, xZone.afPosition);
        xZone.bEnabled = rxZone.IsEntityActive();
        // The zone's level data names no side flag: every zone is a front one.
        xZone.bSideFlag = false;
        // Only team 0's base is asked for. SpawnMPFlags looks this guid up among the zones to
        // place the other team's flag.
        xZone.uFlagBase = rxZone.GetFlagBaseForTeam(0);
        int const iTeam = rxZone.GetParams().iControllingTeam;
        // Teams 0 and 1 pass through and any other value becomes 2, so -1 gives 2 rather than a
        // huge unsigned number. Callers test for an owner with uTeam < 2.
        xZone.uTeam = iTeam == 0 || iTeam == 1 ? static_cast<unsigned int>(iTeam) : 2u;
        raxOut.push_back(xZone);
    }
}

// The reverse of the mapping in GetZones: 2 or more becomes kiNoTeam. A guid that finds no zone is
// ignored.
void ZT_MPFlag_Neighbours::SetZoneTeam(unsigned int uZoneGuid, unsigned int uTeam)
{
    if (ZT_ServerEntity_ControlledZone* const pxZone = ZT_ServerEntity_ControlledZone::Find(uZoneGuid))
        pxZone->SetControllingTeam(uTeam < 2 ? static_cast<int>(uTeam) : ZT_Zone::kiNoTeam);
}

void ZT_MPFlag_Neighbours::GetPlayers(std::vector<ZT_MPFlag_Player>& raxOut) const
{
    raxOut.clear();
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ServerEntity_PlayerInfo const& rxInfo = *xIt.GetCurrent();
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(rxInfo.GetPuppetGuid());
        // A player without a live actor entity has no position to measure, so it is left out
        // altogether. One whose actor still exists at zero health is listed with bAlive false, and
        // ScoreZone skips it.
        if (!pxActor || pxActor->IsDestroyed())
            continue;
        ZT_MPFlag_Player xPlayer;
        // The team comes from the player info, while position, health and flags come from the
        // actor.
        xPlayer.uTeam = rxInfo.GetMultiplayerTeam();
        ZT_MPFlag_Neighbours_World_Local::Copy(pxActor->GetPosition(), xPlayer.afPosition);
        xPlayer.bAlive = pxActor->GetHealth() > 0.0f;
        xPlayer.bIgnored = (pxActor->GetFlags() & ZT_MPFlag_Neighbours_World_Local::kuActorFlagIgnored) != 0;
        raxOut.push_back(xPlayer);
    }
}

void ZT_MPFlag_Neighbours::GetFlags(std::vector<ZT_MPFlag_Flag>& raxOut) const
{
    raxOut.clear();
    // The return inside the lambda leaves only the current pickup; the walk goes on with the next.
    ZT_ServerEntity_Pickup::GetList().ForEach([&raxOut](ZT_ServerEntity_Pickup* pxPickup) {
        if (!ZT_MPFlag_Neighbours_World_Local::IsLiveFlag(*pxPickup))
            return;
        ZT_MPFlag_Flag xFlag;
        xFlag.uTeam = pxPickup->GetTeam();
        ZT_MPFlag_Neighbours_World_Local::Copy(pxPickup->GetPosition(), xFlag.afPosition);
        // Hidden flags are reported as well; ScoreZone is what disregards them.
        xFlag.bVisible = pxPickup->IsObjectVisible();
        raxOut.push_back(xFlag);
    });
}

bool ZT_MPFlag_Neighbours::IsNearTrap(float const (&afPosition)[3]) const
{
    return ZT_SpawnSystem::IsNearTrap(Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]),
                                      ZT_MPFlag_Neighbours_World_Local::kfTrapSquaredDistance);
}

// With bAtBase false the flag's home state stays as Create left it; only true is ever written.
// RespawnMPFlag passes false, the other two spawners true.
void ZT_MPFlag_Neighbours::CreateFlag(unsigned int uTeam, float const (&afPosition)[3], unsigned int uQuantity, bool bAtBase)
{
    ZT_ServerEntity_Pickup* const pxFlag = ZT_ServerEntity_Pickup::Create(
        Tolva_Entity_System::GetCreatedByGameGuid(), Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]), Tolva_Matrix_3x3(),
        Tolva_Vector_3(), Tolva_Vector_3(), ZT_MPFlag_Neighbours_World_Local::kuFlagBlueprint, static_cast<int>(uQuantity), uTeam, false,
        true, ZT_ServerEntity_Pickup::kuNoGuid, 0, 0);
    // A failed create ends quietly, and the caller is not told that no flag was made.
    if (!pxFlag)
        return;
    pxFlag->SetFlagHolderGuid(ZT_ServerEntity_Pickup::kuNoGuid);
    if (bAtBase)
        pxFlag->SetFlagAtHome(true);
}

void ZT_MPFlag_Neighbours::DestroyAllFlags()
{
    // Collected first: destroying a pickup may change the list.
    std::vector<ZT_ServerEntity_Pickup*> axFlags;
    ZT_ServerEntity_Pickup::GetList().ForEach([&axFlags](ZT_ServerEntity_Pickup* pxPickup) {
        if (ZT_MPFlag_Neighbours_World_Local::IsLiveFlag(*pxPickup))
            axFlags.push_back(pxPickup);
    });
    // The pointers are used straight after they are gathered and not kept beyond this call.
    // Pickups of other kinds stay in the level.
    for (ZT_ServerEntity_Pickup* const pxFlag : axFlags)
        pxFlag->SetThisAndClientsAsDestroyed();
}
