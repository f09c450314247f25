#pragma once
// The sample level's two AI soldiers, written into samples/sample_level.tlx
// after the game object:
//
//   "ENTI"  two actors of class 0x8001 (guids kuFirstSoldierGuid on, server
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
//   "BLUE"  the AI settings blueprints (type kuAISettingsBlueprintType):
//           kszVisionSettings (acquire ranges, two vision cones) and
//           kszHearingSettings
//   "BLUE"  the enemy-type blueprint "Grunt" (type 0xAB844762) with the
//           enemy-type hashes of kszEnemyTypeA and kszEnemyTypeB
//
// The game makes each soldier's client by its create stream and keeps it
// current by its client updates; a level save and load keep both.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_SoldierSamples
{
constexpr unsigned int kuSoldiers = 2;
constexpr unsigned int kuFirstSoldierGuid = 5501u;
constexpr unsigned short kusSoldierClass = 0x8001;
// Each soldier's place on the floor (x, z): behind the camera's start
// (z -14), by the back wall, clear of the patrols' lines (the first row's
// waypoints are 1.5 m ahead, the nearest patrols start 2.9 m off).
constexpr float kafSoldierX[kuSoldiers] = {-12.5f, -7.5f};
constexpr float kfSoldierZ = -19.5f;
char const* const kszActorBlueprintType = "actor";
char const* const kszSoldierBlueprint = "sample_soldier";
char const* const kszEnemyType = "Grunt";
char const* const kszEnemyTypeA = "sample_grunt_a";
char const* const kszEnemyTypeB = "sample_grunt_b";
constexpr unsigned int kuEnemyTypeBlueprintType = 0xAB844762u;
constexpr float kfSoldierHealth = 120.0f;
constexpr unsigned int kuAISettingsBlueprintType = 0xF9288956u;
char const* const kszVisionSettings = "sample_soldier_vision";
char const* const kszHearingSettings = "sample_soldier_hearing";
constexpr float kfVisionAcquireRange = 60.0f;
constexpr float kfVocalRepeat = 4.0f;
constexpr float kfVocalDelay = 0.4f;
// The entities the level holds for this sample: the soldiers.
constexpr unsigned int kuEntities = kuSoldiers;

void Write(Tolva_Chunk_Stream& out);

// The content check's part: loads Samples\sample_level.tlx's entity records
// back, reads each soldier's record with the actor's record reader and
// checks its place; prints a console line and answers the number of
// failures (0 or 1).
int Check();
} // namespace Tamber4_SoldierSamples
