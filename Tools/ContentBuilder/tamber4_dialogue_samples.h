#pragma once
// The dialogue of the sample level, written into samples/sample_level.tlx:
//
//   "DLET"/"DLLT"  the "Default" event template (voice-over, subtitle timed
//                  by its text) and line template that designer-placed
//                  lines play with
//   "DLLN"         the guard's line "GUARD_HALT" (1.5 s, one text)
//   "RESF"         the guard's recorded "GUARD_HALT" (its stream,
//                  "sounds/dialogue/english/GUARD_HALT.wav", 1.5 s)
//   "SMSG"         one block: message 74 (play line) speaking "GUARD_HALT",
//                  to the clients
//   "ENTI"         a timeline trigger (class 42, guid kuTimelineGuid) that
//                  sends the block kfHaltTime seconds into the level
//   "DLLN"         the patroller's two lines "PATROL_GREET" and
//                  "PATROL_ONWARD" (one text each, the guard's recording)
//   "ENTI"         a dialogue graph (class 93, guid kuConversationGuid)
//                  that starts by itself once it can cast its one
//                  character, any participant of the first gamescene node,
//                  and has that character speak both lines in turn
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_DialogueSamples
{
constexpr unsigned int kuTimelineGuid = 12880u;
constexpr unsigned int kuConversationGuid = 12881u;
// The entities the level holds for this sample: the trigger and the graph.
constexpr unsigned int kuEntities = 2;
char const* const kszPatrolCharacter = "Patroller";
char const* const kaszPatrolLines[2] = {"PATROL_GREET", "PATROL_ONWARD"};
constexpr float kfHaltTime = 0.5f;
char const* const kszHaltLine = "GUARD_HALT";
char const* const kszHaltStream = "sounds/dialogue/english/GUARD_HALT.wav";

// The templates, the recording and the trigger; usBlock is the level's
// index of the message block MakeMessageBlock fills.
void WriteLevel(Tolva_Chunk_Stream& rxOut, unsigned short usBlock);
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_DialogueSamples
