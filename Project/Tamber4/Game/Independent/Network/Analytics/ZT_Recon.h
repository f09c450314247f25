#pragma once
// ZT_Recon_Param / ZT_Recon_Value / ZT_Recon_Event: the game's analytics
// vocabulary, so far the fields and values of a damage result
// (ZT_EntityDamage_ApplyToEntity::RecordReconData) and of the actor's
// description, and the events reported with them. Values follow the engine's naming rule (the name's hash
// without underscores); the attack types keep their ATTACK_TYPE_ prefix in
// the hash and the weak spots keep their underscores.
//
// Threads: constants only.
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

struct ZT_Recon_Event
{
    // The snuff box was armed, disarmed or detonated (ZT_ClientEntity_SnuffBox).
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_CHANGED{"SNUFFBOX_STATE_CHANGED"};
    // A local player revived by an ally.
    static constexpr Tolva_Recon_Identifier xREVIVED_FRIEND{"REVIVED_FRIEND"};
    // A bullet camera sequence ended (ZT_BulletCam2).
    static constexpr Tolva_Recon_Identifier xKILLCAM{"KILLCAM"};
    // An item in hand used (a placement, a launch, an item sound).
    static constexpr Tolva_Recon_Identifier xITEM_USED{"ITEM_USED"};
    // A trap went off, or the local player defused one (ZT_ClientEntity_Trap).
    static constexpr Tolva_Recon_Identifier xTRAP_DETONATED{"TRAP_DETONATED"};
    static constexpr Tolva_Recon_Identifier xTRAP_DEFUSED{"TRAP_DEFUSED"};
    // A local player performed an interaction (ZT_ClientEntity_InteractionTrigger).
    static constexpr Tolva_Recon_Identifier xINTERACTION{"INTERACTION"};
    // A snuff box placed at a spawner (ZT_ServerEntity_SnuffBoxSpawner).
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_SPAWNED{"SNUFFBOX_SPAWNED"};
};

