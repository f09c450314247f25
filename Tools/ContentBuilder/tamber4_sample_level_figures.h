#pragma once
// Tamber4_SampleLevelFigures: what the sample level holds, counted from the
// builder's own constants, so a program test that pins the world line's
// counts reads them here and content added to the level changes one place.
//
// Threads: any (constants only).
#include "Tools/ContentBuilder/tamber4_fsfx_samples.h"
#include "Tools/ContentBuilder/tamber4_skybox_samples.h"
#include "Tools/ContentBuilder/tamber4_flock_samples.h"
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_combat_samples.h"
#include "Tools/ContentBuilder/tamber4_conversation_samples.h"
#include "Tools/ContentBuilder/tamber4_command_post_samples.h"
#include "Tools/ContentBuilder/tamber4_nest_samples.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_container_mesh_samples.h"
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_effect_samples.h"
#include "Tools/ContentBuilder/tamber4_generator_samples.h"
#include "Tools/ContentBuilder/tamber4_defend_samples.h"
#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_volume_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_escort_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_samples.h"
#include "Tools/ContentBuilder/tamber4_searchlight_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_gunner_samples.h"
#include "Tools/ContentBuilder/tamber4_frontend_samples.h"
#include "Tools/ContentBuilder/tamber4_game_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_lightshaft_samples.h"
#include "Tools/ContentBuilder/tamber4_location_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_samples.h"
#include "Tools/ContentBuilder/tamber4_mission_samples.h"
#include "Tools/ContentBuilder/tamber4_pickup_samples.h"
#include "Tools/ContentBuilder/tamber4_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_trap_samples.h"
#include "Tools/ContentBuilder/tamber4_savegame_samples.h"
#include "Tools/ContentBuilder/tamber4_scenery_samples.h"
#include "Tools/ContentBuilder/tamber4_sniping_samples.h"
#include "Tools/ContentBuilder/tamber4_scripting_samples.h"
#include "Tools/ContentBuilder/tamber4_search_damage_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"
#include "Tools/ContentBuilder/tamber4_movie_controller_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_request_samples.h"
#include "Tools/ContentBuilder/tamber4_spawning_samples.h"
#include "Tools/ContentBuilder/tamber4_team_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_stance_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_stats_samples.h"
#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_wind_samples.h"
#include "Tools/ContentBuilder/tamber4_pfx_samples.h"
#include "Tools/ContentBuilder/tamber4_trail_samples.h"
#include "Tools/ContentBuilder/tamber4_snuffbox_samples.h"
#include "Tools/ContentBuilder/tamber4_zone_samples.h"
#include "Tools/ContentBuilder/tamber4_supply_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_support_call_samples.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_vault_samples.h"
#include "Tools/ContentBuilder/tamber4_acoustic_samples.h"
#include "Tools/ContentBuilder/tamber4_music_samples.h"
#include "Tools/ContentBuilder/tamber4_dialogue_samples.h"
#include "Tools/ContentBuilder/tamber4_player_spawn_samples.h"

