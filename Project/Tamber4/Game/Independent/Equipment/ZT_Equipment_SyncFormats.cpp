/*
 * Packs the equipment's state and its item instances into network words and batches, reads them
 * back, and decides what a received instance or message leads to. The sync record is plain bit
 * placement, with masks that keep the bits no field owns. Both batch readers follow one path:
 * check the header, check each entry's type through GetInstanceDataSize, take an instance from a
 * reservation or the pool, fill it, and let KeepIfSound hand it to the caller or back to the pool.
 * The functions keep no state between calls. The layouts are written out separately for writing
 * and reading, so a change to one side needs the same change on the other.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_Equipment_SyncFormats_Local
{
// The batch writer and reader share these three widths. Two bits hold an index of 0 to 3; the
// count's eight bits can say up to 255, far past the batch limit, which is why the reader checks
// it.
constexpr unsigned int kuIndexBits = 2;
constexpr unsigned int kuCountBits = 8;
constexpr unsigned int kuTypeBits = 8;
// The header of the uncompressed form: the index word and the count byte.
constexpr unsigned int kuUncompressedHeader = 5;
// The type word and the shortest block (a reload's or a medical use's).
constexpr unsigned int kuSmallestUncompressedEntry = 4 + 20;

constexpr unsigned int Field(unsigned int uWord, unsigned int uFirst, unsigned int uBits)
{
    // uBits must stay below 32, as a shift by the full word width is undefined. With uWord
    // 0xE0000, first bit 17 and 3 bits the answer is 7.
    return (uWord >> uFirst) & ((1u << uBits) - 1u);
}

static void SetField(unsigned int& ruWord, unsigned int uFirst, unsigned int uBits, unsigned int uValue)
{
    // The old field is cleared before the new value goes in; joining alone would mix the two. A
    // value too wide for the field is cut by the mask and cannot reach its neighbours.
    unsigned int const uMask = ((1u << uBits) - 1u) << uFirst;
    ruWord = (ruWord & ~uMask) | ((uValue << uFirst) & uMask);
}

// The value's low bits in their field of a word, the word's other bits clear.
constexpr unsigned int Place(unsigned int uFirst, unsigned int uBits, unsigned int uValue)
{
    // Masking after the shift cuts a value that is too large: 300 in eight bits becomes 44, and
    // the fields above it are untouched.
    return (uValue << uFirst) & (((1u << uBits) - 1u) << uFirst);
}
// The bits the record's fields take: all of the on-hand state word but bit
// 31, and bits 0-19 of the off-hand one.
constexpr unsigned int kuOnHandEncoded = 0x7FFFFFFFu;
// The widths encoded below add up to these masks: 1+5+4+1+8+8+1+3 is 31 bits for the on-hand word
// and 1+5+2+1+8+3 is 20 for the off-hand one. A new field must widen its mask too, or its old bits
// would be joined with the new ones.
constexpr unsigned int kuOffHandEncoded = 0x000FFFFFu;

// The instance's header values a reader may take from outside.
static bool IsSound(ZT_ItemInstance const& rxInstance)
{
    ZT_ItemInstance::Message const& rxMessage = rxInstance.GetMessage();
    // The finite test rejects infinities as well as values that are not numbers, and the state
    // test lets 0 and 17 themselves through.
    return std::isfinite(rxMessage.m_fTimestamp) && rxMessage.m_iItemState >= 0 &&
           rxMessage.m_iItemState <= ZT_Equipment_Sync::kiHighestState;
}

// A sound instance joins the batch; another goes back to the pool alone
// (its fields are framed whole, so the rest of the batch still reads).
static void KeepIfSound(ZT_ItemInstance* pxInstance, ZT_ItemInstance** apxOut, unsigned int& ruCount)
{
    // ruCount is both the number kept and the next free slot of apxOut. A refused instance takes
    // no slot, so a batch of 5 with one refused gives 4 instances without gaps, and the reader
    // still answers true.
    if (IsSound(*pxInstance))
    {
        apxOut[ruCount++] = pxInstance;
        return;
    }
    // The message is printed before the instance is destroyed, because the state is read from it.
    Tolva_CommandConsole::Printf("Equipment: instance refused: state %d or a non-finite time stamp\n",
                                 pxInstance->GetMessage().m_iItemState);
    ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
}

// The instance's block as the kind it is (uType, its own InstanceType), with
// no further virtual call; answers the block's length.
static unsigned int WriteKindBlock(ZT_ItemInstance const& rxInstance, unsigned int uType, unsigned char* pucOut)
{
    // These cases must match those of GetInstanceDataSize, whose length is answered for the block
    // written here. A type in neither writes nothing and answers 0.
    switch (uType)
    {
    case ZT_INSTANCETYPE_BULLET: rxInstance.WriteBlockOf<ZT_ItemInstance_Bullet>(pucOut); break;
    case ZT_INSTANCETYPE_PROJECTILE: rxInstance.WriteBlockOf<ZT_ItemInstance_Projectile>(pucOut); break;
    case ZT_INSTANCETYPE_RELOAD: rxInstance.WriteBlockOf<ZT_ItemInstance_Reload>(pucOut); break;
    case ZT_INSTANCETYPE_PLACEMENT: rxInstance.WriteBlockOf<ZT_ItemInstance_Placement>(pucOut); break;
    case ZT_INSTANCETYPE_HEALTH: rxInstance.WriteBlockOf<ZT_ItemInstance_Health>(pucOut); break;
    case ZT_INSTANCETYPE_SOUND: rxInstance.WriteBlockOf<ZT_ItemInstance_Sound>(pucOut); break;
    case ZT_INSTANCETYPE_AMMOCHANGE: rxInstance.WriteBlockOf<ZT_ItemInstance_AmmoChange>(pucOut); break;
    default: return 0;
    }
    return ZT_Equipment_Sync::GetInstanceDataSize(uType);
}

static bool RefuseBatch(char const* szForm, char const* szWhy, unsigned int uTaken)
{
    // Answers false in every case so that a reader can log and leave in one statement. uTaken
    // counts the instances kept so far, which can be fewer than the entries read.
    Tolva_CommandConsole::Printf("Equipment: %s instance batch refused after %u instances: %s\n", szForm, uTaken, szWhy);
    return false;
}
} // namespace ZT_Equipment_SyncFormats_Local

namespace ZT_Equipment_Sync
{
using namespace ZT_Equipment_SyncFormats_Local;

void EncodeSyncRecord(SyncFields const& rxFields, ZT_Equipment_SyncData& rxWords)
{
    // Example for the on-hand word: a current item in state 3 with 30 rounds in the first magazine
    // and all else zero gives 1 + (3 << 1) + (30 << 11), which is 0xF007.
    HandFields const& rxOn = rxFields.m_xOnHand;
    HandFields const& rxOff = rxFields.m_xOffHand;
    // The fields of a word do not overlap: each is placed on its own and the
    // lot joined into the word's other bits at once, not one after another.
    unsigned int const uOn = Place(0, 1, rxOn.m_bCurrent) | Place(1, 5, static_cast<unsigned int>(rxOn.m_iState)) |
                             Place(6, 4, rxOn.m_uUsageMode) | Place(10, 1, rxOn.m_bFiringInput) |
                             Place(11, 8, rxOn.m_auRounds[0]) | Place(19, 8, rxOn.m_auRounds[1]) |
                             Place(27, 1, rxOn.m_bManyMagazines) |
                             Place(28, 3, static_cast<unsigned int>(rxFields.m_iAimingState));
    // The off-hand word is narrower, so its fields sit elsewhere: the rounds start at bit 9, not
    // 11, and a usage mode of 5 is cut to 1. The second round count and the many-magazines flag of
    // this hand are not sent. State 3, current, 30 rounds and slot 7 give 0xE3C07.
    unsigned int const uOff = Place(0, 1, rxOff.m_bCurrent) | Place(1, 5, static_cast<unsigned int>(rxOff.m_iState)) |
                              Place(6, 2, rxOff.m_uUsageMode) | Place(8, 1, rxOff.m_bFiringInput) |
                              Place(9, 8, rxOff.m_auRounds[0]) | Place(17, 3, rxFields.m_uLastUsedSlot);
    // rxWords is input as well as output: the bits outside the masks are taken from its old state
    // words, so the caller must pass an initialised record.
    rxWords.SetWords(rxOn.m_uTypeHash, (rxWords.m_uOnHandState & ~kuOnHandEncoded) | uOn, rxOff.m_uTypeHash,
                     (rxWords.m_uOffHandState & ~kuOffHandEncoded) | uOff);
}

bool DecodeSyncRecord(ZT_Equipment_SyncData const& rxWords, SyncFields& rxFields)
{
    unsigned int const uOn = rxWords.m_uOnHandState;
    unsigned int const uOff = rxWords.m_uOffHandState;
    int const iOnState = static_cast<int>(Field(uOn, 1, 5));
    int const iOffState = static_cast<int>(Field(uOff, 1, 5));
    // Five bits can carry states up to 31, so the range is checked here, before any field is
    // filled.
    if (iOnState > kiHighestState || iOffState > kiHighestState)
    {
        Tolva_CommandConsole::Printf("Equipment: sync record refused: item states %d/%d (at most %d)\n", iOnState, iOffState,
                                     kiHighestState);
        return false;
    }
    // The fields are gathered in a local and assigned in one go at the end. What the words do not
    // carry, such as the off-hand's second round count, comes from the defaults of SyncFields.
    SyncFields x;
    x.m_xOnHand.m_uTypeHash = rxWords.m_uOnHandHash;
    x.m_xOnHand.m_bCurrent = Field(uOn, 0, 1) != 0;
    x.m_xOnHand.m_iState = iOnState;
    x.m_xOnHand.m_uUsageMode = Field(uOn, 6, 4);
    x.m_xOnHand.m_bFiringInput = Field(uOn, 10, 1) != 0;
    x.m_xOnHand.m_auRounds[0] = Field(uOn, 11, 8);
    x.m_xOnHand.m_auRounds[1] = Field(uOn, 19, 8);
    x.m_xOnHand.m_bManyMagazines = Field(uOn, 27, 1) != 0;
    x.m_iAimingState = static_cast<int>(Field(uOn, 28, 3));
    x.m_xOffHand.m_uTypeHash = rxWords.m_uOffHandHash;
    x.m_xOffHand.m_bCurrent = Field(uOff, 0, 1) != 0;
    x.m_xOffHand.m_iState = iOffState;
    x.m_xOffHand.m_uUsageMode = Field(uOff, 6, 2);
    x.m_xOffHand.m_bFiringInput = Field(uOff, 8, 1) != 0;
    x.m_xOffHand.m_auRounds[0] = Field(uOff, 9, 8);
    // The off-hand word has no bit for this and the field's default is true, so it has to be
    // cleared by hand.
    x.m_xOffHand.m_bManyMagazines = false;
    x.m_uLastUsedSlot = Field(uOff, 17, 3);
    rxFields = x;
    return true;
}

ZT_Equipment_SyncData DefaultSyncRecord()
{
    ZT_Equipment_SyncData x;
    // Both hashes need setting, since a new record holds zero there and zero is not the no-item
    // hash. The slot then makes the off-hand state word 0xE0000.
    x.m_uOnHandHash = kuNoItemHash;
    x.m_uOffHandHash = kuNoItemHash;
    SetField(x.m_uOffHandState, 17, 3, kuDefaultLastSlot);
    return x;
}

void AssignOnHand(ZT_Equipment_SyncData& rxFull, ZT_Equipment_SyncData_OnhandOnly const& rxHalf)
{
    // Hash and state are taken together, so the on-hand state always belongs to the item beside
    // it.
    rxFull.m_uOnHandHash = rxHalf.m_uOnHandHash;
    rxFull.m_uOnHandState = rxHalf.m_uOnHandState;
}

unsigned int GetInstanceDataSize(unsigned int uInstanceType)
{
    // Zero doubles as the test for an unknown kind in both readers, so a kind left out here is
    // refused on arrival. The uncompressed form also steps from entry to entry by these lengths.
    switch (uInstanceType)
    {
    case ZT_INSTANCETYPE_BULLET: return ZT_ItemInstance_Bullet::kuMessageLength;
    case ZT_INSTANCETYPE_PROJECTILE: return ZT_ItemInstance_Projectile::kuMessageLength;
    case ZT_INSTANCETYPE_RELOAD: return ZT_ItemInstance_Reload::kuMessageLength;
    case ZT_INSTANCETYPE_PLACEMENT: return ZT_ItemInstance_Placement::kuMessageLength;
    case ZT_INSTANCETYPE_HEALTH: return ZT_ItemInstance_Health::kuMessageLength;
    case ZT_INSTANCETYPE_SOUND: return ZT_ItemInstance_Sound::kuMessageLength;
    case ZT_INSTANCETYPE_AMMOCHANGE: return ZT_ItemInstance_AmmoChange::kuMessageLength;
    default: return 0;
    }
}

unsigned int WriteCompressedBatch(Tolva_BitPacker& rxPacker, unsigned int uIndex, ZT_ItemInstance* const* ppxInstances,
                                  unsigned int uCount)
{
    // The cut is made before the count is packed, so the header agrees with the entries that
    // follow. With 20 instances, 16 are packed and 16 is answered, leaving the last 4 to the
    // caller.
    unsigned int const uSent = uCount < kuMaxCompressed ? uCount : kuMaxCompressed;
    rxPacker.Pack(uIndex, kuIndexBits);
    rxPacker.Pack(uSent, kuCountBits);
    for (unsigned int i = 0; i < uSent; ++i)
    {
        // The type goes ahead of the data because the reader must create the right kind of
        // instance before it can unpack anything into it.
        ZT_Compression::PackIntBits(rxPacker, static_cast<int>(ppxInstances[i]->InstanceType()), kuTypeBits);
        ppxInstances[i]->PackData(rxPacker);
    }
    return uSent;
}

unsigned int WriteUncompressedBatch(unsigned char* pucOut, unsigned int& ruBytes, unsigned int uIndex,
                                    ZT_ItemInstance* const* ppxInstances, unsigned int uCount)
{
    unsigned int const uSent = uCount < kuMaxUncompressed ? uCount : kuMaxUncompressed;
    std::memcpy(pucOut, &uIndex, 4);
    pucOut[4] = static_cast<unsigned char>(uSent);
    unsigned int uAt = kuUncompressedHeader;
    for (unsigned int i = 0; i < uSent; ++i)
    {
        unsigned int const uType = ppxInstances[i]->InstanceType();
        // Entries start at byte 5 and are not aligned, hence the memcpy instead of a store through
        // a word pointer. A first entry with a 20-byte block ends at 5 + 4 + 20, so the next type
        // goes to byte 29.
        std::memcpy(pucOut + uAt, &uType, 4);
        uAt += 4 + WriteKindBlock(*ppxInstances[i], uType, pucOut + uAt + 4);
    }
    ruBytes = uAt;
    return uSent;
}

bool ReadCompressedBatch(void const* pData, unsigned int uBytes, ZT_ItemInstance** apxOut, unsigned int& ruCount)
{
    // Cleared before any check, so that a refusal at the header also leaves the caller a valid
    // count.
    ruCount = 0;
    Tolva_BitUnpacker xIn(pData, uBytes);
    xIn.Unpack(kuIndexBits); // not compared: the owner entity routes the batch
    unsigned int const uCount = xIn.Unpack(kuCountBits);
    // One test after both header reads is enough, as neither value has been relied on before it.
    if (xIn.HasOverrun())
        return RefuseBatch("compressed", "the payload is shorter than its header", 0);
    // This protects apxOut, which has room for 16 pointers, from a count of up to 255.
    if (uCount > kuMaxCompressed)
        return RefuseBatch("compressed", "the count is past 16", 0);
    // Room for the whole batch in one go; without it each instance on its own.
    ZT_ItemInstanceReservation xRoom;
    xRoom.Reserve(uCount);
    for (unsigned int i = 0; i < uCount; ++i)
    {
        int iType = 0;
        if (!ZT_Compression::UnpackIntBits(xIn, iType, kuTypeBits))
            return RefuseBatch("compressed", "the count is past the payload", ruCount);
        // The type is a signed field: -1 turns into 4294967295 here, matches no kind and is
        // refused. The size itself is not needed in this form, only whether it is zero.
        if (GetInstanceDataSize(static_cast<unsigned int>(iType)) == 0)
            return RefuseBatch("compressed", "an unknown instance type", ruCount);
        unsigned int const uType = static_cast<unsigned int>(iType);
        ZT_ItemInstance* pxInstance = xRoom.Create(uType);
        if (!pxInstance)
            pxInstance = ZT_ItemInstanceFactory::CreateInstance(uType);
        if (!pxInstance)
            return RefuseBatch("compressed", "the instance pool is empty", ruCount);
        if (!pxInstance->UnpackData(xIn))
        {
            // The half-filled instance is not in apxOut yet, so the caller would never learn of
            // it; it has to go back to the pool here.
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
            return RefuseBatch("compressed", "the count is past the payload", ruCount);
        }
        KeepIfSound(pxInstance, apxOut, ruCount);
    }
    return true;
}

bool ReadUncompressedBatch(void const* pData, unsigned int uBytes, ZT_ItemInstance** apxOut, unsigned int& ruCount)
{
    ruCount = 0;
    unsigned char const* pucIn = static_cast<unsigned char const*>(pData);
    // Must come before the count byte is read and before the header length is subtracted from
    // uBytes below, which would wrap round for a shorter payload.
    if (uBytes < kuUncompressedHeader)
        return RefuseBatch("uncompressed", "the payload is shorter than its header", 0);
    unsigned int const uCount = pucIn[4];
    if (uCount > kuMaxUncompressed)
        return RefuseBatch("uncompressed", "the count is past 32", 0);
    // Room in one go for as many as the payload can hold (the smallest
    // entry is 24 bytes); without it, or past it, each instance on its own.
    ZT_ItemInstanceReservation xRoom;
    // The claimed count alone does not set the size of the reservation: a 53-byte payload claiming
    // 32 instances reserves (53 - 5) / 24, which is 2.
    xRoom.Reserve(std::min(uCount, (uBytes - kuUncompressedHeader) / kuSmallestUncompressedEntry));
    unsigned int uAt = kuUncompressedHeader;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        unsigned int uType = 0;
        // uAt never passes uBytes, because each entry is checked in full before uAt moves on, so
        // this unsigned subtraction cannot wrap.
        if (uBytes - uAt < 4)
            return RefuseBatch("uncompressed", "the count is past the payload", ruCount);
        std::memcpy(&uType, pucIn + uAt, 4);
        unsigned int const uSize = GetInstanceDataSize(uType);
        if (uSize == 0)
            return RefuseBatch("uncompressed", "an unknown instance type", ruCount);
        // The check above has shown that the 4 type bytes are there, so taking them off cannot
        // wrap. The block must be known to fit before it is read below.
        if (uBytes - uAt - 4 < uSize)
            return RefuseBatch("uncompressed", "the count is past the payload", ruCount);
        // A new instance: its local fields are already unset.
        ZT_ItemInstance* pxInstance = xRoom.CreateFromBlock(uType, pucIn + uAt + 4);
        // The reservation creates and fills an instance in one call; one taken singly from the
        // pool still has to read its block.
        if (!pxInstance && (pxInstance = ZT_ItemInstanceFactory::CreateInstance(uType)) != nullptr)
            pxInstance->ReadBlock(pucIn + uAt + 4);
        if (!pxInstance)
            return RefuseBatch("uncompressed", "the instance pool is empty", ruCount);
        // The step uses the kind's length whatever KeepIfSound decides, so the next entry is found
        // even after a refused instance.
        uAt += 4 + uSize;
        KeepIfSound(pxInstance, apxOut, ruCount);
    }
    // The count alone ends the loop; bytes after the last counted entry are not looked at.
    return true;
}

IncomingClass ClassifyIncoming(IncomingView const& rxInstance, HeldView const& rxCurrent, HeldView const& rxOffHand,
                               float fServerTime, bool bItemTypeInInventory)
{
    // Waiting is the answer that stands when neither hand holds the instance's item type and its
    // time has not run out.
    IncomingClass eClass = INCOMING_WAIT;
    bool const bNoState = rxInstance.m_iState == ZT_ItemInstance::kiNoStateCarried;
    // The current item is asked first, so when both hands hold the same type the instance goes to
    // the current one. An instance that carries no state has none to wait for or request and is
    // processed at once.
    if (rxCurrent.m_bHeld && rxCurrent.m_uTypeHash == rxInstance.m_uItemHash)
        eClass = bNoState ? INCOMING_PROCESS
                 : rxInstance.m_iState == rxCurrent.m_iState ? INCOMING_ITEM_TAKES
                                                              : INCOMING_CURRENT_REQUESTS;
    else if (rxOffHand.m_bHeld && rxOffHand.m_uTypeHash == rxInstance.m_uItemHash)
        eClass = bNoState ? INCOMING_PROCESS
                 : rxInstance.m_iState == rxOffHand.m_iState ? INCOMING_ITEM_TAKES
                                                              : INCOMING_OFFHAND_REQUESTS;
    // A time stamp that is not a number counts as stale, never as waiting for ever.
    if (!(rxInstance.m_fTimestamp + kfStaleSeconds >= fServerTime))
        eClass = rxInstance.m_uInstanceType == ZT_INSTANCETYPE_AMMOCHANGE && bItemTypeInInventory ? INCOMING_PROCESS
                                                                                                  : INCOMING_STALE;
    // The age test comes last and overrides a match with either hand. A stamp of 10.0 still counts
    // at server time 12.0, but at 12.5 the instance is dropped even if the current item runs its
    // state, unless it is an ammunition change for a type in the inventory.
    return eClass;
}

bool IsEquipmentMessage(unsigned int uMessageId)
{
    // The identifiers are scattered among other values, so they are listed one by one and not
    // tested as a range; a new one must be added here as well as to the enumeration.
    switch (uMessageId)
    {
    case MSG_STOW_CURRENT:
    case MSG_HOLD_CURRENT:
    case MSG_GIVE_ITEM:
    case MSG_INVENTORY_A:
    case MSG_INVENTORY_B:
    case MSG_INVENTORY_C:
    case MSG_INVENTORY_D:
    case MSG_INVENTORY_E:
    case MSG_DROP_REQUEST:
    case MSG_STOW_AT_ONCE:
    case MSG_INSTANCES_UNCOMPRESSED:
    case MSG_INSTANCES_COMPRESSED:
    case MSG_OPTICAL_UNCOMPRESSED:
    case MSG_OPTICAL_COMPRESSED:
    case MSG_START_UPDATES: return true;
    default: return false;
    }
}

bool IsOwnerOnlyMessage(unsigned int uMessageId)
{
    // AcceptFromMachine compares sender and owner only for the identifiers listed here, so a new
    // request that belongs to the owner alone has to be added.
    switch (uMessageId)
    {
    case MSG_GIVE_ITEM:
    case MSG_INVENTORY_D:
    case MSG_INVENTORY_C:
    case MSG_DROP_REQUEST:
    case MSG_STOW_CURRENT:
    case MSG_HOLD_CURRENT:
    case MSG_STOW_AT_ONCE:
    case MSG_INSTANCES_UNCOMPRESSED:
    case MSG_INSTANCES_COMPRESSED: return true;
    default: return false;
    }
}

bool AcceptFromMachine(unsigned int uMessageId, bool bServerForm, int iSenderMachine, int iOwnerMachine)
{
    // The sender matters only to the server form and only for owner-only messages; all else is
    // accepted without a look at the machines.
    if (!bServerForm || !IsOwnerOnlyMessage(uMessageId))
        return true;
    // A negative owner machine matches no sender, not even an equal negative one: with both at -1
    // the message is refused.
    if (iOwnerMachine >= 0 && iSenderMachine == iOwnerMachine)
        return true;
    Tolva_CommandConsole::Printf("Equipment: message 0x%04x refused: sent by machine %d, the owner plays on machine %d\n",
                                 uMessageId, iSenderMachine, iOwnerMachine);
    return false;
}
} // namespace ZT_Equipment_Sync
