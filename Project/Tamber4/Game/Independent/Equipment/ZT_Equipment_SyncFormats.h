#pragma once
// ZT_Equipment_SyncFormats: the byte formats of the equipment's network
// synchronisation, apart from any equipment system so each can be written,
// read and checked on its own:
// - the sync record's fields (EncodeSyncRecord / DecodeSyncRecord over the
//   four words of ZT_Equipment_SyncData; the reserved bits are left as they are),
// - the on-hand half (words 0 and 1) and its assignment over a full record,
// - the instance batches: compressed 0x8112 (a 1,024-byte bit stream: the
//   equipment index in 2 bits, the count in 8, then per instance its type as
//   a signed 8-bit field and its PackData; at most 16) and uncompressed
//   0x8111 (5,893 bytes: the index as a u32, the count as a byte, then per
//   instance its type as a u32 and its message block; at most 32),
// - the server's rule for which messages it takes only from the owning
//   player's machine.
//
//   ZT_ItemInstance* apxOut[ZT_Equipment_Sync::kuMaxCompressed];
//   unsigned n = 0;
//   if (ZT_Equipment_Sync::ReadCompressedBatch(pData, uBytes, apxOut, n)) ... // apxOut[0..n) are the caller's
//
// Readers refuse, with a console line: a payload too short for its header,
// a count past the form's limit or past the payload, an instance state
// outside 0 to 17, a non-finite time stamp, an unknown instance type (the rest
// of the batch cannot be decoded) and a sync record whose states are 18 to 31.
// Instances read before a fault are kept (the caller owns them); a refused
// instance goes back to the pool.
//
// Threads: any, on data one thread owns; the instance pool is lock-free.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"

class Tolva_BitPacker;
class ZT_ItemInstance;

// Words 0 and 1 of the sync record alone.
struct ZT_Equipment_SyncData_OnhandOnly
{
    unsigned int m_uOnHandHash = 0xC15510B7u;
    unsigned int m_uOnHandState = 0;

    ZT_Equipment_SyncData_OnhandOnly() = default;
    explicit ZT_Equipment_SyncData_OnhandOnly(ZT_Equipment_SyncData const& rxFull)
        : m_uOnHandHash(rxFull.m_uOnHandHash), m_uOnHandState(rxFull.m_uOnHandState)
    {
    }
    bool operator==(ZT_Equipment_SyncData_OnhandOnly const&) const = default;
};
static_assert(sizeof(ZT_Equipment_SyncData_OnhandOnly) == 8, "the on-hand half is two words");

