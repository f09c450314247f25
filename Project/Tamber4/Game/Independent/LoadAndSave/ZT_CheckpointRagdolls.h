#pragma once
// ZT_CheckpointRagdolls: the ragdolls of a checkpoint. A save writes, for
// each client actor whose body is a ragdoll, its guid and its ragdoll's
// state record (Tolva_Physics_Ragdoll_StateRecord); a load keeps them until
// the client halves it builds have made their ragdolls, then each ragdoll
// of a saved guid takes up its saved bodies, so the dead lie, or fall on,
// where they were saved, and its actor is updated again if it was (a body
// that died in play is updated until its ragdoll rests; the load's
// start-dead step takes every dead body out of the update), its server
// half following the body again while it settles.
//
// Chunk form (version 2): u32 version; u32 ragdoll count (at most
// kuMaxRagdolls); per ragdoll: u32 actor guid, u8 1 when the actor was
// updated, u8 its server half's state (kucServerUpdated: on the server's
// update; kucServerSettling: still settling, following the body;
// kucServerClientSettling: its last look found the body moving), its state
// record. Version 1 has no server half byte: its server halves are left as
// the load's activation sets them (a dead body at its resting place, not
// updated). A chunk cut short, of version 0 or newer than this reader, with
// too many ragdolls, an updated flag other than 0 or 1, other server half
// bits or a damaged record is refused with a console line and keeps
// nothing: every ragdoll then falls from its animation's pose.
//
// Threads: main thread.
#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Physics_Ragdoll_StateRecord;

class ZT_CheckpointRagdolls
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuMaxRagdolls = 512;
    static constexpr uint8_t kucServerUpdated = 0x1;
    static constexpr uint8_t kucServerSettling = 0x2;
    static constexpr uint8_t kucServerClientSettling = 0x4;
    static constexpr uint8_t kucServerStateBits = kucServerUpdated | kucServerSettling | kucServerClientSettling;

    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iChunkVersion);
    // After the load's client halves are built: each kept record goes to
    // the ragdoll of its actor, then none are kept.
    static void TakeUpAfterLoad();
    // Drops what a load read and never took up.
    static void Discard();

    // Whether a kept record waits for that actor's ragdoll.
    static bool HoldsSavedBodiesOf(unsigned int uGuid);
    static unsigned int GetNumKept();
    static unsigned int GetKeptGuid(unsigned int uIndex);
    // The kept server half's bits, -1 when the chunk had none (version 1).
    static int GetKeptServerState(unsigned int uIndex);
    static const Tolva_Physics_Ragdoll_StateRecord* GetKeptRecord(unsigned int uIndex);
    static void Test_Reset() { Discard(); }
};
