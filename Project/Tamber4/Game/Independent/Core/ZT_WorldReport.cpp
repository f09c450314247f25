#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_WorldReport_Knowledge.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_EnemySniperSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_SampleCommand.h"
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_ShrapnelKill.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowVIP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MountTurret.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTriggerReport.h"
#include "Project/Tamber4/Game/Independent/Audio/ZT_MusicReport.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_VehicleCollisions.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_WildlifeReport.h"
#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_NatureReport.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetStance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Managers/ZT_Behaviour_BTM_Cover.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PassiveSniping.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_SceneryShooting.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SpawnManager/ZT_Behaviour_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadValidateLKP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationDefend.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_TriggerReport.h"
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_SampleCommand.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_SampleCommand.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Report.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Report.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Ladder_Report.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_MenuReport.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Animal.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Placeable.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Throwable.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_FrameStages.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FrameStats.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ZT_WorldReport_Local
{
namespace
{
using Body = Tolva_Physics_RigidBodyInstance;

// The throws and placements counted up to the last second's line.
unsigned int s_uLastThrows = 0;
// The radial menu's openings up to the last line that told of them.
unsigned int s_uLastRadialOpenings = 0;
unsigned int s_uLastPropertyReads = 0;
unsigned int s_uLastProjectilesTriggered = 0;
unsigned int s_uLastProjectileBlasts = 0;
unsigned int s_uLastTrapExplosions = 0;
unsigned int s_uLastPlacements = 0;
// AI sounds registered and heard up to the last second's line.
unsigned int s_uLastSoundsRegistered = 0;
// The soldiers' bursts up to the last second's line.
unsigned int s_uLastBursts = 0;
unsigned int s_uLastPathsStarted = 0;
unsigned int s_uLastSoundsHeard = 0;

unsigned int s_uLastPeeks = 0;
// The soldiers' start and stop transitions the brains' flush sent.
unsigned int s_uLastTransitionsSent = 0;

// The traps live and the explosions since the last line.
void PrintTraps()
{
    unsigned int const uExplosions = ZT_ServerEntity_Trap::GetNumExplosions();
    Tolva_CommandConsole::Printf("Traps: %u live, %u explosions", ZT_ServerEntity_Trap::GetList().GetCount(), uExplosions - s_uLastTrapExplosions);
    s_uLastTrapExplosions = uExplosions;
}

unsigned int s_uLastArtilleryStrikes = 0;

// The traps, then the artillery strikes live and made since the last line.
void PrintExplosives()
{
    PrintTraps();
    unsigned int const uMade = ZT_ServerEntity_ArtilleryStrike::GetStrikesMade();
    Tolva_CommandConsole::Printf("Artillery: %u live, %u made", ZT_ServerEntity_ArtilleryStrike::GetList().GetCount(),
                                 uMade - s_uLastArtilleryStrikes);
    s_uLastArtilleryStrikes = uMade;
}

// The server animals: live, dead, the most alert state among the living and
// how many of those walk a path (their movement's traversal wanted).
void PrintAnimals()
{
    unsigned int uDead = 0;
    unsigned int uOnPath = 0;
    int iMostAlert = -1;
    ZT_ServerEntity_Animal::ForEachAnimal([&](ZT_ServerEntity_Animal const& rxAnimal) {
        if (rxAnimal.IsDead())
        {
            ++uDead;
            return;
        }
        iMostAlert = std::max(iMostAlert, rxAnimal.GetBrainAlertState());
        ZT_Brain_Animal const* const pxBrain = rxAnimal.GetAnimalBrain();
        Kovo_Behaviour_Movement const* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
        if (pxMovement && pxMovement->GetTraversalWanted())
            ++uOnPath;
    });
    Tolva_CommandConsole::Printf("Animals: %u live, %u dead, most alert state %d, %u on a path", ZT_ServerEntity_Animal::GetNumAnimals() - uDead,
                                 uDead, iMostAlert, uOnPath);
}

// The live snuff boxes' states, while there is one (capture-box play).
void PrintSnuffBoxes()
{
    std::string sStates;
    ZT_ServerEntity_SnuffBox::GetList().ForEach([&](ZT_ServerEntity_SnuffBox const* pxBox) {
        if (!pxBox->IsDestroyed())
            sStates += (sStates.empty() ? "" : ", ") + std::to_string(pxBox->GetState());
    });
    if (!sStates.empty())
        Tolva_CommandConsole::Printf("Snuff box: %u spawners, state %s", ZT_ServerEntity_SnuffBoxSpawner::GetList().GetCount(), sStates.c_str());
}

// Whether both halves of the vehicle are of its kind's classes (each in its
// kind's table under the vehicle's guid).
template <class Server, class Client>
bool BothHalvesOf(unsigned int uGuid)
{
    return Server::Find(uGuid) && Client::Find(uGuid);
}

bool MadeByItsKind(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    unsigned int const uGuid = rxVehicle.GetGuid();
    switch (rxVehicle.GetClassID())
    {
    case ZT_ServerEntity_Vehicle::kusClassTruck:
        return BothHalvesOf<ZT_ServerVehicle_Truck, ZT_ClientVehicle_Truck>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassTank:
        return BothHalvesOf<ZT_ServerVehicle_Tank, ZT_ClientVehicle_Tank>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassPassengerCar:
        return BothHalvesOf<ZT_ServerVehicle_PassengerCar, ZT_ClientVehicle_PassengerCar>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassArmouredCar:
        return BothHalvesOf<ZT_ServerVehicle_ArmouredCar, ZT_ClientVehicle_ArmouredCar>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassMotorbike:
        return BothHalvesOf<ZT_ServerVehicle_Motorbike, ZT_ClientVehicle_Motorbike>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassHalfTrack:
        return BothHalvesOf<ZT_ServerVehicle_HalfTrack, ZT_ClientVehicle_HalfTrack>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassGoliath:
        return BothHalvesOf<ZT_ServerVehicle_Goliath, ZT_ClientVehicle_Goliath>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassAntiGrav:
        return BothHalvesOf<ZT_ServerVehicle_AntiGrav, ZT_ClientVehicle_AntiGrav>(uGuid);
    case ZT_ServerEntity_Vehicle::kusClassGunEmplacement:
        return BothHalvesOf<ZT_ServerVehicle_GunEmplacement, ZT_ClientVehicle_GunEmplacement>(uGuid);
    default:
        return false;
    }
}

// The server vehicles: live, moving (as the last Update found them) and
// counted among the enemy vehicles, and the lowest horn timer (the threaded
// update runs it down); the client vehicles that have taken a client update;
// the wrecked vehicles (destroyed or about to be), the crew still seated and
// the live vehicles whose server and client halves are both of their kind's
// classes; then those a vehicle brain drives (its movement action has its
// movement behaviour) and the node or spline the first of them (in the
// list's order) occupies (999: none).
void PrintVehicles()
{
    unsigned int uLive = 0, uMoving = 0, uCounted = 0, uUpdated = 0, uWrecked = 0, uSeated = 0, uOfTheirKinds = 0, uDriven = 0;
    unsigned int uFirstOccupied = ZT_ServerEntity_Vehicle::kuNoGuid;
    float fLowestHorn = 0.0f;
    ZT_ServerEntity_Vehicle::GetList().ForEach([&](ZT_ServerEntity_Vehicle const* pxVehicle) {
        if (pxVehicle->IsDestroyed())
            return;
        fLowestHorn = uLive == 0 ? pxVehicle->GetSaved().fHornTimer : std::min(fLowestHorn, pxVehicle->GetSaved().fHornTimer);
        ++uLive;
        uMoving += pxVehicle->GetSaved().bMoving ? 1u : 0u;
        uCounted += pxVehicle->IsCountedForStatistics() ? 1u : 0u;
        auto const* const pxClient = dynamic_cast<ZT_ClientEntity_Vehicle const*>(ZT_ClientEntity_PhysicalObject::Find(pxVehicle->GetGuid()));
        uUpdated += pxClient && pxClient->GetNumClientUpdatesTaken() > 0 ? 1u : 0u;
        uWrecked += pxVehicle->IsDestroyedVehicle() || pxVehicle->IsDestructionPending() ? 1u : 0u;
        uOfTheirKinds += MadeByItsKind(*pxVehicle) ? 1u : 0u;
        ZT_VehicleCollision_Neighbours::Route xRoute;
        if (ZT_VehicleCollision_Neighbours::GetRouteOfBrain(dynamic_cast<ZT_Brain_Vehicle const*>(pxVehicle->GetBrain()), xRoute) &&
            xRoute.bHasMovement)
            uFirstOccupied = uDriven++ == 0 ? xRoute.uCurrentSpline : uFirstOccupied;
        for (unsigned int u = 0; u < ZT_ServerEntity_Vehicle::kuMaxPassengerSlots; ++u)
            if (ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(pxVehicle->GetPassengerGuid(u)))
                uSeated += pxActor->GetParentGuid() == pxVehicle->GetGuid() ? 1u : 0u;
    });
    Tolva_CommandConsole::Printf("Vehicles: %u live, %u moving, %u counted, lowest horn timer %.1f, %u client halves updated, %u wrecked, "
                                 "%u crew seated, %u of their kinds' classes, %u driven by their brains, the first at %u",
                                 uLive, uMoving, uCounted, fLowestHorn, uUpdated, uWrecked, uSeated, uOfTheirKinds, uDriven, uFirstOccupied);
}

// The traps and artillery, then the animals, the snuff boxes and the vehicles.
void PrintExplosivesAndAnimals()
{
    PrintExplosives();
    PrintAnimals();
    PrintSnuffBoxes();
    PrintVehicles();
}

unsigned int s_uLastCoverMoves = 0;
unsigned int s_uLastNodeChoices = 0;
unsigned int s_uLastCoverPhases = 0;
unsigned int s_uLastVIPWalks = 0;
unsigned int s_uLastTurretMounts = 0;
unsigned int s_uLastStancesSet = 0;
unsigned int s_uLastSceneryBursts = 0;
unsigned int s_uLastSearchLightNodes = 0;
unsigned int s_uLastSkyboxDraws = 0;
unsigned int s_uLastCollisionEffects = 0;
// The animation events raised up to the last second's line: the feet's, all.
unsigned int s_uLastFootfallEvents = 0;
unsigned int s_uLastAnimationEvents = 0;
// The bullet camera's hit sections up to the last second's line.
unsigned int s_uLastBulletCamHits = 0;
unsigned int s_uLastBulletCamBodyParts = 0;
unsigned int s_uLastBulletCamXRays = 0;
unsigned int s_uLastBulletCamCutscenes = 0;
unsigned int s_uLastBulletCamShrapnelKills = 0;
unsigned int s_uLastValidations = 0;
// The searches started and patrol nodes used up to the last second's line.
unsigned int s_uLastSquadSearches = 0;
unsigned int s_uLastAggressiveSearches = 0;
unsigned int s_uLastSuspiciousSearches = 0;
unsigned int s_uLastPatrolNodes = 0;

// What a running count gained since the last line; the line's mark moves on.
unsigned int SinceLastLine(unsigned int uNow, unsigned int& ruLast)
{
    unsigned int const uSince = uNow - ruLast;
    ruLast = uNow;
    return uSince;
}

constexpr uint64_t kuFnvOffset = 14695981039346656037ull;
constexpr uint64_t kuFnvPrime = 1099511628211ull;

void HashBytes(uint64_t& ruHash, void const* pData, unsigned int uSize)
{
    unsigned char const* puc = static_cast<unsigned char const*>(pData);
    for (unsigned int u = 0; u < uSize; ++u)
        ruHash = (ruHash ^ puc[u]) * kuFnvPrime;
}

// x, y and z only: the fourth lane of an aligned vector carries nothing.
void HashVector(uint64_t& ruHash, Tolva_AVector3 const& rxVector)
{
    float const af[3] = {rxVector.x, rxVector.y, rxVector.z};
    HashBytes(ruHash, af, sizeof af);
}

// What the hash takes of a body: its owner's guid (999 for none), then its
// centre of mass, orientation rows and velocities.
struct HashedBody
{
    uint32_t uOwner = 0;
    float afState[18] = {};
};

// Every body by its owner's guid, then (bodies of one owner, or of none) by
// its state: an order that needs no handle, so a load that makes the bodies
// anew under other handles hashes like the run it restored.
std::vector<HashedBody> BodiesInOwnerOrder()
{
    std::vector<HashedBody> axBodies;
    for (Body const* pxList : {Body::GetStaticList(), Body::GetDynamicList(), Body::GetExternallyControlledList()})
        for (Body const* pxBody = pxList; pxBody; pxBody = pxBody->GetNext())
        {
            Tolva_Physics_BodyState const& rxState = pxBody->GetBodyState();
            HashedBody& rxBody = axBodies.emplace_back();
            rxBody.uOwner = pxBody->GetAssociatedEntityGuid();
            float* pf = rxBody.afState;
            for (Tolva_AVector3 const* pxVector :
                 {&rxState.m_xCentreOfMass, &rxState.m_xOrientation.row[0], &rxState.m_xOrientation.row[1], &rxState.m_xOrientation.row[2],
                  &rxState.m_xLinearVelocity, &rxState.m_xAngularVelocity})
            {
                *pf++ = pxVector->x;
                *pf++ = pxVector->y;
                *pf++ = pxVector->z;
            }
        }
    std::sort(axBodies.begin(), axBodies.end(), [](HashedBody const& a, HashedBody const& b) {
        if (a.uOwner != b.uOwner)
            return a.uOwner < b.uOwner;
        return std::memcmp(a.afState, b.afState, sizeof a.afState) < 0;
    });
    return axBodies;
}

// The node a brain is running: from its top tree down through the first
// active child at each level; calls fn(node) from the top.
template <class F>
void ForEachRunningNode(Kovo_Brain const& rxBrain, F const& fn)
{
    // Trees are at most a few dozen levels deep; the bound only guards a
    // damaged link.
    constexpr unsigned int kuMaxDepth = 256;
    Kovo_Behaviour const* pxNode = rxBrain.GetTopBehaviour();
    for (unsigned int uDepth = 0; pxNode && uDepth < kuMaxDepth; ++uDepth)
    {
        fn(*pxNode);
        Kovo_Behaviour const* pxChild = pxNode->GetFirstChild();
        while (pxChild && !pxChild->IsActive())
            pxChild = pxChild->GetNextSibling();
        pxNode = pxChild;
    }
}

Tolva_Animation const* AnimationOf(Tolva_ServerEntity_PhysicalObject const& rxObject)
{
    Tolva_ClientEntity_PhysicalObject const* pxClient =
        Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(rxObject.GetGuid(), true);
    return pxClient ? pxClient->GetAnimation() : nullptr;
}

// Calls fn(object, brain) for every physical object with a brain, in guid order.
template <class F>
void ForEachBrain(F const& fn)
{
    Tolva_ServerEntity_PhysicalObject::s_xList.ForEach([&fn](Tolva_ServerEntity_PhysicalObject const* pxObject) {
        if (Kovo_Brain const* pxBrain = pxObject->GetBrain())
            fn(*pxObject, *pxBrain);
    });
}

// Each squad's best threat and its members in combat and relaxed, in guid
// order: what a restored squad's first updates keep or drop.
void PrintSquadThreats()
{
    ZT_ServerEntity_Squad::GetList().ForEach([](ZT_ServerEntity_Squad const* pxSquad) {
        if (!pxSquad->IsDestroyed())
            Tolva_CommandConsole::Printf("World: squad %u best threat %u, %u in combat, %u relaxed", pxSquad->GetGuid(),
                                         pxSquad->GetBestThreatGuid(), pxSquad->GetNumInCombat(), pxSquad->GetNumRelaxed());
    });
}

// The model-space rows of every bone of the object's client half, after
// what has been hashed (nothing without an animation).
void HashPose(uint64_t& ruHash, Tolva_ServerEntity_PhysicalObject const& rxObject)
{
    if (Tolva_Animation const* pxAnimation = AnimationOf(rxObject))
        for (Tolva_Animation_Transform const& rxBone : pxAnimation->GetModelSpaceTransforms().m_axBones)
            HashBytes(ruHash, rxBone.m_aafRows, sizeof rxBone.m_aafRows);
}

void HashBodyRig(uint64_t& ruHash, ZT_ClientEntity_Actor const* pxClient);

void PrintBrains()
{
    ForEachBrain([](Tolva_ServerEntity_PhysicalObject const& rxObject, Kovo_Brain const& rxBrain) {
        unsigned int uType = 0, uID = 0;
        ForEachRunningNode(rxBrain, [&](Kovo_Behaviour const& rxNode) {
            uType = rxNode.GetTypeID();
            uID = rxNode.GetParamsUniqueID();
        });
        uint64_t uPose = kuFnvOffset;
        HashPose(uPose, rxObject);
        // An actor's client half's body rig, as the world hash takes it.
        uint64_t uRig = kuFnvOffset;
        HashBodyRig(uRig, ZT_ClientEntity_Actor::FindActor(rxObject.GetGuid()));
        char acRig[32] = "";
        if (uRig != kuFnvOffset)
            std::snprintf(acRig, sizeof acRig, " rig %016llx", static_cast<unsigned long long>(uRig));
        Tolva_Vector_3 const xAt = rxObject.GetPosition();
        Tolva_CommandConsole::Printf("World: brain %u at (%.2f, %.2f, %.2f) node %u/%u pose %016llx slot %d%s", rxObject.GetGuid(), xAt.x,
                                     xAt.y, xAt.z, uType, uID, static_cast<unsigned long long>(uPose), rxBrain.GetBehaviourUpdateSlot(),
                                     acRig);
    });
}

// Each equipment's current item: its type and state (the empty-hands type
// and state 0 without one).
template <typename F>
void ForEachHand(ZT_ServerEntity_Actor const& rxActor, F const& fn)
{
    for (unsigned int u = 0; u < rxActor.GetEquipmentCount(); ++u)
    {
        ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(u);
        if (rxHands.Exists())
            fn(rxHands.CurrentTypeID(), rxHands.CurrentState(), rxHands.HasCurrentItem());
    }
}

// The game's physical objects other than actors (they have their own
// lines), in guid order.
template <class F>
void ForEachPlainGameObject(F const& fn)
{
    ZT_ServerEntity_PhysicalObject::s_xList.ForEach([&fn](ZT_ServerEntity_PhysicalObject const* pxObject) {
        if (pxObject->GetClassID() != ZT_ServerEntity_Actor::kusClassID)
            fn(*pxObject);
    });
}

// Each vehicle's guid, wreck flags, the seats' dismount states and its weak
// spots' states and health, then its class, vehicle type and seats and its
// kind's own fields: the bytes its kind's record writes after the vehicle's
// (the kind's record less its version and the vehicle's record).
void HashVehicles(uint64_t& ruHash)
{
    Tolva_Chunk_Memory_Stream xKind(1024u), xBase(1024u);
    ZT_ServerEntity_Vehicle::GetList().ForEach([&](ZT_ServerEntity_Vehicle const* pxVehicle) {
        ZT_ServerEntity_Vehicle::Saved const& rxSaved = pxVehicle->GetSaved();
        unsigned int const auHead[3] = {pxVehicle->GetGuid(), rxSaved.bDestroyed ? 1u : 0u, rxSaved.bDestructionPending ? 1u : 0u};
        HashBytes(ruHash, auHead, sizeof auHead);
        HashBytes(ruHash, rxSaved.aiDismountStates, sizeof rxSaved.aiDismountStates);
        unsigned int const uSpots = pxVehicle->GetWeakSpotStates() ? pxVehicle->GetNumWeakSpots() : 0u;
        if (uSpots != 0)
        {
            HashBytes(ruHash, pxVehicle->GetWeakSpotStates(), uSpots * static_cast<unsigned int>(sizeof(unsigned int)));
            HashBytes(ruHash, pxVehicle->GetWeakSpotHealth(), uSpots * static_cast<unsigned int>(sizeof(float)));
        }
        int const aiKind[2] = {static_cast<int>(pxVehicle->GetClassID()), pxVehicle->GetVehicleType()};
        HashBytes(ruHash, aiKind, sizeof aiKind);
        for (unsigned int u = 0; u < pxVehicle->GetMaxNumPassengers(); ++u)
        {
            unsigned int const uSeat = pxVehicle->GetPassengerGuid(u);
            HashBytes(ruHash, &uSeat, sizeof uSeat);
        }
        xKind.SetPosition(0);
        xBase.SetPosition(0);
        pxVehicle->WriteToChunkStream(xKind);
        pxVehicle->ZT_ServerEntity_Vehicle::WriteToChunkStream(xBase);
        // A kind with a record of its own leads with its version.
        unsigned int const uOwn = xKind.GetPosition() > xBase.GetPosition() ? xBase.GetPosition() + 4u : xKind.GetPosition();
        if (uOwn < xKind.GetPosition())
            HashBytes(ruHash, xKind.GetBuffer() + uOwn, xKind.GetPosition() - uOwn);
    });
}

// Each such object's guid and health, for the hash and the hash line.
// Each particle effect in handle order: its particle count and first particle's position.
void HashParticleEffects(uint64_t& ruHash)
{
    unsigned int auHandles[Tolva_PFX_System::kuMaxEffects];
    uint32_t const uEffects = Tolva_PFX_System::GetEffectHandles(auHandles, Tolva_PFX_System::kuMaxEffects);
    for (uint32_t u = 0; u < uEffects; ++u)
        if (Tolva_PFX_Effect const* pxEffect = Tolva_PFX_System::GetEffect(auHandles[u]))
        {
            Tolva_Vector_3 xFirst;
            uint32_t const uCount = pxEffect->GetParticleCount(&xFirst);
            HashBytes(ruHash, &uCount, sizeof uCount);
            HashVector(ruHash, Tolva_AVector3(xFirst));
        }
}

void HashGameObjects(uint64_t& ruHash)
{
    ForEachPlainGameObject([&ruHash](ZT_ServerEntity_PhysicalObject const& rxObject) {
        unsigned int const uGuid = rxObject.GetGuid();
        float const fHealth = rxObject.GetHealth();
        HashBytes(ruHash, &uGuid, sizeof uGuid);
        HashBytes(ruHash, &fHealth, sizeof fHealth);
    });
}

std::string GameObjectHealths()
{
    std::string xOut;
    ForEachPlainGameObject([&xOut](ZT_ServerEntity_PhysicalObject const& rxObject) {
        char acObject[64];
        std::snprintf(acObject, sizeof acObject, " object %u health %.1f", rxObject.GetGuid(), rxObject.GetHealth());
        xOut += acObject;
    });
    return xOut;
}

// The client half's body rig: its apparent aim and head angles.
void HashBodyRig(uint64_t& ruHash, ZT_ClientEntity_Actor const* pxClient)
{
    auto const* const pxHandler =
        pxClient ? dynamic_cast<ZT_Vertebrate_AnimationHandler const*>(pxClient->GetHandler(ZT_ClientActor_HandlerKind::Animation)) : nullptr;
    ZT_Animation_BodyRig const* const pxRig = pxHandler ? pxHandler->GetBodyRig() : nullptr;
    if (!pxRig)
        return;
    float const afAngles[4] = {pxRig->GetApparentAimYaw(), pxRig->GetApparentAimPitch(), pxRig->GetHeadYaw(), pxRig->GetHeadPitch()};
    HashBytes(ruHash, afAngles, sizeof afAngles);
}

// Every actor's place, health, stance and enemy type, whether its client
// half exists and its body rig's angles, in guid order.
void HashActors(uint64_t& ruHash, bool bWithRigs)
{
    ZT_ServerEntity_Actor::GetList().ForEach([&ruHash, bWithRigs](ZT_ServerEntity_Actor const* pxActor) {
        Tolva_Vector_3 const xAt = pxActor->GetPosition();
        float const afState[4] = {xAt.x, xAt.y, xAt.z, pxActor->GetHealth()};
        int const aiState[3] = {pxActor->GetCurrentStance(), pxActor->GetEnemyType(),
                                ZT_ClientEntity_Actor::FindActor(pxActor->GetGuid()) ? 1 : 0};
        unsigned int const uGuid = pxActor->GetGuid();
        HashBytes(ruHash, &uGuid, sizeof uGuid);
        HashBytes(ruHash, afState, sizeof afState);
        HashBytes(ruHash, aiState, sizeof aiState);
        ForEachHand(*pxActor, [&ruHash](unsigned int uType, int iState, bool) {
            int const aiHand[2] = {static_cast<int>(uType), iState};
            HashBytes(ruHash, aiHand, sizeof aiHand);
        });
        if (bWithRigs)
            HashBodyRig(ruHash, ZT_ClientEntity_Actor::FindActor(uGuid));
    });
}

// The actors' client copies of their equipment, and how many of them hold
// the item their server copy holds (the same current type, or both none);
// then the bullet trails laid so far and those whose effect still runs.
void PrintClientEquipment()
{
    unsigned int uCopies = 0, uInStep = 0, uReceived = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&uCopies, &uInStep, &uReceived](ZT_ServerEntity_Actor const* pxActor) {
        ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(pxActor->GetGuid());
        if (!pxClient)
            return;
        for (unsigned int u = 0; u < pxActor->GetEquipmentCount(); ++u)
        {
            ZT_Equipment_Interface const& rxServer = pxActor->GetEquipment(u);
            ZT_Equipment_Interface const& rxClient = pxClient->GetEquipment(u);
            if (!rxServer.Exists() || !rxClient.Exists())
                continue;
            ++uCopies;
            uInStep += rxServer.CurrentTypeID() == rxClient.CurrentTypeID() ? 1u : 0u;
            uReceived += rxClient.GetSystem()->GetNumInstancesReceived();
        }
    });
    Tolva_CommandConsole::Printf("Equipment: %u client copies, %u hold their master's item, %u item instances received, "
                                 "%u bullet trails laid, %u in use",
                                 uCopies, uInStep, uReceived, ZT_BulletTrail_Manager::GetNumTrailsLaid(),
                                 ZT_BulletTrail_Manager::GetNumTrailsInUse());
}

