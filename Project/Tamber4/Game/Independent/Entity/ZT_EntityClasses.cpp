/*
 * Tells the engine's class registry how to build this game's entities, from two constant tables:
 * one of server creators and field registrars, one of client creators. Register is the entry
 * point; it registers the shared classes, installs a few hooks, then walks the server table and
 * the client table, handing each row to RegisterServerRow or RegisterClientRow. Those two turn a
 * row into one registry call, or refuse an engine class that brings no creator. The class id ties
 * the halves together: each id in the client table also has a server row, while some server
 * classes, such as 0x8010, have no client row.
 */
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityClasses.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_OrientedNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ClientEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ClientEntity_LoadoutItemSlot.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_VehicleSpawnController.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_ServerEntity_LoadoutItemSlot.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_AmmoMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_ConversationVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_DangerZoneVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_RoomMarkup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_Message_SearchLight_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ClientEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_Message_Animal_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Animal/ZT_ServerEntity_Animal.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_PhysicsObject_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_ProfileTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_StateTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTimelapse.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"

namespace ZT_EntityClasses
{
namespace
{
// The comment of a row without a creator names the creator its class will
// bring. 0x8001 is registered twice on purpose: the second is refused and
// the first stays.
ServerRow const s_axServerRows[kuNumServerRows] = {
    {0x803C, "ZT_ENTITYCLASS_RELAYTOWER", &ZT_ServerEntity_RelayTower::Create, nullptr},
    {0x803A, "ZT_ENTITYCLASS_SPAWNMANAGER", &ZT_ServerEntity_SpawnManager::Create, nullptr},
    {0x803B, "ZT_ENTITYCLASS_SPAWNPOINTCONTAINER", &ZT_ServerEntity_SpawnPointContainer::Create, nullptr},
    {0x8023, "ZT_ENTITYCLASS_CONTROLLEDZONE", &ZT_ServerEntity_ControlledZone::Create, &ZT_Message_ControlledZone_ClientUpdate::RegisterFields},
    {0x8030, "ZT_ENTITYCLASS_KILLZONE", &ZT_ServerEntity_KillZone::Create, &ZT_Message_KillZone_ClientUpdate::RegisterFields},
    {0x8007, "ZT_ENTITYCLASS_LOOKAT", &ZT_ServerEntity_LookAt::Create, nullptr},
    {0x801C, "ZT_ENTITYCLASS_SHOOTAT", &ZT_ServerEntity_ShootAt::Create, nullptr},
    {0x801B, "ZT_ENTITYCLASS_MARKUPVOLUME", &ZT_ServerEntity_MarkupVolume::Create, nullptr},
    {0x8044, "ZT_ENTITYCLASS_CONVERSATION_VOLUME", &ZT_ServerEntity_ConversationVolume::Create, nullptr},
    {0x802C, "ZT_ENTITYCLASS_GOALVOLUME", &ZT_ServerEntity_GoalVolume::Create, nullptr},
    {0x8032, "ZT_ENTITYCLASS_ENGAGEMENTVOLUME", &ZT_ServerEntity_EngagementVolume::Create, nullptr},
    {0x8045, "ZT_ENTITYCLASS_DANGERZONE_VOLUME", &ZT_ServerEntity_DangerZoneVolume::Create, nullptr},
    {0x8017, "ZT_ENTITYCLASS_TANK", &ZT_ServerVehicle_Tank::Create, &ZT_Message_Tank_ClientUpdate::RegisterFields},
    {0x8016, "ZT_ENTITYCLASS_TRUCK", &ZT_ServerVehicle_Truck::Create, &ZT_Message_Truck_ClientUpdate::RegisterFields},
    {0x8028, "ZT_ENTITYCLASS_MOTORBIKE", &ZT_ServerVehicle_Motorbike::Create, &ZT_Message_Motorbike_ClientUpdate::RegisterFields},
    {0x801D, "ZT_ENTITYCLASS_PASSENGERCAR", &ZT_ServerVehicle_PassengerCar::Create, &ZT_Message_PassengerCar_ClientUpdate::RegisterFields},
    {0x801E, "ZT_ENTITYCLASS_ARMOUREDCAR", &ZT_ServerVehicle_ArmouredCar::Create, &ZT_Message_ArmouredCar_ClientUpdate::RegisterFields},
    {0x802B, "ZT_ENTITYCLASS_HALFTRACK", &ZT_ServerVehicle_HalfTrack::Create, &ZT_Message_HalfTrack_ClientUpdate::RegisterFields},
    {0x8037, "ZT_ENTITYCLASS_GOLIATH", &ZT_ServerVehicle_Goliath::Create, &ZT_Message_Goliath_ClientUpdate::RegisterFields},
    {0x8042, "ZT_ENTITYCLASS_ANTIGRAV", &ZT_ServerVehicle_AntiGrav::Create, &ZT_Message_AntiGrav_ClientUpdate::RegisterFields},
    {0x8043, "ZT_ENTITYCLASS_GUN_EMPLACEMENT", &ZT_ServerVehicle_GunEmplacement::Create, &ZT_Message_GunEmplacement_ClientUpdate::RegisterFields},
    {0x8001, "ZT_ENTITYCLASS_ACTOR", &ZT_ServerEntity_Actor::Create, &ZT_Message_Actor_ClientUpdate::RegisterFields},
    {0x8014, "ZT_ENTITYCLASS_SOUNDMASKER", &ZT_ServerEntity_SoundMasker::Create, nullptr},
    {0x800E, "ZT_ENTITYCLASS_ANCHORPOINT", &ZT_ServerEntity_AnchorPoint::Create, nullptr},
    {0x800F, "ZT_ENTITYCLASS_TACTICALNODE", &ZT_ServerEntity_TacticalNode::Create, nullptr},
    {0x8010, "ZT_ENTITYCLASS_SQUAD", &ZT_ServerEntity_Squad::Create, nullptr},
    {0x8025, "ZT_ENTITYCLASS_TEAM", &ZT_ServerEntity_Team::Create, nullptr},
    {0x8001, "ZT_ENTITYCLASS_ACTOR", &ZT_ServerEntity_Actor::Create, &ZT_Message_Actor_ClientUpdate::RegisterFields},
    {0x8002, "ZT_ENTITYCLASS_PLAYER", &ZT_ServerEntity_Actor::Create, &ZT_Message_Actor_ClientUpdate::RegisterFields},
    {0x0059, "TolvaEntityClass_SpawnController", &ZT_ServerNode_SpawnController::Create, nullptr},
    {0x005A, "TolvaEntityClass_SpawnPoint", &ZT_ServerNode_SpawnPoint::Create, nullptr},
    {0x0007, "TolvaEntityClass_PhysicsObject", &ZT_ServerEntity_PhysicsObject::Create, &ZT_Message_PhysicsObject_ClientUpdate::RegisterFields},
    {0x0002, "TolvaEntityClass_PhysicalObject", &ZT_ServerEntity_PhysicalObject::Create, nullptr},
    {0x004E, "TolvaEntityClass_VolumeTrigger", &ZT_ServerEntity_VolumeTrigger::Create, nullptr},
    {0x8026, "ZT_ENTITYCLASS_VOLUMETIMELAPSE", &ZT_ServerEntity_VolumeTimelapse::Create, nullptr},
    {0x0023, "TolvaEntityClass_LookAtTrigger", &ZT_ServerEntity_LookAtTrigger::Create, nullptr},
    {0x801A, "ZT_ENTITYCLASS_INTERACTION_TRIGGER", &ZT_ServerEntity_InteractionTrigger::CreateForClass, nullptr},
    {0x8020, "ZT_ENTITYCLASS_SEARCH_TRIGGER", &ZT_ServerEntity_SearchTrigger::Create, nullptr},
    {0x0020, "TolvaEntityClass_MultiDamageVolume", &ZT_ServerEntity_MultiDamageVolume::Create, nullptr},
    {0x8003, "ZT_ENTITYCLASS_ORIENTEDNODE", &ZT_ServerNode_OrientedNode::Create, nullptr},
    {0x8005, "ZT_ENTITYCLASS_COVERPOINTNODE", &ZT_ServerNode_Coverpoint::Create, nullptr},
    {0x0050, "ZT_ENTITYCLASS_GS2NODE", &ZT_ServerNode_GS2Node::Create, nullptr},
    {0x0052, "ZT_ENTITYCLASS_GS2ATTRACTOR", &ZT_ServerNode_GS2Attractor::Create, nullptr},
    {0x0051, "ZT_ENTITYCLASS_GS2SPLINE", &ZT_ServerNode_GS2Spline::CreateTamberEntity, nullptr},
    {0x8009, "ZT_ENTITYCLASS_SNIPERPOINT", &ZT_ServerNode_SniperPoint::Create, nullptr},
    {0x005C, "TolvaEntityClass_PickupObject", &ZT_ServerEntity_Pickup::Create, &ZT_Message_Pickup_ClientUpdate::RegisterFields},
    {0x800C, "ZT_ENTITYCLASS_VIEWPOINT", &ZT_ServerEntity_ViewPoint::Create, nullptr},
    {0x8012, "ZT_ENTITYCLASS_AFFECTOR_WIND", &ZT_ServerEntity_Affector_Wind::Create, &ZT_Wind::RegisterFields},
    {0x8031, "ZT_ENTITYCLASS_AMMOCRATE", &ZT_ServerEntity_AmmoCrate::Create, nullptr},
    {0x8018, "ZT_ENTITYCLASS_TURRET", &ZT_ServerEntity_Turret::Create, nullptr},
    {0x8029, "ZT_ENTITYCLASS_SEARCHLIGHT", &ZT_ServerEntity_SearchLight::Create, &ZT_Message_SearchLight_ClientUpdate::RegisterFields},
    {0x800B, "ZT_ENTITYCLASS_GENERICPROJECTILE", &ZT_ServerProjectile_GenericProjectile::CreateForLoad,
     &ZT_Message_GenericProjectileClientUpdate::RegisterFields},
    {0x800D, "ZT_ENTITYCLASS_TRAP", &ZT_ServerEntity_Trap::CreateForChunkRead, &ZT_Message_TrapClientUpdate::RegisterFields},
    {0x8019, "ZT_ENTITYCLASS_STATE_TRIGGER", &ZT_ServerEntity_StateTrigger::Create, nullptr},
    {0x8027, "ZT_ENTITYCLASS_PROFILE_TRIGGER", &ZT_ServerEntity_ProfileTrigger::Create, nullptr},
    {0x801F, "ZT_ENTITYCLASS_AMMOMARKER", &ZT_ServerEntity_AmmoMarker::Create, nullptr},
    {0x802F, "ZT_ENTITYCLASS_OVERWATCHMARKER", &ZT_ServerEntity_OverwatchMarker::Create, nullptr},
    {0x8021, "ZT_ENTITYCLASS_AIRLOCK", &ZT_ServerEntity_Airlock::Create, nullptr},
    {0x0009, "TolvaEntityClass_ObjectiveMarker", static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&ZT_ServerEntity_ObjectiveMarker::Create),
     nullptr},
    {0x803E, "ZT_ENTITYCLASS_OBJECTIVE", static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&ZT_ServerEntity_Objective::Create),
     &ZT_Message_Objective_ClientUpdate::RegisterFields},
    {0x8024, "ZT_ENTITYCLASS_PORTALNODE", &ZT_ServerNode_PortalNode::Create, nullptr},
    {0x802E, "ZT_ENTITYCLASS_VEHICLESPAWNCONTROLLER", &ZT_ServerNode_VehicleSpawnController::Create, nullptr},
    {0x0033, "TolvaEntityClass_CameraVolume", &ZT_ServerEntity_CameraVolume::Create, nullptr},
    {0x800A, "ZT_ENTITYCLASS_PLAYERINFO", &ZT_ServerEntity_PlayerInfo::Create, &ZT_Message_PlayerInfo_ClientUpdate::RegisterFields},
    {0x802D, "ZT_ServerNode_RoomMarkup", &ZT_ServerNode_RoomMarkup::Create, nullptr},
    {0x8033, "ZT_ENTITYCLASS_LOADOUTITEMSLOT", &ZT_ServerEntity_LoadoutItemSlot::Create, nullptr},
    {0x8034, "ZT_ENTITYCLASS_LOADOUTRIFLESLOT", &ZT_ServerEntity_LoadoutRifleSlot::Create, nullptr},
    {0x8038, "ZT_ENTITYCLASS_SNUFFBOXSPAWNER", &ZT_ServerEntity_SnuffBoxSpawner::Create, nullptr},
    {0x8039, "ZT_ENTITYCLASS_SNUFFBOX", &ZT_ServerEntity_SnuffBox::Create, nullptr},
    {0x803D, "ZT_ENTITYCLASS_ARTILLERYSTRIKE", &ZT_ServerEntity_ArtilleryStrike::Create, nullptr},
    {0x803F, "ZT_ENTITYCLASS_COMMANDPOST_VOLUME",
     static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&ZT_ServerEntity_CommandPostVolume::Create),
     &ZT_Message_CommandPost_ClientUpdate::RegisterFields},
    {0x8040, "ZT_ENTITYCLASS_BIRDSNEST", &ZT_ServerEntity_BirdsNest::Create, nullptr},
    {0x8041, "ZT_ENTITYCLASS_FLOCK", &ZT_ServerEntity_Flock::Create, &ZT_Message_Flock_ClientUpdate::RegisterFields},
    {0x8046, "ZT_ENTITYCLASS_ANIMAL", &ZT_ServerEntity_Animal::Create, &ZT_Message_Animal_ClientUpdate::RegisterFields},
};
// A row holds the class id, its name, the kind of creation, a creator that takes a message and a
// creator that takes level data. The kind decides which pointer is used, so the pointer must sit
// in the column that fits it: both message kinds fill the first column and leave the second null,
// and LevelData does the reverse, as in 0x800C and 0x0033. In the 0x800A row a lambda wraps Create
// to give it the column's signature, and the unary plus turns that lambda into a plain function
// pointer.
ClientRow const s_axClientRows[kuNumClientRows] = {
    {0x8023, "ZT_ENTITYCLASS_CONTROLLEDZONE", ClientCreation::CreateMessage, &ZT_ClientEntity_ControlledZone::CreateFromCreateMessage, nullptr},
    {0x8030, "ZT_ENTITYCLASS_KILLZONE", ClientCreation::CreateMessage, &ZT_ClientEntity_KillZone::CreateFromCreateMessage, nullptr},
    {0x800A, "ZT_ENTITYCLASS_PLAYERINFO", ClientCreation::CreateMessage,
     +[](Tolva_Message const* pxMessage) -> Tolva_Entity* { return ZT_ClientEntity_PlayerInfo::Create(pxMessage); }, nullptr},
    {0x8001, "ZT_ENTITYCLASS_ACTOR", ClientCreation::CreateMessage, &ZT_ClientEntity_Actor::Create, nullptr},
    {0x8017, "ZT_ENTITYCLASS_TANK", ClientCreation::CreateMessage, &ZT_ClientVehicle_Tank::Create, nullptr},
    {0x8016, "ZT_ENTITYCLASS_TRUCK", ClientCreation::CreateMessage, &ZT_ClientVehicle_Truck::Create, nullptr},
    {0x801D, "ZT_ENTITYCLASS_PASSENGERCAR", ClientCreation::CreateMessage, &ZT_ClientVehicle_PassengerCar::Create, nullptr},
    {0x801E, "ZT_ENTITYCLASS_ARMOUREDCAR", ClientCreation::CreateMessage, &ZT_ClientVehicle_ArmouredCar::Create, nullptr},
    {0x8028, "ZT_ENTITYCLASS_MOTORBIKE", ClientCreation::CreateMessage, &ZT_ClientVehicle_Motorbike::Create, nullptr},
    {0x802B, "ZT_ENTITYCLASS_HALFTRACK", ClientCreation::CreateMessage, &ZT_ClientVehicle_HalfTrack::Create, nullptr},
    {0x8037, "ZT_ENTITYCLASS_GOLIATH", ClientCreation::CreateMessage, &ZT_ClientVehicle_Goliath::Create, nullptr},
    {0x8042, "ZT_ENTITYCLASS_ANTIGRAV", ClientCreation::CreateMessage, &ZT_ClientVehicle_AntiGrav::Create, nullptr},
    {0x8043, "ZT_ENTITYCLASS_GUN_EMPLACEMENT", ClientCreation::CreateMessage, &ZT_ClientVehicle_GunEmplacement::Create, nullptr},
    {0x0007, "TolvaEntityClass_PhysicsObject", ClientCreation::CreateMessage, &ZT_ClientEntity_PhysicsObject::Create, nullptr},
    {0x0002, "TolvaEntityClass_PhysicalObject", ClientCreation::CreateMessage, &ZT_ClientEntity_PhysicalObject::Create, nullptr},
    {0x005C, "TolvaEntityClass_PickupObject", ClientCreation::CreateMessage, &ZT_ClientEntity_Pickup::Create, nullptr},
    {0x8012, "ZT_ENTITYCLASS_AFFECTOR_WIND", ClientCreation::CreateMessage, &ZT_ClientEntity_Affector_Wind::Create, nullptr},
    {0x8031, "ZT_ENTITYCLASS_AMMOCRATE", ClientCreation::CreateMessage, &ZT_ClientEntity_AmmoCrate::Create, nullptr},
    {0x800D, "ZT_ENTITYCLASS_TRAP", ClientCreation::CreateMessage, &ZT_ClientEntity_Trap::Create, nullptr},
    {0x801F, "ZT_ENTITYCLASS_AMMO_MARKER", ClientCreation::CreateMessage, &ZT_ClientEntity_AmmoMarker::CreateFromCreateMessage, nullptr},
    {0x801A, "ZT_ENTITYCLASS_INTERACTION_TRIGGER", ClientCreation::CreateMessage, &ZT_ClientEntity_InteractionTrigger::CreateFromCreateMessage,
     nullptr},
    {0x8020, "ZT_ENTITYCLASS_SEARCH_TRIGGER", ClientCreation::CreateMessage, &ZT_ClientEntity_SearchTrigger::CreateFromCreateMessage, nullptr},
    {0x802F, "ZT_ENTITYCLASS_OVERWATCHMARKER", ClientCreation::CreateMessage, &ZT_ClientEntity_OverwatchMarker::CreateFromCreateMessage,
     nullptr},
    {0x800B, "ZT_ENTITYCLASS_GENERICPROJECTILE", ClientCreation::UpdateMessage, &ZT_ClientProjectile_GenericProjectile::Create, nullptr},
    {0x800C, "ZT_ENTITYCLASS_VIEWPOINT", ClientCreation::LevelData, nullptr, &ZT_ClientEntity_ViewPoint::Create},
    {0x8018, "ZT_ENTITYCLASS_TURRET", ClientCreation::CreateMessage, &ZT_ClientEntity_Turret::Create, nullptr},
    {0x8021, "ZT_ENTITYCLASS_AIRLOCK", ClientCreation::CreateMessage, &ZT_ClientEntity_Airlock::CreateFromCreateMessage, nullptr},
    {0x8026, "ZT_ENTITYCLASS_VOLUMETIMELAPSE", ClientCreation::CreateMessage, &ZT_ClientEntity_VolumeTimelapse::CreateFromCreateMessage, nullptr},
    {0x8029, "ZT_ENTITYCLASS_SEARCHLIGHT", ClientCreation::CreateMessage, &ZT_ClientEntity_SearchLight::Create, nullptr},
    {0x0009, "TolvaEntityClass_ObjectiveMarker", ClientCreation::CreateMessage, &ZT_ClientEntity_ObjectiveMarker::CreateFromCreateMessage, nullptr},
    {0x803E, "ZT_ENTITYCLASS_OBJETIVE", ClientCreation::CreateMessage, &ZT_ClientEntity_Objective::CreateFromCreateMessage, nullptr},
    {0x0033, "TolvaEntityClass_CameraVolume", ClientCreation::LevelData, nullptr, &ZT_ClientEntity_CameraVolume::Create},
    {0x004E, "TolvaEntityClass_VolumeTrigger", ClientCreation::CreateMessage, &ZT_ClientEntity_VolumeTrigger::CreateFromCreateMessage, nullptr},
    {0x8033, "ZT_ENTITYCLASS_LOADOUTITEMSLOT", ClientCreation::CreateMessage, &ZT_ClientEntity_LoadoutItemSlot::Create, nullptr},
    {0x8034, "ZT_ENTITYCLASS_LOADOUTRIFLESLOT", ClientCreation::CreateMessage, &ZT_ClientEntity_LoadoutRifleSlot::Create, nullptr},
    {0x0023, "TolvaEntityClass_LookAtTrigger", ClientCreation::CreateMessage, &ZT_ClientEntity_LookAtTrigger::CreateFromCreateMessage, nullptr},
    {0x8039, "ZT_ENTITYCLASS_SNUFFBOX", ClientCreation::CreateMessage, &ZT_ClientEntity_SnuffBox::Create, nullptr},
    {0x803D, "ZT_ENTITYCLASS_ARTILLERYSTRIKE", ClientCreation::CreateMessage, &ZT_ClientEntity_ArtilleryStrike::Create, nullptr},
    {0x803F, "ZT_ENTITYCLASS_COMMANDPOST_VOLUME", ClientCreation::CreateMessage, &ZT_ClientEntity_CommandPostVolume::CreateFromCreateMessage,
     nullptr},
    {0x8041, "ZT_ENTITYCLASS_FLOCK", ClientCreation::CreateMessage, &ZT_ClientEntity_Flock::CreateFromCreateMessage, nullptr},
    {0x0020, "TolvaEntityClass_MultiDamageVolume", ClientCreation::CreateMessage, &ZT_ClientEntity_MultiDamageVolume::CreateFromCreateMessage,
     nullptr},
    {0x8046, "ZT_ENTITYCLASS_ANIMAL", ClientCreation::CreateMessage, &ZT_ClientEntity_Animal::Create, nullptr},
};