namespace ZT_Equipment_Sync
{
inline constexpr unsigned int kuNoItemHash = 0xC15510B7u;
inline constexpr unsigned int kuMaxCompressed = 16;
inline constexpr unsigned int kuMaxUncompressed = 32;
inline constexpr unsigned int kuCompressedBytes = 1024;
inline constexpr unsigned int kuUncompressedBytes = 5893;
inline constexpr int kiHighestState = 17;
inline constexpr unsigned int kuDefaultLastSlot = 7;

// Message identifiers of the equipment system.
enum MessageId : unsigned int
{
    MSG_STOW_CURRENT = 0x8013,
    MSG_HOLD_CURRENT = 0x8014,
    MSG_GIVE_ITEM = 0x802B,
    MSG_INVENTORY_A = 0x8082,
    MSG_INVENTORY_B = 0x8156,
    MSG_INVENTORY_C = 0x80A9,
    MSG_INVENTORY_D = 0x80AB,
    MSG_INVENTORY_E = 0x8163,
    MSG_DROP_REQUEST = 0x80AA,
    MSG_STOW_AT_ONCE = 0x80DB,
    MSG_INSTANCES_UNCOMPRESSED = 0x8111,
    MSG_INSTANCES_COMPRESSED = 0x8112,
    MSG_OPTICAL_UNCOMPRESSED = 0x8113,
    MSG_OPTICAL_COMPRESSED = 0x8114,
    MSG_START_UPDATES = 0x8155,
};

// One hand's part of the record. The off-hand keeps 2 bits of usage mode
// and one magazine.
struct HandFields
{
    unsigned int m_uTypeHash = kuNoItemHash;
    bool m_bCurrent = false;
    int m_iState = 0;          // [Limits: 0 <= state <= 17]
    unsigned int m_uUsageMode = 0;
    bool m_bFiringInput = false;
    unsigned int m_auRounds[2] = {0, 0}; // [Limits: 0 <= rounds <= 255]
    bool m_bManyMagazines = true; // on-hand only: also set without an item
};

struct SyncFields
{
    HandFields m_xOnHand;
    HandFields m_xOffHand;
    int m_iAimingState = 0;                  // [Limits: 0 <= state <= 7]
    unsigned int m_uLastUsedSlot = kuDefaultLastSlot; // [Limits: 0 <= slot <= 7]
};

// Writes the fields into rxWords, leaving word 1 bit 31 and word 3 bits
// 20-31. Values past their field are cut to it.
void EncodeSyncRecord(SyncFields const& rxFields, ZT_Equipment_SyncData& rxWords);
// False, with a console line, when either hand's state is past 17; rxFields
// is then left as it was.
bool DecodeSyncRecord(ZT_Equipment_SyncData const& rxWords, SyncFields& rxFields);
// The default record: no items in either hand, last used slot 7.
ZT_Equipment_SyncData DefaultSyncRecord();
// Words 0 and 1 of rxFull become rxHalf's; words 2 and 3 stay.
void AssignOnHand(ZT_Equipment_SyncData& rxFull, ZT_Equipment_SyncData_OnhandOnly const& rxHalf);

// The raw size of a kind's message fields; 0 for a value that names no kind.
unsigned int GetInstanceDataSize(unsigned int uInstanceType);

// Packs the index and min(uCount, 16) instances into rxPacker (1,024 bytes);
// answers how many were packed (the caller destroys those and keeps the rest).
unsigned int WriteCompressedBatch(Tolva_BitPacker& rxPacker, unsigned int uIndex, ZT_ItemInstance* const* ppxInstances,
                                  unsigned int uCount);
// Writes the index and min(uCount, 32) instances into pucOut (5,893 bytes);
// ruBytes is the payload's length. Answers how many were written.
unsigned int WriteUncompressedBatch(unsigned char* pucOut, unsigned int& ruBytes, unsigned int uIndex,
                                    ZT_ItemInstance* const* ppxInstances, unsigned int uCount);
// Read a batch into apxOut (room for the form's limit). True when the whole
// batch read; false (a console line) when it was refused or cut, with the
// instances read before the fault in apxOut[0, ruCount).
bool ReadCompressedBatch(void const* pData, unsigned int uBytes, ZT_ItemInstance** apxOut, unsigned int& ruCount);
bool ReadUncompressedBatch(void const* pData, unsigned int uBytes, ZT_ItemInstance** apxOut, unsigned int& ruCount);

// What a non-master copy does with the oldest received instance this
// update: wait (0, no held item has its type; 1, the item takes it when it
// runs that state), ask the current item (2) or the off-hand item (3) to
// request its state, process it now (4: state 17, or an ammunition change
// past its time whose item type is still in the inventory), or drop it (5:
// more than 2.0 s old).
enum IncomingClass : unsigned int
{
    INCOMING_WAIT = 0,
    INCOMING_ITEM_TAKES = 1,
    INCOMING_CURRENT_REQUESTS = 2,
    INCOMING_OFFHAND_REQUESTS = 3,
    INCOMING_PROCESS = 4,
    INCOMING_STALE = 5,
};
inline constexpr float kfStaleSeconds = 2.0f;

struct HeldView
{
    bool m_bHeld = false;
    unsigned int m_uTypeHash = 0;
    int m_iState = 0;
};
struct IncomingView
{
    unsigned int m_uInstanceType = 0;
    unsigned int m_uItemHash = 0;
    int m_iState = 0;
    float m_fTimestamp = 0.0f;
};
IncomingClass ClassifyIncoming(IncomingView const& rxInstance, HeldView const& rxCurrent, HeldView const& rxOffHand,
                               float fServerTime, bool bItemTypeInInventory);

// One of the fifteen identifiers above (the system's messages).
bool IsEquipmentMessage(unsigned int uMessageId);

// The give-item message's payload: five words (equipment index, item type
// hash, quantity, the flag as a word of which the first byte is read, the
// extra value).
inline constexpr unsigned int kuGiveItemBytes = 20;

// The messages the server form acts on only when they come from the machine
// of the player who owns the equipment: give, inventory use and moves, drop,
// stow and hold requests, and the instance batches.
bool IsOwnerOnlyMessage(unsigned int uMessageId);
// True unless the server would act on an owner-only message sent by another
// machine (a console line then). A client copy answers true: it hears only
// the server.
bool AcceptFromMachine(unsigned int uMessageId, bool bServerForm, int iSenderMachine, int iOwnerMachine);
} // namespace ZT_Equipment_Sync