unsigned int CountItemsInHand()
{
    unsigned int uCount = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&uCount](ZT_ServerEntity_Actor const* pxActor) {
        ForEachHand(*pxActor, [&uCount](unsigned int, int iState, bool bHeld) { uCount += bHeld && iState != 0 ? 1u : 0u; });
    });
    return uCount;
}

void PrintActors()
{
    ZT_ServerEntity_Actor::GetList().ForEach([](ZT_ServerEntity_Actor const* pxActor) {
        Tolva_Vector_3 const xAt = pxActor->GetPosition();
        ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(pxActor->GetGuid());
        char acClient[48] = "NO CLIENT";
        if (pxClient)
            std::snprintf(acClient, sizeof acClient, "client made, %u updates", pxClient->GetClientUpdatesTaken());
        std::string szHands;
        ForEachHand(*pxActor, [&szHands](unsigned int uType, int iState, bool) {
            char acHand[48];
            std::snprintf(acHand, sizeof acHand, ", in hand %08X state %d", uType, iState);
            szHands += acHand;
        });
        // What the client copy holds, after the server's hands.
        for (unsigned int u = 0; pxClient && u < pxActor->GetEquipmentCount(); ++u)
        {
            ZT_Equipment_Interface const& rxCopy = pxClient->GetEquipment(u);
            if (!rxCopy.Exists())
                continue;
            char acHand[48];
            std::snprintf(acHand, sizeof acHand, ", client copy %08X state %d", rxCopy.CurrentTypeID(), rxCopy.CurrentState());
            szHands += acHand;
        }
        Tolva_CommandConsole::Printf("World: actor %u at (%.2f, %.2f, %.2f) health %.1f stance %s enemy type %u, %s%s", pxActor->GetGuid(),
                                     xAt.x, xAt.y, xAt.z, pxActor->GetHealth(),
                                     ZT_ServerEntity_Actor::GetStanceTypeString(pxActor->GetCurrentStance()),
                                     static_cast<unsigned int>(pxActor->GetEnemyType()), acClient, szHands.c_str());
    });
}