// Ids below the registry's first game id belong to the engine, the rest to the game; the boundary
// itself counts as a game id, since the test is a strict less-than. Both row functions use this to
// decide whether a row may lack a creator. The limit is read from the registry, so the two cannot
// drift apart.
bool IsEngineClass(unsigned short usClassID) { return usClassID < Tolva_EntityClass_Registry::kusFirstGameClassID; }
} // namespace

// Hands out the server table as a bare pointer to its first row; the length travels apart as
// kuNumServerRows, which a caller must use as the bound. The last column, the field registrar, is
// optional and null where a class has none. More rows than the constant fail to compile, while
// fewer leave zeroed rows at the end, with id 0 and null pointers, so change both together. The
// static_casts in some rows pin the Create that takes an unsigned int. The two 0x8001 rows are
// identical, so it makes no difference which one stays.
ServerRow const* GetServerRows() { return s_axServerRows; }
// The client table is handed out the same way, with kuNumClientRows as its bound and the same rule
// on the row count. Both tables are constant and live for the whole run, so row addresses and name
// literals stay valid after registration.
ClientRow const* GetClientRows() { return s_axClientRows; }

// Offers one server row to the registry and returns whether it was taken. False comes from two
// places, the guard for an engine class without a creator and the registry itself, and the caller
// cannot tell them apart. Row 0x8017, for example, has a creator, so it passes the guard whichever
// side of the boundary its id is on, and goes over with its name, the tank's creator and the
// registrar of the tank's update message.
bool RegisterServerRow(ServerRow const& rxRow)
{
    // Only an engine id together with a null creator is refused, and that happens before the
    // registry is called. A game class with a null creator still goes on, and the registry then
    // receives that null. Each row written out in the table has a creator, so this test matters
    // for rows added later.
    if (IsEngineClass(rxRow.usClassID) && !rxRow.pfnCreate)
        return false;
    // The four fields go over as they stand, with no default put in between. A null field
    // registrar is a normal value and is passed on, as for 0x803C. The registry's answer becomes
    // the result, which is how a caller that looks at it learns that a repeated id was refused.
    return Tolva_EntityClass_Registry::RegisterEntityClass_Server(rxRow.usClassID, rxRow.szName, rxRow.pfnCreate,
                                                                 rxRow.pfnRegisterFields);
}

