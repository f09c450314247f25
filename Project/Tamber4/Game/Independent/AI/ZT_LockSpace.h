#pragma once
// ZT_LockSpace: the AI's register of claimed places. A lock is a box of
// position +- size / 2 with an owner guid (999: none), a type (bit t of a
// query's mask selects type t) and an expiry (1e30: permanent). Types in
// use: 0 standard destination lock, 1 timed search-position lock; others
// belong to the behaviours that register them.
//
// IsLocked: some lock of a masked type overlaps the query box and is timed
// (locked for everyone, its owner too) or permanent and not the querier's
// (a querier of 999 owns nothing). Update deletes locks whose expiry is
// below the local scaled time; RemoveNearbyLocks only expires locks (the
// next Update deletes them). Identifiers start at 1; 0 is no lock, and an
// identifier that names no lock changes nothing.
//
// ResolveToUnoccupiedPosition moves a locked position to the first unlocked
// place found breadth-first over the waypoint graph from its nearest
// waypoint, testing each linked waypoint (links at most 1.25 m) or points
// every 1.25 m along a longer link (a point between the two waypoints'
// radii moved to the linked waypoint's radius); waypoints with flag 0x100
// are looked at after the others; at most 1,024 waypoints are visited.
//
// Save record: u32 version 6, u32 count, per lock u32 id, 3 x f32 position,
// f32 remaining lifetime (1e30 permanent), u32 owner, u16 type, f32 size;
// then u32 last identifier. Versions 0 to 5 carry fewer fields (1: id and
// position; 2 lifetime; 3 owner; 4 type; 5 size) and no last identifier:
// new identifiers continue past the highest loaded one (so they never
// repeat a loaded lock's). Above 6 the record is passed over; one cut
// short or with a count past the bytes left is refused with a console line
// and the locks held are kept.
//
// Lookup: the locks sit in a bounding-volume tree built on the first
// question after a change; locks registered since the last build are asked
// one by one until there are more than a few dozen, so that a run of
// registrations between questions does not rebuild it each time (a
// removal, a move or a resize rebuilds it on the next question).
//
// Threads: main thread and workers (behaviour updates, search functors);
// one spin lock guards everything and each operation holds it throughout.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct ZT_Lock
{
    Tolva_Vector_3 xPosition;
    unsigned int uOwnerGuid = 999;
    uint16_t usType = 0;
    float fExpiry = 1e30f;
    float fSize = 2.0f;
};

class ZT_LockSpace
{
public:
    static constexpr unsigned int kuNoOwner = 999;
    static constexpr float kfPermanent = 1e30f;
    static constexpr unsigned int kuSaveVersion = 6;
    static constexpr unsigned int kuMaxResolveWaypoints = 1024;
    static constexpr float kfResolveStep = 1.25f;
    static constexpr uint16_t kusDeferredWaypointFlag = 0x100;

    static float GetLockSizeStandard() { return 2.0f; }
    static float GetLockSizeCover() { return 1.0f; }

    static void Initialise();
    static void Reset();
    static void Shutdown();
    static void Update();

    static unsigned int RegisterLock(Tolva_Vector_3 const& xPosition, unsigned int uOwner, uint16_t usType, float fSize);
    static unsigned int RegisterLockWithLifetime(Tolva_Vector_3 const& xPosition, unsigned int uOwner, uint16_t usType,
                                                 float fLifetime, float fSize);
    static void RemoveLock(unsigned int& ruID);
    static void RemoveLocksOfType(uint16_t usType);
    static void RemoveNearbyLocks(Tolva_Vector_3 const& xPosition, float fRadius, unsigned char ucTypeMask);
    static void UpdateLockPosition(unsigned int uID, Tolva_Vector_3 const& xPosition);
    static void UpdateLockTimestamp(unsigned int uID, float fLifetime);
    static void UpdateLockType(unsigned int uID, uint16_t usType);
    static void UpdateLockSize(unsigned int uID, float fSize);

    static bool IsLocked(Tolva_Vector_3 const& xPosition, unsigned int uOwner, unsigned char ucTypeMask, float fSize);
    static bool IsLockedOfType(Tolva_Vector_3 const& xPosition, uint16_t usType, unsigned int uOwner, float fSize)
    {
        return usType < 8 && IsLocked(xPosition, uOwner, static_cast<unsigned char>(1u << usType), fSize);
    }
    static bool ResolveToUnoccupiedPosition(Tolva_Vector_3& rxPosition, unsigned int uOwner, unsigned char ucTypeMask);

    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The same inside a record being read (the AI system's save record).
    static bool ReadFromRecord(Tolva_RecordReader& rxIn);

    // The per-second line and tests: how many locks are held, one of them
    // (false when the identifier names none), the last identifier given.
    static unsigned int GetNumLocks();
    static bool GetLock(unsigned int uID, ZT_Lock& rxLock);
    static unsigned int GetCurrentLockID();
};
