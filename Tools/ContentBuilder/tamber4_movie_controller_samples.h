#pragma once
// The sample level's movie screen, in samples/sample_level.tlx:
//
//   "TXNM"  the managed texture "/FMV_Output.bmp" movies play into (a name
//           only: the movie's frames fill it)
//   "ENTI"  a movie controller (class 86, guid kuControllerGuid, both
//           halves from the record) playing "intro" through the two
//           speakers
//   "ENTI"  two movie speakers (class 88, guids kuFirstSpeakerGuid and the
//           next) either side of the player's start, linked back to it
//   "ENTI"  a time trigger (class 1, guid kuStartGuid, one-shot after
//           kfStartTime seconds) whose event 2 sends this sample's message
//           block: message 5 to the controller, which starts the movie
//
// The controller's client half says so on the console when it opens the
// movie ("Movie controller 17200: \"intro\" plays into ...").
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_MovieControllerSamples
{
constexpr unsigned int kuControllerGuid = 17200u;
constexpr unsigned int kuFirstSpeakerGuid = 17201u;
constexpr unsigned int kuSpeakers = 2;
constexpr unsigned int kuStartGuid = 17203u;
constexpr float kfStartTime = 2.0f;
constexpr unsigned int kuBlocks = 1;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 1 + kuSpeakers + 1;
constexpr char const* kszMovie = "intro";

// The texture name, the controller, its speakers and the time trigger (its
// event sends block usBlock).
void Write(Tolva_Chunk_Stream& rxOut, unsigned short usBlock);
// The block: message 5 to the controller.
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
} // namespace Tamber4_MovieControllerSamples
