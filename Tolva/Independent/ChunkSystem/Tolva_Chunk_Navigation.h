#pragma once
// Tolva_Chunk_Navigation: the level's waypoint graph ("NAV1", stream; extra
// header words: waypoint count N (signed), count K of an older per-waypoint
// block; versions 20 and 21), loaded into Tolva_AI_Navigation_System while
// that system exists and holds no waypoints.
//
// Payload: N waypoints (position 3 x f32, radius f32, u8 connection count,
// u16 word, u16 flags, u8); u32 connection count C (at most 0x1FFFFF) and C
// connections (u16 target, u16 flags with bit 0 cleared on reading, f32
// cost); when K is non-zero an older block passed over (N x 2 bytes, padding
// to 4, u32 M, padding to 4, M x 2 bytes, K x 16 bytes); when N is non-zero
// the waypoint tree (v21 a Tolva_StaticBVH record, v20 an older
// Tolva_LBAABB_Tree record that is read and dropped, the tree then being
// built from the waypoints); then, by header flags, bit 0 user-defined
// waypoints and bit 3 waypoint lanes (the navigation system's own records),
// bit 2 u32 count x 8-byte records and bit 1 u32 count x 24-byte records,
// both passed over. Then, unless the chunk ends there (chunks written
// before they were carried), the line-of-fire record (Tolva_AI_LOFData; one
// covering no waypoint: the level has none, s_pxLOFData stays null) and the
// gamescene waypoint record (GS2WaypointData), each with its own version.
// Both take effect with the graph. A record that cannot be read, or covers
// more waypoints than the graph has, is not kept (console line); the graph
// is, and nothing after an unreadable record is read.
//
// A graph whose connection counts run past its connections, or whose
// connections name a waypoint beyond the last, is refused.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Tolva_AI_NavVertex;
struct Tolva_AI_NavConnection;
class Tolva_AI_LOFData;
class GS2WaypointData;

class Tolva_Chunk_Navigation
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("NAV1");
    static constexpr unsigned int kuMaxConnections = 0x1FFFFF;
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // A version-20 graph (no optional sections, an empty old tree; the reader
    // builds the waypoint tree): the waypoints' and connections' stored
    // fields, with each waypoint's radius in pfRadii and each connection's
    // cost in pfCosts; then, when either is given, the line-of-fire and
    // gamescene waypoint records (an empty one for the other).
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_AI_NavVertex const* pxWaypoints, float const* pfRadii,
                       unsigned int uNumWaypoints, Tolva_AI_NavConnection const* pxConnections, float const* pfCosts,
                       unsigned int uNumConnections, Tolva_AI_LOFData const* pxLOF = nullptr, GS2WaypointData const* pxGS2 = nullptr);
};
