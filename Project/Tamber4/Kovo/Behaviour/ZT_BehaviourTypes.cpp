/*
 * Turns behaviour numbers into objects through two constant tables, one for parameter records and
 * one for the actor brain's nodes. A binary search finds the row, and the row decides the result:
 * its own creator if it has one, otherwise a generic object carrying the row's name, or nothing
 * when the row belongs to the framework. Nodes are constructed in memory that the caller supplies,
 * so a caller asks GetActorBehaviourSize first and then passes a block of that size to
 * CreateActorBehaviourHere. The tables are never written, and their order is checked at compile
 * time.
 */
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2AttractorEnRoute.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Node.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_GS2Spline.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SetMemberBT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_GoalAssignment.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AdvanceOnPosition.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Squad/ZT_BehaviourParams_BTA_SquadTally.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_SurvivalSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChangeWeaponSniper.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationPatrol.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReloadWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TurretMounting.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Vehicle/ZT_BehaviourParams_BTA_VehicleActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MountTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_DismountTurret.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Grenade.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToGrenade.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ThrowGrenade.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Validate_LKP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Validate_LKP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/ZT_BehaviourParams_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Conditions/ZT_Behaviour_BTC_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/ZT_BehaviourParams_BTD_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Decorators/ZT_Behaviour_BTD_Game.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SurvivalLocationDefend.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/ZT_BehaviourParams_BTM_Cover.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FollowVIP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowVIP.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Managers/ZT_Behaviour_BTM_Cover.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_PositionBehindNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_SelectEmergePoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalRoute.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_VIPMoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SupportCalls.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PassiveSniping.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Strafe.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SocialActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SocialActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Converse.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SearchDeadBody.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ClearArea.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PassiveSniping.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Strafe.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallArtilleryStrike.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallRadioReinforcements.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Rescue.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Rescue.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_AlertDismount.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChargeReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_HeardTNT.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ReactToSatchel.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CombatMinorReaction.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SecondaryThreat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Surprise.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_VehicleAvoidance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SpawnManager/ZT_BehaviourParams_BTA_SpawnManager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_AssignSurvivalGoal.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SceneryActor/ZT_BehaviourParams_BTA_Scenery.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryAttacker.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_SceneryDefender.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Behaviour_BTA_ScenerySniper.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SearchLight/ZT_BehaviourParams_BTA_SearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_MountSearchLight.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SearchLight/ZT_Behaviour_BTA_SearchLightSearching.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_StanceActions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetStance.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMovement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TagEnemies.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FollowActor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookAt.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayerPostGS2.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetFidgetOverride.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveAwayFrom.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace ZT_BehaviourTypes_Local
{
namespace
{
// Row of the record table, keyed by uRecordType. Record types and behaviour types are separate
// numberings, so a number from one table must not be used in the other. Names found in both tables
// have equal numbers up to 1072, then drift apart: record 1073 is BTA_Aggressive_SurvivalSearch,
// but that name is behaviour type 1074, and behaviour type 1073 is BTA_LookHandler. Likewise
// BTA_ChargeReaction is record 1075 and behaviour type 1076. From 2000 up, shared names have equal
// numbers again.
typedef ZT_BehaviourTypes::RecordKind R;
// Row of the node table, keyed by uBehaviourType; the template parameter N_ further down is a
// table length and has nothing to do with it. The type a row reports can differ from its key:
// BTA_SurvivalLocationDefend is looked up as 1072 but carries 1056, the number of
// BTA_LocationDefend. The two tables do not pair up row for row either: BTA_SquadSearch has a
// record and no actor node, while BTA_Salute has an actor node and no record.
typedef ZT_BehaviourTypes::ActorNodeKind N;

// Record types, ascending. A swapped class keeps the given number as its
// record type and its constant as its behaviour type.
constexpr R kaxRecords[] = {
    {107, "BTA_MoveTo", false, true, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_MoveTo)},
    {111, "BTA_PlayMove", false, true, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_PlayMove)},
    {905, "BTC_LOSCheck", false, true, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_LOSCheck)},
    {1001, "BTA_SearchDeadBody", true, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SearchDeadBody)},
    {1002, "BTA_FireWeapon", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_FireWeapon)},
    {1003, "BTA_ReloadWeapon", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ReloadWeapon)},
    {1004, "BTA_SquadLocationDefend", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SquadLocationDefend)},
    {1005, "BTA_Surprise", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Surprise)},
    {1006, "BTA_ChangeWeapon", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ChangeWeapon)},
    {1007, "BTA_SquadSurprise", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SquadSurprise)},
    {1008, "BTA_SquadSearch", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SquadSearch)},
    {1009, "BTA_CreateTacticalRoute", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_CreateTacticalRoute)},
    {1010, "BTA_IncrementTacticalRouteIndex", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_IncrementTacticalRouteIndex)},
    {1012, "BTA_ThrowGrenade", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ThrowGrenade)},
    {1013, "BTA_FindPositionBehindNode", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_FindPositionBehindNode)},
    {1014, "BTA_SelectEmergePoint", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SelectEmergePoint)},
    {1015, "BTA_GetSquadTargetingData", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_GetSquadTargetingData)},
    {1016, "BTA_MountTurret", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_MountTurret)},
    {1017, "BTA_DismountTurret", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_DismountTurret)},
    {1018, "BTA_VehicleMovement", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_VehicleMovement)},
    {1021, "BTA_Rescue", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Rescue)},
    {1022, "BTA_TankTurret", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_TankTurret)},
    {1023, "BTA_PlayerPostGS2", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_PlayerPostGS2)},
    {1024, "BTA_TankMachineGun", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_TankMachineGun)},
    {1027, "BTA_PassiveSniping", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_PassiveSniping)},
    {1030, "BTA_Strafe", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Strafe)},
    {1031, "BTA_ReactToGrenade", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ReactToGrenade)},
    {1032, "BTA_SetFidgetOverride", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SetFidgetOverride)},
    {1033, "BTA_CarTurret", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_CarTurret)},
    {1035, "BTA_StopMove", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_StopMove)},
    {1036, "BTA_AssignPreAssignedGoals", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_AssignPreAssignedGoals)},
    {1037, "BTA_AssignGoals", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_AssignGoals)},
    {1040, "BTA_SceneryAttacker", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SceneryAttacker)},
    {1041, "BTA_SceneryDefender", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SceneryDefender)},
    {1042, "BTA_ScenerySniper", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ScenerySniper)},
    {1043, "BTA_SearchLightSearching", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SearchLightSearching)},
    {1044, "BTA_TacticalMoveTo", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_TacticalMoveTo)},
    {1045, "BTA_Validate_LKP", true, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Validate_LKP)},
    {1046, "BTA_SquadValidateLKP", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SquadValidateLKP)},
    {1047, "BTA_SetMemberBT", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SetMemberBT)},
    {1049, "BTA_HalfTrackMachineGun", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_HalfTrackMachineGun)},
    {1050, "BTA_SquadAdvance", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SquadAdvance)},
    {1051, "BTA_AdvanceOnPosition", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_AdvanceOnPosition)},
    {1052, "BTA_CloseCombat", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_CloseCombat)},
    {1053, "BTA_TriggerBehaviourDressingAnimation", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_TriggerBehaviourDressingAnimation)},
    {1054, "BTA_Aggressive_Search", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Aggressive_Search)},
    {1055, "BTA_SuspiciousSearch", true, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SuspiciousSearch)},
    {1056, "BTA_LocationDefend", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_LocationDefend)},
    {1058, "BTA_TagEnemies", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_TagEnemies)},
    {1059, "BTA_CombatMinorReaction", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_CombatMinorReaction)},
    {1060, "BTA_SetStance", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SetStance)},
    {1063, "BTA_StopMovement", true, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_StopMovement)},
    {1064, "BTA_LocationPatrol", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_LocationPatrol)},
    {1065, "BTA_SpawnManager_SinglePlayer", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SpawnManager_SinglePlayer)},
    {1066, "BTA_SpawnManager_Survival", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SpawnManager_Survival)},
    {1067, "BTA_CallRadioReinforcements", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_CallRadioReinforcements)},
    {1068, "BTA_CallArtilleryStrike", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_CallArtilleryStrike)},
    {1069, "BTA_MountSearchLight", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_MountSearchLight)},
    {1070, "BTA_AssignSurvivalGoal", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_AssignSurvivalGoal)},
    {1071, "BTA_SecondaryThreat", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SecondaryThreat)},
    {1072, "BTA_SurvivalLocationDefend", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SurvivalLocationDefend)},
    {1073, "BTA_Aggressive_SurvivalSearch", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Aggressive_SurvivalSearch)},
    {1074, "BTA_SquadSearchSurvival", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_SquadSearchSurvival)},
    {1075, "BTA_ChargeReaction", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ChargeReaction)},
    {1076, "BTA_AlertDismount", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_AlertDismount)},
    {1077, "BTA_HeardTNT", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_HeardTNT)},
    {1078, "BTA_Converse", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_Converse)},
    {1079, "BTA_ChangeWeaponSniper", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ChangeWeaponSniper)},
    {1080, "BTA_VIPMoveTo", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_VIPMoveTo)},
    {1081, "BTA_ReactToSatchel", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ReactToSatchel)},
    {1082, "BTA_VehicleAvoidance", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_VehicleAvoidance)},
    {1084, "BTA_ClearArea", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_ClearArea)},
    {1085, "BTA_FollowVIP", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTA_FollowVIP)},
    {2000, "BTM_Cover", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTM_Cover)},
    {3001, "BTD_Attach", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTD_Attach)},
    {3002, "BTD_ModifyTraversal", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTD_ModifyTraversal)},
    {3003, "BTD_SetFidgetOverride", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTD_SetFidgetOverride)},
    {4001, "BTC_ShouldUseTacticalNode", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_ShouldUseTacticalNode)},
    {4002, "BTC_IsAtEmergePoint", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_IsAtEmergePoint)},
    {4004, "BTC_CanChoosePosition", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_CanChoosePosition)},
    {4005, "BTC_IsPositionInFieldOfFire", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_IsPositionInFieldOfFire)},
    {4006, "BTC_IsInsideMarkupVolume", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_IsInsideMarkupVolume)},
    {4009, "BTC_WillDamageSquadMates", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_WillDamageSquadMates)},
    {4010, "BTC_IsInsideGoalVolume", false, false, ZT_BUILT_RECORD(ZT_BehaviourParams_BTC_IsInsideGoalVolume)},
};

