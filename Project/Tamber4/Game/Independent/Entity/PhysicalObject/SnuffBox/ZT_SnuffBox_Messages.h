#pragma once
// The snuff box's message payloads and the create data its server half
// writes for the client half.
//
// Messages (game identifiers; each carries message flag bit 0 and the box's
// guid as source):
//   0x8116 start interaction  client -> server, forwarded to all clients
//          4 bytes: u32 player-info guid of the player who interacts
//   0x8117 end interaction    server -> all clients (target guid 2)
//          1 byte: the box's blocking mode (0-3)
//   0x8118 abort interaction  client -> server, no payload
//   0x8119 state change       server -> all clients (target guid 2), 20 bytes:
//     off  field                                   type
//       0  interacting player (player info, 999)   u32
//       4  last interacting player (999 none)      u32
//       8  state (0-12)                            u8
//       9  blocking mode (0-3)                     u8
//      10  owner team (0, 1; 2 none)               u8
//      11  padding                                 u8
//      12  scoring start (server absolute time)    f32
//      16  scoring end                             f32
//
// Create data (client create stream, after the game physical object's create
// data: its u32 byte count and bytes), 27 bytes:
//   u32 blueprint hash, u32 interacting player, u32 last interacting player,
//   f32 scoring start, f32 scoring end, u8 owner team, u8 blocking mode,
//   u8 state, f32 timer end (server absolute time: + the fuse in states 7
//   and 10, + the state timer otherwise).
// The server box never sends a client update of its own (its clients follow
// the state change messages).
//
// Readers refuse a short payload, a state, blocking mode or team out of
// range and a time that is not finite, with a console line naming the box,
// and leave their output unchanged.
//
// Threads: values only.

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// The box's states.
enum ZT_SNUFFBOX_STATE : unsigned int
{
    ZT_SNUFFBOX_OFF = 0,
    ZT_SNUFFBOX_RESPAWN_COUNTDOWN = 1,
    ZT_SNUFFBOX_SPAWNING_IN = 2,
    ZT_SNUFFBOX_SPAWNED = 3,
    ZT_SNUFFBOX_CAPTURING = 4,
    ZT_SNUFFBOX_ARMING = 5,
    ZT_SNUFFBOX_SCORING = 6,
    ZT_SNUFFBOX_COUNTDOWN = 7,
    ZT_SNUFFBOX_CHANGING_OWNERSHIP = 8,
    ZT_SNUFFBOX_INTERACTING_SCORING = 9,
    ZT_SNUFFBOX_INTERACTING_COUNTDOWN = 10,
    ZT_SNUFFBOX_COLLECTED = 11,
    ZT_SNUFFBOX_DETONATED = 12,
    ZT_SNUFFBOX_STATE_COUNT = 13
};

namespace ZT_SnuffBox_Messages
{
constexpr unsigned short kusStartInteraction = 0x8116;
constexpr unsigned short kusEndInteraction = 0x8117;
constexpr unsigned short kusAbortInteraction = 0x8118;
constexpr unsigned short kusStateChange = 0x8119;
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuNoTeam = 2;
constexpr unsigned int kuBlockingModes = 4;
} // namespace ZT_SnuffBox_Messages

struct ZT_Message_SnuffBoxStartInteraction
{
    static constexpr unsigned int kuBytes = 4;

    unsigned int uPlayerInfoGuid = ZT_SnuffBox_Messages::kuNoGuid;

    static bool Read(unsigned char const* puc, unsigned int uSize, unsigned int uBox, ZT_Message_SnuffBoxStartInteraction& rxOut);
    void Write(unsigned char (&aucOut)[kuBytes]) const;
};

struct ZT_Message_SnuffBoxEndInteraction
{
    static constexpr unsigned int kuBytes = 1;

    unsigned int uBlockingMode = 0;

    static bool Read(unsigned char const* puc, unsigned int uSize, unsigned int uBox, ZT_Message_SnuffBoxEndInteraction& rxOut);
    void Write(unsigned char (&aucOut)[kuBytes]) const;
};

struct ZT_Message_SnuffBoxStateChange
{
    static constexpr unsigned int kuBytes = 20;

    unsigned int uInteractingPlayer = ZT_SnuffBox_Messages::kuNoGuid;
    unsigned int uLastInteractingPlayer = ZT_SnuffBox_Messages::kuNoGuid;
    unsigned int uState = ZT_SNUFFBOX_OFF;
    unsigned int uBlockingMode = 0;
    unsigned int uOwnerTeam = ZT_SnuffBox_Messages::kuNoTeam;
    float fScoringStart = 0.0f;
    float fScoringEnd = 1.0f;

    static bool Read(unsigned char const* puc, unsigned int uSize, unsigned int uBox, ZT_Message_SnuffBoxStateChange& rxOut);
    void Write(unsigned char (&aucOut)[kuBytes]) const;
};

struct ZT_SnuffBox_CreateData
{
    static constexpr unsigned int kuBytes = 27;

    unsigned int uBlueprintHash = 0;
    unsigned int uInteractingPlayer = ZT_SnuffBox_Messages::kuNoGuid;
    unsigned int uLastInteractingPlayer = ZT_SnuffBox_Messages::kuNoGuid;
    float fScoringStart = 0.0f;
    float fScoringEnd = 1.0f;
    unsigned int uOwnerTeam = ZT_SnuffBox_Messages::kuNoTeam;
    unsigned int uBlockingMode = 0;
    unsigned int uState = ZT_SNUFFBOX_OFF;
    float fTimerEnd = 0.0f;

    // The box's own fields, from where the physical object's data ended.
    static bool Read(Tolva_RecordReader& rxIn, unsigned int uBox, ZT_SnuffBox_CreateData& rxOut);
    void Write(Tolva_Chunk_Stream& rxStream) const;
};
