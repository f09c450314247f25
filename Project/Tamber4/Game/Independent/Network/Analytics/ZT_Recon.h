/*
 * Gives the game's analytics reports their fixed vocabulary: identifiers for events, for the
 * fields of a report and for the words a field can hold, built at compile time from their text.
 * Tables of pointers turn a game index into such an identifier, so no switch is needed. Nothing
 * here checks an index; the caller must keep it below the table's length. A table's order must
 * follow the matching game enumeration. Its length is written out: one entry too many does not
 * compile, one too few leaves a null pointer at the end.
 */
#pragma once
// ZT_Recon_Event / ZT_Recon_Param / ZT_Recon_Value: the game's analytics
// vocabulary. Values follow the engine's naming rule (the name's hash without
// underscores); value identifiers of a group (GAME_RESULT_, END_GAME_REASON_,
// AUDIO_OPTION_, KILLCAM_, PICKUP_TYPE_, INTERACT_) leave the group prefix
// out, except the five interactions whose short name is also an actor move
// (search corpse, defuse trap, resuscitate, search crate, set booby trap);
// the attack types, alert states and snuff-box states keep their prefix and
// the weak spots keep their underscores.
//
// The apx tables translate the game's enumerations into report values, in
// index order.
//
// Threads: constants only.
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