// Behaviour types the actor brain makes, ascending. Framework rows are the
// game's classes that replace a framework node: the framework's node serves
// them until they are built. Squad, team, vehicle, search-light and
// spawn-manager types are not here: they fall to the framework (nothing).
constexpr N kaxActorNodes[] = {
    {5, "Movement", 5, true, true, ZT_BUILT_NODE(ZT_Behaviour_Movement)},
    {6, "GS2Actor", 6, false, true, ZT_BUILT_NODE(ZT_Behaviour_GS2Actor)},
    {7, "GS2Node", 7, false, true, ZT_BUILT_NODE(ZT_Behaviour_GS2Node)},
    {8, "GS2Spline", 8, false, true, ZT_BUILT_NODE(ZT_Behaviour_GS2Spline)},
    {9, "GS2AttractorEnRoute", 9, false, true, ZT_BUILT_NODE(ZT_Behaviour_GS2AttractorEnRoute)},
    {102, "BTA_FollowActor", 102, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTA_FollowActor)},
    {104, "BTA_LookAt", 104, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTA_LookAt)},
    {107, "BTA_MoveTo", 107, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTA_MoveTo)},
    {111, "BTA_PlayMove", 111, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTA_PlayMove)},
    {117, "BTA_MoveAwayFrom", 117, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTA_MoveAwayFrom)},
    {806, "BTD_LockNode", 806, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTD_LockNode)},
    {811, "BTD_ModifyPathFind", 811, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTD_ModifyPathFind)},
    {812, "BTD_Speed", 812, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTD_Speed)},
    {901, "BTC_HasThreat", 901, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTC_HasThreat)},
    {905, "BTC_LOSCheck", 905, false, true, ZT_BUILT_NODE(ZT_Behaviour_BTC_LOSCheck)},
    {1001, "BTA_SearchDeadBody", 1001, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SearchDeadBody)},
    {1002, "BTA_FireWeapon", 1002, true, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_FireWeapon)},
    {1003, "BTA_ReloadWeapon", 1003, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ReloadWeapon)},
    {1005, "BTA_Surprise", 1005, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Surprise)},
    {1006, "BTA_ChangeWeapon", 1006, true, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ChangeWeapon)},
    {1009, "BTA_CreateTacticalRoute", 1009, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_CreateTacticalRoute)},
    {1010, "BTA_IncrementTacticalRouteIndex", 1010, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_IncrementTacticalRouteIndex)},
    {1012, "BTA_ThrowGrenade", 1012, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ThrowGrenade)},
    {1013, "BTA_FindPositionBehindNode", 1013, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_FindPositionBehindNode)},
    {1014, "BTA_SelectEmergePoint", 1014, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SelectEmergePoint)},
    {1015, "BTA_GetSquadTargetingData", 1015, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_GetSquadTargetingData)},
    {1016, "BTA_MountTurret", 1016, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_MountTurret)},
    {1017, "BTA_DismountTurret", 1017, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_DismountTurret)},
    {1021, "BTA_Rescue", 1021, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Rescue)},
    {1023, "BTA_PlayerPostGS2", 1023, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_PlayerPostGS2)},
    {1027, "BTA_PassiveSniping", 1027, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_PassiveSniping)},
    {1030, "BTA_Strafe", 1030, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Strafe)},
    {1031, "BTA_ReactToGrenade", 1031, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ReactToGrenade)},
    {1032, "BTA_SetFidgetOverride", 1032, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SetFidgetOverride)},
    {1035, "BTA_StopMove", 1035, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_StopMove)},
    {1040, "BTA_SceneryAttacker", 1040, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SceneryAttacker)},
    {1041, "BTA_SceneryDefender", 1041, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SceneryDefender)},
    {1042, "BTA_ScenerySniper", 1042, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ScenerySniper)},
    {1044, "BTA_TacticalMoveTo", 1044, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_TacticalMoveTo)},
    {1045, "BTA_Validate_LKP", 1045, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Validate_LKP)},
    {1051, "BTA_AdvanceOnPosition", 1051, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_AdvanceOnPosition)},
    {1052, "BTA_CloseCombat", 1052, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_CloseCombat)},
    {1053, "BTA_TriggerBehaviourDressingAnimation", 1053, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_TriggerBehaviourDressingAnimation)},
    {1054, "BTA_Aggressive_Search", 1054, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Aggressive_Search)},
    {1055, "BTA_SuspiciousSearch", 1055, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SuspiciousSearch)},
    {1056, "BTA_LocationDefend", 1056, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_LocationDefend)},
    {1058, "BTA_TagEnemies", 1058, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_TagEnemies)},
    {1059, "BTA_CombatMinorReaction", 1059, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_CombatMinorReaction)},
    {1060, "BTA_SetStance", 1060, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SetStance)},
    {1063, "BTA_StopMovement", 1063, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_StopMovement)},
    {1064, "BTA_LocationPatrol", 1064, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_LocationPatrol)},
    {1067, "BTA_CallRadioReinforcements", 1067, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_CallRadioReinforcements)},
    {1068, "BTA_CallArtilleryStrike", 1068, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_CallArtilleryStrike)},
    {1069, "BTA_MountSearchLight", 1069, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_MountSearchLight)},
    {1071, "BTA_SecondaryThreat", 1071, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SecondaryThreat)},
    {1072, "BTA_SurvivalLocationDefend", 1056, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_SurvivalLocationDefend)},
    {1073, "BTA_LookHandler", 1073, true, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_LookHandler)},
    {1074, "BTA_Aggressive_SurvivalSearch", 1074, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Aggressive_SurvivalSearch)},
    {1076, "BTA_ChargeReaction", 1076, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ChargeReaction)},
    {1077, "BTA_AlertDismount", 1077, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_AlertDismount)},
    {1078, "BTA_HeardTNT", 1078, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_HeardTNT)},
    {1079, "BTA_Converse", 1079, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Converse)},
    {1080, "BTA_ChangeWeaponSniper", 1080, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ChangeWeaponSniper)},
    {1081, "BTA_VIPMoveTo", 1081, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_VIPMoveTo)},
    {1082, "BTA_ReactToSatchel", 1082, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ReactToSatchel)},
    {1083, "BTA_VehicleAvoidance", 1083, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_VehicleAvoidance)},
    {1084, "BTA_Salute", 1084, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_Salute)},
    {1085, "BTA_ClearArea", 1085, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_ClearArea)},
    {1086, "BTA_FollowVIP", 1086, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTA_FollowVIP)},
    {2000, "BTM_Cover", 2000, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTM_Cover)},
    {3001, "BTD_Attach", 3001, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTD_Attach)},
    {3002, "BTD_ModifyTraversal", 3002, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTD_ModifyTraversal)},
    {3003, "BTD_SetFidgetOverride", 3003, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTD_SetFidgetOverride)},
    {4001, "BTC_ShouldUseTacticalNode", 4001, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_ShouldUseTacticalNode)},
    {4002, "BTC_IsAtEmergePoint", 4002, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_IsAtEmergePoint)},
    {4004, "BTC_CanChoosePosition", 4004, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_CanChoosePosition)},
    {4005, "BTC_IsPositionInFieldOfFire", 4005, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_IsPositionInFieldOfFire)},
    {4009, "BTC_WillDamageSquadMates", 4009, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_WillDamageSquadMates)},
    {4010, "BTC_IsInsideGoalVolume", 4010, false, false, ZT_BUILT_NODE(ZT_Behaviour_BTC_IsInsideGoalVolume)},
};

