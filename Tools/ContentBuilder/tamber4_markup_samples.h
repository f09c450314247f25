#pragma once
// The sample level's AI markup, written into samples/sample_level.tlx:
//
//   "ATRT"  one tilted ladder (chunk version 7) up the right wall beside
//           the pyramid, its hook data naming ladder type 1 ("Tilted"), the
//           ledge at the player's feet, the sample ladder, and the low
//           wall's vault and its far-side vault ledge
//   "ENTI"  two cover points (class 56, guids 5201 and 5202, server halves
//           only) at the pyramid's front corners, facing it (+z), each with
//           two emerge points, one out past the corner and one in front of
//           the pyramid's face, and emerge test data: 8 slices by 3
//           segments per emerge point, the clear ranges the builder finds
//           from the emerge point to the pyramid's foot and the walls
//
//   "ENTI"  a goal volume (class 0x802C, guid kuGoalVolumeGuid) over the
//           pyramid's front holding both cover points, and a danger zone
//           (class 0x8045, guid kuDangerZoneGuid) round the waypoint at the
//           fifth column's near end (row 3, column 4) that blocks its links
//           to the waypoint in front (row 2) and to its right (column 5),
//           both ways: both switched off, written as the game reads them
//   "ENTI"  a timeline trigger (class 42, guid kuVolumeTimelineGuid) that
//           sends the level's block MakeVolumeBlock fills kfVolumesOnTime
//           seconds in: both volumes switch on; the zone, empty of AI
//           soldiers, blocks its links on its next update, and the sixth
//           character's walks from then on go round it by the unused middle
//           column
//
// Nothing in the level uses the cover points yet: the characters' trees
// neither take cover nor climb.
//
// Threads: the builder's main thread.

#include "Tools/ContentBuilder/tamber4_character_samples.h"

class Tolva_Bounding_Box;
class Tolva_Chunk_Stream;
class Tolva_VolumeGroup;
class Tolva_ServerNode_Coverpoint;
class Tolva_StaticMessageBlock;

namespace Tamber4_MarkupSamples
{
constexpr unsigned int kuCoverPoints = 2;
constexpr unsigned int kauCoverGuids[kuCoverPoints] = {5201u, 5202u};
constexpr unsigned int kuLadderID = 5301u;
constexpr unsigned int kuTiltedLadderType = 0x2A8C70A6u;
// A ledge at the player's feet: the edge 0.4 m ahead of the level's start
// (0, -1.7, -14), facing out along the player's way (+z).
constexpr unsigned int kuLedgeID = 5302u;
constexpr unsigned int kuLedgeType = 0x06215829u;
// The low wall beside the vaulter's start (Tamber4_VaultSamples): kfVaultWallHeight
// high, from x kfVaultWallNearX (the side he stands on) to kfVaultWallFarX,
// from z kafVaultWallZ[0] to [1]. Its "Vault" attractor (kuVaultID) runs
// along the top of the near face and points across, its "Vault Ledge"
// (kuVaultLedgeID) along the top of the far face, pointing back; a search
// from the vaulter's start finds the vault and lands on the floor past the
// far face.
constexpr unsigned int kuVaultID = 5306u;
constexpr unsigned int kuVaultLedgeID = 5307u;
constexpr unsigned int kuVaultType = 0x06ACB232u;
constexpr unsigned int kuVaultLedgeType = 0xFC9330BBu;
constexpr float kfVaultWallHeight = 0.9f;
constexpr float kfVaultWallNearX = 17.7f;
constexpr float kfVaultWallFarX = 17.5f;
constexpr float kafVaultWallZ[2] = {-6.4f, -4.4f};
constexpr unsigned int kuCoverSlices = 8;
constexpr unsigned int kuCoverSegments = 3;

constexpr unsigned int kuGoalVolumeGuid = 5303u;
constexpr unsigned int kuDangerZoneGuid = 5304u;
constexpr unsigned int kuVolumeTimelineGuid = 5305u;
constexpr float kfVolumesOnTime = 3.0f;
// The goal volume, the danger zone and their timeline.
constexpr unsigned int kuVolumeEntities = 3;
// The zone's waypoint and the two it stands between and blocks both ways:
// the waypoint in front and the one to its right.
constexpr unsigned int kuDangerZoneWaypoint = 3 * Tamber4_CharacterSamples::kuGridColumns + 4;
constexpr unsigned int kauDangerZoneNeighbours[2] = {kuDangerZoneWaypoint - Tamber4_CharacterSamples::kuGridColumns,
                                                     kuDangerZoneWaypoint + 1};
constexpr unsigned int kuDangerZoneLinks = 4;

void Write(Tolva_Chunk_Stream& out);
// A cover point at a pyramid corner (x, z on the floor): its two emerge
// points 0.8 m out past the corner and 0.8 m back along the face, and
// their emerge test data (the clear ranges to the pyramid's foot and the
// walls). The game's cover points at the back corners use it too.
void PlaceAtCorner(Tolva_ServerNode_Coverpoint& rxCover, float x, float z);
// The volumes and the timeline that sends block usBlock (MakeVolumeBlock's).
void WriteVolumes(Tolva_Chunk_Stream& out, unsigned short usBlock);
void MakeVolumeBlock(Tolva_StaticMessageBlock& rxBlock);
// A goal volume's "ENTI" placement (the game's record, no blueprint
// values): one cuboid, switched on from the load when bActive.
void WriteGoalVolume(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Bounding_Box const& xBox, bool bActive);
// Reads such a record back (the game's version word, the server record,
// the position, the volume group) into rxGroup; true when it reads and the
// volume is switched on.
bool ReadActiveGoalVolume(Tolva_Chunk_Stream& rxRecord, unsigned int uGuid, Tolva_VolumeGroup& rxGroup);
// Reads the ladder and the cover points back from the written level;
// the number of failures.
int Check();
} // namespace Tamber4_MarkupSamples