// The navigation's second: weighted waypoints, locks, line-of-fire data,
// attractor links, the paths the movement behaviours started, the
// soldiers' moves to cover, the choose-node actions' evaluations, the cover
// managers' phases, the VIP followers' walks, the soldiers' turret mounts
// and the stances the set-stance actions reached.
void PrintNavigation()
{
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindInstance();
    unsigned int const uPaths = ZT_Behaviour_Movement::GetNumPathsStarted();
    Tolva_CommandConsole::Printf("Navigation: %u weighted waypoints, %u locks, %u line-of-fire waypoints, %u attractor links, %u paths, "
                                 "%u cover moves, %u node choices, %u cover phases, %u VIP follows, %u turret mounts, %u stances set",
                                 ZT_Navigation_System::CountWeightedWaypoints(), ZT_LockSpace::GetNumLocks(),
                                 pxLOF ? pxLOF->GetCount() : 0u, ZT_Navigation_System::GetAttractorWaypointData().GetNumRecords(),
                                 SinceLastLine(uPaths, s_uLastPathsStarted),
                                 SinceLastLine(ZT_Behaviour_BTA_LocationDefend::GetNumCoverMoves(), s_uLastCoverMoves),
                                 SinceLastLine(Kovo_Behaviour_BTA_ChooseNode::GetNumChoicesRun(), s_uLastNodeChoices),
                                 SinceLastLine(ZT_Behaviour_BTM_Cover::GetNumPhasesStarted(), s_uLastCoverPhases),
                                 SinceLastLine(ZT_Behaviour_BTA_FollowVIP::GetNumWalksStarted(), s_uLastVIPWalks),
                                 SinceLastLine(ZT_Behaviour_BTA_MountTurret::GetNumMountsStarted(), s_uLastTurretMounts),
                                 SinceLastLine(ZT_Behaviour_BTA_SetStance::GetNumStancesSet(), s_uLastStancesSet));
}

// The second's searches: those the squads started (squad and survival
// searches), the soldiers' aggressive (and survival aggressive) and
// suspicious searches, and the patrol nodes the patrollers reached.
void PrintSearches()
{
    Tolva_CommandConsole::Printf("Searches: %u squad, %u aggressive, %u suspicious started, %u patrol nodes used",
                                 SinceLastLine(ZT_Behaviour_BTA_SquadSearch::GetNumSearchesStarted(), s_uLastSquadSearches),
                                 SinceLastLine(ZT_Behaviour_BTA_Aggressive_Search::GetNumSearchesStarted(), s_uLastAggressiveSearches),
                                 SinceLastLine(ZT_Behaviour_BTA_SuspiciousSearch::GetNumSearchesStarted(), s_uLastSuspiciousSearches),
                                 SinceLastLine(ZT_Behaviour_BTA_LocationPatrol::GetNumNodesUsed(), s_uLastPatrolNodes));
}

// The Axis team brain's goals and which squads hold them (goal id by
// squad guids, '+' between squads of one goal), in the brain's order.
void PrintTeamGoals()
{
    ZT_Brain_Team const* const pxAxis = ZT_Brain_Team::GetAxisBrain();
    if (!pxAxis)
        return;
    std::string xHeld;
    unsigned int uHeld = 0;
    for (ZT_AIGoal const* pxGoal : pxAxis->GetAllGoals())
    {
        if (pxGoal->GetAssignedSquadGuids().empty())
            continue;
        ++uHeld;
        xHeld += uHeld == 1 ? ": " : ", ";
        xHeld += std::to_string(pxGoal->GetGoalId());
        xHeld += " by ";
        for (std::size_t u = 0; u < pxGoal->GetAssignedSquadGuids().size(); ++u)
        {
            if (u)
                xHeld += '+';
            xHeld += std::to_string(pxGoal->GetAssignedSquadGuids()[u]);
        }
    }
    Tolva_CommandConsole::Printf("Goals: %u axis goals, %u held%s", static_cast<unsigned int>(pxAxis->GetAllGoals().size()), uHeld,
                                 xHeld.c_str());
}

// The squads: how many, their members (living), how many are escalated,
// alerted and hold a goal, and the validations they started; then the
// team's goals, the searches' line and the scenery actors' fake fire.
void PrintSquads()
{
    ZT_ServerEntity_Squad::Figures const xFigures = ZT_ServerEntity_Squad::GetFigures();
    Tolva_CommandConsole::Printf("Squads: %u squads, %u members, %u living, %u escalated, %u alerted, %u with a goal, %u validations",
                                 xFigures.uSquads, xFigures.uMembers, xFigures.uLiving, xFigures.uEscalated, xFigures.uAlerted,
                                 xFigures.uWithGoal,
                                 SinceLastLine(ZT_Behaviour_BTA_SquadValidateLKP::GetNumValidationsStarted(), s_uLastValidations));
    PrintTeamGoals();
    PrintSearches();
    ZT_Dialogue_Manager::PrintRunLine();
    // The background soldiers' fake fire: the bursts the scenery actors began.
    Tolva_CommandConsole::Printf("Scenery: %u fake fire bursts, %u search light nodes reached",
                                 SinceLastLine(ZT_SceneryShooting::GetNumBurstsStarted(), s_uLastSceneryBursts),
                                 SinceLastLine(ZT_Behaviour_BTA_SearchLightSearching::GetNumNodesReached(), s_uLastSearchLightNodes));
    ZT_Behaviour_BTA_PassiveSniping::PrintRunLine();
    Tolva_CommandConsole::Printf("Particle effects: %u live", Tolva_PFX_System::GetNumEffects());
    Tolva_CommandConsole::Printf("Collision effects: %u started, %u contacts",
                                 SinceLastLine(ZT_CollisionFX_System::GetNumEffectsCreated(), s_uLastCollisionEffects),
                                 Tolva_CollisionFX_System::GetNumEntries());
    Tolva_CommandConsole::Printf("Decals: %u box, %u object", Tolva_DeferredDecals_System::GetNumDynamicDecals(), Tolva_ObjectDecal_System::CountInstances());
    Tolva_CommandConsole::Printf("Light shafts: %u pooled, %u in view", Tolva_LightShaft_System::GetNumPooledLightShafts(),
                                 Tolva_LightShaft_System::GetNumShaftsWalked());
    Tolva_CommandConsole::Printf("Skybox: %u objects, %u drawn", Tolva_Skybox::GetNumSkyboxObjects(),
                                 SinceLastLine(Tolva_Skybox::GetNumSkyboxObjectDraws(), s_uLastSkyboxDraws));
}

// The level's wind: the server's speed and the client affector's force;
// before it the nests' and ephemera's line when their counts changed.
void PrintWind()
{
    ZT_NatureReport::Print();
    ZT_ServerEntity_Affector_Wind const* const pxWind = ZT_ServerEntity_Affector_Wind::GetInstance();
    if (!pxWind)
        return;
    Tolva_Affector_Global_Directional const* const pxAffector =
        Tolva_Affector_System::GetGlobalDirectionalAffectorPointer(ZT_ClientEntity_Affector_Wind::GetAffectorHandle());
    Tolva_CommandConsole::Printf("Wind: speed %.2f%s, affector %.2f", pxWind->GetSpeed(), pxWind->IsGusting() ? " gusting" : "",
                                 pxAffector ? pxAffector->m_xForce.Magnitude() : 0.0f);
}

// Each tag, newest first: its target, state, requested state, kind and
// the life it has left.
void PrintTags()
{
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
        Tolva_CommandConsole::Printf("World: tag %u state %u requested %u kind %u, %.3f s left", pxTag->GetTargetGuid(),
                                     static_cast<unsigned int>(pxTag->GetState()), static_cast<unsigned int>(pxTag->GetRequestedState()),
                                     pxTag->GetKind(), pxTag->GetRemainingTime());
}

