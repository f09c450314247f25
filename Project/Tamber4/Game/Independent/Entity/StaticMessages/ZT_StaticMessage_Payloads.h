#pragma once
// Payload records of the game's static messages. Each record's bytes are
// the engine message's payload (see Tolva_StaticMessageNode.h): Initialise
// sets the defaults noted beside the fields (fields not noted stay zero),
// ReadFromChunkStream reads the stored form, WriteToChunkStream writes the
// newest one (kuVersion) for the tools that make level data.
//
// Every stored payload starts with its own u32 version; integers, floats
// and hashes are 32-bit words, bools single bytes. A version a record does
// not know is not an error: the record keeps its defaults and the engine
// skips the payload's bytes. A payload cut short reads as false and leaves
// the record as it was.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"

#include <cstdint>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class ZT_ServerEntity_PhysicalObject;

// Declares the three members of a payload record of type T.
#define ZT_STATICMESSAGE_PAYLOAD_MEMBERS(T)                                                \
    static void Initialise(T& rxRecord);                                                   \
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, T& rxRecord);            \
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, T const& rxRecord)

// A message whose identifier says it all: the stored form is the version
// word alone (any value; version 0 is written), the payload one zero byte.
struct ZT_Message_VersionOnly
{
    static constexpr uint32_t kuVersion = 0;
    uint8_t m_ucUnused;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_VersionOnly);
};
struct ZT_Message_ReturnToCheckpoint : ZT_Message_VersionOnly {};
struct ZT_Message_Reset_Heartrate : ZT_Message_VersionOnly {};
struct ZT_Message_Turret_Force_Occupier_Off : ZT_Message_VersionOnly {};
struct ZT_Message_StowWeapon : ZT_Message_VersionOnly {};
struct ZT_Message_UnstowWeapon : ZT_Message_VersionOnly {};
struct ZT_Message_ConvertAIToPlayer : ZT_Message_VersionOnly {};
struct ZT_Message_StartVehicle : ZT_Message_VersionOnly {};
struct ZT_Message_ClearAnchor : ZT_Message_VersionOnly {};
struct ZT_Message_FireTankGun : ZT_Message_VersionOnly {};
struct ZT_Message_CommanderEmerge : ZT_Message_VersionOnly {};
struct ZT_Message_CommanderUnemerge : ZT_Message_VersionOnly {};
struct ZT_Message_Auto_Tag : ZT_Message_VersionOnly {};
struct ZT_Message_UnlockZoom : ZT_Message_VersionOnly {};
struct ZT_Message_Display_Round_Stats : ZT_Message_VersionOnly {};
struct ZT_Message_VehicleCanStop : ZT_Message_VersionOnly {};
struct ZT_Message_VehicleCantStop : ZT_Message_VersionOnly {};
struct ZT_Message_OverwatchRoleSwap : ZT_Message_VersionOnly {};
struct ZT_Message_DestroyVehicle : ZT_Message_VersionOnly {};
struct ZT_Message_Tag_Entity : ZT_Message_VersionOnly {};

// One guid, stored by version 0 only (default 999, no entity).
struct ZT_Message_GuidV0
{
    static constexpr uint32_t kuVersion = 0;
    uint32_t m_uGuid;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_GuidV0);
};
struct ZT_Message_StopAtNode : ZT_Message_GuidV0 {};
struct ZT_Message_GoToNode : ZT_Message_GuidV0 {};
struct ZT_Message_VehicleForceLinkToTake : ZT_Message_GuidV0 {};
struct ZT_Message_SetRepairingVehicle : ZT_Message_GuidV0 {};
struct ZT_Message_ConvertPlayerToAI : ZT_Message_GuidV0 {};
struct ZT_Message_AddAnchor : ZT_Message_GuidV0 {};   // the anchor point

