/*
 * Builds one engine message node for each game message identifier and hands it to the engine's
 * static message system. A constant table pairs each identifier with a small factory function, and
 * Register walks that table from top to bottom, so row order is registration order. GetMessageID
 * reads the same table, so its index matches the position in that sequence. Register first clears
 * the engine's entry for identifier 121, because the table brings its own row for it, and finishes
 * by passing the engine's node list to the shared modules.
 */
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessages.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"

namespace ZT_StaticMessages_Local
{
namespace
{
// The same number as the 0x0079 row below: 7 * 16 + 9 = 121. The two have to agree, since Register
// unregisters this identifier so that the row's ZT_Message_Spawn node can take its place.
constexpr int kiEngineSpawnMessageID = 121;

// One signature for all the factories, so that nodes with different payload types can be made
// through a single table column and returned as the common base pointer.
typedef Tolva_StaticMessageNode* (*MakeNodeFn)(int iMessageID);

// The payload type is fixed at compile time by the table row, while the identifier is passed at
// run time, so one payload type can serve several identifiers. The node comes from plain new and
// nothing here deletes it; Register passes it straight to the message system.
template <class T>
Tolva_StaticMessageNode* Make(int iMessageID)
{
    return new Tolva_StaticMessageDesc<T>(iMessageID);
}
// Without a payload type there is nothing to instantiate on, so one plain function serves all the
// rows of this kind.
Tolva_StaticMessageNode* MakeNoData(int iMessageID) { return new Tolva_StaticMessageDesc_NoData(iMessageID); }

struct Row
{
    int iMessageID;
    // Must not be null: Register calls it without a test.
    MakeNodeFn pfnMake;
};

// The array size is fixed by kuNumMessageTypes. Too many rows fail to compile, but too few would
// compile and leave zeroed rows at the end, whose null pfnMake Register would call, so the
// constant has to change together with the rows. The rows aren't sorted by identifier (0x804F is
// first, 0x801A comes near the end) and the numbers have gaps, so an index can't be worked out
// from an identifier. Payload types may repeat: 0x8064 to 0x8067 all use ZT_Message_Objective.
Row const s_axRows[ZT_StaticMessages::kuNumMessageTypes] = {
    {0x804F, &Make<ZT_Message_TriggerMortarShotForAI>},
    {0x8001, &Make<ZT_Message_SaveCheckpoint>},
    {0x8031, &Make<ZT_Message_ReturnToCheckpoint>},
    {0x8033, &Make<ZT_Message_Reset_Heartrate>},
    {0x8006, &Make<ZT_Message_EndLevel>},
    {0x8008, &Make<ZT_Message_Squad_AddOrRemove_Member>},
    {0x8009, &Make<ZT_Message_AddKnowledge>},
    {0x800A, &Make<ZT_Message_RemoveKnowledge>},
    {0x800D, &Make<ZT_Message_ForceState>},
    {0x0079, &Make<ZT_Message_Spawn>},
    {0x8010, &Make<ZT_Message_SquadOrAI_Use_Turret>},
    {0x8011, &Make<ZT_Message_SquadOrAI_Leave_Turret>},
    {0x8012, &Make<ZT_Message_Turret_Force_Occupier_Off>},
    {0x8013, &Make<ZT_Message_StowWeapon>},
    {0x8014, &Make<ZT_Message_UnstowWeapon>},
    {0x8015, &Make<ZT_Message_ConvertPlayerToAI>},
    {0x8016, &Make<ZT_Message_ConvertAIToPlayer>},
    {0x8017, &Make<ZT_Message_StartVehicle>},
    {0x8018, &Make<ZT_Message_StopVehicle>},
    {0x8019, &Make<ZT_Message_DismountPassengers>},
    {0x801B, &Make<ZT_Message_AddAnchor>},
    {0x801C, &Make<ZT_Message_ClearAnchor>},
    {0x801D, &Make<ZT_Message_Add_Tutorial_Prompt>},
    {0x801E, &Make<ZT_Message_Remove_Tutorial_Prompt>},
    {0x801F, &Make<ZT_Message_ShootAtTarget>},
    {0x8021, &Make<ZT_Message_CommanderEmerge>},
    {0x8022, &Make<ZT_Message_CommanderUnemerge>},
    {0x8020, &Make<ZT_Message_FireTankGun>},
    {0x8023, &Make<ZT_Message_StopAtNode>},
    {0x8024, &Make<ZT_Message_PhysicalObject_SetHealth>},
    {0x8025, &Make<ZT_Message_Auto_Tag>},
    {0x8026, &Make<ZT_Message_SetMaxSpeed>},
    {0x8027, &Make<ZT_Message_DisableControls>},
    {0x8028, &Make<ZT_Message_EnableControls>},
    {0x8029, &Make<ZT_Message_LockZoom>},
    {0x802A, &Make<ZT_Message_UnlockZoom>},
    {0x802B, &Make<ZT_Message_GiveItem>},
    {0x804C, &Make<ZT_Message_Design_RequestDamage>},
    {0x802C, &Make<ZT_Message_Incoming_Wave_Description>},
    {0x802D, &Make<ZT_Message_Display_Round_Stats>},
    {0x802E, &Make<ZT_Message_VehicleForceLinkToTake>},
    {0x802F, &Make<ZT_Message_VehicleCanStop>},
    {0x8030, &Make<ZT_Message_VehicleCantStop>},
    {0x8032, &Make<ZT_Message_SetBulletCamOverrideBlueprint>},
    {0x8034, &Make<ZT_Message_PlayGUIFMV>},
    {0x8035, &Make<ZT_Message_ModifyTeamAIGoals>},
    {0x8037, &Make<ZT_Message_OverwatchRoleSwap>},
    {0x8038, &Make<ZT_Message_PickUpCollectible>},
    {0x8039, &Make<ZT_Message_AddCentreScreenMessage>},
    {0x803A, &Make<ZT_Message_RemoveCentreScreenMessage>},
    {0x803B, &Make<ZT_Message_AirfieldRocketmanFireShot>},
    {0x803C, &Make<ZT_Message_BeginWaveChallenge>},
    {0x803D, &MakeNoData},
    {0x803E, &MakeNoData},
    {0x803F, &Make<ZT_Message_AllowAttackScores>},
    {0x8040, &Make<ZT_Message_DestroyVehicle>},
    {0x8041, &Make<ZT_Message_AirfieldRocketmanFireShot>},
    {0x8044, &Make<ZT_Message_GoToNode>},
    {0x8046, &Make<ZT_Message_AwardXP>},
    {0x8047, &Make<ZT_Message_SpawnerAllowAttackScores>},
    {0x8048, &Make<ZT_Message_VehicleChangeContainerState>},
    {0x8049, &Make<Shared_StatTracker_EventMessage>},
    {0x804A, &MakeNoData},
    {0x804B, &MakeNoData},
    {0x804D, &MakeNoData},
    {0x804E, &MakeNoData},
    {0x8050, &Make<ZT_Message_SetAIGoalState>},
    {0x8051, &Make<ZT_Message_ActivateAIGoal>},
    {0x8052, &Make<ZT_Message_DeactivateAIGoal>},
    {0x8053, &MakeNoData},
    {0x8054, &MakeNoData},
    {0x8055, &MakeNoData},
    {0x8056, &MakeNoData},
    {0x8057, &MakeNoData},
    {0x8058, &MakeNoData},
    {0x8059, &MakeNoData},
    {0x805A, &MakeNoData},
    {0x805B, &MakeNoData},
    {0x805C, &MakeNoData},
    {0x805D, &MakeNoData},
    {0x805E, &MakeNoData},
    {0x805F, &MakeNoData},
    {0x8060, &MakeNoData},
    {0x8061, &MakeNoData},
    {0x8062, &MakeNoData},
    {0x8063, &MakeNoData},
    {0x8064, &Make<ZT_Message_Objective>},
    {0x8065, &Make<ZT_Message_Objective>},
    {0x8066, &Make<ZT_Message_Objective>},
    {0x8067, &Make<ZT_Message_Objective>},
    {0x8068, &Make<ZT_Message_Tag_Entity>},
    {0x8069, &Make<ZT_Message_UnlockWeapon>},
    {0x806A, &Make<ZT_Message_UnlockCharacterSkin>},
    {0x806B, &Make<ZT_Message_AdjustRollAngle>},
    {0x806C, &MakeNoData},
    {0x806D, &MakeNoData},
    {0x806E, &MakeNoData},
    {0x806F, &MakeNoData},
    {0x8070, &Make<ZT_Message_GrantAchievement>},
    {0x8071, &MakeNoData},
    {0x8072, &MakeNoData},
    {0x8073, &MakeNoData},
    {0x8074, &MakeNoData},
    {0x8075, &MakeNoData},
    {0x8076, &MakeNoData},
    {0x8077, &MakeNoData},
    {0x8078, &Make<ZT_Message_SetRepairingVehicle>},
    {0x8079, &Make<ZT_Message_PartisanBattleWon>},
    {0x807A, &Make<ZT_Message_ShootingRangeSessionInfo>},
    {0x807B, &MakeNoData},
    {0x807C, &Make<ZT_Message_ShootingRangeHUDDisplayVolumeEntered>},
    {0x807D, &MakeNoData},
    {0x807E, &MakeNoData},
    {0x807F, &MakeNoData},
    {0x8080, &Make<ZT_Message_ShootingRangeOpenLoadoutMenu>},
    {0x8081, &Make<ZT_Message_SetStatisticLockStatus>},
    {0x8083, &Make<ZT_Message_OverrideHearing>},
    {0x8084, &MakeNoData},
    {0x8085, &MakeNoData},
    {0x8086, &MakeNoData},
    {0x8087, &MakeNoData},
    {0x8088, &MakeNoData},
    {0x801A, &Make<ZT_Message_AI_RegisterLKPDetection>},
    {0x8089, &MakeNoData},
    {0x808A, &MakeNoData},
    {0x808B, &MakeNoData},
};

} // namespace
} // namespace ZT_StaticMessages_Local

int ZT_StaticMessages::GetMessageID(unsigned int uIndex)
{
    // Index 0 gives 0x804F and index 125 gives 0x808B, the last row; 126 gives 0, which no row
    // uses as an identifier.
    return uIndex < kuNumMessageTypes ? ZT_StaticMessages_Local::s_axRows[uIndex].iMessageID : 0;
}

void ZT_StaticMessages::Register()
{
    using namespace ZT_StaticMessages_Local;
    // Registering never replaces, so the engine's spawn type goes first.
    Tolva_StaticMessage_System::UnregisterMessageNode(kiEngineSpawnMessageID);
    // Each pass makes one node and hands it over at once. By the time the 0x0079 row is reached,
    // identifier 121 is already free for it.
    for (Row const& rxRow : s_axRows)
        Tolva_StaticMessage_System::RegisterMessageNode(rxRow.pfnMake(rxRow.iMessageID));
    // Comes after the loop so that the shared modules work on a list that already holds the game's
    // nodes.
    Shared_Modules::RegisterStaticMessages(Tolva_StaticMessage_System::s_xStaticMessageNodes);
}
