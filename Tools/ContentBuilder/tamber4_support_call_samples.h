#pragma once
// The sample level's radio operator: a soldier of his own squad who stands
// in the area of a relay tower of his own and calls reinforcements over the
// radio once, written into samples/sample_level.tlx:
//
//   "KVBT"  the operator's tree kszRadioTree, two branches at once: a
//           second's idle, then the game's radio call (action 1067; its
//           record is the action base record alone, written here as the
//           game reads it), always succeeding, then idle for the rest of
//           the run; and a suspicious search (action 1055, its record
//           written here as the game reads it) for at most kfSearchTime,
//           always succeeding, then idle
//   "ENTI"  the tower (class 0x803C, guid kuTowerGuid, server half only,
//           written by Tamber4_SpawnSamples::WriteRelayTower), switched
//           on, serving a 4 m box in the floor's near left corner, behind
//           the player's start and far from the fight (more than a
//           grenade's safety radius off wherever the player goes, so no
//           thrower holds back for him)
//   "ENTI"  the soldier (class 0x8001, guid kuSoldierGuid, server half
//           only) of the sniper blueprint kszSniperBlueprint (the sample
//           soldier's, of enemy type kszSniperEnemyType) in the middle of
//           that box, facing the floor point kafLookAt on the player's walk
//           ahead; his brain names the radio tree as its initial tree
//   "ENTI"  his Axis squad (class 0x8010, guid kuSquadGuid) of that one
//           soldier, written by the squads' own writer
//   "FXPT" kszGlintFlare, "FXST" kszGlintSource, "FXET" kszGlintEffect
//           (hash kuGlintEffectHash, the HUD's sniper-warning glint): a
//           single flare of kfGlintSeconds, not looping
//
// The call sends the tower its radio-in-use, plays the radio animation,
// talks for the radio time and then asks the tower for reinforcements,
// which the level's spawn manager answers; the "Support calls:" line counts
// the call.
//
// He is the level's enemy sniper too, his rifle drawn, and the player's
// start lies in his view. Half a second in, a sight of the player rouses
// him; the rousing starts an investigation (the sniper blueprint's reaction
// map answers its event), which his tree's search looks into, making him
// suspicious where he stands, so his next sight starts the acquiring timer
// (Tamber4_SoldierSamples::kfSniperAcquireTime), well before the level's
// fight reaches him through the nearby squads (which would put him in
// combat, and an observer in combat starts no acquiring timer). The timer
// runs out, he acquires the player, then propagates. The sample run's
// console line (Sample.Equip aim) stands in for his aim down the sights at
// the player, so the player's HUD warns of the sniper at the acquiring and
// the acquired stages (the world report's "Sniper warnings:" line).
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SupportCallSamples
{
constexpr unsigned int kuSquadGuid = 19050u;
constexpr unsigned int kuSoldierGuid = 19051u;
constexpr unsigned int kuSoldiers = 1;
constexpr unsigned int kuTowerGuid = 19052u;
// The tower's box (x, y and z from and to; up is -y) and the soldier in it.
constexpr float kafTowerArea[6] = {-20.0f, -16.0f, -4.0f, 1.0f, -20.0f, -16.0f};
constexpr float kafSoldierAt[3] = {-18.0f, 0.0f, -18.0f};
// The floor point (x, z) he faces: on the player's walk ahead.
constexpr float kafLookAt[2] = {0.0f, -10.0f};
constexpr char const* kszRadioTree = "sample_radio_call";
// The glint the HUD's sniper warning plays on his scope (the sample rifle's
// glint marker is the character's muzzle marker: the rifle has no model).
constexpr unsigned int kuGlintEffectHash = 0x96F1F4FEu;
constexpr char const* kszGlintEffect = "sample_scope_glint";
constexpr char const* kszGlintSource = "sample_scope_glint_source";
constexpr char const* kszGlintFlare = "sample_scope_glint_flare";
constexpr float kfGlintSeconds = 0.25f;
char const* const kszSniperBlueprint = "sample_sniper";
char const* const kszSniperEnemyType = "Sniper";
constexpr unsigned int kuTrees = 1;
// The idle before the call, seconds.
constexpr float kfCallDelay = 1.0f;
// How long his search runs at most, seconds: long enough for a sight of
// the player at the start to rouse him and for the search to turn him to
// it (which makes him suspicious), short of walking him there.
constexpr float kfSearchTime = 1.2f;
// The game's radio call action.
constexpr unsigned int kuRadioCallType = 1067;
// The game's suspicious search action and its record's version.
constexpr unsigned int kuSuspiciousSearchType = 1055;
constexpr unsigned int kuSuspiciousSearchVersion = 5;
// The parallel composite's policy: it finishes when a child does (neither
// does).
constexpr int kiBothRun = 0;
// The entities the level holds for this sample: the tower, the soldier and
// his squad.
constexpr unsigned int kuEntities = 1 + kuSoldiers + 1;

// The operator's tree chunk, then the tower, the soldier and his squad.
void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_SupportCallSamples