// One 32-bit word, stored by version 1 only (default 0).
struct ZT_Message_WordV1
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_WordV1);
};
struct ZT_Message_UnlockWeapon : ZT_Message_WordV1 {};        // item hash
struct ZT_Message_UnlockCharacterSkin : ZT_Message_WordV1 {}; // skin hash
struct ZT_Message_ActivateAIGoal : ZT_Message_WordV1 {};      // goal identifier
struct ZT_Message_DeactivateAIGoal : ZT_Message_WordV1 {};
struct ZT_Message_ShootingRangeHUDDisplayVolumeEntered : ZT_Message_WordV1 {};
struct ZT_Message_ShootingRangeOpenLoadoutMenu : ZT_Message_WordV1 {};
struct ZT_Message_SquadOrAI_Leave_Turret : ZT_Message_WordV1 {}; // squad guid (default 0)

struct ZT_Message_SaveCheckpoint
{
    static constexpr uint32_t kuVersion = 1;
    bool m_bFlag;   // false; version 0 stores nothing
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_SaveCheckpoint);
};

struct ZT_Message_EndLevel
{
    static constexpr uint32_t kuVersion = 5;
    bool m_bEndGame;      // true
    uint32_t m_auValues[2];
    bool m_bFlag;
    uint32_t m_uGuid;     // 999, never stored
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_EndLevel);
};

struct ZT_Message_Squad_AddOrRemove_Member
{
    static constexpr uint32_t kuVersion = 2;
    bool m_bAdd;            // true
    uint32_t m_uActorGuid;  // 999
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Squad_AddOrRemove_Member);
};

struct ZT_Message_AddKnowledge
{
    static constexpr uint32_t kuVersion = 0;
    int32_t m_aiValues[2];
    uint32_t m_uGuid;   // 999
    float m_fValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AddKnowledge);
};

struct ZT_Message_RemoveKnowledge
{
    static constexpr uint32_t kuVersion = 0;
    int32_t m_aiValues[2];
    uint32_t m_uGuid;   // 999
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_RemoveKnowledge);
};

struct ZT_Message_ForceState
{
    static constexpr uint32_t kuVersion = 3;
    static constexpr int32_t kiStanceUnchanged = 4;
    int32_t m_iInventorySlot;   // 3
    int32_t m_iStance;          // 4 (unchanged); stored values above 4 read as 4
    bool m_bAiming;
    bool m_bApplyStance;
    bool m_bApplyAiming;
    bool m_bFourth;
    bool m_bForwardToClients;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_ForceState);
};

struct ZT_Message_SquadOrAI_Use_Turret
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uTurretGuid;   // 999
    uint32_t m_uSquadGuid;    // 999
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_SquadOrAI_Use_Turret);
};

struct ZT_Message_StopVehicle
{
    static constexpr uint32_t kuVersion = 2;
    bool m_bValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_StopVehicle);
};

struct ZT_Message_DismountPassengers
{
    static constexpr uint32_t kuVersion = 0;
    int32_t m_iSeatMask;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_DismountPassengers);
};

struct ZT_Message_AI_RegisterLKPDetection
{
    static constexpr uint32_t kuVersion = 2;
    float m_afValues[2];   // 1.0, 0.0
    bool m_bValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AI_RegisterLKPDetection);
};

// The prompt of the tutorial-prompt messages.
struct ZT_Message_HUD_Notification_Request_Base
{
    static constexpr unsigned int kuNumPrompts = 147;
    uint32_t m_uPromptHash;
    // The prompt's HUD identifier (its index in GetPromptHashList), or
    // kuNumPrompts for a hash that names no prompt.
    unsigned int GetEnumValue() const;
    // kuNumPrompts name hashes, indexed by HUD prompt identifier.
    static uint32_t const* GetPromptHashList();
};

struct ZT_Message_Add_Tutorial_Prompt : ZT_Message_HUD_Notification_Request_Base
{
    static constexpr uint32_t kuVersion = 13;
    bool m_abFlags[2];
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Add_Tutorial_Prompt);
};

struct ZT_Message_Remove_Tutorial_Prompt : ZT_Message_HUD_Notification_Request_Base
{
    static constexpr uint32_t kuVersion = 3;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Remove_Tutorial_Prompt);
};