// The lookups search the tables by halves: each must stay in ascending order.
template <class T, unsigned int T::*pMember, std::size_t N_>
constexpr bool IsAscending(T const (&axTable)[N_])
{
    // Compares each row with the one before it, so the loop starts at 1 and a table of one row
    // passes. The test is strictly less-than, which makes equal keys fail as well as falling ones:
    // 1010 followed by 1010 is rejected, and so is 1012 followed by 1010. If equal keys were let
    // through, the second of the two rows could never be found, because the search stops at the
    // first.
    for (std::size_t u = 1; u < N_; ++u)
        if (!(axTable[u - 1].*pMember < axTable[u].*pMember))
            return false;
    return true;
}
// Evaluated by the compiler, so a row added in the wrong place stops the build instead of making
// lookups miss at run time. It covers the key column alone: names, flags and creators are not
// compared, so a row with the right number and the wrong class still passes.
static_assert(IsAscending<R, &R::uRecordType>(kaxRecords));
// Here the key is uBehaviourType. The reported type could not serve as the key, because that
// column falls from 1071 to 1056 at the BTA_SurvivalLocationDefend row and then climbs to 1073.
static_assert(IsAscending<N, &N::uBehaviourType>(kaxActorNodes));

// Binary search shared by both tables; the member pointer is a template argument that picks the
// key field, so one body serves both row types. The result points into the constant table, so it
// stays valid for the whole run, must not be deleted, and is null for a number without a row. The
// ascending order asserted above is a precondition, since std::lower_bound may miss rows that are
// present when the range is not ordered by the key.
template <class T, unsigned int T::*pMember, std::size_t N_>
T const* Find(T const (&axTable)[N_], unsigned int uKey)
{
    // One past the last row: the upper bound of the search, and also its result when uKey is above
    // every key in the table.
    T const* const pxEnd = axTable + N_;
    // Yields the first row whose key is not below uKey, which need not be a match. In the record
    // table 1012 lands on its own row, 1011 has no row and lands on 1012 too, 5 lands on the first
    // row at 107, and 5000 gives pxEnd. The comparison takes the row first and the wanted number
    // second, because that is the order in which std::lower_bound passes them.
    T const* const pxAt =
        std::lower_bound(axTable, pxEnd, uKey, [](T const& rxRow, unsigned int uWant) { return rxRow.*pMember < uWant; });
    // Both tests are needed, and in this order. The end check comes first because pxEnd must not
    // be dereferenced, which is where a key such as 5000 leads; the equality check then turns a
    // near miss, such as 1011 landing on the row for 1012, into null.
    return pxAt != pxEnd && pxAt->*pMember == uKey ? pxAt : nullptr;
}
} // namespace
} // namespace ZT_BehaviourTypes_Local

