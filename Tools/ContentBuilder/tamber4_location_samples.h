#pragma once
// The sample level's location markup, written into samples/sample_level.tlx
// as "ENTI" placements:
//
//   a room markup (class 0x802D, guid kuRoomGuid) over the walled yard, a
//   portal (class 0x8024, guid kuPortalGuid) of that room at the open near
//   edge between the side walls, which turns at load to face out of the
//   yard, and a sound masker (class 0x8014, guid kuMaskerGuid) of 3 m in
//   front of the pyramid masking every sound but 0x1000D; and a view point
//   (class 0x800C, guid kuViewPointGuid, both halves) over the yard's far
//   corner, whose client half is a spectator target once the level loads.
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
constexpr unsigned int kuViewPointGuid = 5724u;
// The room, portal and masker are location nodes; the view point is not.
constexpr unsigned int kuNodes = 3;
constexpr unsigned int kuEntities = kuNodes + 1;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_LocationSamples