struct ZT_Message_ShootAtTarget
{
    static constexpr uint32_t kuVersion = 2;
    uint32_t m_uTargetGuid;   // 999
    bool m_bShoot;            // true; stored from version 1
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_ShootAtTarget);
};

struct ZT_Message_SetMaxSpeed
{
    static constexpr uint32_t kuVersion = 3;
    float m_fMaxSpeed;   // 100.0
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_SetMaxSpeed);
};

// Stored: a word count N and N words; the first five are the masks.
struct ZT_Message_DisableControls
{
    static constexpr uint32_t kuVersion = 0;
    static constexpr uint32_t kuNumMasks = 5;
    uint32_t m_uWordCount;   // 5, whatever was stored
    uint32_t m_auMasks[kuNumMasks];
    // Bit (control mod 32) of mask control / 32; false past the masks.
    bool GetControlFlagged(unsigned int uControl) const;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_DisableControls);
};
struct ZT_Message_EnableControls : ZT_Message_DisableControls {};

struct ZT_Message_LockZoom
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uValue;   // 999
    float m_fValue;
    bool m_bValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_LockZoom);
};

struct ZT_Message_GiveItem
{
    static constexpr uint32_t kuVersion = 7;
    uint32_t m_uEquipmentSelector;
    uint32_t m_uItemHash;
    uint32_t m_uCount;    // 1
    bool m_abFlags[2];    // true, true
    uint32_t m_uLast;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_GiveItem);
};

struct ZT_Message_Design_RequestDamage
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uDamageBlueprintHash;
    float m_fValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Design_RequestDamage);
};

struct Enemy_Description
{
    uint32_t m_uBlueprintHash;
    uint32_t m_uBlueprintTypeHash;
    uint32_t m_uNumber;
    // The blueprint of that type and hash, or null.
    Tolva_Blueprint* GetBlueprint() const;
};

// Versions 0 and 1 store the descriptions in a fixed block of 15 records
// plus 60 unused bytes; version 2 only the ones given; version 3 none.
// Stored counts above 15 read 15 records.
struct ZT_Message_Incoming_Wave_Description
{
    static constexpr uint32_t kuVersion = 3;
    static constexpr uint32_t kuMaxDescriptions = 15;
    uint32_t m_uNumDescriptions;
    uint32_t m_uWaveEnemyCount;
    uint32_t m_auDisplay[2];
    Enemy_Description m_axDescriptions[kuMaxDescriptions];
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Incoming_Wave_Description);
};

struct ZT_Message_SetBulletCamOverrideBlueprint
{
    static constexpr uint32_t kuVersion = 2;
    uint32_t m_uBlueprintHash;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_SetBulletCamOverrideBlueprint);
};

struct ZT_Message_PlayGUIFMV
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uMovieHash;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_PlayGUIFMV);
};

// Parameters B, C, A, D, E, G, I and J go to the team's goals of that
// identifier; F and H travel along unused.
struct ZT_Message_ModifyTeamAIGoals
{
    static constexpr uint32_t kuVersion = 6;
    int32_t m_iGoalID;
    uint32_t m_uA;
    bool m_bB;
    int32_t m_iC;
    uint32_t m_uD, m_uE, m_uF;   // 999 each
    uint32_t m_uG, m_uH;
    uint32_t m_uI, m_uJ;         // 999 each
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_ModifyTeamAIGoals);
};

struct ZT_Message_PickUpCollectible
{
    static constexpr uint32_t kuVersion = 2;
    int32_t m_iIndex;   // -1
    int32_t m_iType;    // stored 9 reads as -1
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_PickUpCollectible);
};

struct ZT_Message_AddCentreScreenMessage
{
    static constexpr uint32_t kuVersion = 2;
    uint32_t m_auText[2];
    float m_fDisplayTime;   // -1.0 (the default time)
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AddCentreScreenMessage);
};

struct ZT_Message_RemoveCentreScreenMessage
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_auText[2];
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_RemoveCentreScreenMessage);
};

struct ZT_Message_AirfieldRocketmanFireShot
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uGuid;   // 999
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AirfieldRocketmanFireShot);
};