// Gives the row for a record type, or null if the table has none. It creates nothing; CreateParams
// is what acts on the row. A row is returned whether or not it has a creator, so a non-null result
// does not promise that CreateParams will return a record for the same number.
ZT_BehaviourTypes::RecordKind const* ZT_BehaviourTypes::FindRecordKind(unsigned int uRecordType)
{
    using namespace ZT_BehaviourTypes_Local;
    return Find<R, &R::uRecordType>(kaxRecords, uRecordType);
}

// Searches by the requested type, not by the reported one: 1056 gives the BTA_LocationDefend row
// and 1072 the BTA_SurvivalLocationDefend row, although both carry 1056 as their reported type. A
// framework row is returned even when it has no creator, so callers must look at bFramework and
// pfnCreateHere before counting on a node, as GetActorBehaviourSize and CreateActorBehaviourHere
// do.
ZT_BehaviourTypes::ActorNodeKind const* ZT_BehaviourTypes::FindActorNodeKind(unsigned int uBehaviourType)
{
    using namespace ZT_BehaviourTypes_Local;
    return Find<N, &N::uBehaviourType>(kaxActorNodes, uBehaviourType);
}

// Makes the parameter record for a record type, trying the row's own creator first, then giving up
// on framework rows, and falling back to a generic record for the rest. Null can mean that the
// number has no row, that the row extends a framework record and has no creator, or that the
// allocation failed; the caller cannot tell these apart from the result. No reference to the new
// object is kept here, so the caller has the only pointer this function hands out.
Kovo_BehaviourParams* ZT_BehaviourTypes::CreateParams(unsigned int uRecordType, unsigned int uBehaviourType)
{
    RecordKind const* const pxKind = FindRecordKind(uRecordType);
    if (!pxKind)
        return nullptr;
    // Tested before bExtendsFramework, so a framework row with a creator is made here like any
    // other; giving a row a creator is all it takes to replace either fallback below. Just the
    // behaviour type is passed on, since the record type has done its work by selecting the
    // creator.
    if (pxKind->pfnCreate)
        return pxKind->pfnCreate(uBehaviourType);
    // Must come before the generic allocation. Otherwise a record type that extends a framework
    // record would come out as a ZT_BehaviourParams_Game, which is built from nothing more than
    // the two numbers and a name.
    if (pxKind->bExtendsFramework)
        return nullptr;
    // The nothrow form gives null when memory runs out instead of throwing, in keeping with the
    // other null results. The row goes along because the constructor uses bTypeAsArgument to order
    // the two numbers for the base class. With record type 1002 and behaviour type 1006, a row
    // without the flag passes (1002, 1006) and a row with it passes (1006, 1002).
    return new (std::nothrow) ZT_BehaviourParams_Game(*pxKind, uBehaviourType);
}

