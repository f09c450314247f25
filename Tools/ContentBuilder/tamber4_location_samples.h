#pragma once
// The sample level's location markup, written into samples/sample_level.tlx
// as "ENTI" placements (server halves only):
//
//   a room markup (class 0x802D, guid kuRoomGuid) over the walled yard, a
//   portal (class 0x8024, guid kuPortalGuid) of that room at the open near
//   edge between the side walls, which turns at load to face out of the
//   yard, and a sound masker (class 0x8014, guid kuMaskerGuid) of 3 m in
//   front of the pyramid masking every sound but 0x1000D.
//
// The records are written field by field: the game's classes only read them.
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_LocationSamples
{
constexpr unsigned int kuRoomGuid = 5721u;
constexpr unsigned int kuPortalGuid = 5722u;
constexpr unsigned int kuMaskerGuid = 5723u;
// All three are location nodes.
constexpr unsigned int kuEntities = 3;
constexpr unsigned int kuNodes = kuEntities;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_LocationSamples