namespace Tamber4_SampleLevelFigures
{
// The pyramid's crates and the dropped ones: physics objects drawing the
// crate model.
constexpr unsigned int kuCrates = Tamber4_LevelSamples::kuPyramidBoxes + Tamber4_LevelSamples::kuDroppedBoxes;
constexpr unsigned int kuCharacters = Tamber4_CharacterSamples::kuCharacters;
// Every crate and character is a physics body and an animation instance;
// the local player's actor (the stand-in's, made at the level's start) is
// a body and an entity and draws the model its animation handler makes.
constexpr unsigned int kuPlayerActors = 1;
constexpr unsigned int kuBodyEntities = kuCrates + kuCharacters + kuPlayerActors;
// Each soldier's server half moves a body of its own too (its physics-object
// handler's, shaped by its collision descriptor).
// The enemy squad's soldiers, the cover user, the escort, the defender and
// the patrolling squad's soldiers, the two talking soldiers, the turret gunner and the crouching
// sentry, the scenery squad's soldiers, the marksman, the radio operator,
// the ladder's climber, the search light's operator and the vaulter are
// soldiers too.
constexpr unsigned int kuSoldiers = Tamber4_SoldierSamples::kuSoldiers + Tamber4_CombatSamples::kuSoldiers +
                                    Tamber4_EscortSamples::kuSoldiers + Tamber4_DefendSamples::kuSoldiers +
                                    Tamber4_SquadPatrolSamples::kuSoldiers + Tamber4_ConversationSamples::kuSoldiers +
                                    Tamber4_TurretGunnerSamples::kuSoldiers +
                                    Tamber4_VehicleSamples::kuSoldiers +
                                    Tamber4_StanceSamples::kuSoldiers + Tamber4_ScenerySamples::kuSoldiers +
                                    Tamber4_SnipingSamples::kuSoldiers + Tamber4_SupportCallSamples::kuSoldiers +
                                    Tamber4_LadderSamples::kuSoldiers + Tamber4_SearchLightSamples::kuSoldiers +
                                    Tamber4_VaultSamples::kuSoldiers;
// The truck's crew rides in it from the first second: their bodies follow
// the truck (not among the moving bodies).
constexpr unsigned int kuSoldierBodies = kuSoldiers - Tamber4_VehicleSamples::kuSoldiers;
// Each sample pickup is a body of its own.
constexpr unsigned int kuPickupBodies = Tamber4_PickupSamples::kuEntities;
// Each sample animal moves a character-like body of its own.
constexpr unsigned int kuAnimalBodies = Tamber4_AnimalSamples::kuEntities;
// Each sample vehicle is a body of the vehicles' default box; the static
// ones (Tamber4_VehicleSamples::kuStaticVehicles) are not among the bodies
// counted awake or asleep.
constexpr unsigned int kuVehicleBodies = Tamber4_VehicleSamples::kuVehicles - Tamber4_VehicleSamples::kuStaticVehicles;
constexpr unsigned int kuBodies = kuBodyEntities + kuSoldierBodies + kuPickupBodies + kuAnimalBodies + kuVehicleBodies;
// The soldiers show the character model too (an animation instance each),
// and so do the skybox objects and the pickups (the pickup model).
constexpr unsigned int kuAnimationInstances = kuCrates + kuCharacters + kuSoldiers + kuPlayerActors +
                                              Tamber4_SkyboxSamples::kuEntities + Tamber4_PickupSamples::kuEntities;
// The entities beside the bodies: the objective marker, the proxy volume,
// the point lights, the light shaft, the gamescene nodes, the game's gamescene markup (a
// node, a spline and an attractor), the timeline that hands out the
// characters' kit, the cover points (the engine's and the game's) and the
// sniper point, the game object (no body) with the
// timeline that sets its health, the soldiers, their squads, the enemy
// squad and its soldiers, the cover user's and the escort's squad and
// soldiers, the defender and its squad, the patrolling squad with its
// soldiers, the talking soldiers with their lanes, squad and allied team,
// the statistics' triggers, the loadout
// slots, the local player's player info, the checkpoint trigger, the
// loadout holder, the container prop, the generator with its interaction trigger, the explosive barrel, the anchor point, the Axis team, the spawn manager,
// the relay tower, the spawn controller with its spawn points, the
// objectives with their markers and timeline, the goal volume and danger
// zone with their timeline, the patrol markup round the gamescene (a goal
// volume and a spline), the location markup, the tactical nodes, the turret, the
// search light, the ammunition crate, the pickups, the interaction and
// look-at triggers, the reinforcement call's
// timeline, the turret gunner with its squad and timeline, the sentry and
// its squad, the scenery squad with its goal volume and cover point, the
// marksman with its squad, goal volume and sniper point, and
// the command post, the game volume triggers, airlock and timelapse, the
// search trigger and damage volume at the container prop, the snuff-box
// spawners, the kill and controlled zones, the door's sound controller, the
// music's start volume and trigger, the guard's line's timeline, the
// two player start points, the two skybox objects, and the radio operator
// with his squad.
constexpr unsigned int kuOtherEntities = 1 + 1 + Tamber4_LevelSamples::kuLights + Tamber4_LightShaftSamples::kuEntities + Tamber4_GamesceneSamples::kuNodes + 1 +
                                         Tamber4_GamesceneMarkupSamples::kuEntities +
                                         Tamber4_MarkupSamples::kuCoverPoints + Tamber4_GameMarkupSamples::kuEntities +
                                         Tamber4_ObjectSamples::kuEntities +
                                         Tamber4_SoldierSamples::kuEntities + Tamber4_SquadSamples::kuEntities +
                                         Tamber4_CombatSamples::kuEntities + Tamber4_EscortSamples::kuEntities +
                                         Tamber4_DefendSamples::kuEntities + Tamber4_SquadPatrolSamples::kuEntities +
                                         Tamber4_ConversationSamples::kuEntities +
                                         Tamber4_StatsSamples::kuTriggers + Tamber4_FrontEndSamples::kuSlots + 1 +
                                         Tamber4_SaveGameSamples::kuTriggers + Tamber4_ItemSamples::kuEntities +
                                         Tamber4_ContainerSamples::kuEntities + Tamber4_GeneratorSamples::kuEntities + Tamber4_ContainerMeshSamples::kuEntities +
                                         Tamber4_BarrelSamples::kuEntities +
                                         Tamber4_SkinEffectSamples::kuEntities +
                                         Tamber4_AIOrganisationSamples::kuEntities +
                                         Tamber4_SpawnSamples::kuEntities + Tamber4_SpawningSamples::kuEntities +
                                         Tamber4_TeamSamples::kuEntities +
                                         Tamber4_ObjectiveSamples::kuEntities + Tamber4_MissionSamples::kuEntities +
                                         Tamber4_MarkupSamples::kuVolumeEntities + Tamber4_PatrolSamples::kuEntities +
                                         Tamber4_LocationSamples::kuEntities + Tamber4_TacticalSamples::kuEntities +
                                         Tamber4_SearchLightSamples::kuEntities +
                                         Tamber4_TurretSamples::kuEntities + Tamber4_CrateSamples::kuEntities + Tamber4_SupplyCrateSamples::kuEntities +
                                         Tamber4_PickupSamples::kuEntities + Tamber4_TriggerSamples::kuEntities +
                                         Tamber4_SpawnRequestSamples::kuEntities +
                                         Tamber4_TurretGunnerSamples::kuEntities + Tamber4_StanceSamples::kuEntities +
                                         Tamber4_ScenerySamples::kuEntities + Tamber4_SnipingSamples::kuEntities + Tamber4_WindSamples::kuEntities + Tamber4_PFXSamples::kuEntities + Tamber4_CommandPostSamples::kuEntities + Tamber4_ScriptingSamples::kuEntities + Tamber4_TrapSamples::kuEntities + Tamber4_VolumeTriggerSamples::kuEntities + Tamber4_SearchDamageSamples::kuEntities + Tamber4_NestSamples::kuEntities +
                                         Tamber4_AnimalSamples::kuEntities + Tamber4_FlockSamples::kuEntities + Tamber4_NestSamples::kuAgentFlocks +
                                         Tamber4_SnuffBoxSamples::kuEntities +
                                         Tamber4_TrailSamples::kuEntities +
                                         Tamber4_ZoneSamples::kuEntities + Tamber4_VehicleSamples::kuEntities +
                                         Tamber4_VehicleSpawnSamples::kuEntities +
                                         Tamber4_AcousticSamples::kuEntities + Tamber4_MusicSamples::kuEntities +
                                         Tamber4_DialogueSamples::kuEntities + Tamber4_CutsceneSamples::kuEntities +
                                         Tamber4_SkyboxSamples::kuEntities +
                                         Tamber4_PlayerSpawnSamples::kuEntities + Tamber4_FSFXSamples::kuEntities +
                                         Tamber4_MovieControllerSamples::kuEntities + Tamber4_SupportCallSamples::kuEntities +
                                         Tamber4_LadderSamples::kuEntities + Tamber4_VaultSamples::kuEntities;
constexpr unsigned int kuEntities = kuBodyEntities + kuOtherEntities;
// Each character has a brain, and so has each AI actor: the soldiers keep
// an actor brain; the local player's actor gives its own up to its player.
constexpr unsigned int kuActorBrains = kuSoldiers;
constexpr unsigned int kuBrains = kuCharacters + kuActorBrains;
// The world line comes once a second of game time; a hashed run steps a
// fixed 30 frames a second, so each brain ticks 30 times between lines.
constexpr unsigned int kuFramesPerWorldLine = 30;
// The melee's soldier is switched on two seconds in: the first second's
// line counts the other soldiers' brains, models and line-of-sight jobs.
constexpr unsigned int kuSoldiersOnAtStart = kuSoldiers - 1;
// Of those, the one behind the start and the defender see the player's
// actor (the others stand with their backs to it).
constexpr unsigned int kuSoldiersAlertAtStart = 1 + Tamber4_DefendSamples::kuSoldiers;
// The radio operator, a sniper, sees it too from where he stands: roused,
// his search makes him suspicious (alert, no vision timer left at the first
// line and no indicator over him).
constexpr unsigned int kuSnipersSuspiciousAtStart = 1;
// The two search lights, the manned one in the far right corner and the
// paused one by the turret, watch for the player's actor as well: each has
// a line-of-sight job on it from the first frame, in the soldiers' windows.
constexpr unsigned int kuSearchLights = 2;
// The reactions started in the first second: those two soldiers' and the
// escort's follower's, which turns left along its path as it sets off, and
// the radio operator's two (his rousing's alert and his investigation's).
constexpr unsigned int kuReactionsAtStart = kuSoldiersAlertAtStart + 1 + 2 * kuSnipersSuspiciousAtStart;
// The manned search light's brain, the walking animal's and the driven
// truck's, each written with its record, tick from the first frame too, and
// so does the unmanned light's (its record carries none: the light makes it
// as it is set up, before it is activated, and it ticks paused).
constexpr unsigned int kuRecordedObjectBrains = 2 + Tamber4_AnimalSamples::kuWalkers + Tamber4_VehicleSamples::kuDrivenVehicles;
constexpr unsigned int kuBrainsAtStart = kuCharacters + kuSoldiersOnAtStart + Tamber4_SpawnSamples::kuBrains + kuRecordedObjectBrains;
constexpr unsigned int kuAnimationInstancesAtStart = kuCrates + kuCharacters + kuSoldiersOnAtStart + kuPlayerActors +
                                                     Tamber4_SkyboxSamples::kuEntities + Tamber4_PickupSamples::kuEntities;
} // namespace Tamber4_SampleLevelFigures