// Tells how many bytes CreateActorBehaviourHere needs for this behaviour type, and 0 if it would
// make nothing. Zero therefore means "not made here" and must not be taken as the size of an empty
// block. Ask with the same number that is later passed to the creating call, because sizes differ
// from class to class.
unsigned int ZT_BehaviourTypes::GetActorBehaviourSize(unsigned int uBehaviourType)
{
    ActorNodeKind const* const pxKind = FindActorNodeKind(uBehaviourType);
    // Exact opposite of the refusal test in CreateActorBehaviourHere, so the two must be changed
    // together; if they drift apart, a size is promised for a node that is then refused, or the
    // reverse. A number without a row gives 0, and so does a framework row without a creator. A
    // framework row with a creator gives its uSize, and a game row gives uSize or the size of the
    // generic node, depending on whether it has a creator.
    return pxKind && (!pxKind->bFramework || pxKind->pfnCreateHere) ? GetNodeSize(*pxKind) : 0u;
}

// Constructs the node in pMemory and returns it, or returns null and leaves the memory untouched
// when the type is not made here or pMemory is null. The block must hold at least
// GetActorBehaviourSize bytes for the same type and be suitably aligned; neither can be checked
// from a bare pointer. The lookup is repeated here, so no state is carried over from the size
// call.
Kovo_Behaviour* ZT_BehaviourTypes::CreateActorBehaviourHere(unsigned int uBehaviourType, Kovo_Brain& rxBrain, void* pMemory)
{
    ActorNodeKind const* const pxKind = FindActorNodeKind(uBehaviourType);
    // The null test must stay on the left, since the right side reads the row. A game row passes
    // even without a creator, because CreateNodeHere has the generic node for it; a framework row
    // without one is refused so that the generic node does not take the place of the framework's
    // own.
    if (!pxKind || (pxKind->bFramework && !pxKind->pfnCreateHere))
        return nullptr;
    return CreateNodeHere(*pxKind, rxBrain, pMemory);
}