// Does for a client row what RegisterServerRow does for a server row, with one more step: a single
// message creator column feeds two registry arguments, and the creation kind decides which. A
// client row has no place for a field registrar, so in these tables a message's fields are
// registered only through the server row. 0x8017 brings the tank's registrar there and just a
// creator here, so a path that ran the client rows alone would leave those registrars out.
bool RegisterClientRow(ClientRow const& rxRow)
{
    // An engine class needs at least one of the two creators; a game class may pass with neither.
    // Matching the column to the creation kind is left to the table: a LevelData row with only a
    // message creator would get through here and reach the registry with three null creators.
    if (IsEngineClass(rxRow.usClassID) && !rxRow.pfnFromMessage && !rxRow.pfnFromLevelData)
        return false;
    // Both flags come from the same field, so at most one is true, and a LevelData row leaves both
    // false. This keeps one message creator from being registered for create and update messages
    // at once.
    bool const bFromUpdate = rxRow.eCreation == ClientCreation::UpdateMessage;
    // This is the usual case, used by all the client rows but three: 0x800B is built from an
    // update message, 0x800C and 0x0033 from level data.
    bool const bFromCreate = rxRow.eCreation == ClientCreation::CreateMessage;
    // The three creator arguments are, in order, for an update message, a create message and level
    // data, and the kind lets at most one through. For 0x800B they are the projectile's Create,
    // null, null; for 0x8017 null, the tank's Create, null; for 0x800C null, null, the view
    // point's Create. The first two have the same type, so swapping them would still compile and
    // would register each message-built class for the wrong kind of message. The last argument is
    // false whatever the row says.
    return Tolva_EntityClass_Registry::RegisterEntityClass_Client(
        rxRow.usClassID, rxRow.szName, bFromUpdate ? rxRow.pfnFromMessage : nullptr, bFromCreate ? rxRow.pfnFromMessage : nullptr,
        rxRow.eCreation == ClientCreation::LevelData ? rxRow.pfnFromLevelData : nullptr, false);
}
} // namespace ZT_EntityClasses