struct ZT_Recon_Param
{
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE{"ATTACK_TYPE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_TYPE{"INTERACT_TYPE"};
    static constexpr Tolva_Recon_Identifier xDAMAGE{"DAMAGE"};
    static constexpr Tolva_Recon_Identifier xDAMAGE_TYPE{"DAMAGE_TYPE"};
    static constexpr Tolva_Recon_Identifier xDAMAGING_WEAPON_NAME{"DAMAGING_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xDISTANCE{"DISTANCE"};
    static constexpr Tolva_Recon_Identifier xSCOPED{"SCOPED"};
    static constexpr Tolva_Recon_Identifier xSHOT_LOCATION{"SHOT_LOCATION"};
    static constexpr Tolva_Recon_Identifier xSILENT{"SILENT"};
    static constexpr Tolva_Recon_Identifier xSOUND_MASKED{"SOUND_MASKED"};
    static constexpr Tolva_Recon_Identifier xTRAP_WAS_SHOT{"TRAP_WAS_SHOT"};
    // Where a snuff box was placed.
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_POS{"SNUFFBOX_POS"};
    // The kill camera's report.
    static constexpr Tolva_Recon_Identifier xKILLCAM_SCORE{"KILLCAM_SCORE"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_NUM_PHASES{"KILLCAM_NUM_PHASES"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_WAS_SKIPPED{"KILLCAM_WAS_SKIPPED"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_TYPE{"KILLCAM_TYPE"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_SYNCHRONISED{"KILLCAM_SYNCHRONISED"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_VALIDATED{"KILLCAM_VALIDATED"};
    // The actor's description (ZT_ClientEntity_Actor::RecordReconData).
    static constexpr Tolva_Recon_Identifier xIS_PLAYER{"IS_PLAYER"};
    static constexpr Tolva_Recon_Identifier xENEMY_IS_PLAYER{"ENEMY_IS_PLAYER"};
    static constexpr Tolva_Recon_Identifier xVISIBLE_AT{"VISIBLE_AT"};
    static constexpr Tolva_Recon_Identifier xENEMY_VISIBLE_AT{"ENEMY_VISIBLE_AT"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_PRIMARY_WEAPON_NAME{"INVENTORY_PRIMARY_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_SECONDARY_WEAPON_NAME{"INVENTORY_SECONDARY_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_TERTIARY_WEAPON_NAME{"INVENTORY_TERTIARY_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xOBSTACLE_STATE{"OBSTACLE_STATE"};
    static constexpr Tolva_Recon_Identifier xENEMY_OBSTACLE_STATE{"ENEMY_OBSTACLE_STATE"};
    static constexpr Tolva_Recon_Identifier xEMPTY_LUNG{"EMPTY_LUNG"};
    static constexpr Tolva_Recon_Identifier xENEMY_EMPTY_LUNG{"ENEMY_EMPTY_LUNG"};
    static constexpr Tolva_Recon_Identifier xAI_TYPE{"AI_TYPE"};
    static constexpr Tolva_Recon_Identifier xENEMY_AI_TYPE{"ENEMY_AI_TYPE"};
    // The snuff box's reported state (ZT_Recon_Value::xSNUFFBOX_STATE_*).
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE{"SNUFFBOX_STATE"};
    static constexpr Tolva_Recon_Identifier xENEMY_POS{"ENEMY_POS"};
    static constexpr Tolva_Recon_Identifier xENEMY_HEALTH{"ENEMY_HEALTH"};
    static constexpr Tolva_Recon_Identifier xHEALTH{"HEALTH"};
    static constexpr Tolva_Recon_Identifier xENEMY_SPEED{"ENEMY_SPEED"};
    static constexpr Tolva_Recon_Identifier xSTANCE{"STANCE"};
    static constexpr Tolva_Recon_Identifier xENEMY_STANCE{"ENEMY_STANCE"};
    static constexpr Tolva_Recon_Identifier xBINOS{"BINOS"};
    static constexpr Tolva_Recon_Identifier xENEMY_BINOS{"ENEMY_BINOS"};
    static constexpr Tolva_Recon_Identifier xWEAPON_NAME{"WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xENEMY_WEAPON_NAME{"ENEMY_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xAMMO_COUNT{"AMMO_COUNT"};
    static constexpr Tolva_Recon_Identifier xENEMY_AMMO_COUNT{"ENEMY_AMMO_COUNT"};
    static constexpr Tolva_Recon_Identifier xAMMO_NAME{"AMMO_NAME"};
    static constexpr Tolva_Recon_Identifier xENEMY_AMMO_NAME{"ENEMY_AMMO_NAME"};
    static constexpr Tolva_Recon_Identifier xITEM_NAME{"ITEM_NAME"};
    static constexpr Tolva_Recon_Identifier xENEMY_ITEM_NAME{"ENEMY_ITEM_NAME"};
    static constexpr Tolva_Recon_Identifier xWAYPOINT_SPACE{"WAYPOINT_SPACE"};
    static constexpr Tolva_Recon_Identifier xENEMY_WAYPOINT_SPACE{"ENEMY_WAYPOINT_SPACE"};
    static constexpr Tolva_Recon_Identifier xTAGGED{"TAGGED"};
    static constexpr Tolva_Recon_Identifier xENEMY_TAGGED{"ENEMY_TAGGED"};
    static constexpr Tolva_Recon_Identifier xTIME_ALIVE{"TIME_ALIVE"};
    static constexpr Tolva_Recon_Identifier xENEMY_TIME_ALIVE{"ENEMY_TIME_ALIVE"};
    static constexpr Tolva_Recon_Identifier xENEMY_ALERT_STATE{"ENEMY_ALERT_STATE"};
    static constexpr Tolva_Recon_Identifier xTARGET_FOCUS_INFO_NUM_LINES{"TARGET_FOCUS_INFO_NUM_LINES"};
    // A vehicle's description (ZT_ClientEntity_Vehicle::RecordReconData).
    static constexpr Tolva_Recon_Identifier xGUID{"GUID"};
    static constexpr Tolva_Recon_Identifier xENEMY_GUID{"ENEMY_GUID"};
};

struct ZT_Recon_Value
{
    // The snuff box's reported states.
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_ARMED{"SNUFFBOX_STATE_ARMED"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_DISARMED{"SNUFFBOX_STATE_DISARMED"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_DETONATED{"SNUFFBOX_STATE_DETONATED"};
    // The interaction types (ZT_Interaction), indexed by type.
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFAULT{"INTERACT_DEFAULT"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SNUFFBOX{"INTERACT_SNUFFBOX"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SEARCH_CORPSE{"INTERACT_SEARCH_CORPSE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFUSE_TRAP{"INTERACT_DEFUSE_TRAP"};
    static constexpr Tolva_Recon_Identifier xINTERACT_RESUSCITATE{"INTERACT_RESUSCITATE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OUT_SUCCESS{"INTERACT_OUT_SUCCESS"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OUT_FAILURE{"INTERACT_OUT_FAILURE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_CROUCH{"INTERACT_SATCHEL_CHARGE_CROUCH"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_CROUCH_TIMER{"INTERACT_SATCHEL_CHARGE_CROUCH_TIMER"};
    static constexpr Tolva_Recon_Identifier xINTERACT_USE_AMMO_CRATE{"INTERACT_USE_AMMO_CRATE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SEARCH_CRATE{"INTERACT_SEARCH_CRATE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SET_BOOBY_TRAP{"INTERACT_SET_BOOBY_TRAP"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_STAND{"INTERACT_SATCHEL_CHARGE_STAND"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_STAND_TIMER{"INTERACT_SATCHEL_CHARGE_STAND_TIMER"};
    static constexpr Tolva_Recon_Identifier xINTERACT_RIG_CASSEROLE{"INTERACT_RIG_CASSEROLE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_BOOBY_TRAP_LOW{"INTERACT_BOOBY_TRAP_LOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SABOTAGE_HIGH{"INTERACT_SABOTAGE_HIGH"};
    static constexpr Tolva_Recon_Identifier xINTERACT_TAKE_ITEM{"INTERACT_TAKE_ITEM"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SABOTAGE_LOW{"INTERACT_SABOTAGE_LOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_CRACK_SAFE_OPEN{"INTERACT_CRACK_SAFE_OPEN"};
    static constexpr Tolva_Recon_Identifier xINTERACT_TURN_VALVE{"INTERACT_TURN_VALVE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SMASH_ELBOW{"INTERACT_SMASH_ELBOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PULL_WIRES{"INTERACT_PULL_WIRES"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PLACE_EXPLOSIVES{"INTERACT_PLACE_EXPLOSIVES"};
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFUSE_SATCHEL_HIGH{"INTERACT_DEFUSE_SATCHEL_HIGH"};
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFUSE_SATCHEL_LOW{"INTERACT_DEFUSE_SATCHEL_LOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OPEN_DOOR{"INTERACT_OPEN_DOOR"};
    static constexpr Tolva_Recon_Identifier xINTERACT_RING_BELL{"INTERACT_RING_BELL"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PULL_WIRES_CENTRIFUGE_VALVE{"INTERACT_PULL_WIRES_CENTRIFUGE_VALVE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PULL_WIRES_RAZOR_ROCKET{"INTERACT_PULL_WIRES_RAZOR_ROCKET"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SLIDE_OPEN_LEFT{"INTERACT_SLIDE_OPEN_LEFT"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SLIDE_OPEN_RIGHT{"INTERACT_SLIDE_OPEN_RIGHT"};
    static constexpr Tolva_Recon_Identifier xINTERACT_UNLOCK_DOOR_PUSH_LEVER_DOWN{"INTERACT_UNLOCK_DOOR_PUSH_LEVER_DOWN"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PUSH_LEVER_DOWN{"INTERACT_PUSH_LEVER_DOWN"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PUSH_LEVER_UP{"INTERACT_PUSH_LEVER_UP"};
    static constexpr Tolva_Recon_Identifier xINTERACT_LAUNCH_TORPEDO{"INTERACT_LAUNCH_TORPEDO"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OPEN_DOUBLE_LOCK{"INTERACT_OPEN_DOUBLE_LOCK"};
    static constexpr Tolva_Recon_Identifier xINTERACT_USE_RADIO_01{"INTERACT_USE_RADIO_01"};
    static constexpr Tolva_Recon_Identifier xINTERACT_USE_RADIO_02{"INTERACT_USE_RADIO_02"};
    static constexpr Tolva_Recon_Identifier const* apxInteractTypeIdentifiers[39] = {
        &xINTERACT_DEFAULT, &xINTERACT_SNUFFBOX, &xINTERACT_SEARCH_CORPSE,
        &xINTERACT_DEFUSE_TRAP, &xINTERACT_RESUSCITATE, &xINTERACT_OUT_SUCCESS,
        &xINTERACT_OUT_FAILURE, &xINTERACT_SATCHEL_CHARGE_CROUCH, &xINTERACT_SATCHEL_CHARGE_CROUCH_TIMER,
        &xINTERACT_USE_AMMO_CRATE, &xINTERACT_SEARCH_CRATE, &xINTERACT_SET_BOOBY_TRAP,
        &xINTERACT_SATCHEL_CHARGE_STAND, &xINTERACT_SATCHEL_CHARGE_STAND_TIMER, &xINTERACT_RIG_CASSEROLE,
        &xINTERACT_BOOBY_TRAP_LOW, &xINTERACT_SABOTAGE_HIGH, &xINTERACT_TAKE_ITEM,
        &xINTERACT_SABOTAGE_LOW, &xINTERACT_CRACK_SAFE_OPEN, &xINTERACT_TURN_VALVE,
        &xINTERACT_SMASH_ELBOW, &xINTERACT_PULL_WIRES, &xINTERACT_PLACE_EXPLOSIVES,
        &xINTERACT_DEFUSE_SATCHEL_HIGH, &xINTERACT_DEFUSE_SATCHEL_LOW, &xINTERACT_OPEN_DOOR,
        &xINTERACT_RING_BELL, &xINTERACT_PULL_WIRES_CENTRIFUGE_VALVE, &xINTERACT_PULL_WIRES_RAZOR_ROCKET,
        &xINTERACT_SLIDE_OPEN_LEFT, &xINTERACT_SLIDE_OPEN_RIGHT, &xINTERACT_UNLOCK_DOOR_PUSH_LEVER_DOWN,
        &xINTERACT_PUSH_LEVER_DOWN, &xINTERACT_PUSH_LEVER_UP, &xINTERACT_LAUNCH_TORPEDO,
        &xINTERACT_OPEN_DOUBLE_LOCK, &xINTERACT_USE_RADIO_01, &xINTERACT_USE_RADIO_02,
    };
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_STANDARD{"ATTACK_TYPE_STANDARD"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_MELEE{"ATTACK_TYPE_MELEE"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_EXPLOSIVE{"ATTACK_TYPE_EXPLOSIVE"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_BLEEDOUT{"ATTACK_TYPE_BLEEDOUT"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_ENVIRONMENT{"ATTACK_TYPE_ENVIRONMENT"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_FALL_TO_DEATH{"ATTACK_TYPE_FALL_TO_DEATH"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_INSTANT_DEATH{"ATTACK_TYPE_INSTANT_DEATH"};

    static constexpr Tolva_Recon_Identifier xGUT{"GUT"};
    static constexpr Tolva_Recon_Identifier xVITAL_ORGAN{"VITAL_ORGAN"};
    static constexpr Tolva_Recon_Identifier xHEART{"HEART"};
    static constexpr Tolva_Recon_Identifier xLUNG{"LUNG"};
    static constexpr Tolva_Recon_Identifier xSTOMACH{"STOMACH"};
    static constexpr Tolva_Recon_Identifier xKIDNEY{"KIDNEY"};
    static constexpr Tolva_Recon_Identifier xLIVER{"LIVER"};
    static constexpr Tolva_Recon_Identifier xINTESTINE{"INTESTINE"};
    static constexpr Tolva_Recon_Identifier xTESTICLE{"TESTICLE"};
    static constexpr Tolva_Recon_Identifier xGROIN{"GROIN"};
    static constexpr Tolva_Recon_Identifier xHEAD{"HEAD"};
    static constexpr Tolva_Recon_Identifier xEYE{"EYE"};
    static constexpr Tolva_Recon_Identifier xGRENADE{"GRENADE"};
    static constexpr Tolva_Recon_Identifier xFUEL_CAP{"FUEL_CAP"};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_1{"WEAKSPOT_1", true};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_2{"WEAKSPOT_2", true};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_3{"WEAKSPOT_3", true};
    static constexpr Tolva_Recon_Identifier xDRIVER{"DRIVER"};
    static constexpr Tolva_Recon_Identifier xSNIPER_SCOPE_DIRECT{"SNIPER_SCOPE_DIRECT"};
    static constexpr Tolva_Recon_Identifier xARMOUR{"ARMOUR"};
    // The kill camera's type (the KILLCAM_ prefix stays in the hash).
    static constexpr Tolva_Recon_Identifier xKILLCAM_TRAP{"KILLCAM_TRAP"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_BULLET{"KILLCAM_BULLET"};

    // Indexed by ZT_ATTACK_TYPE (7) and ZT_SHOT_LOCATION (20).
    static constexpr Tolva_Recon_Identifier const* apxAttackTypeIdentifiers[7] = {
        &xATTACK_TYPE_STANDARD, &xATTACK_TYPE_MELEE,         &xATTACK_TYPE_EXPLOSIVE,     &xATTACK_TYPE_BLEEDOUT,
        &xATTACK_TYPE_ENVIRONMENT, &xATTACK_TYPE_FALL_TO_DEATH, &xATTACK_TYPE_INSTANT_DEATH};
    static constexpr Tolva_Recon_Identifier const* apxShotLocationIdentifiers[20] = {
        &xGUT,       &xVITAL_ORGAN, &xHEART,       &xLUNG,   &xSTOMACH,  &xKIDNEY,     &xLIVER,
        &xINTESTINE, &xTESTICLE,    &xGROIN,       &xHEAD,   &xEYE,      &xGRENADE,    &xFUEL_CAP,
        &xWEAKSPOT_1, &xWEAKSPOT_2, &xWEAKSPOT_3, &xDRIVER, &xSNIPER_SCOPE_DIRECT, &xARMOUR};

    // The actor's stances, moves (by actor move) and alert states.
    static constexpr Tolva_Recon_Identifier xCROUCH{"CROUCH"};
    static constexpr Tolva_Recon_Identifier xPRONE{"PRONE"};
    static constexpr Tolva_Recon_Identifier xSTAND{"STAND"};
    static constexpr Tolva_Recon_Identifier xINCAPACITATED{"INCAPACITATED"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_PASSIVE{"ALERT_STATE_PASSIVE"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_SUSPICIOUS{"ALERT_STATE_SUSPICIOUS"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_ALERT{"ALERT_STATE_ALERT"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_COVER{"ALERT_STATE_COVER"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_CAUTIOUS{"ALERT_STATE_CAUTIOUS"};
    static constexpr Tolva_Recon_Identifier xNO_MOVE{"NO_MOVE"};
    static constexpr Tolva_Recon_Identifier xVAULT{"VAULT"};
    static constexpr Tolva_Recon_Identifier xMANTLE_ON{"MANTLE_ON"};
    static constexpr Tolva_Recon_Identifier xCLIMB_UP{"CLIMB_UP"};
    static constexpr Tolva_Recon_Identifier xTOP_TO_LEDGE{"TOP_TO_LEDGE"};
    static constexpr Tolva_Recon_Identifier xVAULT_TO_LEDGE{"VAULT_TO_LEDGE"};
    static constexpr Tolva_Recon_Identifier xLADDER_TO_LEDGE_LEFT{"LADDER_TO_LEDGE_LEFT"};
    static constexpr Tolva_Recon_Identifier xLADDER_TO_LEDGE_RIGHT{"LADDER_TO_LEDGE_RIGHT"};
    static constexpr Tolva_Recon_Identifier xTO_PRONE{"TO_PRONE"};
    static constexpr Tolva_Recon_Identifier xTO_STAND{"TO_STAND"};
    static constexpr Tolva_Recon_Identifier xTO_CROUCH{"TO_CROUCH"};
    static constexpr Tolva_Recon_Identifier xCOVER_EMERGE{"COVER_EMERGE"};
    static constexpr Tolva_Recon_Identifier xFALL{"FALL"};
    static constexpr Tolva_Recon_Identifier xTO_INCAPACITATED{"TO_INCAPACITATED"};
    static constexpr Tolva_Recon_Identifier xRESUSCITATE{"RESUSCITATE"};
    static constexpr Tolva_Recon_Identifier xMOUNT{"MOUNT"};
    static constexpr Tolva_Recon_Identifier xDISMOUNT{"DISMOUNT"};
    static constexpr Tolva_Recon_Identifier xGRAB_BODY{"GRAB_BODY"};
    static constexpr Tolva_Recon_Identifier xPICK_UP_BODY{"PICK_UP_BODY"};
    static constexpr Tolva_Recon_Identifier xGRABBED{"GRABBED"};
    static constexpr Tolva_Recon_Identifier xPICKED_UP{"PICKED_UP"};
    static constexpr Tolva_Recon_Identifier xDROP_BODY{"DROP_BODY"};
    static constexpr Tolva_Recon_Identifier xDROPPED{"DROPPED"};
    static constexpr Tolva_Recon_Identifier xPRONE_TURN{"PRONE_TURN"};
    static constexpr Tolva_Recon_Identifier xTURRET_TURN{"TURRET_TURN"};
    static constexpr Tolva_Recon_Identifier xSEARCH_CORPSE{"SEARCH_CORPSE"};
    static constexpr Tolva_Recon_Identifier xUSE_CRATE{"USE_CRATE"};
    static constexpr Tolva_Recon_Identifier xLADDER_ON{"LADDER_ON"};
    static constexpr Tolva_Recon_Identifier xLADDER_GRAB{"LADDER_GRAB"};
    static constexpr Tolva_Recon_Identifier xLEDGE_TO_LADDER{"LEDGE_TO_LADDER"};
    static constexpr Tolva_Recon_Identifier xLADDER_OFF{"LADDER_OFF"};
    static constexpr Tolva_Recon_Identifier xLEAP{"LEAP"};
    static constexpr Tolva_Recon_Identifier xLADDER_CLIMB{"LADDER_CLIMB"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_BACK{"MELEE_KILL_BACK"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_FRONT{"MELEE_KILL_FRONT"};
    static constexpr Tolva_Recon_Identifier xDROP_DOWN{"DROP_DOWN"};
    static constexpr Tolva_Recon_Identifier xDEFUSE_TRAP{"DEFUSE_TRAP"};
    static constexpr Tolva_Recon_Identifier xTHROW_BODY{"THROW_BODY"};
    static constexpr Tolva_Recon_Identifier xUSE_SNUFFBOX{"USE_SNUFFBOX"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_CORNER_LEFT{"MELEE_KILL_CORNER_LEFT"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_CORNER_RIGHT{"MELEE_KILL_CORNER_RIGHT"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_COVER{"MELEE_KILL_COVER"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_LEDGE{"MELEE_KILL_LEDGE"};
    static constexpr Tolva_Recon_Identifier xMELEE_KILL_VAULT_LEDGE{"MELEE_KILL_VAULT_LEDGE"};
    static constexpr Tolva_Recon_Identifier xSEARCH_CRATE{"SEARCH_CRATE"};
    static constexpr Tolva_Recon_Identifier xSET_BOOBY_TRAP{"SET_BOOBY_TRAP"};
    static constexpr Tolva_Recon_Identifier xVAULT_TO_FALL{"VAULT_TO_FALL"};
    static constexpr Tolva_Recon_Identifier xVAULT_LONG{"VAULT_LONG"};
    static constexpr Tolva_Recon_Identifier xVAULT_TO_FALL_LONG{"VAULT_TO_FALL_LONG"};
    static constexpr Tolva_Recon_Identifier const* apxStanceIdentifiers[4] = {&xCROUCH, &xPRONE, &xSTAND, &xINCAPACITATED};
    static constexpr Tolva_Recon_Identifier const* apxAlertStateIdentifiers[5] = {&xALERT_STATE_PASSIVE, &xALERT_STATE_SUSPICIOUS, &xALERT_STATE_ALERT, &xALERT_STATE_COVER, &xALERT_STATE_CAUTIOUS};
    static constexpr Tolva_Recon_Identifier const* apxActorMoveIdentifiers[49] = {
        &xNO_MOVE, &xVAULT, &xMANTLE_ON, &xCLIMB_UP, &xTOP_TO_LEDGE,
        &xVAULT_TO_LEDGE, &xLADDER_TO_LEDGE_LEFT, &xLADDER_TO_LEDGE_RIGHT, &xTO_PRONE, &xTO_STAND,
        &xTO_CROUCH, &xCOVER_EMERGE, &xFALL, &xTO_INCAPACITATED, &xRESUSCITATE,
        &xMOUNT, &xDISMOUNT, &xGRAB_BODY, &xPICK_UP_BODY, &xGRABBED,
        &xPICKED_UP, &xDROP_BODY, &xDROPPED, &xPRONE_TURN, &xTURRET_TURN,
        &xSEARCH_CORPSE, &xUSE_CRATE, &xLADDER_ON, &xLADDER_GRAB, &xLEDGE_TO_LADDER,
        &xLADDER_OFF, &xLEAP, &xLADDER_CLIMB, &xMELEE_KILL_BACK, &xMELEE_KILL_FRONT,
        &xDROP_DOWN, &xDEFUSE_TRAP, &xTHROW_BODY, &xUSE_SNUFFBOX, &xMELEE_KILL_CORNER_LEFT,
        &xMELEE_KILL_CORNER_RIGHT, &xMELEE_KILL_COVER, &xMELEE_KILL_LEDGE, &xMELEE_KILL_VAULT_LEDGE, &xSEARCH_CRATE,
        &xSET_BOOBY_TRAP, &xVAULT_TO_FALL, &xVAULT_LONG, &xVAULT_TO_FALL_LONG,
    };
};