// Size of the object that CreateNodeHere would construct from this row. It does not look at
// bFramework, so for a framework row without a creator it still answers with the size of the
// generic node; filtering such rows out is the job of the callers that start from a behaviour
// type.
unsigned int ZT_BehaviourTypes::GetNodeSize(ActorNodeKind const& rxKind)
{
    // Chooses on the same condition as CreateNodeHere, pfnCreateHere being set. If one used a
    // different test, the block could be sized for one class and filled with another. uSize is
    // read just for rows with a creator; the rest need room for a ZT_Behaviour_Game.
    return rxKind.pfnCreateHere ? rxKind.uSize : static_cast<unsigned int>(sizeof(ZT_Behaviour_Game));
}

// Second half of the pair with GetNodeSize: constructs the row's class, or the generic node, in
// memory of that size. Like GetNodeSize it ignores bFramework, so it makes a generic node even
// from a framework row if called directly with one. The memory stays the caller's, both before and
// after the node's life.
Kovo_Behaviour* ZT_BehaviourTypes::CreateNodeHere(ActorNodeKind const& rxKind, Kovo_Brain& rxBrain, void* pMemory)
{
    // Covers a failed allocation by the caller: the null is handed back as "no node", where
    // constructing at a null address would be undefined behaviour.
    if (!pMemory)
        return nullptr;
    // The creator receives the brain and the block but not the row, so a built class does not get
    // its name, reported type or static flag from the table through this call.
    if (rxKind.pfnCreateHere)
        return rxKind.pfnCreateHere(rxBrain, pMemory);
    // Placement new allocates nothing and runs the constructor directly in pMemory, so the node
    // starts at the address the caller passed. Ending its life takes a destructor call, with the
    // block released separately in the way it was obtained. The row supplies what tells one
    // generic node from another: the name, the reported type and the static flag.
    return new (pMemory) ZT_Behaviour_Game(rxKind, rxBrain);
}