// Each flock: its birds' mean position, the farthest bird's distance from
// the flock's centre, and its guid and its birds' places hashed as the world
// hash takes them.
void PrintFlock()
{
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Flock> xIt(ZT_ClientEntity_Flock::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Flock const& rxFlock = *xIt.GetCurrent();
        unsigned int const uBirds = rxFlock.GetNumBirds();
        if (!uBirds)
            continue;
        Tolva_Vector_3 xMean;
        float fFarthest = 0.0f;
        uint64_t uHash = kuFnvOffset;
        for (unsigned int u = 0; u < uBirds; ++u)
        {
            Tolva_Vector_3 const& rxAt = rxFlock.GetBirdPosition(u);
            xMean = xMean + rxAt * (1.0f / static_cast<float>(uBirds));
            fFarthest = std::max(fFarthest, (rxAt - rxFlock.GetCentre()).Magnitude());
            float const afAt[3] = {rxAt.x, rxAt.y, rxAt.z};
            HashBytes(uHash, afAt, sizeof afAt);
        }
        Tolva_CommandConsole::Printf("World: flock %u birds at (%.2f, %.2f, %.2f) within %.2f of the centre, flock %u birds hash %016llx", uBirds,
                                     xMean.x, xMean.y, xMean.z, fFarthest, rxFlock.GetGuid(), static_cast<unsigned long long>(uHash));
    }
}

// The main camera's orientation as the world hash takes it, and the local
// player's client half's body rig and stance (the player has no brain line).
void PrintMainCameraAndPlayer()
{
    uint64_t uCamera = kuFnvOffset, uRig = kuFnvOffset;
    HashBytes(uCamera, &Tolva_Camera::GetCameraStorage(0).m_xOrientation, sizeof(Tolva_Matrix_3x3));
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    HashBodyRig(uRig, pxActor);
    Tolva_CommandConsole::Printf("View: camera %016llx, player rig %016llx stance %u", static_cast<unsigned long long>(uCamera),
                                 static_cast<unsigned long long>(uRig), pxActor ? pxActor->GetStance() : 4u);
}

// The search triggers (and how many are being searched), the damage
// volumes and the damage requests they sent over the second.
unsigned int s_uLastVolumeRequests = 0;
void PrintVolumes()
{
    unsigned int uSearching = 0;
    ZT_ServerEntity_SearchTrigger::GetList().ForEach([&uSearching](ZT_ServerEntity_SearchTrigger* pxTrigger) {
        uSearching += pxTrigger->IsSearching() ? 1u : 0u;
    });
    Tolva_CommandConsole::Printf("Volumes: %u search triggers, %u searching, %u damage volumes, %u damage requests",
                                 ZT_ServerEntity_SearchTrigger::GetList().GetCount(), uSearching,
                                 ZT_ServerEntity_MultiDamageVolume::GetList().GetCount(),
                                 SinceLastLine(ZT_ServerEntity_MultiDamageVolume::GetNumRequestsSent(), s_uLastVolumeRequests));
}

// A line each time a spawn manager has answered a reinforcement call.
unsigned int s_uLastSpawnCallsAnswered = 0;
unsigned int s_auLastScripting[3] = {};
// On a change: the state triggers fired, the game's client camera volumes
// and the overwatch markers shown.
void ReportScripting()
{
    unsigned int const uFired = ZT_ServerEntity_StateTrigger::GetNumFired();
    unsigned int uVolumes = 0, uMarkers = 0, uShown = 0;
    Tolva_ClientEntity_CameraVolume::s_xList.ForEach([&uVolumes](Tolva_ClientEntity_CameraVolume const* pxVolume) {
        uVolumes += dynamic_cast<ZT_ClientEntity_CameraVolume const*>(pxVolume) ? 1u : 0u;
    });
    ZT_ClientEntity_OverwatchMarker::GetList().ForEach([&uMarkers, &uShown](ZT_ClientEntity_OverwatchMarker const* pxMarker) {
        ++uMarkers;
        uShown += pxMarker->IsMarkerVisible() ? 1u : 0u;
    });
    unsigned int const auNow[3] = {uFired, uVolumes, uMarkers * 256u + uShown};
    if (std::equal(auNow, auNow + 3, s_auLastScripting))
        return;
    std::copy(auNow, auNow + 3, s_auLastScripting);
    Tolva_CommandConsole::Printf("Scripting: %u state triggers fired, %u camera volumes, %u overwatch markers, %u shown", uFired, uVolumes,
                                 uMarkers, uShown);
}

void ReportSpawnManagers()
{
    unsigned int const uAnswered = ZT_Behaviour_BTA_SpawnManager_SinglePlayer::GetNumRequestsAnswered();
    if (uAnswered == s_uLastSpawnCallsAnswered)
        return;
    s_uLastSpawnCallsAnswered = uAnswered;
    Tolva_CommandConsole::Printf("Spawn managers: %u reinforcement calls answered, %u spawned", uAnswered,
                                 ZT_Behaviour_BTA_SpawnManager_SinglePlayer::GetNumSpawned());
}

// Bones are posed only for an animation drawn this frame or the last: the
// hashed objects are marked drawn on the frame before a hash, so that the
// hash reads the pose their clips give them rather than whatever pose they
// last had in view.
void PoseBrainsNextFrame()
{
    ForEachBrain([](Tolva_ServerEntity_PhysicalObject const& rxObject, Kovo_Brain const&) {
        Tolva_ClientEntity_PhysicalObject* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(rxObject.GetGuid(), true);
        if (Tolva_Animation* const pxAnimation = pxClient ? pxClient->GetAnimation() : nullptr)
            pxAnimation->ForceUpdateBonesThisFrame();
    });
}

Tolva_RUVO_FrameStats::Counts g_xLastFrame;

// The spectator camera's targets: how many, and the first few guids.
void PrintSpectatorTargets()
{
    constexpr size_t kuShown = 8;
    std::vector<unsigned int> const& rxTargets = ZT_Camera_Handler::GetTargetList();
    std::string szGuids;
    for (size_t u = 0; u < rxTargets.size() && u < kuShown; ++u)
    {
        szGuids += ' ';
        szGuids += std::to_string(rxTargets[u]);
    }
    Tolva_CommandConsole::Printf("Camera: %u spectator targets:%s%s", static_cast<unsigned int>(rxTargets.size()), szGuids.c_str(),
                                 rxTargets.size() > kuShown ? " ..." : "");
}

// The radial menu, in a second it opened: how often, and the slot its last
// closing took.
void PrintRadialMenu()
{
    unsigned int const uOpenings = ZT_Actor_RadialMenuHandler::GetNumOpenings();
    if (uOpenings == s_uLastRadialOpenings)
        return;
    s_uLastRadialOpenings = uOpenings;
    unsigned int const uSlot = ZT_Actor_RadialMenuHandler::GetLastSlotTaken();
    if (ZT_Actor_RadialMenuHandler::IsOpen())
        Tolva_CommandConsole::Printf("Radial menu: opened (%u in all), still open", uOpenings);
    else if (uSlot < ZT_Actor_RadialMenuHandler::kuNumSlots)
        Tolva_CommandConsole::Printf("Radial menu: opened (%u in all), slot %u taken", uOpenings, uSlot);
    else
        Tolva_CommandConsole::Printf("Radial menu: opened (%u in all), no slot taken", uOpenings);
}

// The on-screen controls while up: where the stick's knob sits from the
// centre of its base, and whether the sprint indicator shows.
void PrintOnScreenControls()
{
    if (!ZT_FrontEnd_InGame::IsOnscreenControlsOpen(false, false))
        return;
    Tolva_GUIMenu_Root const* const pxBase = ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(489), GUIMENU_ONSCREEN_CONTROLS);
    Tolva_GUIMenu_Root const* const pxKnob = ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(491), GUIMENU_ONSCREEN_CONTROLS);
    Tolva_GUIMenu_Root const* const pxSprint = ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(492), GUIMENU_ONSCREEN_CONTROLS);
    if (!pxBase || !pxKnob || !pxSprint)
        return;
    Tolva_Bounding_Rectangle const xBase = pxBase->GetScaledWorldBounds(), xKnob = pxKnob->GetScaledWorldBounds();
    float const fX = (xKnob.x0 + xKnob.x1 - xBase.x0 - xBase.x1) * 0.5f, fY = (xKnob.y0 + xKnob.y1 - xBase.y0 - xBase.y1) * 0.5f;
    // The contextual buttons' widgets of the controls, and those greyed.
    unsigned int uButtons = 0, uGreyed = 0;
    for (unsigned int uWidget = 508; uWidget <= 542; ++uWidget)
        if (auto const* const pxButton = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(
                ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(uWidget), GUIMENU_ONSCREEN_CONTROLS)))
        {
            ++uButtons;
            uGreyed += pxButton->m_bEnabled ? 0u : 1u;
        }
    Tolva_CommandConsole::Printf("Touch: controls up, the stick's knob %.0f across and %.0f down from its centre, sprint indicator %s, "
                                 "%u of %u contextual buttons greyed",
                                 fX, fY, pxSprint->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled) ? "hidden" : "shown", uGreyed, uButtons);
}

// The local player's camera: its type, what it follows and where it is.
void PrintCamera()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Camera_Handler const* const pxHandler = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr;
    if (!pxHandler)
        return;
    unsigned int uTuned = 0;
    for (ZT_BulletCam_TemporallyWeightedScore const& rxScore : ZT_BulletCam_Score_System::s_axWeightedScores)
        uTuned += rxScore.m_fMaximum > 0.0f ? 1u : 0u;
    ZT_BulletCam2 const* const pxBulletCam = pxPlayer->GetBulletCam();
    Tolva_CommandConsole::Printf("Bullet-camera score: %u of %u types tuned, threshold %.1f, %u kill-camera reports (%u validated)", uTuned,
                                 static_cast<unsigned int>(BULLET_CAM_SCORE_COUNT),
                                 ZT_BulletCam_Score_System::GetThreshold(
                                     ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_uBulletCamFrequency),
                                 pxBulletCam ? pxBulletCam->GetReportsPosted() : 0u, pxBulletCam ? pxBulletCam->GetValidatedReports() : 0u);
    // Its hit sections: those set up on a victim, the victim's body parts
    // they found in the bullet's path, the x-rays they looked inside with;
    // then the sequences its cutscene sections handed over to a cutscene,
    // and the blasts its shrapnel-kill sections filmed killing a bystander.
    Tolva_CommandConsole::Printf("Bullet-camera sections: %u hits, %u body parts, %u x-rays, %u cutscenes, %u shrapnel kills",
                                 SinceLastLine(ZT_BulletCam2_Guaranteed_Hit::GetNumHitsSetUp(), s_uLastBulletCamHits),
                                 SinceLastLine(ZT_BulletCam2_Guaranteed_Hit::GetNumBodyPartsFound(), s_uLastBulletCamBodyParts),
                                 SinceLastLine(ZT_BulletCam2_Guaranteed_Hit::GetNumXRaysBegun(), s_uLastBulletCamXRays),
                                 SinceLastLine(ZT_BulletCam2_Guaranteed_Cutscene::GetNumHandovers(), s_uLastBulletCamCutscenes),
                                 SinceLastLine(ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetNumKillsShown(), s_uLastBulletCamShrapnelKills));
    if (!pxHandler->HasPublished())
    {
        Tolva_CommandConsole::Printf("Camera: follows nothing (guid %u)", pxHandler->GetFocusedGuid());
        return;
    }
    Tolva_Vector_3 const& rxAt = pxHandler->GetCameraPosition();
    // Then the shakes running in the engine's shake system.
    Tolva_CommandConsole::Printf("Camera: type %u follows %u at (%.2f, %.2f, %.2f) fov %.3f, %u shakes",
                                 static_cast<unsigned int>(pxHandler->GetCurrentCameraType()),
                                 pxHandler->GetFocusedGuid(), rxAt.x, rxAt.y, rxAt.z, pxHandler->GetCameraFOV(),
                                 Tolva_Shake_System::GetNumActiveShakes());
    PrintSpectatorTargets();
}

