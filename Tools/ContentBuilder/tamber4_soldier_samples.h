#pragma once
// The sample level's three AI soldiers, written into samples/sample_level.tlx
// after the game object:
//
//   "ENTI"  three actors of class 0x8001 (guids kuFirstSoldierGuid on, server
//           half only), standing on the floor behind the camera's start,
//           facing down z. Each record is the game actor's save record at its
//           current version, around the game's physical-object record; the
//           builder writes it through the actor's own record code, so the
//           level holds exactly what the game reads.
//
//   "BLUE"  the soldiers' actor blueprint kszSoldierBlueprint (blueprint type
//           kszActorBlueprintType; the soldiers stand, at that health):
//           maximum health kfSoldierHealth, enemy
//           type "Grunt" and the vocal timings kfVocalRepeat and kfVocalDelay
//           and its senses' settings blueprints (AI.Vision, AI.Hearing)
//   "BLUE"  the sentry's actor blueprint kszSentryBlueprint: the soldiers'
//           with the sentry's bullet camera
//   "BLUE"  the radio operator's actor blueprint
//           (Tamber4_SupportCallSamples::kszSniperBlueprint): the soldiers'
//           of the enemy type "Sniper"
//   "BLUE"  the player's actor blueprint (the game's default actor
//           blueprint, same type): the exertion and recover vocals' sound
//           events (Tamber4_SoundSamples::kszPlayerExertion, kszPlayerRecover)
//   "BLUE"  the AI settings blueprints (type kuAISettingsBlueprintType):
//           kszVisionSettings (acquire ranges, two vision cones),
//           kszSniperVisionSettings (the same with the acquiring timer's
//           curve kszSniperAcquireCurve, in the type's store) and
//           kszHearingSettings
//   "BLUE"  the enemy-type blueprint "Grunt" (type 0xAB844762) with the
//           enemy-type hashes of kszEnemyTypeA and kszEnemyTypeB
//
//   "aire"  the level's reactions: kszAlertReaction (the soldier's trees
//           pause for kfAlertReactionTime), kszDownReaction (a wait of
//           kfDownReactionTime), kszRescueReaction (the game's push-tree
//           node runs kszRescueTree, the combat samples' rescue tree, and
//           the reaction lasts while that tree runs), kszConverseReaction
//           (the tree kszConverseTree pushed and waited on) and
//           kszSearchReaction (a wait of kfSearchReactionTime)
//   "BLUE"  the reaction map kszReactionMap (type kuReactionMapBlueprintType)
//           the soldier blueprint names: kaxReactionEvents; and the sniper
//           blueprint's kszSniperReactionMap: the same but for the
//           investigation's event (kuInvestigateEvent), which starts
//           kszSearchReaction
//
//   "BLUE"  the designer's damage type kszDesignDamage (damage-type
//           blueprint type 0x9643CB29, no switches: a standard attack)
//   "ENTI"  a timeline trigger (class 42, guid kuDamageTimelineGuid) that
//           sends the level's block MakeDamageBlock fills at
//           kfDesignDamageTime: the designer's damage 32844 of
//           kfDesignDamage to the first soldier, more than its health, and
//           of kfFlinchDamage to kuFlinchedSoldierGuid
//
// The game makes each soldier's client by its create stream and keeps it
// current by its client updates; a level save and load keep both. The first
// soldier dies two seconds into the level.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;
class Tolva_Quat;
class Tolva_Vector_3;

