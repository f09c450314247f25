#pragma once
// The sample level's interaction and look-at triggers, written into
// samples/sample_level.tlx:
//
//   "ENTI"  an interaction trigger (class 0x801A, guid kuInteractionGuid,
//           server half only, record v11): a client-side volume (flag bit 3,
//           no deactivation) of 3 x 3 x 3 m around the container prop, its
//           first interaction a crate search of the prop with the search
//           prompt, its second none
//   "ENTI"  a look-at trigger (class 35, guid kuLookAtGuid, both halves:
//           the client half asks for its create message; the game's record: marker 1000, the engine's record, no
//           player restriction): any player looking at the point 20 m ahead
//           of the first start (the point the start camera watches) from
//           within 60 m for 1 s
//
// The builder does not link the game: the game's parts of the records are
// written here by hand.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_TriggerSamples
{
constexpr unsigned int kuInteractionGuid = 9400u;
constexpr unsigned int kuLookAtGuid = 9401u;
constexpr unsigned short kusInteractionClass = 0x801A;
constexpr unsigned short kusLookAtClass = 35;
constexpr unsigned int kuInteractionVersion = 11;
constexpr int kiLookAtMarker = 1000;
// The entities the level holds for this sample: the two triggers.
constexpr unsigned int kuEntities = 2;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: each trigger's record of its class and first
// word; the number of failures (a console line).
int Check();
} // namespace Tamber4_TriggerSamples