// What a master copy's off-hand item shows: its aiming arc (points, where
// it lands, blocked or not) and its placement ghosts; empty without either.
std::string OffHandPresentationText(ZT_Equipment_Interface const& rxHands)
{
    ZT_ActiveItem const* const pxItem = rxHands.GetSystem() ? rxHands.GetSystem()->GetOffHandItem() : nullptr;
    ZT_ItemPercept const* const pxPercept = pxItem ? dynamic_cast<ZT_ItemPercept const*>(pxItem->GetPercept()) : nullptr;
    if (!pxPercept)
        return {};
    char acText[96] = "";
    if (ZT_Projectile_Arc const* const pxArc = pxPercept->GetAimingArc(); pxArc && pxArc->GetPointCount())
    {
        Tolva_Vector_3 const& rxLands = pxArc->GetLandingPosition();
        std::snprintf(acText, sizeof acText, " (arc of %u points lands at (%.2f, %.2f, %.2f)%s)", pxArc->GetPointCount(), rxLands.x,
                      rxLands.y, rxLands.z, pxArc->IsBlocked() ? ", blocked" : "");
    }
    else if (pxPercept->GetGhost())
        std::snprintf(acText, sizeof acText, " (ghost%s)", pxPercept->GetTripmineGhost() ? " and its wire" : "");
    return acText;
}

// "throw" and "place": with an off-hand item that throws (places), asks it
// to, and in its throw (place) state stands in for the animation's release
// flag; otherwise readies the first such item the character carries.
bool SampleOffHandUse(unsigned int uGuid, ZT_Inventory_Interface const& rxInventory, ZT_Equipment_Interface& rxHands, bool bThrow)
{
    unsigned int const uComponent = bThrow ? ZT_ITEMCOMPONENT_THROWABLE : ZT_ITEMCOMPONENT_PLACEABLE;
    char const* const szVerb = bThrow ? "throw" : "place";
    ZT_ActiveType const* pxOffHand = rxHands.OffHandType();
    if (!pxOffHand || !pxOffHand->HasComponent(uComponent))
    {
        ZT_Inventory const* pxInventory = rxInventory.Get();
        unsigned int uType = 0;
        for (unsigned int u = 0; pxInventory && u < pxInventory->GetItemCount() && !uType; ++u)
        {
            ZT_Inventory_Item const* pxItem = pxInventory->GetEntry(u).ActiveItem();
            ZT_ItemType const* pxType = pxItem ? pxItem->GetItemType() : nullptr;
            if (pxType && pxType->HasComponent(uComponent))
                uType = pxItem->GetTypeID();
        }
        if (!uType)
        {
            Tolva_CommandConsole::Printf("Sample.Equip: character %u carries nothing to %s", uGuid, szVerb);
            return false;
        }
        rxHands.SwapOffHandToTypeID(uType);
        Tolva_CommandConsole::Printf("Sample.Equip: character %u readies 0x%08x to %s", uGuid, uType, szVerb);
        return true;
    }
    int const iState = bThrow ? ZT_ITEMSTATE_THROW : ZT_ITEMSTATE_PLACE;
    if (rxHands.OffHandState() == iState) // the release flag, with the layers still ready
        rxHands.HandleAnimFlags((uint64_t(1) << 27) | ZT_Equipment_System::kuAnimLayerReady);
    else if (bThrow)
        rxHands.RequestItemThrow();
    else
        rxHands.RequestItemPlace();
    Tolva_CommandConsole::Printf("Sample.Equip: character %u %s%s", uGuid, szVerb, OffHandPresentationText(rxHands).c_str());
    return true;
}

// Sample.Equip <character> draw|stow|zoom|swap N|fire T|throw|place: drives
// the hands of a sample character's first equipment (a test aid for runs
// of the sample level; zoom steps the held optic in and prints its level
// and view). "fire T" stands in for the AI's aim and trigger: it
// turns the character's aim from its eyes to character T's chest and asks
// the weapon in hand to fire (the server's copy fires it, as an AI's does);
// "aim T" stands in for the AI's aim alone: the same turn, and the hands
// take aim down the sights (as an AI's fire-weapon node does while it
// waits), held until something else changes it; "throw" and "place" drive
// the off-hand (SampleOffHandUse).
bool CmdSampleEquip(char const* szArgument, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument || !szArgument)
    {
        Tolva_CommandConsole::Printf("Sample.Equip <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|"
                                     "throw|place: drives the character's hands");
        return true;
    }
    unsigned int uGuid = 0, uSlot = 0;
    char acVerb[8] = {};
    int const iRead = std::sscanf(szArgument, "%u %7s %u", &uGuid, acVerb, &uSlot);
    bool const bSwap = iRead >= 2 && !std::strcmp(acVerb, "swap");
    bool const bFire = iRead >= 2 && !std::strcmp(acVerb, "fire");
    bool const bAim = iRead >= 2 && !std::strcmp(acVerb, "aim");
    bool const bNumber = bSwap || bFire || bAim;
    bool const bThrow = !std::strcmp(acVerb, "throw");
    if (iRead < 2 || (bNumber && iRead != 3) || (!bNumber && iRead != 2) ||
        (!bNumber && std::strcmp(acVerb, "draw") && std::strcmp(acVerb, "stow") && std::strcmp(acVerb, "zoom") && !bThrow && std::strcmp(acVerb, "place")))
    {
        Tolva_CommandConsole::Printf(
            "Sample.Equip: \"%s\" is not <character guid> draw|stow|zoom|swap <weapon slot>|fire <target guid>|aim <target guid>|throw|place",
            szArgument);
        return false;
    }
    ZT_ServerEntity_Actor* pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(uGuid, true);
    if (!pxActor || pxActor->GetEquipmentCount() == 0 || !pxActor->GetEquipment(0).Exists())
    {
        Tolva_CommandConsole::Printf("Sample.Equip: character %u has no equipment", uGuid);
        return false;
    }
    // A player's actor is driven where its master copy runs: its own client
    // half (so its throws and placements leave from the player's machine,
    // with the master's arc and ghosts); an AI's on the server.
    ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    bool const bClientMaster = pxClient && pxClient->IsEquipmentMaster() && pxClient->GetEquipment(0).Exists();
    ZT_Equipment_Interface& rxHands = bClientMaster ? pxClient->GetEquipment(0) : pxActor->GetEquipment(0);
    if (bThrow || !std::strcmp(acVerb, "place"))
        return SampleOffHandUse(uGuid, bClientMaster ? pxClient->GetInventory() : pxActor->GetInventory(), rxHands, bThrow);
    if (bFire || bAim)
    {
        ZT_ServerEntity_Actor const* pxTarget = ZT_ServerEntity_Actor::GetList().FindEntity(uSlot, true);
        if (!pxTarget || pxTarget == pxActor)
        {
            Tolva_CommandConsole::Printf("Sample.Equip: character %u has no target %u", uGuid, uSlot);
            return false;
        }
        Tolva_Vector_3 xEyes = pxActor->GetPosition(), xChest = pxTarget->GetPosition();
        ZT_ClientEntity_Actor::GetApproximateEyesPosition(ZT_ClientEntity_Actor::FindActor(uGuid), pxActor->GetOrientation(), xEyes);
        ZT_ClientEntity_Actor::GetApproximateChestPosition(nullptr, pxTarget->GetOrientation(), xChest);
        Tolva_Vector_3 xAim = xChest - xEyes;
        if (xAim.Dot(xAim) > 1e-12f)
        {
            xAim.Normalise();
            pxActor->SetAimDirection(xAim);
        }
        if (bAim)
            rxHands.TakeAim(ZT_AIMINGSTATE_WITHOUT_OPTICAL);
        else
            rxHands.RequestWeaponFire();
        Tolva_CommandConsole::Printf("Sample.Equip: character %u %s %u", uGuid, acVerb, uSlot);
        return true;
    }
    if (!std::strcmp(acVerb, "zoom"))
    {
        rxHands.ZoomIn();
        Tolva_CommandConsole::Printf("Sample.Equip: character %u zoom %u (view %.1f)", uGuid, rxHands.CurrentZoomIndex(),
                                     static_cast<double>(rxHands.CurrentZoom()));
        return true;
    }
    if (bSwap)
        rxHands.SwapOnHandToSlot(uSlot);
    else if (!std::strcmp(acVerb, "stow"))
        rxHands.StowCurrent(false);
    else if (rxHands.OnHandTypeID() != ZT_Equipment_Interface::kuEmptyHands)
        rxHands.UnstowWeapon();
    else
        rxHands.SwapToNextWeapon();
    if (bSwap)
        Tolva_CommandConsole::Printf("Sample.Equip: character %u %s %u", uGuid, acVerb, uSlot);
    else
        Tolva_CommandConsole::Printf("Sample.Equip: character %u %s", uGuid, acVerb);
    return true;
}

// The world line's last part: who plays.
std::string LocalPlayerText()
{
    if (!ZT_Game_Core::GetLocalPlayer())
        return "no local player";
    return "local player " + std::to_string(ZT_Game_Core::GetPlayerGuid());
}

// The reactions every actor brain runs now.
unsigned int CountRunningReactions()
{
    unsigned int uRunning = 0;
    for (unsigned int u = 0; u < Kovo_Brain_StorageSystem::GetNumBrains(); ++u)
        if (Kovo_Project_Brain const* pxBrain = dynamic_cast<Kovo_Project_Brain const*>(Kovo_Brain_StorageSystem::GetBrain(u)))
            uRunning += pxBrain->GetReactionMap().GetNumRunningReactions();
    return uRunning;
}

// The level's open investigations, and those started since the last line.
unsigned int s_uLastInvestigationsCreated = 0;

unsigned int InvestigationsOpen() { return static_cast<unsigned int>(Kovo_Project_System::GetInvestigationManager().GetInvestigations().size()); }

unsigned int InvestigationsStarted()
{
    unsigned int const uCreated = Kovo_Project_System::GetInvestigationManager().GetNumCreated();
    unsigned int const uStarted = uCreated - s_uLastInvestigationsCreated;
    s_uLastInvestigationsCreated = uCreated;
    return uStarted;
}

// The AI line's last part: each vision target's last-known-position state
// (0 none to 4 combat), in collection order, the first four.
std::string VisionLKPStatesText()
{
    unsigned int const uTargets = ZT_Knowledge_Vision::GetNumTargets();
    if (uTargets == 0)
        return "no LKP states";
    std::string xText = uTargets == 1 ? "LKP state" : "LKP states";
    constexpr unsigned int kuShown = 4;
    for (unsigned int u = 0; u < uTargets && u < kuShown; ++u)
        if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::GetTarget(u))
        {
            xText += u == 0 ? ' ' : '/';
            xText += std::to_string(static_cast<unsigned int>(pxRecord->GetRelocationData().m_eState));
        }
    if (uTargets > kuShown)
        xText += "/...";
    return xText;
}

// The local player's actor, while its client half exists.
void ReportLocalActor()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? ZT_ClientEntity_Actor::FindActor(pxPlayer->GetActorGuid()) : nullptr;
    if (!pxActor)
        return;
    constexpr char const* kaszSpeeds[] = {"still", "walking", "running", "sprinting"};
    constexpr char const* kaszStances[] = {"crouched", "prone", "standing"};
    unsigned int const uSpeed = pxActor->GetMovementSpeed();
    unsigned int const uStance = pxActor->IsLocalStanceRequestPending() ? pxActor->GetRequestedLocalStance() : pxActor->GetStance();
    // The heart rate while the actor has its handler; the light value its
    // server half last calculated.
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor->GetHeartRateHandler();
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(pxActor->GetGuid());
    // Then the vocal sound events the actors played and the mixer presets
    // they queued.
    Tolva_CommandConsole::Printf("Player: actor %u %s, %s, %u commands sent, heart rate %.1f, light %.2f, %u moves started, %u vocals, %u presets",
                                 pxActor->GetGuid(), uSpeed < 4 ? kaszSpeeds[uSpeed] : "moving",
                                 uStance < 3 ? kaszStances[uStance] : "in another stance", ZT_Player_Manager::GetCommandsSent(),
                                 pxHeart ? pxHeart->GetHeartRate() : 0.0f, pxServer ? pxServer->GetLightValue() : 1.0f,
                                 ZT_Actor_MoveTestsHandler::GetNumMovesStarted(), ZT_ClientEntity_Actor::GetNumVocalsPlayed(),
                                 ZT_ClientEntity_Actor::GetNumPresetsQueued());
}