namespace Tamber4_SoldierSamples
{
constexpr unsigned int kuSoldiers = 3;
constexpr unsigned int kuFirstSoldierGuid = 5501u;
constexpr unsigned short kusSoldierClass = 0x8001;
// Each soldier's place (x, y, z). The first stands on the floor behind the
// camera's start (z -14) by the back wall, clear of the patrols' lines (the
// first row's waypoints are 1.5 m ahead, the nearest patrols start 2.9 m
// off). The second stands on the floor 1.2 m ahead of where the sample
// run's player stops (scripts/sample_touch_script.txt: it walks, runs and
// sprints ahead from its start and stops at z -6.2) with its back to it, so
// that player melees it from behind. The third stands further ahead, before
// the pyramid, its back to the player too, on the line the player's scope
// looks along from where it stops (the camera's shoulder, 0.53 m right of
// the second soldier's line), so that the player's scoped shot strikes it.
constexpr float kfPlayerStopZ = -6.2f;
constexpr float kafSoldierX[kuSoldiers] = {-12.5f, 0.0f, 0.6f};
constexpr float kafSoldierY[kuSoldiers] = {0.0f, 0.0f, 0.0f};
constexpr float kafSoldierZ[kuSoldiers] = {-19.5f, kfPlayerStopZ + 1.2f, kfPlayerStopZ + 5.2f};
char const* const kszActorBlueprintType = "actor";
char const* const kszSoldierBlueprint = "sample_soldier";
// The crouching sentry's: the soldiers' but for its bullet camera
// (Tamber4_CameraSamples::kszBulletCamSentry).
char const* const kszSentryBlueprint = "sample_sentry";
char const* const kszEnemyType = "Grunt";
char const* const kszEnemyTypeA = "sample_grunt_a";
char const* const kszEnemyTypeB = "sample_grunt_b";
constexpr unsigned int kuEnemyTypeBlueprintType = 0xAB844762u;
constexpr float kfSoldierHealth = 120.0f;
constexpr unsigned int kuAISettingsBlueprintType = 0xF9288956u;
char const* const kszVisionSettings = "sample_soldier_vision";
char const* const kszHearingSettings = "sample_soldier_hearing";
constexpr float kfVisionAcquireRange = 60.0f;
// The sniper's vision: the soldiers' with an acquiring timer (seconds at
// every distance, the curve kszSniperAcquireCurve).
char const* const kszSniperVisionSettings = "sample_sniper_vision";
char const* const kszSniperAcquireCurve = "sample_sniper_acquire";
constexpr float kfSniperAcquireTime = 0.4f;
constexpr float kfVocalRepeat = 4.0f;
constexpr float kfVocalDelay = 0.4f;
// The soldiers' reactions: the reaction map blueprint their actor
// blueprint names, and the two reactions of the level's "aire" chunk.
constexpr unsigned int kuReactionMapBlueprintType = 0x59D78C42u;
constexpr unsigned int kuParamReactionMap = 0x8555F5CDu;
constexpr unsigned int kuPauseTreeNodeType = 0xD0E68CC8u;
constexpr char const* kszReactionMap = "sample_reaction_map";
constexpr char const* kszAlertReaction = "sample_reaction_alert";
constexpr char const* kszDownReaction = "sample_reaction_down";
constexpr char const* kszRescueReaction = "sample_reaction_rescue";
constexpr char const* kszRescueTree = "sample_rescue";
constexpr unsigned int kuPushTreeNodeType = 0xC5C55CECu;
constexpr unsigned int kuRescueReactionPriority = 30;
constexpr unsigned int kuAlertReactionPriority = 50;
constexpr unsigned int kuDownReactionPriority = 10;
constexpr char const* kszConverseReaction = "sample_reaction_converse";
// A sniper's investigation: a wait of kfSearchReactionTime that leaves his
// tree running, before the alert's pause in priority, so that the rousing
// of a sniper (a sight of the player) starts an investigation his tree's
// suspicious search looks into (Tamber4_SupportCallSamples). His reaction
// map is the soldiers' with the investigation's event (kuInvestigateEvent)
// starting it.
constexpr char const* kszSearchReaction = "sample_reaction_search";
constexpr unsigned int kuSearchReactionPriority = 40;
constexpr float kfSearchReactionTime = 0.5f;
constexpr char const* kszSniperReactionMap = "sample_sniper_reaction_map";
constexpr unsigned int kuInvestigateEvent = 0xEC1481DFu;
// A conversation: the tree the converse reaction pushes, waiting while it
// runs (one converse node, Tamber4_SquadPatrolSamples writes it), and the
// event a patrol sets off in both soldiers it pairs.
constexpr char const* kszConverseTree = "sample_converse";
constexpr unsigned int kuConverseReactionPriority = 60;
constexpr unsigned int kuConversationEvent = 0xDE4B98F3u;
constexpr float kfAlertReactionTime = 1.0f;
constexpr float kfDownReactionTime = 0.5f;
struct ReactionEvent
{
    unsigned int uEvent;
    char const* szReaction;
};
// Vision's rousing and acquisition, close combat, combat against another
// AI, going down, rescuing a comrade.
constexpr ReactionEvent kaxReactionEvents[] = {{0xE7F68DBAu, kszAlertReaction}, {0x98D0BA4Eu, kszAlertReaction},
                                               {0x255482ECu, kszAlertReaction}, {0x89A9BC2Cu, kszAlertReaction},
                                               {0xAF6089ECu, kszDownReaction},
                                               {0x78DB1575u, kszRescueReaction}, // a comrade down: rescue
                                               {kuInvestigateEvent, kszAlertReaction}, // investigating
                                               {kuConversationEvent, kszConverseReaction}};
// The designer's damage that kills the first soldier.
char const* const kszDesignDamage = "sample_design_damage";
constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
constexpr unsigned short kusMsgDesignDamage = 32844;
constexpr float kfDesignDamageTime = 2.0f;
constexpr float kfDesignDamage = 200.0f;
constexpr unsigned int kuDamagedSoldierGuid = kuFirstSoldierGuid;
// The designer's block also hurts the vault sample's soldier
// (tamber4_vault_samples.h), who walks on from the vault at that time, by
// kfFlinchDamage: far short of his health, so he flinches as he walks.
constexpr unsigned int kuFlinchedSoldierGuid = 19411u;
constexpr float kfFlinchDamage = 10.0f;
// The soldiers' hit reactions (blueprint type kuHitReactionType, each named
// by the situation it answers; WriteHitReactions writes them into the
// start-up archive, as the game reads its reactions once at start-up): a
// walking soldier's, played on the second of the soldiers' graph's flinch
// layers. The other situations have none, so their hits play nothing and
// their deaths go limp at once.
constexpr unsigned int kuHitReactionType = 0xAA552ABCu;
constexpr unsigned int kuWalkingHitReaction = 0xDBE8B3E7u;
constexpr unsigned int kuParamReactionSecondaryLayer = 0x5B655F8Du;
// The melee's damage type (an empty blueprint: full damage) and the soldier
// the sample run's player melees. It stands ahead of the camera, so it
// starts switched off and the designer's block switches it on with the
// damage (out of the first second's picture).
constexpr unsigned int kuMeleeDamageType = 0xD2C22890u;
constexpr unsigned int kuMeleedSoldierGuid = kuFirstSoldierGuid + 1;
constexpr unsigned int kuDamageTimelineGuid = 5510u;
// The soldier the sample run's player shoots through its rifle's scope.
constexpr unsigned int kuShotSoldierGuid = kuFirstSoldierGuid + 2;
// The entities the level holds for this sample: the soldiers and the timeline.
constexpr unsigned int kuEntities = kuSoldiers + 1;

// usDamageBlock: the index of the level's block MakeDamageBlock fills;
// usShotDeathBlock: the block the shot soldier sends as it dies (0xFFFF:
// none).
void Write(Tolva_Chunk_Stream& out, unsigned short usDamageBlock, unsigned short usShotDeathBlock = 0xFFFFu);
void MakeDamageBlock(Tolva_StaticMessageBlock& rxBlock);
// The actor blueprints with their bodysets, AI settings and enemy type (the
// first "BLUE" chunks above) alone, for an archive of its own.
void WriteActorBlueprints(Tolva_Chunk_Stream& out);
// The hit-reaction blueprints (one "BLUE" chunk of kuHitReactionType).
void WriteHitReactions(Tolva_Chunk_Stream& out);

// The share of their vision and hearing ranges the soldiers' senses blueprints
// written from now on give (1 by default; the unseen level's is kfUnseenReach).
void SetSensesReach(float fShare);
constexpr float kfUnseenReach = 0.01f;
// One more soldier (written after Write, whose blueprints it uses) at the
// place, facing down z (or as pxFacing turns it), in squad uSquad: of the
// actor blueprint named by uBlueprint (0: the sample soldier's), its brain
// starting the tree uInitialTree when it first activates (0: none) and
// holding the sniper point uSniperPoint (999: none).
void WriteSoldier(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uSquad, Tolva_Vector_3 const& xAt, unsigned int uBlueprint = 0,
                  unsigned int uInitialTree = 0, Tolva_Quat const* pxFacing = nullptr, unsigned int uSniperPoint = 999u);

// The content check's part: loads Samples\sample_level.tlx's entity records
// back, reads each soldier's record with the actor's record reader and
// checks its place; prints a console line and answers the number of
// failures (0 or 1).
int Check();
} // namespace Tamber4_SoldierSamples
