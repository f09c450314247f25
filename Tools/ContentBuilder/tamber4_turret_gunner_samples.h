#pragma once
// The sample level's turret gunner: a soldier of its own squad ordered
// onto the level's turret, written into samples/sample_level.tlx:
//
//   "KVBT"  the gunner's tree kszGunnerTree (for ever: a second's idle, then
//           the game's turret mount, action 1016, always succeeding; its
//           record is written here in the game's format, the builder does
//           not link the game: u32 version 1, the action base record). With
//           no turret to mount the action fails as it activates and the
//           loop tries again a second later; once ordered, it stands the
//           soldier, asks for its mount move and waits for the move's end
//   "ENTI"  one soldier (class 0x8001, guid kuGunnerGuid, server half only)
//           of the sample soldier blueprint 1.5 m behind the turret, facing
//           down z; its brain names the gunner's tree as its initial tree
//   "ENTI"  its Axis squad (class 0x8010, guid kuSquadGuid) of that soldier
//   "SMSG"  one block: the use-turret order (message 0x8010) to the soldier,
//           its stored payload u32 version 1, the turret's guid, the squad's
//   "ENTI"  a timeline trigger (class 42, guid kuTimelineGuid) that sends
//           the block kfOrderTime seconds into the level
//
// The order gives the soldier's brain the turret to mount; the next loop
// round's mount action starts the mount (the "Navigation:" line's turret
// mounts of that second).
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_turret_samples.h"

class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_TurretGunnerSamples
{
constexpr unsigned int kuGunnerGuid = 9040u;
constexpr unsigned int kuSquadGuid = 9041u;
constexpr unsigned int kuTimelineGuid = 9042u;
constexpr unsigned int kuSoldiers = 1;
constexpr float kafGunnerAt[3] = {Tamber4_TurretSamples::kafTurretAt[0], Tamber4_TurretSamples::kafTurretAt[1],
                                  Tamber4_TurretSamples::kafTurretAt[2] + 1.5f};
constexpr char const* kszGunnerTree = "sample_turret_gunner";
constexpr unsigned int kuTrees = 1;
constexpr float kfRetryPeriod = 1.0f;
constexpr float kfOrderTime = 2.5f;
char const* const kszOrderEvent = "man the turret";
// The game's turret-mount action and its record's version.
constexpr unsigned int kuMountType = 1016;
constexpr unsigned int kuMountVersion = 1;
// The game's use-turret order and its stored payload's version.
constexpr unsigned short kusMsgUseTurret = 0x8010;
constexpr unsigned int kuOrderVersion = 1;
// The blocks the level gains: the order's.
constexpr unsigned int kuBlocks = 1;
// The entities the level holds for this sample: the soldier, its squad and
// the timeline.
constexpr unsigned int kuEntities = kuSoldiers + 1 + 1;

// The block with the order (the level's block list holds it at the index
// Write is given).
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// The gunner's tree chunk, then the soldier, its squad and the timeline
// sending block usBlock.
void Write(Tolva_Chunk_Stream& out, unsigned short usBlock);
} // namespace Tamber4_TurretGunnerSamples