// Names of the events themselves. All members are static constants, so no object of this type is
// needed, and each text repeats its member's name after the x. Renaming a member alone changes no
// report; changing the text does, because the value comes from the text.
struct ZT_Recon_Event
{
    // The naming rule at work: COLLECTIBLE_FOUND is hashed as COLLECTIBLEFOUND. Adding or moving
    // an underscore in the text leaves the value as it was, while changing a letter makes a
    // different event for whoever reads the reports.
    static constexpr Tolva_Recon_Identifier xCOLLECTIBLE_FOUND{"COLLECTIBLE_FOUND"};
    static constexpr Tolva_Recon_Identifier xCORPSE_SEARCHED{"CORPSE_SEARCHED"};
    static constexpr Tolva_Recon_Identifier xCOVER_BLOWN{"COVER_BLOWN"};
    // Goes with the xDLC field, whose word for the pack comes from
    // ZT_Recon_Value::apxDLCIdentifiers.
    static constexpr Tolva_Recon_Identifier xDLC_FIRST_USE{"DLC_FIRST_USE"};
    static constexpr Tolva_Recon_Identifier xEARN_XP{"EARN_XP"};
    static constexpr Tolva_Recon_Identifier xENEMY_KILLED{"ENEMY_KILLED"};
    static constexpr Tolva_Recon_Identifier xINTERACTION{"INTERACTION"};
    static constexpr Tolva_Recon_Identifier xITEM_USED{"ITEM_USED"};
    // KILLCAM alone is the event. The same word also starts the KILLCAM_ fields in ZT_Recon_Param
    // and the xKILLCAM_ values in ZT_Recon_Value, which are separate identifiers.
    static constexpr Tolva_Recon_Identifier xKILLCAM{"KILLCAM"};
    static constexpr Tolva_Recon_Identifier xLEVEL_VOTE_CAST{"LEVEL_VOTE_CAST"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_CHANGED{"LOADOUT_CHANGED"};
    static constexpr Tolva_Recon_Identifier xMEDAL_EARNED{"MEDAL_EARNED"};
    // The event, not to be confused with the seven xMELEE_KILL_ members of ZT_Recon_Value, which
    // are actor moves.
    static constexpr Tolva_Recon_Identifier xMELEE_KILL{"MELEE_KILL"};
    static constexpr Tolva_Recon_Identifier xOBJECTIVE_COMPLETE{"OBJECTIVE_COMPLETE"};
    static constexpr Tolva_Recon_Identifier xPICKUP_COLLECTED{"PICKUP_COLLECTED"};
    static constexpr Tolva_Recon_Identifier xPLAYER_KILLED{"PLAYER_KILLED"};
    static constexpr Tolva_Recon_Identifier xPLAYER_PROFILE_LOADED{"PLAYER_PROFILE_LOADED"};
    static constexpr Tolva_Recon_Identifier xPLAYER_RANK_UP{"PLAYER_RANK_UP"};
    static constexpr Tolva_Recon_Identifier xREVIVED_FRIEND{"REVIVED_FRIEND"};
    static constexpr Tolva_Recon_Identifier xRIBBON_EARNED{"RIBBON_EARNED"};
    // Three levels share this stem: this event, the field xSNUFFBOX_STATE and the three
    // xSNUFFBOX_STATE_ values. Their texts still differ once the underscores are dropped, so each
    // is hashed from a name of its own.
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_CHANGED{"SNUFFBOX_STATE_CHANGED"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_SPAWNED{"SNUFFBOX_SPAWNED"};
    static constexpr Tolva_Recon_Identifier xSPAWN_PLAYER{"SPAWN_PLAYER"};
    static constexpr Tolva_Recon_Identifier xTAG_OBJECT{"TAG_OBJECT"};
    static constexpr Tolva_Recon_Identifier xTAG_ENVIRONMENT{"TAG_ENVIRONMENT"};
    // The event is TRAP_DEFUSED, the move DEFUSE_TRAP and the interaction INTERACT_DEFUSE_TRAP.
    // Word order matters, since only the underscores are dropped before hashing.
    static constexpr Tolva_Recon_Identifier xTRAP_DEFUSED{"TRAP_DEFUSED"};
    static constexpr Tolva_Recon_Identifier xTRAP_DETONATED{"TRAP_DETONATED"};
    static constexpr Tolva_Recon_Identifier xTRAP_PICKUP{"TRAP_PICKUP"};
    static constexpr Tolva_Recon_Identifier xUPGRADE_UNLOCKED{"UPGRADE_UNLOCKED"};
    // The downloadable mission's final target killed (the way: apxTargetKillIdentifiers).
    static constexpr Tolva_Recon_Identifier xTARGET_KILL{"TARGET_KILL"};
};

// Names of the fields in a report. The text equals the member name after the x for all but
// xPICKUP_AMMO_TYPE, xPICKUP_COLLECTIBLE_TYPE and xPICKUP_ITEM_TYPE, so looking up report data by
// member name fails for those three. Nothing here ties a field to an event or to a type of value;
// the code that fills a report has to get that right.
struct ZT_Recon_Param
{
    // These first 18 fields, down to xWEAPON_NAME, have a second set with the ENEMY_ prefix
    // further down, so one report can describe two characters without a clash. xMOVE_TYPE and
    // xRANK are the two without such a counterpart.
    static constexpr Tolva_Recon_Identifier xAI_TYPE{"AI_TYPE"};
    static constexpr Tolva_Recon_Identifier xAMMO_COUNT{"AMMO_COUNT"};
    static constexpr Tolva_Recon_Identifier xAMMO_NAME{"AMMO_NAME"};
    static constexpr Tolva_Recon_Identifier xBINOS{"BINOS"};
    static constexpr Tolva_Recon_Identifier xEMPTY_LUNG{"EMPTY_LUNG"};
    static constexpr Tolva_Recon_Identifier xGUID{"GUID"};
    static constexpr Tolva_Recon_Identifier xHEALTH{"HEALTH"};
    static constexpr Tolva_Recon_Identifier xIS_PLAYER{"IS_PLAYER"};
    static constexpr Tolva_Recon_Identifier xITEM_NAME{"ITEM_NAME"};
    static constexpr Tolva_Recon_Identifier xMOVE_TYPE{"MOVE_TYPE"};
    static constexpr Tolva_Recon_Identifier xOBSTACLE_STATE{"OBSTACLE_STATE"};
    static constexpr Tolva_Recon_Identifier xRANK{"RANK"};
    static constexpr Tolva_Recon_Identifier xSTANCE{"STANCE"};
    static constexpr Tolva_Recon_Identifier xTAGGED{"TAGGED"};
    static constexpr Tolva_Recon_Identifier xTIME_ALIVE{"TIME_ALIVE"};
    static constexpr Tolva_Recon_Identifier xVISIBLE_AT{"VISIBLE_AT"};
    static constexpr Tolva_Recon_Identifier xWAYPOINT_SPACE{"WAYPOINT_SPACE"};
    static constexpr Tolva_Recon_Identifier xWEAPON_NAME{"WEAPON_NAME"};
    // Sixteen difficulty fields. The prefix is needed because some settings also exist as match
    // rules: without their prefixes, DIFFICULTY_FRIENDLY_FIRE and MULTIPLAYER_RULE_FRIENDLY_FIRE
    // would be one and the same identifier.
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AI_AGGRESSION{"DIFFICULTY_AI_AGGRESSION"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AI_RESPONSIVENESS{"DIFFICULTY_AI_RESPONSIVENESS"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AI_SKILL{"DIFFICULTY_AI_SKILL"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AI_TOUGHNESS{"DIFFICULTY_AI_TOUGHNESS"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AUTHENTIC_SUPPRESSORS{"DIFFICULTY_AUTHENTIC_SUPPRESSORS"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_WEAPON_SPREAD{"DIFFICULTY_WEAPON_SPREAD"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AUTO_HEAL_SEGMENT{"DIFFICULTY_AUTO_HEAL_SEGMENT"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_HUD{"DIFFICULTY_HUD"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_SHOW_MINIMAP{"DIFFICULTY_SHOW_MINIMAP"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_PLAYER_TOUGHNESS{"DIFFICULTY_PLAYER_TOUGHNESS"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_AMMO_ABUNDANCE{"DIFFICULTY_AMMO_ABUNDANCE"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_FRIENDLY_FIRE{"DIFFICULTY_FRIENDLY_FIRE"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_GRAVITY{"DIFFICULTY_GRAVITY"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_WIND{"DIFFICULTY_WIND"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_SCOPE_DRIFT{"DIFFICULTY_SCOPE_DRIFT"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY_THROWAWAY_CLIP{"DIFFICULTY_THROWAWAY_CLIP"};
    // The attack type values keep this name as their prefix, so the field is hashed as ATTACKTYPE
    // and a value as, for example, ATTACKTYPEMELEE. Plain MELEE is already the text of
    // xKILLCAM_MELEE.
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE{"ATTACK_TYPE"};
    static constexpr Tolva_Recon_Identifier xDAMAGE{"DAMAGE"};
    static constexpr Tolva_Recon_Identifier xDAMAGE_TYPE{"DAMAGE_TYPE"};
    static constexpr Tolva_Recon_Identifier xDAMAGING_WEAPON_NAME{"DAMAGING_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xDISTANCE{"DISTANCE"};
    static constexpr Tolva_Recon_Identifier xSCOPED{"SCOPED"};
    static constexpr Tolva_Recon_Identifier xSHOT_LOCATION{"SHOT_LOCATION"};
    static constexpr Tolva_Recon_Identifier xSILENT{"SILENT"};
    static constexpr Tolva_Recon_Identifier xSOUND_MASKED{"SOUND_MASKED"};
    // The field, not the pack: its value is one of the twelve xDLC_PACK_ identifiers.
    static constexpr Tolva_Recon_Identifier xDLC{"DLC"};
    static constexpr Tolva_Recon_Identifier xWAVES_COMPLETED{"WAVES_COMPLETED"};
    static constexpr Tolva_Recon_Identifier xINTERACT_TYPE{"INTERACT_TYPE"};
    // Thirteen inventory fields for three slots, gathered in
    // ZT_Recon_Param_axInventoryWeaponIdentifiers. A row there goes weapon, alternate quantity,
    // alternate type, quantity, type, while the declarations here put type before quantity and the
    // weapon last, so the order here says nothing about the column.
    static constexpr Tolva_Recon_Identifier xINVENTORY_PRIMARY_ALT_AMMO_TYPE{"INVENTORY_PRIMARY_ALT_AMMO_TYPE"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_PRIMARY_ALT_AMMO_QUANTITY{"INVENTORY_PRIMARY_ALT_AMMO_QUANTITY"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_PRIMARY_AMMO_TYPE{"INVENTORY_PRIMARY_AMMO_TYPE"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_PRIMARY_AMMO_QUANTITY{"INVENTORY_PRIMARY_AMMO_QUANTITY"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_PRIMARY_WEAPON_NAME{"INVENTORY_PRIMARY_WEAPON_NAME"};
    // The secondary slot has no ALT pair, which is why its row in the table has two null entries:
    // three rows of five less those two make the thirteen fields. Code that walks a row must test
    // for null before it uses an entry.
    static constexpr Tolva_Recon_Identifier xINVENTORY_SECONDARY_AMMO_TYPE{"INVENTORY_SECONDARY_AMMO_TYPE"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_SECONDARY_AMMO_QUANTITY{"INVENTORY_SECONDARY_AMMO_QUANTITY"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_SECONDARY_WEAPON_NAME{"INVENTORY_SECONDARY_WEAPON_NAME"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_TERTIARY_ALT_AMMO_TYPE{"INVENTORY_TERTIARY_ALT_AMMO_TYPE"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_TERTIARY_ALT_AMMO_QUANTITY{"INVENTORY_TERTIARY_ALT_AMMO_QUANTITY"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_TERTIARY_AMMO_TYPE{"INVENTORY_TERTIARY_AMMO_TYPE"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_TERTIARY_AMMO_QUANTITY{"INVENTORY_TERTIARY_AMMO_QUANTITY"};
    static constexpr Tolva_Recon_Identifier xINVENTORY_TERTIARY_WEAPON_NAME{"INVENTORY_TERTIARY_WEAPON_NAME"};
    // Six fields about the kill camera. They keep KILLCAM_ in their text, unlike the values
    // xKILLCAM_TRAP, xKILLCAM_MELEE, xKILLCAM_BULLET and xKILLCAM_WARNING, whose texts leave it
    // out.
    static constexpr Tolva_Recon_Identifier xKILLCAM_NUM_PHASES{"KILLCAM_NUM_PHASES"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_SCORE{"KILLCAM_SCORE"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_SYNCHRONISED{"KILLCAM_SYNCHRONISED"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_TYPE{"KILLCAM_TYPE"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_VALIDATED{"KILLCAM_VALIDATED"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_WAS_SKIPPED{"KILLCAM_WAS_SKIPPED"};
    // The three _STRING fields tell their slots apart by word, while the six xLOADOUT_SLOT_ fields
    // below are numbered. Only the numbered ones can be reached by index, through
    // apxLoadoutSlotIdentifiers.
    static constexpr Tolva_Recon_Identifier xLOADOUT_PRIMARY_STRING{"LOADOUT_PRIMARY_STRING"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SECONDARY_STRING{"LOADOUT_SECONDARY_STRING"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_TERTIARY_STRING{"LOADOUT_TERTIARY_STRING"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SELECTED{"LOADOUT_SELECTED"};
    // Numbered from 1 while apxLoadoutSlotIdentifiers is indexed from 0, so index n reports as
    // LOADOUT_SLOT_ followed by n + 1.
    static constexpr Tolva_Recon_Identifier xLOADOUT_SLOT_1{"LOADOUT_SLOT_1"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SLOT_2{"LOADOUT_SLOT_2"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SLOT_3{"LOADOUT_SLOT_3"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SLOT_4{"LOADOUT_SLOT_4"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SLOT_5{"LOADOUT_SLOT_5"};
    static constexpr Tolva_Recon_Identifier xLOADOUT_SLOT_6{"LOADOUT_SLOT_6"};
    // The preset stands outside the rule group; the 39 xMULTIPLAYER_RULE_ fields after it are one
    // per rule. No table lists them, so a report has to name each rule's field directly.
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_SERVER_PRESET{"MULTIPLAYER_SERVER_PRESET"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SCORE_LIMIT{"MULTIPLAYER_RULE_SCORE_LIMIT"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_ROUND_TIME_LIMIT{"MULTIPLAYER_RULE_ROUND_TIME_LIMIT"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_MAX_PLAYERS{"MULTIPLAYER_RULE_MAX_PLAYERS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_WIND_STRENGTH{"MULTIPLAYER_RULE_WIND_STRENGTH"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_RESPAWN_TIME{"MULTIPLAYER_RULE_RESPAWN_TIME"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_FORCE_RESPAWN{"MULTIPLAYER_RULE_FORCE_RESPAWN"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SPAWN_PROTECTION_TIME{"MULTIPLAYER_RULE_SPAWN_PROTECTION_TIME"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SIDE_SWAPPING{"MULTIPLAYER_RULE_SIDE_SWAPPING"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_TEAM_AUTO_BALANCE{"MULTIPLAYER_RULE_TEAM_AUTO_BALANCE"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SUDDEN_DEATH{"MULTIPLAYER_RULE_SUDDEN_DEATH"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SECONDARY_WEAPONS{"MULTIPLAYER_RULE_SECONDARY_WEAPONS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_PISTOLS{"MULTIPLAYER_RULE_PISTOLS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_GRENADES{"MULTIPLAYER_RULE_GRENADES"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_LAND_MINES{"MULTIPLAYER_RULE_LAND_MINES"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_TRIP_MINES{"MULTIPLAYER_RULE_TRIP_MINES"};
    // Dropping the underscores makes this MULTIPLAYERRULESMINES. A rule spelled SMINES would get
    // the same value, so two names must differ in more than their underscores.
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_S_MINES{"MULTIPLAYER_RULE_S_MINES"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_TNT{"MULTIPLAYER_RULE_TNT"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_MEDIKITS{"MULTIPLAYER_RULE_MEDIKITS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_BULLET_TRAILS{"MULTIPLAYER_RULE_BULLET_TRAILS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_AIM_ASSIST{"MULTIPLAYER_RULE_AIM_ASSIST"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_EMPTY_LUNG_ZOOM{"MULTIPLAYER_RULE_EMPTY_LUNG_ZOOM"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SCOPE_GLINT{"MULTIPLAYER_RULE_SCOPE_GLINT"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_RADAR_THREATS{"MULTIPLAYER_RULE_RADAR_THREATS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_DAMAGE_INDICATORS{"MULTIPLAYER_RULE_DAMAGE_INDICATORS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SHOT_TAGGING{"MULTIPLAYER_RULE_SHOT_TAGGING"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_BINO_TAGGING{"MULTIPLAYER_RULE_BINO_TAGGING"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SHOW_PLAYER_KILLER{"MULTIPLAYER_RULE_SHOW_PLAYER_KILLER"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SPECTATOR_OVERVIEW{"MULTIPLAYER_RULE_SPECTATOR_OVERVIEW"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_BULLET_CAM{"MULTIPLAYER_RULE_BULLET_CAM"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SPRINTING{"MULTIPLAYER_RULE_SPRINTING"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_MELEE{"MULTIPLAYER_RULE_MELEE"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_BULLET_DROP{"MULTIPLAYER_RULE_BULLET_DROP"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_PLAYER_HEALTH{"MULTIPLAYER_RULE_PLAYER_HEALTH"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_AMMO_COUNT{"MULTIPLAYER_RULE_AMMO_COUNT"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_FRIENDLY_FIRE{"MULTIPLAYER_RULE_FRIENDLY_FIRE"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_ONE_SHOT_RIFLE_KILLS{"MULTIPLAYER_RULE_ONE_SHOT_RIFLE_KILLS"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_HEADSHOTS_ONLY{"MULTIPLAYER_RULE_HEADSHOTS_ONLY"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_INSTANT_SCOPE{"MULTIPLAYER_RULE_INSTANT_SCOPE"};
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER_RULE_SINGLE_BULLET_RELOAD{"MULTIPLAYER_RULE_SINGLE_BULLET_RELOAD"};
    // Not one of the OPTION_ settings below, though it starts with the same letters. A search for
    // that group has to include the underscore, or it also catches this field.
    static constexpr Tolva_Recon_Identifier xOPTIONAL{"OPTIONAL"};
    static constexpr Tolva_Recon_Identifier xOBJECTIVE_NAME{"OBJECTIVE_NAME"};
    // AUDIO appears twice because the group prefix OPTION_AUDIO_ is followed by the setting's own
    // name, AUDIO_OPTION. The words for that setting are in apxAudioOptionIdentifiers, at 0 to 2.
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_AUDIO_OPTION{"OPTION_AUDIO_AUDIO_OPTION"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_OVERRIDE_DIALOGUE_LANGUAGE{"OPTION_AUDIO_OVERRIDE_DIALOGUE_LANGUAGE"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_SHOW_DIALOGUE_SUBTITLES{"OPTION_AUDIO_SHOW_DIALOGUE_SUBTITLES"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_SHOW_FMV_SUBTITLES{"OPTION_AUDIO_SHOW_FMV_SUBTITLES"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_VOLUME_MASTER_MIXER{"OPTION_AUDIO_VOLUME_MASTER_MIXER"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_VOLUME_MUSIC_MIXER{"OPTION_AUDIO_VOLUME_MUSIC_MIXER"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_VOLUME_SFX_MIXER{"OPTION_AUDIO_VOLUME_SFX_MIXER"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_VOLUME_SPEECH_MIXER{"OPTION_AUDIO_VOLUME_SPEECH_MIXER"};
    static constexpr Tolva_Recon_Identifier xOPTION_AUDIO_VOLUME_VOICE_MIXER{"OPTION_AUDIO_VOLUME_VOICE_MIXER"};
    // Nine control settings. Sensitivity has four of them, as X and Y each exist with and without
    // AIM; leaving AIM out of a name therefore reports a different setting and raises no error.
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_AUTO_CENTRE_VIEW{"OPTION_CONTROLS_AUTO_CENTRE_VIEW"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_AUTO_RELOAD{"OPTION_CONTROLS_AUTO_RELOAD"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_CONTROL_LAYOUT{"OPTION_CONTROLS_CONTROL_LAYOUT"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_INVERT_Y_AXIS{"OPTION_CONTROLS_INVERT_Y_AXIS"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_VIBRATION{"OPTION_CONTROLS_VIBRATION"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_X_AIM_SENSITIVITY{"OPTION_CONTROLS_X_AIM_SENSITIVITY"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_X_SENSITIVITY{"OPTION_CONTROLS_X_SENSITIVITY"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_Y_AIM_SENSITIVITY{"OPTION_CONTROLS_Y_AIM_SENSITIVITY"};
    static constexpr Tolva_Recon_Identifier xOPTION_CONTROLS_Y_SENSITIVITY{"OPTION_CONTROLS_Y_SENSITIVITY"};
    // Twelve game settings. Some have a match rule beside them, such as
    // OPTION_GAME_AIM_ASSIST_ENABLED and MULTIPLAYER_RULE_AIM_ASSIST; the two are separate fields
    // and one does not stand in for the other.
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_AIM_ASSIST_ENABLED{"OPTION_GAME_AIM_ASSIST_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_BULLET_CAM_FREQUENCY{"OPTION_GAME_BULLET_CAM_FREQUENCY"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_EMPTY_LUNG_ZOOM_BOOST_ENABLED{"OPTION_GAME_EMPTY_LUNG_ZOOM_BOOST_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_MELEE_KILL_CAM_FREQUENCY{"OPTION_GAME_MELEE_KILL_CAM_FREQUENCY"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_MP_BULLET_CAM_ENABLED{"OPTION_GAME_MP_BULLET_CAM_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_MP_SHOW_SCOREBOARD{"OPTION_GAME_MP_SHOW_SCOREBOARD"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_REMOTE_EXPLOSIVE_BULLET_CAM_ENABLED{"OPTION_GAME_REMOTE_EXPLOSIVE_BULLET_CAM_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_SHOW_ONLY_QUICK_BULLET_CAM{"OPTION_GAME_SHOW_ONLY_QUICK_BULLET_CAM"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_SHOW_X_RAY_BULLET_CAM{"OPTION_GAME_SHOW_X_RAY_BULLET_CAM"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_TUTORIALS_ENABLED{"OPTION_GAME_TUTORIALS_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_XP_FEED_ENABLED{"OPTION_GAME_XP_FEED_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GAME_WARNING_CAM_ENABLED{"OPTION_GAME_WARNING_CAM_ENABLED"};
    static constexpr Tolva_Recon_Identifier xOPTION_HUD_HORIZONTAL_POSITION{"OPTION_HUD_HORIZONTAL_POSITION"};
    static constexpr Tolva_Recon_Identifier xOPTION_HUD_VERTICAL_POSITION{"OPTION_HUD_VERTICAL_POSITION"};
    // The text is AMMOTYPE, without the PICKUP_ of the member name. As underscores are dropped
    // before hashing, AMMO_TYPE would give the same value but PICKUP_AMMO_TYPE would not, so
    // making the text match the member would change the field.
    static constexpr Tolva_Recon_Identifier xPICKUP_AMMO_TYPE{"AMMOTYPE"};
    // Keeps PICKUP_ in its text, while the type field below is just COLLECTIBLETYPE. The bare word
    // COLLECTIBLE is xCOLLECTIBLE in ZT_Recon_Value, a value and not a field.
    static constexpr Tolva_Recon_Identifier xPICKUP_COLLECTIBLE{"PICKUP_COLLECTIBLE"};
    static constexpr Tolva_Recon_Identifier xPICKUP_COLLECTIBLE_TYPE{"COLLECTIBLETYPE"};
    static constexpr Tolva_Recon_Identifier xPICKUP_DROPPED{"PICKUP_DROPPED"};
    // ITEMTYPE, shortened like the ammunition and collectible type fields; xPICKUP_TYPE below
    // keeps its full text and is a field of its own.
    static constexpr Tolva_Recon_Identifier xPICKUP_ITEM_TYPE{"ITEMTYPE"};
    static constexpr Tolva_Recon_Identifier xPICKUP_NUM_ITEMS_IN_POUCH{"PICKUP_NUM_ITEMS_IN_POUCH"};
    static constexpr Tolva_Recon_Identifier xPICKUP_POS{"PICKUP_POS"};
    static constexpr Tolva_Recon_Identifier xPICKUP_QUANTITY{"PICKUP_QUANTITY"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE{"PICKUP_TYPE"};
    static constexpr Tolva_Recon_Identifier xFIRST_TIME_IN_LEVEL{"FIRST_TIME_IN_LEVEL"};
    // The ENEMY_ set repeats sixteen of the eighteen fields at the top of this struct and adds
    // five of its own: aim state, alert state, gait, position and speed, 21 in all. The two sets
    // are not linked, so a field added to one does not appear in the other.
    static constexpr Tolva_Recon_Identifier xENEMY_AI_TYPE{"ENEMY_AI_TYPE"};
    static constexpr Tolva_Recon_Identifier xENEMY_AIM_STATE{"ENEMY_AIM_STATE"};
    // The field has the ENEMY_ prefix, but the words in apxAlertStateIdentifiers begin with
    // ALERT_STATE_, so field and value never share a text.
    static constexpr Tolva_Recon_Identifier xENEMY_ALERT_STATE{"ENEMY_ALERT_STATE"};
    static constexpr Tolva_Recon_Identifier xENEMY_AMMO_COUNT{"ENEMY_AMMO_COUNT"};
    static constexpr Tolva_Recon_Identifier xENEMY_AMMO_NAME{"ENEMY_AMMO_NAME"};
    static constexpr Tolva_Recon_Identifier xENEMY_BINOS{"ENEMY_BINOS"};
    static constexpr Tolva_Recon_Identifier xENEMY_EMPTY_LUNG{"ENEMY_EMPTY_LUNG"};
    static constexpr Tolva_Recon_Identifier xENEMY_GAIT{"ENEMY_GAIT"};
    static constexpr Tolva_Recon_Identifier xENEMY_GUID{"ENEMY_GUID"};
    static constexpr Tolva_Recon_Identifier xENEMY_HEALTH{"ENEMY_HEALTH"};
    static constexpr Tolva_Recon_Identifier xENEMY_IS_PLAYER{"ENEMY_IS_PLAYER"};
    static constexpr Tolva_Recon_Identifier xENEMY_ITEM_NAME{"ENEMY_ITEM_NAME"};
    static constexpr Tolva_Recon_Identifier xENEMY_OBSTACLE_STATE{"ENEMY_OBSTACLE_STATE"};
    static constexpr Tolva_Recon_Identifier xENEMY_POS{"ENEMY_POS"};
    static constexpr Tolva_Recon_Identifier xENEMY_STANCE{"ENEMY_STANCE"};
    static constexpr Tolva_Recon_Identifier xENEMY_SPEED{"ENEMY_SPEED"};
    static constexpr Tolva_Recon_Identifier xENEMY_TAGGED{"ENEMY_TAGGED"};
    static constexpr Tolva_Recon_Identifier xENEMY_TIME_ALIVE{"ENEMY_TIME_ALIVE"};
    static constexpr Tolva_Recon_Identifier xENEMY_VISIBLE_AT{"ENEMY_VISIBLE_AT"};
    static constexpr Tolva_Recon_Identifier xENEMY_WAYPOINT_SPACE{"ENEMY_WAYPOINT_SPACE"};
    static constexpr Tolva_Recon_Identifier xENEMY_WEAPON_NAME{"ENEMY_WEAPON_NAME"};
    // One skin field for the character and one for each of three weapon slots. The only skin word
    // in ZT_Recon_Value is DEFAULT_WEAPON_SKIN, and no table here lists others.
    static constexpr Tolva_Recon_Identifier xCHARACTER_SKIN{"CHARACTER_SKIN"};
    static constexpr Tolva_Recon_Identifier xPRIMARY_WEAPON_SKIN{"PRIMARY_WEAPON_SKIN"};
    static constexpr Tolva_Recon_Identifier xSECONDARY_WEAPON_SKIN{"SECONDARY_WEAPON_SKIN"};
    static constexpr Tolva_Recon_Identifier xTERTIARY_WEAPON_SKIN{"TERTIARY_WEAPON_SKIN"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_POS{"SNUFFBOX_POS"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE{"SNUFFBOX_STATE"};
    static constexpr Tolva_Recon_Identifier xTAG_POS{"TAG_POS"};
    static constexpr Tolva_Recon_Identifier xTARGET_FOCUS_INFO_NUM_LINES{"TARGET_FOCUS_INFO_NUM_LINES"};
    static constexpr Tolva_Recon_Identifier xTARGET_TYPE{"TARGET_TYPE"};
    static constexpr Tolva_Recon_Identifier xTAG_DESTRUCTIBLE{"TAG_DESTRUCTIBLE"};
    static constexpr Tolva_Recon_Identifier xTAG_TYPE{"TAG_TYPE"};
    static constexpr Tolva_Recon_Identifier xTAG_HEALTH{"TAG_HEALTH"};
    static constexpr Tolva_Recon_Identifier xTIME_SCOPED{"TIME_SCOPED"};
    static constexpr Tolva_Recon_Identifier xTIME_IN_BULLETCAM{"TIME_IN_BULLETCAM"};
    static constexpr Tolva_Recon_Identifier xTRAP_POS{"TRAP_POS"};
    // Owner and defuser are two fields, so a report about a defused trap can name both.
    static constexpr Tolva_Recon_Identifier xTRAP_OWNER_GUID{"TRAP_OWNER_GUID"};
    static constexpr Tolva_Recon_Identifier xTRAP_DEFUSER_GUID{"TRAP_DEFUSER_GUID"};
    static constexpr Tolva_Recon_Identifier xTRAP_WAS_SHOT{"TRAP_WAS_SHOT"};
    static constexpr Tolva_Recon_Identifier xUPGRADE{"UPGRADE"};
    static constexpr Tolva_Recon_Identifier xXP_DESCRIPTION{"XP_DESCRIPTION"};
    static constexpr Tolva_Recon_Identifier xXP_EARNED{"XP_EARNED"};
    static constexpr Tolva_Recon_Identifier xXP_LIFETIME{"XP_LIFETIME"};
    static constexpr Tolva_Recon_Identifier xXP_MULTIPLIER{"XP_MULTIPLIER"};
    static constexpr Tolva_Recon_Identifier xXP_TOTAL{"XP_TOTAL"};
    // Index 0 gives LOADOUT_SLOT_1 and index 5 gives LOADOUT_SLOT_6; 6 is already out of range. A
    // caller with a slot number counted from 1 has to subtract one first. The table must stay
    // below the slot members, because its initialiser can only name members already declared.
    static constexpr Tolva_Recon_Identifier const* apxLoadoutSlotIdentifiers[6] = {
        &xLOADOUT_SLOT_1, &xLOADOUT_SLOT_2, &xLOADOUT_SLOT_3, &xLOADOUT_SLOT_4,
        &xLOADOUT_SLOT_5, &xLOADOUT_SLOT_6,
    };
};

// Per unique inventory slot 0 to 2, the identifiers of its weapon,
// alternate ammunition held, alternate ammunition type, ammunition held
// plus loaded and ammunition type (null: the slot reports no such field).
inline constexpr Tolva_Recon_Identifier const* ZT_Recon_Param_axInventoryWeaponIdentifiers[3][5] = {
    {&ZT_Recon_Param::xINVENTORY_PRIMARY_WEAPON_NAME, &ZT_Recon_Param::xINVENTORY_PRIMARY_ALT_AMMO_QUANTITY,
     &ZT_Recon_Param::xINVENTORY_PRIMARY_ALT_AMMO_TYPE, &ZT_Recon_Param::xINVENTORY_PRIMARY_AMMO_QUANTITY,
     &ZT_Recon_Param::xINVENTORY_PRIMARY_AMMO_TYPE},
    {&ZT_Recon_Param::xINVENTORY_SECONDARY_WEAPON_NAME, nullptr, nullptr, &ZT_Recon_Param::xINVENTORY_SECONDARY_AMMO_QUANTITY,
     &ZT_Recon_Param::xINVENTORY_SECONDARY_AMMO_TYPE},
    {&ZT_Recon_Param::xINVENTORY_TERTIARY_WEAPON_NAME, &ZT_Recon_Param::xINVENTORY_TERTIARY_ALT_AMMO_QUANTITY,
     &ZT_Recon_Param::xINVENTORY_TERTIARY_ALT_AMMO_TYPE, &ZT_Recon_Param::xINVENTORY_TERTIARY_AMMO_QUANTITY,
     &ZT_Recon_Param::xINVENTORY_TERTIARY_AMMO_TYPE},
};

// The words a field can hold. Here member name and text often differ, because many group prefixes
// are left out. The value comes from the text, so a new member must be compared by text with the
// other groups too: equal texts would give equal values.
struct ZT_Recon_Value
{
    // The text is WIN, not GAME_RESULT_WIN. Win and lose have no table, so the caller picks one of
    // them by name, and there is no third GAME_RESULT_ word for a draw.
    static constexpr Tolva_Recon_Identifier xGAME_RESULT_WIN{"WIN"};
    static constexpr Tolva_Recon_Identifier xGAME_RESULT_LOSE{"LOSE"};
    // The text is DESIGN, not DESIGN_REQUEST, so more than the group prefix is left out.
    // xEND_GAME_REASON_MIGRATION_OCCURRED is likewise just MIGRATION. Rebuilding these two texts
    // from the member names would change their values.
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_DESIGN_REQUEST{"DESIGN"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_TIME{"TIME"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_SCORE{"SCORE"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_LACK_OF_PLAYERS{"LACK_OF_PLAYERS"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_FORCE_END{"FORCE_END"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_PLAYER_DIED{"PLAYER_DIED"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_ALL_DIED{"ALL_DIED"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_PLAYER_ALONE{"PLAYER_ALONE"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_MIGRATION_OCCURRED{"MIGRATION"};
    static constexpr Tolva_Recon_Identifier xEND_GAME_REASON_LATE_TO_PARTY{"LATE_TO_PARTY"};
    static constexpr Tolva_Recon_Identifier xAUDIO_OPTION_HEADPHONES{"HEADPHONES"};
    static constexpr Tolva_Recon_Identifier xAUDIO_OPTION_TV_SPEAKERS{"TV_SPEAKERS"};
    static constexpr Tolva_Recon_Identifier xAUDIO_OPTION_FULL_RANGE_SPEAKERS{"FULL_RANGE_SPEAKERS"};
    // A stance is a state, and the four stances each have a TO_ form among the actor moves, such
    // as xTO_CROUCH. All identifiers have the same type, so the compiler accepts a move where a
    // stance is meant.
    static constexpr Tolva_Recon_Identifier xCROUCH{"CROUCH"};
    static constexpr Tolva_Recon_Identifier xPRONE{"PRONE"};
    static constexpr Tolva_Recon_Identifier xSTAND{"STAND"};
    static constexpr Tolva_Recon_Identifier xINCAPACITATED{"INCAPACITATED"};
    // The 49 actor moves begin here and run to xVAULT_TO_FALL_LONG, in the same order as
    // apxActorMoveIdentifiers. While both stay in step, a move's index is its distance from this
    // member, which makes the table easy to check.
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
    // The bare text belongs to the move, at index 14. The interaction of the same name needs its
    // INTERACT_ prefix to get a value of its own.
    static constexpr Tolva_Recon_Identifier xRESUSCITATE{"RESUSCITATE"};
    static constexpr Tolva_Recon_Identifier xMOUNT{"MOUNT"};
    static constexpr Tolva_Recon_Identifier xDISMOUNT{"DISMOUNT"};
    // The body moves come in pairs of texts: GRAB_BODY and GRABBED, PICK_UP_BODY and PICKED_UP,
    // DROP_BODY and DROPPED. In the table they stand at 17 and 19, 18 and 20, 21 and 22, so no
    // fixed step leads from one of a pair to the other.
    static constexpr Tolva_Recon_Identifier xGRAB_BODY{"GRAB_BODY"};
    static constexpr Tolva_Recon_Identifier xPICK_UP_BODY{"PICK_UP_BODY"};
    static constexpr Tolva_Recon_Identifier xGRABBED{"GRABBED"};
    static constexpr Tolva_Recon_Identifier xPICKED_UP{"PICKED_UP"};
    static constexpr Tolva_Recon_Identifier xDROP_BODY{"DROP_BODY"};
    static constexpr Tolva_Recon_Identifier xDROPPED{"DROPPED"};
    static constexpr Tolva_Recon_Identifier xPRONE_TURN{"PRONE_TURN"};
    static constexpr Tolva_Recon_Identifier xTURRET_TURN{"TURRET_TURN"};
    static constexpr Tolva_Recon_Identifier xSEARCH_CORPSE{"SEARCH_CORPSE"};
    // A move; the interaction with an ammunition crate has the text USE_AMMO_CRATE, so neither
    // needs a prefix to stay distinct.
    static constexpr Tolva_Recon_Identifier xUSE_CRATE{"USE_CRATE"};
    static constexpr Tolva_Recon_Identifier xLADDER_ON{"LADDER_ON"};
    static constexpr Tolva_Recon_Identifier xLADDER_GRAB{"LADDER_GRAB"};
    static constexpr Tolva_Recon_Identifier xLEDGE_TO_LADDER{"LEDGE_TO_LADDER"};
    static constexpr Tolva_Recon_Identifier xLADDER_OFF{"LADDER_OFF"};
    static constexpr Tolva_Recon_Identifier xLEAP{"LEAP"};
    static constexpr Tolva_Recon_Identifier xLADDER_CLIMB{"LADDER_CLIMB"};
    // The seven melee kills are not one run: BACK and FRONT are moves 33 and 34, the corner, cover
    // and ledge kills are 39 to 43. A range test for melee kills needs both parts.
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
    // The four camera words have no table, so the caller chooses one by name. MELEE here and
    // ATTACK_TYPE_MELEE among the attack types are different values, although both speak of melee.
    static constexpr Tolva_Recon_Identifier xKILLCAM_TRAP{"TRAP"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_MELEE{"MELEE"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_BULLET{"BULLET"};
    static constexpr Tolva_Recon_Identifier xKILLCAM_WARNING{"WARNING"};
    // Nine identifiers in the order of apxPickupTypeIdentifiers. A new one needs a member here, an
    // entry in the table and a larger array length.
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_PATROL_ROUTES{"PATROL_ROUTES"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_PARTISAN_JOURNALS{"PARTISAN_JOURNALS"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_LETTERS_FROM_HOME{"LETTERS_FROM_HOME"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_LETTERS_TO_HOME{"LETTERS_TO_HOME"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_LAST_LETTERS{"LAST_LETTERS"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_SNIPER_REPORTS{"SNIPER_REPORTS"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_ARTIFACTS{"ARTIFACTS"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_HELMETS{"HELMETS"};
    static constexpr Tolva_Recon_Identifier xPICKUP_TYPE_CONCEPT_ART{"CONCEPT_ART"};
    // The nine words from here to xLEVEL_ITEM are a separate set: none of them is in
    // apxPickupTypeIdentifiers and no table lists them, so the caller names them directly.
    static constexpr Tolva_Recon_Identifier xCOLLECTIBLE{"COLLECTIBLE"};
    static constexpr Tolva_Recon_Identifier xAMMO{"AMMO"};
    static constexpr Tolva_Recon_Identifier xITEM{"ITEM"};
    static constexpr Tolva_Recon_Identifier xUNSET{"UNSET"};
    static constexpr Tolva_Recon_Identifier xWEAPON{"WEAPON"};
    static constexpr Tolva_Recon_Identifier xCRATE{"CRATE"};
    static constexpr Tolva_Recon_Identifier xFLAG{"FLAG"};
    static constexpr Tolva_Recon_Identifier xDOGTAG{"DOGTAG"};
    static constexpr Tolva_Recon_Identifier xLEVEL_ITEM{"LEVEL_ITEM"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_STANDARD{"ATTACK_TYPE_STANDARD"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_MELEE{"ATTACK_TYPE_MELEE"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_EXPLOSIVE{"ATTACK_TYPE_EXPLOSIVE"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_BLEEDOUT{"ATTACK_TYPE_BLEEDOUT"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_ENVIRONMENT{"ATTACK_TYPE_ENVIRONMENT"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_FALL_TO_DEATH{"ATTACK_TYPE_FALL_TO_DEATH"};
    static constexpr Tolva_Recon_Identifier xATTACK_TYPE_INSTANT_DEATH{"ATTACK_TYPE_INSTANT_DEATH"};
    // Twenty shot locations start here and end with xARMOUR, in the order of
    // apxShotLocationIdentifiers. The first twelve, 0 to 11, name parts of the body; from xGRENADE
    // at 12 onwards they name other things that can be hit, such as a fuel cap or armour.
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
    // The second argument keeps the underscore, so this is hashed as WEAKSPOT_1 and not as
    // WEAKSPOT1. The three weak spots are the only identifiers here with that argument; dropping
    // it would change their values although the text stays the same.
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_1{"WEAKSPOT_1", true};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_2{"WEAKSPOT_2", true};
    static constexpr Tolva_Recon_Identifier xWEAKSPOT_3{"WEAKSPOT_3", true};
    static constexpr Tolva_Recon_Identifier xDRIVER{"DRIVER"};
    static constexpr Tolva_Recon_Identifier xSNIPER_SCOPE_DIRECT{"SNIPER_SCOPE_DIRECT"};
    static constexpr Tolva_Recon_Identifier xARMOUR{"ARMOUR"};
    // The order of the alert states is not one of rising alarm: ALERT is 2, COVER 3 and CAUTIOUS
    // comes last at 4. An index therefore picks a word from the table but should not be compared
    // as a level.
    static constexpr Tolva_Recon_Identifier xALERT_STATE_PASSIVE{"ALERT_STATE_PASSIVE"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_SUSPICIOUS{"ALERT_STATE_SUSPICIOUS"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_ALERT{"ALERT_STATE_ALERT"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_COVER{"ALERT_STATE_COVER"};
    static constexpr Tolva_Recon_Identifier xALERT_STATE_CAUTIOUS{"ALERT_STATE_CAUTIOUS"};
    // The three states have no table, so the caller translates the game's state by name. Their
    // texts begin with the name of the field, SNUFFBOX_STATE.
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_ARMED{"SNUFFBOX_STATE_ARMED"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_DISARMED{"SNUFFBOX_STATE_DISARMED"};
    static constexpr Tolva_Recon_Identifier xSNUFFBOX_STATE_DETONATED{"SNUFFBOX_STATE_DETONATED"};
    static constexpr Tolva_Recon_Identifier xOBJECTIVE_CHALLENGE_COMPLETED{"OBJECTIVE_CHALLENGE_COMPLETED"};
    // The 39 interactions begin here, in the order of apxInteractIdentifiers, and end with
    // xINTERACT_USE_RADIO_02. All but five of the texts drop INTERACT_, so this one is just
    // DEFAULT.
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFAULT{"DEFAULT"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SNUFFBOX{"SNUFFBOX"};
    // INTERACT_ must stay in the text: SEARCH_CORPSE is already that of move 25, and equal texts
    // would give both the same value in a report.
    static constexpr Tolva_Recon_Identifier xINTERACT_SEARCH_CORPSE{"INTERACT_SEARCH_CORPSE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFUSE_TRAP{"INTERACT_DEFUSE_TRAP"};
    static constexpr Tolva_Recon_Identifier xINTERACT_RESUSCITATE{"INTERACT_RESUSCITATE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OUT_SUCCESS{"OUT_SUCCESS"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OUT_FAILURE{"OUT_FAILURE"};
    // Satchel charges have four forms, crouched or standing and with or without a timer. They are
    // at 7 and 8 for crouched and 12 and 13 for standing, with other interactions in between, so 7
    // to 13 is not a satchel range.
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_CROUCH{"SATCHEL_CHARGE_CROUCH"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_CROUCH_TIMER{"SATCHEL_CHARGE_CROUCH_TIMER"};
    static constexpr Tolva_Recon_Identifier xINTERACT_USE_AMMO_CRATE{"USE_AMMO_CRATE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SEARCH_CRATE{"INTERACT_SEARCH_CRATE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SET_BOOBY_TRAP{"INTERACT_SET_BOOBY_TRAP"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_STAND{"SATCHEL_CHARGE_STAND"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SATCHEL_CHARGE_STAND_TIMER{"SATCHEL_CHARGE_STAND_TIMER"};
    static constexpr Tolva_Recon_Identifier xINTERACT_RIG_CASSEROLE{"RIG_CASSEROLE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_BOOBY_TRAP_LOW{"BOOBY_TRAP_LOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SABOTAGE_HIGH{"SABOTAGE_HIGH"};
    static constexpr Tolva_Recon_Identifier xINTERACT_TAKE_ITEM{"TAKE_ITEM"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SABOTAGE_LOW{"SABOTAGE_LOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_CRACK_SAFE_OPEN{"CRACK_SAFE_OPEN"};
    static constexpr Tolva_Recon_Identifier xINTERACT_TURN_VALVE{"TURN_VALVE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SMASH_ELBOW{"SMASH_ELBOW"};
    // PULL_WIRES is the plain form, at 22; the two forms for a particular device are at 28 and 29.
    // Data grouped by exact value shows three different interactions.
    static constexpr Tolva_Recon_Identifier xINTERACT_PULL_WIRES{"PULL_WIRES"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PLACE_EXPLOSIVES{"PLACE_EXPLOSIVES"};
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFUSE_SATCHEL_HIGH{"DEFUSE_SATCHEL_HIGH"};
    static constexpr Tolva_Recon_Identifier xINTERACT_DEFUSE_SATCHEL_LOW{"DEFUSE_SATCHEL_LOW"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OPEN_DOOR{"OPEN_DOOR"};
    static constexpr Tolva_Recon_Identifier xINTERACT_RING_BELL{"RING_BELL"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PULL_WIRES_CENTRIFUGE_VALVE{"PULL_WIRES_CENTRIFUGE_VALVE"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PULL_WIRES_RAZOR_ROCKET{"PULL_WIRES_RAZOR_ROCKET"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SLIDE_OPEN_LEFT{"SLIDE_OPEN_LEFT"};
    static constexpr Tolva_Recon_Identifier xINTERACT_SLIDE_OPEN_RIGHT{"SLIDE_OPEN_RIGHT"};
    static constexpr Tolva_Recon_Identifier xINTERACT_UNLOCK_DOOR_PUSH_LEVER_DOWN{"UNLOCK_DOOR_PUSH_LEVER_DOWN"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PUSH_LEVER_DOWN{"PUSH_LEVER_DOWN"};
    static constexpr Tolva_Recon_Identifier xINTERACT_PUSH_LEVER_UP{"PUSH_LEVER_UP"};
    static constexpr Tolva_Recon_Identifier xINTERACT_LAUNCH_TORPEDO{"LAUNCH_TORPEDO"};
    static constexpr Tolva_Recon_Identifier xINTERACT_OPEN_DOUBLE_LOCK{"OPEN_DOUBLE_LOCK"};
    // The leading zero is part of the text: USE_RADIO_01 is hashed as USERADIO01, so writing
    // USE_RADIO_1 would make a different value.
    static constexpr Tolva_Recon_Identifier xINTERACT_USE_RADIO_01{"USE_RADIO_01"};
    static constexpr Tolva_Recon_Identifier xINTERACT_USE_RADIO_02{"USE_RADIO_02"};
    static constexpr Tolva_Recon_Identifier xDEFAULT_WEAPON_SKIN{"DEFAULT_WEAPON_SKIN"};
    // Ten reasons, from 0 for DESIGN to 9 for LATE_TO_PARTY; 3 gives LACK_OF_PLAYERS and 8 gives
    // MIGRATION. A reason inserted in the middle shifts all later ones, so the game's enumeration
    // and this table must change together.
    static constexpr Tolva_Recon_Identifier const* apxEndGameReasonIdentifiers[10] = {
        &xEND_GAME_REASON_DESIGN_REQUEST, &xEND_GAME_REASON_TIME, &xEND_GAME_REASON_SCORE, &xEND_GAME_REASON_LACK_OF_PLAYERS,
        &xEND_GAME_REASON_FORCE_END, &xEND_GAME_REASON_PLAYER_DIED, &xEND_GAME_REASON_ALL_DIED, &xEND_GAME_REASON_PLAYER_ALONE,
        &xEND_GAME_REASON_MIGRATION_OCCURRED, &xEND_GAME_REASON_LATE_TO_PARTY,
    };
    // 0 gives HEADPHONES, 1 TV_SPEAKERS and 2 FULL_RANGE_SPEAKERS; an option outside 0 to 2 must
    // be caught before the lookup.
    static constexpr Tolva_Recon_Identifier const* apxAudioOptionIdentifiers[3] = {
        &xAUDIO_OPTION_HEADPHONES, &xAUDIO_OPTION_TV_SPEAKERS, &xAUDIO_OPTION_FULL_RANGE_SPEAKERS,
    };
    // Standing is 2, not 0: 0 is CROUCH, 1 PRONE and 3 INCAPACITATED. A stance left at zero
    // therefore reports as crouching.
    static constexpr Tolva_Recon_Identifier const* apxStanceIdentifiers[4] = {
        &xCROUCH, &xPRONE, &xSTAND, &xINCAPACITATED,
    };
    // By actor move: every traversal state the actor reports (the first 20 are the moves the
    // service knows by name; the later ones name the remaining moves by the same rule).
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
    // The three kinds of letters are at 2, 3 and 4, so index 4 reports LAST_LETTERS. COLLECTIBLE,
    // AMMO and the other general words cannot be reached from here.
    static constexpr Tolva_Recon_Identifier const* apxPickupTypeIdentifiers[9] = {
        &xPICKUP_TYPE_PATROL_ROUTES, &xPICKUP_TYPE_PARTISAN_JOURNALS, &xPICKUP_TYPE_LETTERS_FROM_HOME, &xPICKUP_TYPE_LETTERS_TO_HOME,
        &xPICKUP_TYPE_LAST_LETTERS, &xPICKUP_TYPE_SNIPER_REPORTS, &xPICKUP_TYPE_ARTIFACTS, &xPICKUP_TYPE_HELMETS,
        &xPICKUP_TYPE_CONCEPT_ART,
    };
    // 1 gives ATTACK_TYPE_MELEE and 5 gives ATTACK_TYPE_FALL_TO_DEATH. An eighth attack type in
    // the game needs an entry here first, since index 7 reads past the end.
    static constexpr Tolva_Recon_Identifier const* apxAttackTypeIdentifiers[7] = {
        &xATTACK_TYPE_STANDARD, &xATTACK_TYPE_MELEE, &xATTACK_TYPE_EXPLOSIVE, &xATTACK_TYPE_BLEEDOUT,
        &xATTACK_TYPE_ENVIRONMENT, &xATTACK_TYPE_FALL_TO_DEATH, &xATTACK_TYPE_INSTANT_DEATH,
    };
    // Weak spot n is at 13 + n, so WEAKSPOT_2 is at 15; the last location, ARMOUR, is at 19.
    static constexpr Tolva_Recon_Identifier const* apxShotLocationIdentifiers[20] = {
        &xGUT, &xVITAL_ORGAN, &xHEART, &xLUNG,
        &xSTOMACH, &xKIDNEY, &xLIVER, &xINTESTINE,
        &xTESTICLE, &xGROIN, &xHEAD, &xEYE,
        &xGRENADE, &xFUEL_CAP, &xWEAKSPOT_1, &xWEAKSPOT_2,
        &xWEAKSPOT_3, &xDRIVER, &xSNIPER_SCOPE_DIRECT, &xARMOUR,
    };
    // Five states, 0 to 4, whose texts keep their prefix: index 1 reports ALERT_STATE_SUSPICIOUS,
    // not SUSPICIOUS.
    static constexpr Tolva_Recon_Identifier const* apxAlertStateIdentifiers[5] = {
        &xALERT_STATE_PASSIVE, &xALERT_STATE_SUSPICIOUS, &xALERT_STATE_ALERT, &xALERT_STATE_COVER,
        &xALERT_STATE_CAUTIOUS,
    };
    // Index 2 gives INTERACT_SEARCH_CORPSE, while the actor move of the same name is index 25 of
    // apxActorMoveIdentifiers. The two tables number their shared names differently, so an index
    // is good for one table only.
    static constexpr Tolva_Recon_Identifier const* apxInteractIdentifiers[39] = {
        &xINTERACT_DEFAULT, &xINTERACT_SNUFFBOX, &xINTERACT_SEARCH_CORPSE, &xINTERACT_DEFUSE_TRAP,
        &xINTERACT_RESUSCITATE, &xINTERACT_OUT_SUCCESS, &xINTERACT_OUT_FAILURE, &xINTERACT_SATCHEL_CHARGE_CROUCH,
        &xINTERACT_SATCHEL_CHARGE_CROUCH_TIMER, &xINTERACT_USE_AMMO_CRATE, &xINTERACT_SEARCH_CRATE, &xINTERACT_SET_BOOBY_TRAP,
        &xINTERACT_SATCHEL_CHARGE_STAND, &xINTERACT_SATCHEL_CHARGE_STAND_TIMER, &xINTERACT_RIG_CASSEROLE, &xINTERACT_BOOBY_TRAP_LOW,
        &xINTERACT_SABOTAGE_HIGH, &xINTERACT_TAKE_ITEM, &xINTERACT_SABOTAGE_LOW, &xINTERACT_CRACK_SAFE_OPEN,
        &xINTERACT_TURN_VALVE, &xINTERACT_SMASH_ELBOW, &xINTERACT_PULL_WIRES, &xINTERACT_PLACE_EXPLOSIVES,
        &xINTERACT_DEFUSE_SATCHEL_HIGH, &xINTERACT_DEFUSE_SATCHEL_LOW, &xINTERACT_OPEN_DOOR, &xINTERACT_RING_BELL,
        &xINTERACT_PULL_WIRES_CENTRIFUGE_VALVE, &xINTERACT_PULL_WIRES_RAZOR_ROCKET, &xINTERACT_SLIDE_OPEN_LEFT, &xINTERACT_SLIDE_OPEN_RIGHT,
        &xINTERACT_UNLOCK_DOOR_PUSH_LEVER_DOWN, &xINTERACT_PUSH_LEVER_DOWN, &xINTERACT_PUSH_LEVER_UP, &xINTERACT_LAUNCH_TORPEDO,
        &xINTERACT_OPEN_DOUBLE_LOCK, &xINTERACT_USE_RADIO_01, &xINTERACT_USE_RADIO_02,
    };
    // The ways the downloadable mission's final target is killed, in the
    // order of its target-kill cutscenes.
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_SEA_MINE{"SEA_MINE"};
    // TARGET_KILL_ is left out of the texts in this group too, so this one is EAGLE_DROP. These
    // words go with the event ZT_Recon_Event::xTARGET_KILL.
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_EAGLE_DROP{"EAGLE_DROP"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_CASSEROLE_TRAP{"CASSEROLE_TRAP"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_OUTRO_BASE_DESTRUCTION{"OUTRO_BASE_DESTRUCTION"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_SUBMARINE_DROP{"SUBMARINE_DROP"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_TORPEDO{"TORPEDO"};
    // The four vent kills are counted from 1 and stand at 6 to 9 in the table, so VENT_KILL_n is
    // at index n + 5.
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_VENT_KILL_1{"VENT_KILL_1"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_VENT_KILL_2{"VENT_KILL_2"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_VENT_KILL_3{"VENT_KILL_3"};
    static constexpr Tolva_Recon_Identifier xTARGET_KILL_VENT_KILL_4{"VENT_KILL_4"};
    // 0 gives SEA_MINE, 3 gives OUTRO_BASE_DESTRUCTION and 9 gives VENT_KILL_4. If the order of
    // the cutscenes changes, this list has to follow, or a kill is reported under the name of
    // another.
    static constexpr Tolva_Recon_Identifier const* apxTargetKillIdentifiers[10] = {
        &xTARGET_KILL_SEA_MINE, &xTARGET_KILL_EAGLE_DROP, &xTARGET_KILL_CASSEROLE_TRAP,
        &xTARGET_KILL_OUTRO_BASE_DESTRUCTION, &xTARGET_KILL_SUBMARINE_DROP, &xTARGET_KILL_TORPEDO,
        &xTARGET_KILL_VENT_KILL_1, &xTARGET_KILL_VENT_KILL_2, &xTARGET_KILL_VENT_KILL_3, &xTARGET_KILL_VENT_KILL_4,
    };
    // The downloadable-content packs, one per pack in the order of the
    // game's downloadable-content list (the first-use report's xDLC).
    static constexpr Tolva_Recon_Identifier xDLC_PACK_01{"DLC_PACK_01"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_02{"DLC_PACK_02"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_03{"DLC_PACK_03"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_04{"DLC_PACK_04"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_05{"DLC_PACK_05"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_06{"DLC_PACK_06"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_07{"DLC_PACK_07"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_08{"DLC_PACK_08"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_09{"DLC_PACK_09"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_10{"DLC_PACK_10"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_11{"DLC_PACK_11"};
    static constexpr Tolva_Recon_Identifier xDLC_PACK_12{"DLC_PACK_12"};
    // Pack n stands at index n - 1: index 0 is DLC_PACK_01 and index 11 is DLC_PACK_12. A
    // thirteenth pack needs its own identifier, an entry at the end and a length of 13. Placing it
    // earlier would shift the packs after it, and their first-use reports would then carry other
    // names.
    static constexpr Tolva_Recon_Identifier const* apxDLCIdentifiers[12] = {
        &xDLC_PACK_01, &xDLC_PACK_02, &xDLC_PACK_03, &xDLC_PACK_04, &xDLC_PACK_05, &xDLC_PACK_06,
        &xDLC_PACK_07, &xDLC_PACK_08, &xDLC_PACK_09, &xDLC_PACK_10, &xDLC_PACK_11, &xDLC_PACK_12,
    };
};