// The live tags, how many of them the local player made, and how many focus
// lines the binoculars' list box has room for.
void PrintTagging()
{
    unsigned int uPlayers = 0;
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
        uPlayers += pxTag->GetOwnerGuid() == ZT_Actor_Tagging_System::GetOwnerGuid() ? 1u : 0u;
    ZT_Actor_Tagging_System const* const pxSystem = ZT_Actor_Tagging_System::GetLive();
    Tolva_CommandConsole::Printf("Tagging: %u tags, %u by the player, %u focus lines", ZT_Tag::GetList().GetCount(), uPlayers,
                                 pxSystem ? pxSystem->GetMaxFocusLines() : 0u);
}

// The HUD's enemy-sniper warnings since start-up: all of them, those given
// once a sniper had acquired the player, and those that made his glint.
void PrintSniperWarnings()
{
    Tolva_CommandConsole::Printf("Sniper warnings: %u, %u acquired, %u glints shown", ZT_HUD_EnemySniperSystem::GetNumWarnings(),
                                 ZT_HUD_EnemySniperSystem::GetNumAcquiredWarnings(), ZT_HUD_EnemySniperSystem::GetNumGlintsShown());
}

// The pickups (their server halves live, their client halves collected),
// the searchable crates and those searched, the bodies searched and the
// bodies on a carrier's shoulder.
void PrintPickups()
{
    unsigned int uCollected = 0, uCrates = 0, uCratesSearched = 0, uBodiesSearched = 0, uCarried = 0;
    ZT_ClientEntity_Pickup::GetList().ForEach([&](ZT_ClientEntity_Pickup const* pxPickup) { uCollected += pxPickup->GetCollected() ? 1u : 0u; });
    ZT_ClientEntity_AmmoCrate::GetList().ForEach([&](ZT_ClientEntity_AmmoCrate const* pxCrate) {
        if (pxCrate->GetKind() != ZT_ServerEntity_AmmoCrate::KIND_SUPPLY)
            return;
        ++uCrates;
        uCratesSearched += pxCrate->IsSearched() ? 1u : 0u;
    });
    ZT_ClientEntity_Actor::GetList().ForEach([&](ZT_ClientEntity_Actor const* pxActor) {
        uBodiesSearched += (pxActor->GetRoleFlags() & ZT_ClientEntity_Actor::kuRoleCorpseSearched) ? 1u : 0u;
        uCarried += pxActor->GetCarriedBodyGuid() != ZT_ClientEntity_PhysicalObject::kuNoGuid ? 1u : 0u;
    });
    Tolva_CommandConsole::Printf("Pickups: %u live, %u collected, %u searchable crates (%u searched), %u bodies searched, %u carried",
                                 ZT_ServerEntity_Pickup::GetList().GetCount(), uCollected, uCrates, uCratesSearched, uBodiesSearched, uCarried);
}

// The projectiles' second, then the traps' and the search and damage volumes'.
// The multiplayer zones: kill zones (active, counting down) and controlled zones.
void PrintZones()
{
    unsigned int uActive = 0, uCounting = 0;
    ZT_ServerEntity_KillZone::GetList().ForEach([&](ZT_ServerEntity_KillZone const* pxZone) {
        uActive += pxZone->IsEntityActive() ? 1u : 0u;
        uCounting += pxZone->IsTimerRunning() ? 1u : 0u;
    });
    Tolva_CommandConsole::Printf("Zones: %u kill zones, %u active, %u counting, %u controlled zones",
                                 ZT_ServerEntity_KillZone::GetList().GetCount(), uActive, uCounting,
                                 ZT_ServerEntity_ControlledZone::GetList().GetCount());
}

void PrintProjectilesTrapsAndVolumes()
{
    unsigned int const uTriggered = ZT_ServerProjectile_GenericProjectile::GetNumTriggered();
    unsigned int const uBlasts = ZT_ServerProjectile_GenericProjectile::GetNumBlasts();
    Tolva_CommandConsole::Printf("Projectiles: %u live, %u triggered, %u blasts", ZT_ServerProjectile_GenericProjectile::GetNumLive(),
                                 uTriggered - s_uLastProjectilesTriggered, uBlasts - s_uLastProjectileBlasts);
    s_uLastProjectilesTriggered = uTriggered;
    s_uLastProjectileBlasts = uBlasts;
    PrintExplosivesAndAnimals();
    PrintVolumes();
    PrintZones();
    PrintTagging();
    PrintSniperWarnings();
    PrintPickups();
}
} // namespace
} // namespace ZT_WorldReport_Local

void ZT_WorldReport::Initialise()
{
    unsigned int uEvery = 0;
    s_uHashEvery = Tolva_CommandLine::GetUintArgument("hashevery", &uEvery) ? uEvery : 0;
    s_uFrames = 0;
    s_fSecond = 0.0f;
    s_uGamesceneState = 0;
    s_xGamesceneNodes.clear();
    s_xGamesceneActors.clear();
    if (s_uHashEvery)
        Tolva_Timers::SetFixedFrameRate(kfHashFrameRate);
    Tolva_MainLoop::s_xSequence.Add(kuStepID, Tolva_Callback_Void<void>(&ZT_WorldReport::FrameStep));
    Tolva_FrameStages::NameStep(kuStepID, "ZT World Report");
    Tolva_CommandConsole::RemoveCmd(kwszSampleEquip);
    Tolva_CommandConsole::AddCmd(kwszSampleEquip, &ZT_WorldReport_Local::CmdSampleEquip);
    ZT_Attractors_SampleCommand::Register();
    ZT_Projectile_SampleCommand::Register();
    ZT_PhysicalObject_SampleCommand::Register();
    ZT_MenuReport::Register();
}

void ZT_WorldReport::Shutdown()
{
    Tolva_MainLoop::s_xSequence.Remove(kuStepID);
    Tolva_CommandConsole::RemoveCmd(kwszSampleEquip);
    ZT_Attractors_SampleCommand::Remove();
    ZT_Projectile_SampleCommand::Remove();
    ZT_PhysicalObject_SampleCommand::Remove();
    ZT_MenuReport::Remove();
    if (s_uHashEvery)
        Tolva_Timers::SetFixedFrameRate(0.0f);
    s_uHashEvery = 0;
}

// The per-second actor counts.
void ZT_WorldReport::PrintActorsSecond()
{
    using namespace ZT_WorldReport_Local;
    unsigned int const uActorUpdates = ZT_ClientEntity_Actor::GetNumThreadedUpdates() + ZT_ServerEntity_Actor::GetNumUpdates();
    unsigned int const uFalls = ZT_ServerEntity_Actor::GetNumFalls();
    unsigned int const uProbes = ZT_ServerEntity_Actor::GetNumGroundProbes();
    unsigned int const uFootsteps = ZT_ServerEntity_Actor::GetNumFootsteps();
    // A line of its own: the world line fills the console's line.
    unsigned int const uDeaths = ZT_ClientEntity_Actor::GetNumDeaths();
    unsigned int const uRagdolls = ZT_ClientEntity_Actor::GetNumRagdolls();
    unsigned int const uMelees = ZT_ServerEntity_Actor::GetNumMelees();
    unsigned int const uPropertyReads = ZT_ClientEntity_Actor::GetNumPropertyReads();
    Tolva_CommandConsole::Printf("Actors: %u updates, %u falls, %u probes, %u footsteps, %u deaths, %u ragdolls, %u melees, "
                                 "%u property reads",
                                 uActorUpdates - s_uLastActorUpdates, uFalls - s_uLastFalls, uProbes - s_uLastGroundProbes,
                                 uFootsteps - s_uLastFootsteps, uDeaths - s_uLastDeaths, uRagdolls - s_uLastRagdolls,
                                 uMelees - s_uLastMelees, uPropertyReads - ZT_WorldReport_Local::s_uLastPropertyReads);
    ZT_WorldReport_Local::s_uLastPropertyReads = uPropertyReads;
    // The animations' marked moments: the walk's footfalls and the rest.
    Tolva_CommandConsole::Printf("Animation events: %u footfalls, %u raised",
                                 SinceLastLine(ZT_AnimationEvent_System::GetNumFootfallsRaised(), s_uLastFootfallEvents),
                                 SinceLastLine(ZT_AnimationEvent_System::GetNumEventsRaised(), s_uLastAnimationEvents));
    s_uLastFootsteps = uFootsteps;
    s_uLastMelees = uMelees;
    s_uLastDeaths = uDeaths;
    s_uLastRagdolls = uRagdolls;
    s_uLastActorUpdates = uActorUpdates;
    s_uLastFalls = uFalls;
    s_uLastGroundProbes = uProbes;
}

// The indicators over the soldiers becoming aware of the local player.
static unsigned int AwarenessIndicatorCount()
{
    ZT_HUD_AwarenessSystem const* const pxAwareness = ZT_HUD_Manager::GetAwarenessSystem();
    return pxAwareness ? pxAwareness->GetIndicatorCount() : 0u;
}

// The per-second AI and reaction counts.
void ZT_WorldReport::PrintAISecond()
{
    using namespace ZT_WorldReport_Local;
    unsigned int const uJobsRun = Kovo_Project_System::GetAgentsRun();
    // The AI system's second: a line of its own (the world line is near
    // the console's line length).
    unsigned int const uAims = Kovo_Project_Brain::GetNumActorAimUpdates();
    unsigned int const uSent = Kovo_Brain_StorageSystem::GetNumSentMessages();
    unsigned int const uSounds = Kovo_Project_System::GetNumSoundsRegistered();
    unsigned int const uHeard = Kovo_Project_System::GetNumSoundsHeard();
    Tolva_CommandConsole::Printf("AI: %u jobs run, %u proxy records, %u alert, %u passive, %u vision targets, %u vision timers, "
                                 "%u aims, %u bursts, %u peeks, %u messages sent, %u sounds registered, %u heard, %s, %u awareness indicators, "
                                 "%u movement transitions",
                                 uJobsRun - s_uLastAIJobsRun, Kovo_Project_Neighbours::Get().GetNumProxyRecords(),
                                 Kovo_Project_System::GetNumAlertAI(), Kovo_Project_System::GetNumPassiveAI(),
                                 ZT_Knowledge_Vision::GetNumTargets(), ZT_Knowledge_Vision::GetNumTimersInUse(), uAims - s_uLastAimUpdates,
                                 ZT_WorldReport_Local::SinceLastLine(ZT_Behaviour_BTA_FireWeapon::GetNumBurstsStarted(), ZT_WorldReport_Local::s_uLastBursts),
                                 ZT_WorldReport_Local::SinceLastLine(ZT_Behaviour_Helper_CoverPeek::GetNumPeeksStarted(), ZT_WorldReport_Local::s_uLastPeeks),
                                 uSent - s_uLastBrainMessagesSent, uSounds - ZT_WorldReport_Local::s_uLastSoundsRegistered,
                                 uHeard - ZT_WorldReport_Local::s_uLastSoundsHeard,
                                 ZT_WorldReport_Local::VisionLKPStatesText().c_str(), AwarenessIndicatorCount(),
                                 ZT_WorldReport_Local::SinceLastLine(Kovo_Project_Brain::GetNumMovementTransitionsSent(),
                                                                     ZT_WorldReport_Local::s_uLastTransitionsSent));
    ZT_WorldReport_Local::s_uLastSoundsRegistered = uSounds;
    ZT_WorldReport_Local::s_uLastSoundsHeard = uHeard;
    Tolva_CommandConsole::Printf("Reactions: %u registered, %u running, %u started, %u investigations (%u started)",
                                 Kovo_Project_System::GetReactionRegistry().GetNumReactions(),
                                 ZT_WorldReport_Local::CountRunningReactions(), ZT_AIReaction::GetNumStarted() - s_uLastReactionsStarted,
                                 ZT_WorldReport_Local::InvestigationsOpen(), ZT_WorldReport_Local::InvestigationsStarted());
    s_uLastReactionsStarted = ZT_AIReaction::GetNumStarted();
    s_uLastAIJobsRun = uJobsRun;
    s_uLastAimUpdates = uAims;
    s_uLastBrainMessagesSent = uSent;
}

