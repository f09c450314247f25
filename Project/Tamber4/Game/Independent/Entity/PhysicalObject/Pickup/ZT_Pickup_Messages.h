#pragma once
// The pickup's wire layouts, shared by its server and client halves
// (little-endian, packed):
//
//   supply-pouch contents (0x8138): u32 n, n x (u32 item hash, f32 value,
//                                   u32 quantity), n <= 20
//   zero quantity (0x8146):         u32 reserved (0), u32 quantity (8 bytes)
//
//   create data, after the engine pickup object's and the game physical
//   object's parts: u32 kind, u32 ammunition type hash, u32 item type hash,
//   u32 quantity, u32 dropper guid, f32 spawn time, 4 x u32 presentation
//   hashes, bool created at run time, bool transient, u32 team, f32 the
//   game-mode rules' flag value for that team, bool flag at home, i32
//   collectible index, i32 collectible type, bool collectible always shown,
//   f32 highlight distance, f32 adversarial highlight distance (bools one
//   byte each)
//
//   client update (168, 76 bytes): the game physical object's 64 bytes
//   (ZT_Message_PhysicalObject_ClientUpdate), then at 64 the flag-at-home
//   byte (sent as 1 bit), at 68 the flag holder guid (32 bits), at 72 the
//   engine pickup object's state word (sent as 2 bits: hidden, dropped)
//
// Each Read refuses (false, the output unchanged) a payload shorter than its
// layout; the pouch contents refuse a count past 20 or past the bytes given.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"

#include <cstddef>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_NetMsg;
class ZT_ServerEntity_Pickup;

struct ZT_Pickup_PouchEntry
{
    unsigned int uItemHash = 0;
    float fValue = 0.0f;
    unsigned int uQuantity = 0;
};

struct ZT_Pickup_PouchContents
{
    static constexpr unsigned short kusMsgID = 0x8138;
    static constexpr unsigned int kuMaxEntries = 20;
    static constexpr unsigned int kuHeadBytes = 4;
    static constexpr unsigned int kuEntryBytes = 12;
    std::vector<ZT_Pickup_PouchEntry> axEntries; // in payload order

    // At most kuMaxEntries entries are written.
    void Write(std::vector<unsigned char>& raucOut) const;
    bool Read(void const* pData, unsigned int uBytes);
};

struct ZT_Pickup_ZeroQuantity
{
    static constexpr unsigned short kusMsgID = 0x8146;
    static constexpr unsigned int kuBytes = 8;
    unsigned int uReserved = 0;
    unsigned int uQuantity = 0;

    void Write(std::vector<unsigned char>& raucOut) const;
    bool Read(void const* pData, unsigned int uBytes);
};

// The pickup's own part of its create data.
struct ZT_Pickup_CreateData
{
    unsigned int uKind = 0;
    unsigned int uAmmoTypeHash = 0;
    unsigned int uItemTypeHash = 0;
    unsigned int uQuantity = 0;
    unsigned int uDropperGuid = 999;
    float fSpawnTime = 0.0f;
    unsigned int auPresentationHashes[4] = {0, 0, 0, 0};
    bool bCreatedAtRunTime = false;
    bool bTransient = false;
    unsigned int uTeam = 2;
    float fTeamFlagValue = 0.0f;
    bool bFlagAtHome = false;
    int iCollectibleIndex = -1;
    int iCollectibleType = -1;
    bool bCollectibleAlwaysShown = false;
    float fHighlightDistance = 30.0f;
    float fAdversarialHighlightDistance = 30.0f;

    void Write(Tolva_Chunk_Stream& rxStream) const;
    // False (this unchanged) when the stream ends before the last field.
    bool Read(Tolva_Chunk_Stream& rxStream);
};

struct ZT_Message_Pickup_ClientUpdate
{
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuFieldCount = 14;
    static constexpr unsigned int kuBytes = 76;

    ZT_Message_PhysicalObject_ClientUpdate xPhysicalObject;
    unsigned char ucFlagAtHome = 0;
    unsigned char aucPad[3] = {0, 0, 0};
    unsigned int uFlagHolderGuid = 999;
    unsigned int uPickupState = 0;

    void FillPickup(ZT_ServerEntity_Pickup const* pxPickup);
    // For message id 168 only: makes the replicated type (168, the class id
    // given, 14 fields, 76 bytes) and registers its fields; false otherwise.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    // The fields alone, on a type already made (false when one is refused).
    static bool RegisterFields(Tolva_NetMsg* pxType);
};
static_assert(sizeof(ZT_Message_Pickup_ClientUpdate) == ZT_Message_Pickup_ClientUpdate::kuBytes);
static_assert(offsetof(ZT_Message_Pickup_ClientUpdate, ucFlagAtHome) == 64);
static_assert(offsetof(ZT_Message_Pickup_ClientUpdate, uFlagHolderGuid) == 68);
static_assert(offsetof(ZT_Message_Pickup_ClientUpdate, uPickupState) == 72);