struct ZT_Message_BeginWaveChallenge
{
    static constexpr uint32_t kuVersion = 0;
    uint32_t m_uChallenge;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_BeginWaveChallenge);
};

struct ZT_Message_AllowAttackScores
{
    static constexpr uint32_t kuVersion = 0;
    int32_t m_iAllow;   // 1
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AllowAttackScores);
};
struct ZT_Message_SpawnerAllowAttackScores : ZT_Message_AllowAttackScores {};

struct ZT_Message_AwardXP
{
    static constexpr uint32_t kuVersion = 1;
    int32_t m_iExperience;
    uint32_t m_uTextHash;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AwardXP);
};

struct ZT_Message_VehicleChangeContainerState
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uAttachmentHash;
    uint32_t m_uStateHash;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_VehicleChangeContainerState);
};

struct ZT_Message_TriggerMortarShotForAI
{
    static constexpr uint32_t kuVersion = 1;
    float m_fValue;
    uint32_t m_uTargetGuid;   // 999
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_TriggerMortarShotForAI);
};

struct ZT_Message_SetAIGoalState
{
    static constexpr uint32_t kuVersion = 1;
    int32_t m_iGoalID;
    int32_t m_iStateID;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_SetAIGoalState);
};

struct ZT_Message_Objective
{
    static constexpr uint32_t kuVersion = 2;
    uint32_t m_uValue;
    bool m_abFlags[2];
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Objective);
};

struct ZT_Message_AdjustRollAngle
{
    static constexpr uint32_t kuVersion = 0;
    float m_fValue;   // 1.0
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_AdjustRollAngle);
};

struct ZT_Message_GrantAchievement
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uAchievementBlueprintHash;   // version 0 stores nothing
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_GrantAchievement);
};

struct ZT_Message_PartisanBattleWon
{
    static constexpr uint32_t kuVersion = 1;
    uint8_t m_ucValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_PartisanBattleWon);
};

struct ZT_Message_ShootingRangeSessionInfo
{
    static constexpr uint32_t kuVersion = 1;
    int32_t m_aiValues[2];
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_ShootingRangeSessionInfo);
};

struct ZT_Message_SetStatisticLockStatus
{
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uStatisticHash;
    bool m_bLocked;   // version 0 stores nothing
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_SetStatisticLockStatus);
};

struct ZT_Message_OverrideHearing
{
    static constexpr uint32_t kuVersion = 0;
    bool m_bValue;
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_OverrideHearing);
};

// 20 bytes: the health change a designer asks of a physical object.
struct ZT_Message_PhysicalObject_SetHealth
{
    static constexpr uint32_t kuVersion = 1;
    float m_fValue;
    int32_t m_iMode;            // 0 set, 1 factor of the maximum, 2 add; other: keep
    uint32_t m_uDamageTypeHash;
    uint32_t m_uSourceGuid;     // 999
    bool m_bNotForPlayers;      // version 0 stores nothing of it
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_PhysicalObject_SetHealth);

    // The health the message asks of the object, by mode (rfCurrent: the
    // object's health now); another mode keeps the current health.
    float CalculateNewHealth(ZT_ServerEntity_PhysicalObject const& rxObject, float& rfCurrent) const;
    // The change as a victim damage request (current - new health) from
    // the message's source: sent to arrive after the delay when it is above
    // 0, else taken at once. A player actor is left alone when the message
    // is not for players; a non-finite value is refused (a console line).
    void ApplyToEntity(ZT_ServerEntity_PhysicalObject& rxObject, float fDelay) const;
};

// The engine's spawn request (121) with the game's two fields. Two stored
// layouts: the game's version word (1001 to 1003) first and the engine part
// after it, or (as written, version 1004) the engine part first, then the
// game's version word and fields. The engine part's own version is below 1000.
struct ZT_Message_Spawn
{
    static constexpr uint32_t kuVersion = 1004;
    Tolva_Message_Spawn m_xSpawn;
    int32_t m_iValue;
    bool m_bFlag;   // true
    ZT_STATICMESSAGE_PAYLOAD_MEMBERS(ZT_Message_Spawn);
};