// Runs the registration steps in a fixed order: shared classes, hooks, server rows, client rows.
// It returns nothing and drops the results of the row functions, so a refused row is not reported
// from here and the rest still go through; the repeated 0x8001 relies on that. To find out whether
// a new row was taken, look at the bool from RegisterServerRow or RegisterClientRow. A second call
// would offer every id to the registry again.
void ZT_EntityClasses::Register()
{
    // The shared classes go in ahead of the game's own rows. Since a repeated id is refused and
    // the first holder stays, an id registered here would win over a table row with the same id,
    // so moving this call below the loops could change which creator a class ends up with.
    Shared_Modules::RegisterEntityClasses();
    // Passes the function itself, not its answer: no projectile is asked anything at this point.
    // IsAnyExplosive must therefore keep the signature that the setter accepts.
    ZT_Game_Core::SetExplosiveProjectileQuery(&ZT_ServerProjectile_GenericProjectile::IsAnyExplosive);
    // This and the two calls after it are made on a class, so they need no entity to exist. This
    // one is done before the spawn manager's row, 0x803A, is offered to the registry.
    ZT_ServerEntity_SpawnManager::InstallBrainNeighbours();
    // Comes before the server loop offers the spawn point's row, 0x005A, so the creator is
    // installed by the time the registry can build a spawn point through that row.
    ZT_ServerNode_SpawnPoint::InstallEntityCreator();
    // At this point no row of either table has been registered, so this call cannot count on those
    // rows being in the registry. A new step that looks up a class from the tables belongs after
    // the loops.
    ZT_Actor_Tagging_System::RegisterTaggableClasses();
    // Walks the rows in table order, and that order settles which of two rows with one id stays:
    // the earlier. A refusal does not end the loop, so after the second 0x8001 is turned down the
    // next row, 0x8002, is still offered. That row names the same creator and field registrar as
    // 0x8001, so the registry is handed the actor's registrar more than once.
    for (unsigned int u = 0; u < ZT_EntityClasses::kuNumServerRows; ++u)
        ZT_EntityClasses::RegisterServerRow(ZT_EntityClasses::GetServerRows()[u]);
    // Client rows follow once the server table is done, so a class found in both has its server
    // half, with any field registrar, offered before its client half. No id is repeated in the
    // client table, so the order of its rows does not decide between two creators.
    for (unsigned int u = 0; u < ZT_EntityClasses::kuNumClientRows; ++u)
        ZT_EntityClasses::RegisterClientRow(ZT_EntityClasses::GetClientRows()[u]);
}
