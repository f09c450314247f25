#pragma once
// Two objectives of the sample level with a marker each, written into
// samples/sample_level.tlx, and what drives them:
//
//   "ENTI"  objective kuFirstObjectiveGuid (class 0x803E, game record version
//           8, state pending, number 1, marker kuFirstMarkerGuid)
//   "ENTI"  objective kuFirstObjectiveGuid + 1 (the same, number 2, marker
//           kuFirstMarkerGuid + 1); both primary objectives, named in the
//           mission's objective list's one primary group
//   "ENTI"  the two markers (class 9, the engine's record then the game's,
//           version 11; radius kfMarkerRange, either side of the pyramid's
//           front)
//   "SMSG"  two blocks: 0x8064 (ready) and 0x8066 (complete) to both
//           objectives, each with the stored objective payload (version 2:
//           blueprint hash 0, not hidden, notifications on); the complete
//           block also switches both markers off
//   "ENTI"  a timeline trigger (class 42, kuTimelineGuid) sending the ready
//           block at kfReadyTime and the complete block at kfCompleteTime
//
// The builder writes the game's records itself (the game's classes only read
// them): WriteGameMarkerRecord is also the level's other marker's.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_ServerEntity_ObjectiveMarker;
class Tolva_StaticMessageBlock;

namespace Tamber4_ObjectiveSamples
{
constexpr unsigned int kuFirstObjectiveGuid = 5441u;
constexpr unsigned int kuFirstMarkerGuid = 5443u;
constexpr unsigned int kuTimelineGuid = 5445u;
constexpr unsigned int kuObjectives = 2;
constexpr unsigned short kusObjectiveClass = 0x803E;
constexpr unsigned short kusMsgReady = 0x8064;
constexpr unsigned short kusMsgComplete = 0x8066;
constexpr float kfReadyTime = 1.0f;
constexpr float kfCompleteTime = 3.0f;
constexpr float kfMarkerRange = 12.0f;
// The blocks this sample adds to the level's list: ready, then complete.
constexpr unsigned int kuBlocks = 2;
// The entities the level holds for this sample: the objectives, their
// markers and the timeline.
constexpr unsigned int kuEntities = 2 * kuObjectives + 1;

// The game's marker record of rxMarker: the engine's record, then the
// game's (version 11) with every flag clear, no short text, no texture, no
// range volume and no children.
void WriteGameMarkerRecord(Tolva_Chunk_Stream& rxStream, Tolva_ServerEntity_ObjectiveMarker const& rxMarker);

// The switch-off (the entities' deactivate message, 4) of a completed
// objective's marker, added to rxBlock: the marker leaves the HUD and no
// longer keeps grenades off the ground round it.
void AddMarkerSwitchOff(Tolva_StaticMessageBlock& rxBlock, unsigned int uMarkerGuid);
// One objective message (usMsgID, e.g. kusMsgReady or kusMsgComplete) with
// the stored objective payload to uObjectiveGuid, added to rxBlock.
void AddObjectiveMessage(Tolva_StaticMessageBlock& rxBlock, unsigned short usMsgID, unsigned int uObjectiveGuid);
// A game objective (class kusObjectiveClass) in state uState with one
// marker; it sends usCompletedBlock when it completes (0xFFFF: nothing);
// uBlueprint names its blueprint of the "Objectives" type (0: none).
void WriteGameObjective(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uNumber, unsigned int uMarkerGuid, unsigned int uState,
                        unsigned short usCompletedBlock, bool bChallenge = false, unsigned int uBlueprint = 0);
// The game's marker (class 9) at (fX, fY, fZ) of radius fRange.
void WriteGameMarker(Tolva_Chunk_Stream& out, unsigned int uGuid, float fX, float fY, float fZ, float fRange);

// Block uIndex of this sample's (0 ready, 1 complete).
void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock);
// The objectives, their markers and the timeline naming the blocks from
// usFirstBlock on; the first (primary) objective sends usCompletedBlock when
// it completes (0xFFFF: nothing).
void Write(Tolva_Chunk_Stream& out, unsigned short usFirstBlock, unsigned short usCompletedBlock = 0xFFFFu);

// The content check's part: the level's records of the objectives, the
// markers and the timeline, and the two blocks at usFirstBlock; a console
// line and the number of failures (0 or 1).
int Check(unsigned short usFirstBlock);
} // namespace Tamber4_ObjectiveSamples