// ---- Records and nodes not built yet -------------------------------------------

ZT_BehaviourParams_Game::ZT_BehaviourParams_Game(ZT_BehaviourTypes::RecordKind const& rxKind, unsigned int uBehaviourType)
    : Kovo_BehaviourParams(rxKind.bTypeAsArgument ? uBehaviourType : rxKind.uRecordType,
                           rxKind.bTypeAsArgument ? rxKind.uRecordType : uBehaviourType),
      m_szName(rxKind.szName)
{
}

// The object first answers yes to its own type ID and then leaves other numbers to the base class.
// Many record types share this one C++ class, so the match has to use the ID held by the instance;
// a constant for the class could not tell a generic BTA_Surprise record from a generic BTA_Rescue
// one.
bool ZT_BehaviourParams_Game::IsBaseOrDerivativeOf(unsigned int uTypeID) const
{
    return uTypeID == GetTypeID() || Kovo_BehaviourParams::IsBaseOrDerivativeOf(uTypeID);
}

// Passes the reported type to the base class, not the key the row was found by. A generic node
// made for 1072 therefore presents itself as 1056, the same as one made for BTA_LocationDefend,
// and m_szName is what still tells them apart. The static flag is copied from the row once and
// decides in Update whether the node ever finishes by itself.
ZT_Behaviour_Game::ZT_Behaviour_Game(ZT_BehaviourTypes::ActorNodeKind const& rxKind, Kovo_Brain& rxBrain)
    : Kovo_Behaviour(rxKind.uReportedType, rxBrain), m_szName(rxKind.szName), m_bStatic(rxKind.bStatic)
{
}

// The elapsed time is ignored, since nothing here depends on it. A node that is not static is
// marked finished on its first update, so a tree is not held up waiting for it. A static one is
// left unfinished however often it is updated; marking it finished would end a behaviour that is
// meant to last as long as its brain.
void ZT_Behaviour_Game::Update(float)
{
    // A tree node with nothing to do yet succeeds; a static behaviour runs
    // beside the trees for the brain's life.
    if (!m_bStatic)
        SetFinished(true);
}
