#pragma once
// ZT_Equipment_Records: the equipment system's two persistent forms, apart
// from any system so each can be written, read and checked on its own:
// - the client-create data (a bit stream the server form writes for a new
//   client copy; version 7, whose version word the reader takes as sent),
// - the save record (chunk-stream fields, version 8; versions 0 to 7 read
//   with the defaults of the fields they lack, the update mode derived;
//   version 8 adds the requested aiming state, so a restored player aiming
//   through a scope still aims through it).
//
//   ZT_Equipment_Records::SaveRecord xRecord = FromSystem(...); // current state
//   Tolva_RecordReader xIn(rxStream);
//   if (ZT_Equipment_Records::ReadSaveRecord(xIn, xRecord)) ApplyToSystem(xRecord);
//
// Readers refuse, with a console line and the record left as it was: data
// cut short, a save record of a version above 8 (nothing read past the
// version word), a non-finite aim direction or projectile target, an
// update mode past 3 and an aiming state past 3. A field an older version lacks keeps the value the
// caller's record held, except those older versions give fixed values:
// last used slot 7 (versions 0 and 1), off-hand usage request 3 (before 5)
// and the derived update mode (before 7); an older record's aiming state
// is the caller's.
//
// Threads: any, on data one thread owns.

class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

namespace ZT_Equipment_Records
{
inline constexpr unsigned int kuVersion = 7;
inline constexpr unsigned int kuSaveVersion = 8;
inline constexpr unsigned int kuHighestAimingState = 3;
inline constexpr unsigned int kuNoItemHash = 0xC15510B7u;
inline constexpr unsigned int kuNoSlot = 7;
inline constexpr unsigned int kuNoOffHandUsage = 3;
inline constexpr unsigned int kuHighestUpdateMode = 3;

// Which items are in the hands (their type hashes) and which is current.
struct Hands
{
    bool m_bHasOnHand = false;
    unsigned int m_uOnHandType = 0;
    bool m_bHasOffHand = false;
    unsigned int m_uOffHandType = 0;
    bool m_bCurrentIsOnHand = false;
    bool m_bCurrentIsOffHand = false;
    bool operator==(Hands const&) const = default;
};

// The requested and swapping types of both hands, in stream order.
struct SwapTypes
{
    unsigned int m_uRequestedOnHand = 0;
    unsigned int m_uSwappingOnHand = 0;
    unsigned int m_uRequestedOffHand = 0;
    unsigned int m_uSwappingOffHand = 0;
    bool operator==(SwapTypes const&) const = default;
};

struct CreateData
{
    unsigned int m_uVersion = kuVersion;
    unsigned int m_uOwnerGuid = 0;
    bool m_bPlayer = false;
    bool m_bHasLayers = false;
    bool m_bDrawByAnimation = false;
    int m_iAimingState = 0;          // signed, 4 bits
    Hands m_xHands;
    unsigned int m_uEmptyHandsType = kuNoItemHash;
    unsigned int m_uLastCreatedEntity = 0;
    int m_iLastUsedSlot = kuNoSlot;  // signed, 5 bits
    SwapTypes m_xSwap;
    int m_iOffHandUsage = kuNoOffHandUsage; // signed, 3 bits
    bool operator==(CreateData const&) const = default;
};

struct SaveRecord
{
    unsigned int m_uVersion = kuSaveVersion;
    unsigned int m_uOwnerGuid = 0;
    bool m_bMaster = false;
    bool m_bServer = false;
    bool m_bPlayer = false;
    bool m_bHasLayers = false;
    bool m_bDrawByAnimation = false;
    Hands m_xHands;
    unsigned int m_uEmptyHandsType = kuNoItemHash;
    unsigned int m_uLastCreatedEntity = 0;
    unsigned int m_uLastUsedSlot = kuNoSlot;
    SwapTypes m_xSwap;
    unsigned int m_uOffHandUsage = kuNoOffHandUsage;
    float m_afAdjustedAim[3] = {0.0f, 0.0f, 0.0f};
    bool m_bProjectileTarget = false;
    float m_afProjectileTarget[3] = {0.0f, 0.0f, 0.0f};
    unsigned int m_uUpdateMode = 0;
    unsigned int m_uAimingState = 0;
    bool operator==(SaveRecord const&) const = default;
};

// Writes version 7 whatever rxData's version holds.
void WriteCreateData(Tolva_BitPacker& rxPacker, CreateData const& rxData);
bool ReadCreateData(Tolva_BitUnpacker& rxUnpacker, CreateData& rxData);

// Writes version 8 (legacy flag false) whatever rxRecord's version holds.
void WriteSaveRecord(Tolva_Chunk_Stream& rxStream, SaveRecord const& rxRecord);
bool ReadSaveRecord(Tolva_RecordReader& rxIn, SaveRecord& rxRecord);

// The update mode a record older than version 7 implies: 1 (swapping the
// on-hand) when a swapping on-hand type is set and no requested one, else 3
// the same for the off-hand, else 2 when the off-hand item is current, else 0.
unsigned int DeriveUpdateMode(SwapTypes const& rxSwap, bool bCurrentIsOffHand);
} // namespace ZT_Equipment_Records