// The per-second shots, throws and placements.
void ZT_WorldReport::PrintShotsSecond()
{
    using namespace ZT_WorldReport_Local;
    unsigned int const uShots = ZT_Ballistics_Model::GetShotsModelled();
    unsigned int const uNodes = ZT_Ballistics_Model::GetNodesProduced();
    unsigned int const uHits = ZT_ItemInstance_Bullet::GetNumEntityHits();
    unsigned int const uKills = ZT_ItemInstance_Bullet::GetNumKillingShots();
    unsigned int const uThrows = ZT_ActiveItem_Throwable::GetNumReleased();
    unsigned int const uPlacements = ZT_ActiveItem_Placeable::GetNumPlaced();
    Tolva_CommandConsole::Printf("Shots: %u modelled, %u path nodes, %u hits, %u kills, %u throws, %u placements",
                                 uShots - s_uLastShotsModelled, uNodes - s_uLastPathNodes, uHits - s_uLastEntityHits,
                                 uKills - s_uLastKillingShots, uThrows - ZT_WorldReport_Local::s_uLastThrows,
                                 uPlacements - ZT_WorldReport_Local::s_uLastPlacements);
    ZT_WorldReport_Local::s_uLastThrows = uThrows;
    ZT_WorldReport_Local::s_uLastPlacements = uPlacements;
    s_uLastShotsModelled = uShots;
    s_uLastPathNodes = uNodes;
    s_uLastEntityHits = uHits;
    s_uLastKillingShots = uKills;
}

void ZT_WorldReport::StillFrame()
{
    if (!Tolva_MainLoop::s_xSequence.Find(kuStepID))
        return;
    ZT_MenuReport::Report();
    ZT_MusicReport::PrintWhenChanged();
}

void ZT_WorldReport::FrameStep()
{
    using namespace ZT_WorldReport_Local;
    ++s_uFrames;
    g_xLastFrame = Tolva_RUVO_FrameStats::Take();
    ZT_MenuReport::Report();
    s_fSecond += Tolva_Timers::GetGameTime();
    if (s_fSecond >= 1.0f)
    {
        s_fSecond -= 1.0f;
        Counts const xCounts = CountWorld();
        ZT_LanMatch::PrintPlayerPositions();
        unsigned int const uTicked = Kovo_Brain_StorageSystem::GetNumBrainsTicked();
        unsigned int const uDone = Tolva_Navigation::NavigationFunctor::GetNumFinished();
        unsigned int const uFailed = Tolva_Navigation::NavigationFunctor::GetNumFailed();
        unsigned long long const uBones = Tolva_Animation::GetNumBonesPosed();
        Tolva_CommandConsole::Printf("World: %u bodies awake, %u asleep, %u contact pairs, %u entities, %u draw calls, %u passes, "
                                     "%u brains ticked, %u path searches done, %u failed, %u animation instances, %llu bones posed, "
                                     "%u items in hand, %u item instances, %s",
                                     xCounts.uAwake, xCounts.uAsleep, xCounts.uPairs, xCounts.uEntities, g_xLastFrame.uDraws,
                                     g_xLastFrame.uPasses, uTicked - s_uLastBrainsTicked, uDone - s_uLastSearchesDone,
                                     uFailed - s_uLastSearchesFailed, xCounts.uAnimations, uBones - s_uLastBonesPosed,
                                     ZT_WorldReport_Local::CountItemsInHand(), ZT_ItemInstanceFactory::GetFactoryMempoolCount(),
                                     ZT_WorldReport_Local::LocalPlayerText().c_str());
        PrintActorsSecond();
        PrintAISecond();
        PrintNavigation();
        PrintShotsSecond();
        unsigned int uEventInstances = 0, uEventPool = 0;
        Tolva_Sound_Event_System::GetActiveEvents(uEventInstances, uEventPool);
        Tolva_CommandConsole::Printf("Sound: %d live voices, top mixer preset 0x%08X, %u event instances, %u event voices, "
                                     "%u automation instances, %u automation loops, %u dialogue handles, %u subtitles",
                                     Tolva_Audio_System::GetNumLiveVoices(), Tolva_Sound_Mixer_System::GetTopPresetHash(), uEventInstances,
                                     Tolva_Sound_Event_System::GetNumActiveVoices(), Tolva_Audio_PSA_System::GetNumInstances(),
                                     Tolva_Audio_PSA_System::GetNumPlayingLoops(), Tolva_Dialogue_System::GetNumActiveHandles(),
                                     Tolva_Dialogue_Subtitles::GetNumSubtitleInstances());
        ZT_MusicReport::Print();
        ZT_WorldReport_Local::PrintProjectilesTrapsAndVolumes();
        PrintSquads();
        PrintWind();
        ZT_WildlifeReport::Print();
        ZT_Rescue_Report::Print();
        ZT_SupportCall_Report::Print();
        ZT_Ladder_Report::Print();
        ZT_VolumeTriggerReport::Print();
        PrintClientEquipment();
        PrintCamera();
        ZT_WorldReport_Local::ReportLocalActor();
        ZT_TriggerReport::Print();
        ZT_Actor_Radar::PrintSecond();
        ZT_WorldReport_Local::PrintRadialMenu();
        ZT_WorldReport_Local::PrintOnScreenControls();
        s_uLastBrainsTicked = uTicked;
        s_uLastSearchesDone = uDone;
        s_uLastSearchesFailed = uFailed;
        s_uLastBonesPosed = uBones;
    }
    ReportGamescene();
    ReportGamesceneClips();
    ZT_WorldReport_Local::ReportSpawnManagers();
    ZT_WorldReport_Local::ReportScripting();
    if (s_uHashEvery && s_uFrames % s_uHashEvery == 0)
    {
        // The client initialisation's messages through this machine's
        // handlers: players connected (0x00AF, server), joins confirmed
        // (0x8097) and matches started (0x80B8).
        Tolva_CommandConsole::Printf("World: frame %u hash %016llx server %016llx effects %016llx xp %d rank %u dlc %u connected %u confirmed %u started %u%s",
                                     s_uFrames, static_cast<unsigned long long>(HashWorld()),
                                     static_cast<unsigned long long>(HashServerWorld()), static_cast<unsigned long long>(HashEffects()),
                                     Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0),
                                     static_cast<unsigned int>(ZT_StatTracker::GetCurrentRank()),
                                     ZT_DLC_System::GetTotalNumberOfDLCPackages(), ZT_Server::GetPlayerConnectedMessagesTaken(),
                                     ZT_Client::GetJoinConfirmationsTaken(), ZT_Client::GetMatchStartsTaken(),
                                     GameObjectHealths().c_str());
        PrintBrains();
        ZT_WorldReport_PrintKnowledge();
        PrintSquadThreats();
        PrintTags();
        PrintActors();
        PrintFlock();
        PrintMainCameraAndPlayer();
    }
    if (s_uHashEvery && (s_uFrames + 1) % s_uHashEvery == 0)
        PoseBrainsNextFrame();
}

namespace ZT_WorldReport_Local
{
namespace
{
// The bodies (owner order), the server entities (guid order), the squads'
// state and each player's client update record: what the server simulates.
void HashServerSimulation(uint64_t& ruHash)
{
    for (HashedBody const& rxBody : BodiesInOwnerOrder())
    {
        HashBytes(ruHash, &rxBody.uOwner, sizeof rxBody.uOwner);
        HashBytes(ruHash, rxBody.afState, sizeof rxBody.afState);
    }
    Tolva_Entity_Server::s_xList.ForEach([&ruHash](Tolva_Entity_Server const* pxEntity) {
        unsigned char const aucEntity[4] = {static_cast<unsigned char>(pxEntity->GetStatus()),
                                            static_cast<unsigned char>(pxEntity->GetTemplateInstanceStatus()),
                                            static_cast<unsigned char>(pxEntity->IsDestroyed() ? 1 : 0), 0};
        unsigned int const uGuid = pxEntity->GetGuid();
        unsigned short const usClass = pxEntity->GetClassID();
        HashBytes(ruHash, &uGuid, sizeof uGuid);
        HashBytes(ruHash, &usClass, sizeof usClass);
        HashBytes(ruHash, aucEntity, sizeof aucEntity);
    });
    unsigned long long uSquads = kuFnvOffset;
    ZT_ServerEntity_Squad::HashState(uSquads);
    HashBytes(ruHash, &uSquads, sizeof uSquads);
    // Each player's client update record, as its clients would get it.
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&ruHash](ZT_ServerEntity_PlayerInfo const* pxInfo) {
        ZT_PlayerInfo_UpdatePayload xRecord;
        pxInfo->PeekUpdateData(xRecord);
        HashBytes(ruHash, &xRecord, sizeof xRecord);
    });
}

// Each brain's chain of running nodes, and with the switch its client
// half's bone pose after the chain.
void HashBrains(uint64_t& ruHash, bool bWithPoses)
{
    ForEachBrain([&ruHash, bWithPoses](Tolva_ServerEntity_PhysicalObject const& rxObject, Kovo_Brain const& rxBrain) {
        unsigned int const uGuid = rxObject.GetGuid();
        HashBytes(ruHash, &uGuid, sizeof uGuid);
        ForEachRunningNode(rxBrain, [&ruHash](Kovo_Behaviour const& rxNode) {
            unsigned int const auNode[2] = {rxNode.GetTypeID(), rxNode.GetParamsUniqueID()};
            HashBytes(ruHash, auNode, sizeof auNode);
        });
        // The pose after the chain: a marker between the two keeps a
        // shorter chain with more bones from hashing like a longer one.
        HashBytes(ruHash, "|", 1);
        if (bWithPoses)
            HashPose(ruHash, rxObject);
    });
}
} // namespace
} // namespace ZT_WorldReport_Local

uint64_t ZT_WorldReport::HashServerWorld()
{
    using namespace ZT_WorldReport_Local;
    uint64_t uHash = kuFnvOffset;
    HashServerSimulation(uHash);
    HashBrains(uHash, false);
    HashActors(uHash, false);
    HashGameObjects(uHash);
    HashVehicles(uHash);
    return uHash;
}

uint64_t ZT_WorldReport::HashWorld()
{
    using namespace ZT_WorldReport_Local;
    uint64_t uHash = kuFnvOffset;
    HashServerSimulation(uHash);
    HashBrains(uHash, true);
    HashActors(uHash, true);
    HashGameObjects(uHash);
    HashVehicles(uHash);
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Flock> xFlocks(ZT_ClientEntity_Flock::GetList(), true);
    for (; xFlocks.GetCurrent(); xFlocks.Next())
        for (unsigned int u = 0; u < xFlocks.GetCurrent()->GetNumBirds(); ++u)
        {
            Tolva_Vector_3 const& rxAt = xFlocks.GetCurrent()->GetBirdPosition(u);
            float const afAt[3] = {rxAt.x, rxAt.y, rxAt.z};
            HashBytes(uHash, afAt, sizeof afAt);
        }
    // The tags, newest first (target, state, kind), then the revealed lines
    // by target.
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
    {
        unsigned int const auTag[3] = {pxTag->GetTargetGuid(), pxTag->GetState(), pxTag->GetKind()};
        HashBytes(uHash, auTag, sizeof auTag);
    }
    if (ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        for (auto const& [uTarget, rxInfo] : pxTagging->GetFocusInfoHandler().GetEntries())
        {
            unsigned int const auInfo[2] = {uTarget, rxInfo.uRevealed};
            HashBytes(uHash, auInfo, sizeof auInfo);
        }
    // The main camera's orientation (cutscene cameras and shakes turn it).
    HashBytes(uHash, &Tolva_Camera::GetCameraStorage(0).m_xOrientation, sizeof(Tolva_Matrix_3x3));
    return uHash;
}

uint64_t ZT_WorldReport::HashEffects()
{
    uint64_t uHash = ZT_WorldReport_Local::kuFnvOffset;
    ZT_WorldReport_Local::HashParticleEffects(uHash);
    return uHash;
}

ZT_WorldReport::Counts ZT_WorldReport::CountWorld()
{
    using Body = ZT_WorldReport_Local::Body;
    Counts xCounts;
    for (Body const* pxBody = Body::GetDynamicList(); pxBody; pxBody = pxBody->GetNext())
        ++(pxBody->IsAsleep() ? xCounts.uAsleep : xCounts.uAwake);
    xCounts.uPairs = Tolva_Physics_Pairing::GetNumPairings();
    xCounts.uEntities = Tolva_Entity_Server::s_xList.GetCount();
    Tolva_ClientEntity_PhysicalObject::s_xList.ForEach([&xCounts](Tolva_ClientEntity_PhysicalObject const* pxObject) {
        xCounts.uAnimations += pxObject->GetAnimation() ? 1u : 0u;
    });
    return xCounts;
}

void ZT_WorldReport::ReportGamescene()
{
    if (s_uGamesceneState == 2)
        return;
    // Every frame until the scene has ended: a walk of the table in slot
    // order, with no list to build or sort. The line names the lowest guid
    // of the nodes in use, so the same actor on every run.
    unsigned int uInUse = 0, uNodes = 0, uFirstNode = 0, uFirstActor = 0;
    bool bAllUsed = true;
    // Destroyed nodes are passed over one by one (not every node while the
    // entity system destroys them all: an empty frame would end the scene).
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerNode_GS2Node> xIt(Tolva_ServerNode_GS2Node::s_xList, false); xIt.GetCurrent();
         xIt.Next())
    {
        Tolva_ServerNode_GS2Node const& rxNode = *xIt.GetCurrent();
        // A node without a tree has no scene to play: nobody is waited for.
        if (rxNode.IsDestroyed() || rxNode.GetTreeHash() == 0)
            continue;
        ++uNodes;
        unsigned int const uGuid = rxNode.GetGuid();
        bool const bSeen = std::find(s_xGamesceneNodes.begin(), s_xGamesceneNodes.end(), uGuid) != s_xGamesceneNodes.end();
        unsigned int const uParticipants = rxNode.GetNumParticipants();
        if (uParticipants == 0)
        {
            bAllUsed = bAllUsed && bSeen;
            continue;
        }
        ++uInUse;
        if (!uFirstNode || uGuid < uFirstNode)
        {
            uFirstNode = uGuid;
            uFirstActor = rxNode.GetParticipantGuid(0);
        }
        if (!bSeen)
            s_xGamesceneNodes.push_back(uGuid);
        for (unsigned int u = 0; u < uParticipants; ++u)
        {
            unsigned int const uActor = rxNode.GetParticipantGuid(u);
            if (std::find(s_xGamesceneActors.begin(), s_xGamesceneActors.end(), uActor) == s_xGamesceneActors.end())
                s_xGamesceneActors.push_back(uActor);
        }
    }
    if (s_uGamesceneState == 0 && uInUse > 0)
    {
        Tolva_CommandConsole::Printf("Gamescene started: actor %u at node %u", uFirstActor, uFirstNode);
        s_uGamesceneState = 1;
    }
    else if (s_uGamesceneState == 1 && uInUse == 0 && bAllUsed)
    {
        Tolva_CommandConsole::Printf("Gamescene ended: %u actors at %u nodes", static_cast<unsigned int>(s_xGamesceneActors.size()),
                                     uNodes);
        s_uGamesceneState = 2;
    }
}

unsigned int ZT_WorldReport::GetGamesceneClip(Tolva_ClientEntity_PhysicalObject const& rxObject)
{
    Tolva_Movement_System const* pxSystem = rxObject.GetMovementSystem();
    Tolva_Move const* pxMove = pxSystem ? pxSystem->GetCurrentMove() : nullptr;
    if (pxMove && pxMove->GetMoveID() == Tolva_Move_AnimTemplateAnim::kuID)
    {
        Tolva_MoveData_GS2AnimationTemplate const* pxPart = static_cast<Tolva_Move_AnimTemplateAnim const*>(pxMove)->GetTemplateData();
        if (pxPart && pxPart->IsRunning())
            return pxPart->GetClipHash();
    }
    Kovo_GS2_AnimTemplateData_Handler const* pxHandler = rxObject.GetAnimTemplateHandler();
    return pxHandler && pxHandler->GetMainControllerID() != 0 ? pxHandler->GetCurrentAnimHash() : 0u;
}

void ZT_WorldReport::ReportGamesceneClips()
{
    // Every frame: a walk of the table in slot order into a list kept from
    // frame to frame; only the few objects playing a template are sorted.
    std::vector<std::pair<unsigned int, unsigned int>>& xNow = s_xGamesceneClipsNow;
    xNow.clear();
    for (Tolva_EntityHashTable_ConstIt<Tolva_ClientEntity_PhysicalObject> xIt(Tolva_ClientEntity_PhysicalObject::s_xList, false);
         xIt.GetCurrent(); xIt.Next())
    {
        Tolva_ClientEntity_PhysicalObject const& rxObject = *xIt.GetCurrent();
        if (!rxObject.GetMovementSystem() && !rxObject.GetAnimTemplateHandler())
            continue;
        if (unsigned int const uClip = GetGamesceneClip(rxObject))
            xNow.emplace_back(rxObject.GetGuid(), uClip);
    }
    std::sort(xNow.begin(), xNow.end());
    // Both lists are in guid order: one walk finds what began, changed and ended.
    auto itOld = s_xGamesceneClips.begin();
    auto itNew = xNow.begin();
    while (itOld != s_xGamesceneClips.end() || itNew != xNow.end())
    {
        if (itNew == xNow.end() || (itOld != s_xGamesceneClips.end() && itOld->first < itNew->first))
        {
            Tolva_CommandConsole::Printf("Gamescene clip: object %u back to its own animation", itOld->first);
            ++itOld;
            continue;
        }
        if (itOld == s_xGamesceneClips.end() || itNew->first < itOld->first || itNew->second != itOld->second)
            Tolva_CommandConsole::Printf("Gamescene clip: object %u plays clip %08X", itNew->first, itNew->second);
        if (itOld != s_xGamesceneClips.end() && itOld->first == itNew->first)
            ++itOld;
        ++itNew;
    }
    s_xGamesceneClips.swap(xNow);
}

void ZT_WorldReport::Test_Reset()
{
    ZT_MusicReport::Test_Reset();
    s_xGamesceneClips.clear();
    s_xGamesceneClipsNow.clear();
    s_uGamesceneState = 0;
    s_xGamesceneNodes.clear();
    s_xGamesceneActors.clear();
    Tolva_MainLoop::s_xSequence.Remove(kuStepID);
    Tolva_CommandConsole::RemoveCmd(kwszSampleEquip);
    ZT_Attractors_SampleCommand::Remove();
    ZT_Projectile_SampleCommand::Remove();
    ZT_PhysicalObject_SampleCommand::Remove();
    s_uHashEvery = 0;
    s_uFrames = 0;
    s_fSecond = 0.0f;
    s_uLastBrainsTicked = s_uLastSearchesDone = s_uLastSearchesFailed = 0;
    s_uLastAIJobsRun = Kovo_Project_System::GetAgentsRun();
    s_uLastAimUpdates = Kovo_Project_Brain::GetNumActorAimUpdates();
    s_uLastBrainMessagesSent = Kovo_Brain_StorageSystem::GetNumSentMessages();
    s_uLastReactionsStarted = ZT_AIReaction::GetNumStarted();
    ZT_WorldReport_Local::s_uLastInvestigationsCreated = Kovo_Project_System::GetInvestigationManager().GetNumCreated();
    s_uLastShotsModelled = ZT_Ballistics_Model::GetShotsModelled();
    s_uLastPathNodes = ZT_Ballistics_Model::GetNodesProduced();
    s_uLastEntityHits = ZT_ItemInstance_Bullet::GetNumEntityHits();
    s_uLastKillingShots = ZT_ItemInstance_Bullet::GetNumKillingShots();
    ZT_WorldReport_Local::s_uLastThrows = ZT_ActiveItem_Throwable::GetNumReleased();
    ZT_WorldReport_Local::s_uLastRadialOpenings = ZT_Actor_RadialMenuHandler::GetNumOpenings();
    ZT_WorldReport_Local::s_uLastPlacements = ZT_ActiveItem_Placeable::GetNumPlaced();
    std::fill(ZT_WorldReport_Local::s_auLastScripting, ZT_WorldReport_Local::s_auLastScripting + 3, 0u);
    ZT_WorldReport_Local::s_uLastSoundsRegistered = Kovo_Project_System::GetNumSoundsRegistered();
    ZT_WorldReport_Local::s_uLastBursts = ZT_Behaviour_BTA_FireWeapon::GetNumBurstsStarted();
    ZT_WorldReport_Local::s_uLastTransitionsSent = Kovo_Project_Brain::GetNumMovementTransitionsSent();
    ZT_WorldReport_Local::s_uLastSoundsHeard = Kovo_Project_System::GetNumSoundsHeard();
    ZT_WorldReport_Local::s_uLastProjectilesTriggered = ZT_ServerProjectile_GenericProjectile::GetNumTriggered();
    ZT_WorldReport_Local::s_uLastProjectileBlasts = ZT_ServerProjectile_GenericProjectile::GetNumBlasts();
    ZT_WorldReport_Local::s_uLastTrapExplosions = ZT_ServerEntity_Trap::GetNumExplosions();
    ZT_WorldReport_Local::s_uLastArtilleryStrikes = ZT_ServerEntity_ArtilleryStrike::GetStrikesMade();
    ZT_WorldReport_Local::s_uLastSquadSearches = ZT_Behaviour_BTA_SquadSearch::GetNumSearchesStarted();
    ZT_WorldReport_Local::s_uLastAggressiveSearches = ZT_Behaviour_BTA_Aggressive_Search::GetNumSearchesStarted();
    ZT_WorldReport_Local::s_uLastSuspiciousSearches = ZT_Behaviour_BTA_SuspiciousSearch::GetNumSearchesStarted();
    ZT_WorldReport_Local::s_uLastPatrolNodes = ZT_Behaviour_BTA_LocationPatrol::GetNumNodesUsed();
    s_uLastBonesPosed = 0;
    s_uLastActorUpdates = 0;
    s_uLastFalls = s_uLastGroundProbes = 0;
    s_uLastFootsteps = ZT_ServerEntity_Actor::GetNumFootsteps();
    ZT_WorldReport_Local::s_uLastFootfallEvents = ZT_AnimationEvent_System::GetNumFootfallsRaised();
    ZT_WorldReport_Local::s_uLastAnimationEvents = ZT_AnimationEvent_System::GetNumEventsRaised();
    ZT_WorldReport_Local::s_uLastBulletCamHits = ZT_BulletCam2_Guaranteed_Hit::GetNumHitsSetUp();
    ZT_WorldReport_Local::s_uLastBulletCamBodyParts = ZT_BulletCam2_Guaranteed_Hit::GetNumBodyPartsFound();
    ZT_WorldReport_Local::s_uLastBulletCamXRays = ZT_BulletCam2_Guaranteed_Hit::GetNumXRaysBegun();
    ZT_WorldReport_Local::s_uLastBulletCamCutscenes = ZT_BulletCam2_Guaranteed_Cutscene::GetNumHandovers();
    ZT_WorldReport_Local::s_uLastBulletCamShrapnelKills = ZT_BulletCam2_Guaranteed_Hit_ShrapnelKill::GetNumKillsShown();
    s_uLastMelees = ZT_ServerEntity_Actor::GetNumMelees();
    s_uLastDeaths = ZT_ClientEntity_Actor::GetNumDeaths();
    s_uLastRagdolls = ZT_ClientEntity_Actor::GetNumRagdolls();
    ZT_WorldReport_Local::s_uLastPropertyReads = ZT_ClientEntity_Actor::GetNumPropertyReads();
    ZT_WorldReport_Local::g_xLastFrame = {};
}
