// The equipment system's side of the network synchronisation: the outgoing
// sync record and the application of received item instances. The byte
// formats live in ZT_Equipment_SyncFormats.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <optional>

namespace ZT_Equipment_System_Sync_Local
{
// Item flag bits 3 to 5: the firing inputs.
constexpr unsigned char kucFiringInputFlags = 0x38;

// Builds one hand's fields for the outgoing record. An empty hand returns early with the defaults
// of HandFields, and an item that is no firearm, or a firearm without a type, returns before any
// rounds are read. bOnHand picks the form: the on hand sends two magazine counts, the off hand
// one.
static ZT_Equipment_Sync::HandFields HandOf(ZT_ActiveItem const* pxItem, ZT_ActiveItem const* pxCurrent, bool bOnHand)
{
    ZT_Equipment_Sync::HandFields x;
    // An empty on hand leaves with this flag still set. Once an item is held it is cleared below,
    // and only an on-hand firearm whose type has more than one magazine sets it again.
    x.m_bManyMagazines = bOnHand;
    if (!pxItem)
        return x;
    x.m_uTypeHash = pxItem->GetTypeID();
    x.m_bCurrent = pxItem == pxCurrent;
    x.m_iState = pxItem->GetState();
    x.m_uUsageMode = pxItem->CurrentUsageModeIndex();
    // One bit stands for the three firing inputs. Flags of 0x10 give 0x10 & 0x38 = 0x10, so true;
    // flags of 0x47 give 0, so false.
    x.m_bFiringInput = (pxItem->GetFlags() & kucFiringInputFlags) != 0;
    x.m_bManyMagazines = false;
    ZT_ActiveItem_Firearm const* pxFirearm = pxItem->GetFirearm();
    // A missing firearm and a firearm without a type both end as a null pxType, so the single test
    // below covers the two cases.
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    if (!pxType)
        return x;
    if (bOnHand)
    {
        x.m_auRounds[0] = pxFirearm->GetMagazineRounds(0);
        x.m_auRounds[1] = pxFirearm->GetMagazineRounds(1);
        x.m_bManyMagazines = pxType->m_uMagazineCount > 1;
    }
    else
        x.m_auRounds[0] = pxFirearm->GetMagazineRounds(-1);
    return x;
}

// Reduces an item to what ClassifyIncoming compares: whether something is held, its type and its
// state. An empty hand gives a value-initialised view, so the classifier never sees a null
// pointer.
static ZT_Equipment_Sync::HeldView ViewOf(ZT_ActiveItem const* pxItem)
{
    return pxItem ? ZT_Equipment_Sync::HeldView{true, pxItem->GetTypeID(), pxItem->GetState()} : ZT_Equipment_Sync::HeldView{};
}
} // namespace ZT_Equipment_System_Sync_Local

// Encodes both hands, the requested aiming state and the last used slot. With bIntoIncoming the
// result lands in m_xSyncIn, the record that ReadSyncUpdate decodes, so this system can then be
// driven by its own state; otherwise it goes to m_xSyncOut.
void ZT_Equipment_System::WriteSyncUpdate(bool bIntoIncoming)
{
    using namespace ZT_Equipment_System_Sync_Local;
    ZT_Equipment_Sync::SyncFields x;
    x.m_xOnHand = HandOf(m_pxOnHand, m_pxCurrent, true);
    x.m_xOffHand = HandOf(m_pxOffHand, m_pxCurrent, false);
    x.m_iAimingState = static_cast<int>(m_uRequestedAiming);
    x.m_uLastUsedSlot = m_uLastUsedSlot;
    ZT_Equipment_Sync::EncodeSyncRecord(x, bIntoIncoming ? m_xSyncIn : m_xSyncOut);
}

// Handles at most one instance per call, the one at the head of the incoming queue, so instances
// keep their order. The class found is left in m_uIncomingClass; INCOMING_WAIT is stored first so
// that an empty queue reads as waiting.
void ZT_Equipment_System::PreProcessInstances()
{
    using namespace ZT_Equipment_System_Sync_Local;
    m_uIncomingClass = ZT_Equipment_Sync::INCOMING_WAIT;
    ZT_ItemInstance* pxInstance = PeekIncomingInstance();
    if (!pxInstance)
        return;
    // This reference points into the instance, so it must not be read after the instance is
    // destroyed. The two request cases use it while the instance is still queued.
    ZT_ItemInstance::Message const& rxMessage = pxInstance->GetMessage();
    ZT_Equipment_Sync::IncomingView const xView{static_cast<unsigned int>(pxInstance->InstanceType()), rxMessage.m_uItemHash,
                                                rxMessage.m_iItemState, rxMessage.m_fTimestamp};
    bool const bInInventory = m_rxInventory.GetActiveItem(rxMessage.m_uItemHash, false) != nullptr;
    ZT_Equipment_Sync::IncomingClass const eClass = ZT_Equipment_Sync::ClassifyIncoming(
        xView, ViewOf(m_pxCurrent), ViewOf(m_pxOffHand), Tolva_Timers::GetServerAbsoluteTime(), bInInventory);
    m_uIncomingClass = eClass;
    switch (eClass)
    {
    // The instance stays in the queue here: the item is only asked to enter the state the instance
    // needs, and a later call classifies the same instance again. ClassifyIncoming must give this
    // class only when a current item exists, because the pointer is used directly; the off-hand
    // case has the same rule.
    case ZT_Equipment_Sync::INCOMING_CURRENT_REQUESTS: m_pxCurrent->ForceRequestState(rxMessage.m_iItemState); break;
    case ZT_Equipment_Sync::INCOMING_OFFHAND_REQUESTS: m_pxOffHand->ForceRequestState(rxMessage.m_iItemState); break;
    case ZT_Equipment_Sync::INCOMING_PROCESS:
        // From here this method owns the instance. It is processed first, then either handed to
        // the outgoing queue or destroyed. QueueOutgoingInstance runs only on the server and only
        // for an instance marked for relay; when it returns true the queue has taken the instance
        // over, so destroying it as well would leave a dangling entry.
        TakeIncomingInstance();
        pxInstance->Process();
        // The server relays a client's use to the other clients.
        if (!(m_bServer && (pxInstance->SyncType() & ZT_ItemInstance::SYNC_SERVER_RELAY) && QueueOutgoingInstance(pxInstance)))
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        break;
    case ZT_Equipment_Sync::INCOMING_STALE:
        // A stale instance is dropped without Process, so it has no effect here and is not
        // relayed. Removing it lets the next one reach the head.
        TakeIncomingInstance();
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        break;
    default: break;
    }
}

// Sends one batch from the outgoing queue and returns true only when a message has gone out. False
// means the queue was empty or no usable message could be made; the queued instances are then
// untouched, so calling again is enough to retry.
bool ZT_Equipment_System::SendInstanceMessages(bool bCompressed)
{
    using namespace ZT_Equipment_Sync;
    // apxSent is sized by the uncompressed limit, so kuMaxCompressed must not be raised above
    // kuMaxUncompressed without resizing that array.
    unsigned int const uLimit = bCompressed ? kuMaxCompressed : kuMaxUncompressed;
    // The batch is written from the queue's head and taken off only once a
    // message holds it: without one the instances wait for the next update.
    // Only the first uCount entries are filled and read.
    ZT_ItemInstance* apxSent[kuMaxUncompressed];
    unsigned int uCount = 0;
    for (; uCount < uLimit && uCount < m_xOutgoing.Size(); ++uCount)
        apxSent[uCount] = m_xOutgoing.At(uCount);
    if (!uCount)
        return false;
    // Guaranteed when anything but a bullet goes, or a rifle's bullet (category 2).
    bool bGuaranteed = false;
    for (unsigned int i = 0; i < uCount; ++i)
        bGuaranteed |= apxSent[i]->InstanceType() != ZT_INSTANCETYPE_BULLET || apxSent[i]->GetCategory() == 2;
    unsigned char aucBlock[kuUncompressedBytes];
    unsigned char const* pucData = aucBlock;
    unsigned int uBytes = 0;
    // The packer's buffer is made only for a compressed batch: an
    // uncompressed one is written straight into the block.
    std::optional<Tolva_BitPacker> oxPacker;
    if (bCompressed)
    {
        oxPacker.emplace(kuCompressedBytes);
        WriteCompressedBatch(*oxPacker, m_uIndex, apxSent, uCount);
        // pucData now points at the packer's own buffer. That is why oxPacker is declared outside
        // this branch: it has to live until the copy into the message below.
        pucData = oxPacker->GetResult(uBytes);
    }
    else
        WriteUncompressedBatch(aucBlock, uBytes, m_uIndex, apxSent, uCount);
    Tolva_Message* pxMessage =
        Tolva_Network::CreateMessage(bCompressed ? MSG_INSTANCES_COMPRESSED : MSG_INSTANCES_UNCOMPRESSED, uBytes, 0, nullptr);
    // A message without a data buffer counts as no message. It is given back here, before the
    // shared failure return, so that it does not leak.
    if (pxMessage && !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        pxMessage = nullptr;
    }
    if (!pxMessage)
        return false;
    std::memcpy(pxMessage->pData, pucData, uBytes);
    // The bytes are in the message now, so the instances can go. Pop removes the same uCount
    // entries that At read above, as nothing is pushed in between.
    for (unsigned int i = 0; i < uCount; ++i)
        ZT_ItemInstanceFactory::DestroyInstance(m_xOutgoing.Pop());
    // The server addresses the client entity target, a client addresses the owner's guid. In both
    // directions uEntityGuid names the owner.
    pxMessage->uTargetGuid = m_bServer ? static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY) : m_uOwnerGuid;
    pxMessage->uEntityGuid = m_uOwnerGuid;
    pxMessage->bGuaranteed = bGuaranteed;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

// Turns a received batch into queued instances for PreProcessInstances. The result tells whether
// the batch could be read whole; instances read before a break are still counted, bound and
// queued, so false does not mean that nothing was applied.
bool ZT_Equipment_System::ReceiveInstanceMessages(Tolva_Message const& rxMessage)
{
    using namespace ZT_Equipment_Sync;
    if (m_bMaster)
        return false; // the master never applies instance messages
    ZT_ItemInstance* apxRead[kuMaxUncompressed] = {};
    unsigned int uCount = 0;
    bool const bWhole = rxMessage.usMsgID == MSG_INSTANCES_COMPRESSED
                            ? ReadCompressedBatch(rxMessage.pData, rxMessage.uDataSize, apxRead, uCount)
                            : ReadUncompressedBatch(rxMessage.pData, rxMessage.uDataSize, apxRead, uCount);
    m_uInstancesReceived += uCount;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        ZT_ItemInstance* pxInstance = apxRead[i];
        // An instance that can be bound to an item takes its remaining data from that item now,
        // before it is queued. Without an item it is queued as it was read.
        if (ZT_ActiveItem* pxItem = BindQueuedInstance(*pxInstance))
            pxInstance->ReadFromActiveItem(*pxItem, false);
        // A successful Push hands the instance to the queue. When the queue refuses it, the
        // instance is processed at once and destroyed here: its effect is kept, but it runs ahead
        // of those still waiting.
        if (!m_xIncoming.Push(pxInstance))
        {
            pxInstance->Process();
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        }
    }
    return bWhole;
}

// Only the on-hand item can be an optical that sends; an empty hand or another kind of item gives
// false and no message.
bool ZT_Equipment_System::SendOpticalMessage()
{
    ZT_ActiveItem_Optical* pxOptical = m_pxOnHand ? m_pxOnHand->GetOptical() : nullptr;
    return pxOptical && pxOptical->SendSyncMessage();
}

bool ZT_Equipment_System::ReceiveOpticalMessage(Tolva_Message const& rxMessage)
{
    ZT_ActiveItem_Optical* pxOptical = m_pxOnHand ? m_pxOnHand->GetOptical() : nullptr;
    // The master refuses optical messages just as it refuses instance messages, and a copy with no
    // optical in hand has nothing to apply them to.
    if (m_bMaster || !pxOptical)
        return false;
    return rxMessage.usMsgID == ZT_Equipment_Sync::MSG_OPTICAL_UNCOMPRESSED ? pxOptical->ReceiveSyncMessageUncompressed(rxMessage)
                                                                             : pxOptical->ReceiveSyncMessageCompressed(rxMessage);
}

// Decodes the record only to test it and discards the fields. Thus m_xSyncIn is replaced only by a
// record that decodes, and ReadSyncUpdate decodes it again when it is applied.
bool ZT_Equipment_System::SetSyncDataIncoming(ZT_Equipment_SyncData const& rxData)
{
    ZT_Equipment_Sync::SyncFields xFields;
    if (!ZT_Equipment_Sync::DecodeSyncRecord(rxData, xFields))
        return false; // the last sound record stays
    m_xSyncIn = rxData;
    return true;
}

// Lays the on-hand half over a copy of the last accepted record, so the off hand keeps its earlier
// values. The merged record then passes the same decoding test; if it fails, m_xSyncIn is
// unchanged.
bool ZT_Equipment_System::SetSyncDataIncoming(ZT_Equipment_SyncData_OnhandOnly const& rxHalf)
{
    ZT_Equipment_SyncData xFull = m_xSyncIn;
    ZT_Equipment_Sync::AssignOnHand(xFull, rxHalf);
    return SetSyncDataIncoming(xFull);
}

namespace ZT_Equipment_System_Sync_Local
{
// The client master takes the server's count of a firearm's rounds once the
// item has settled in a state other than firing.
// The master holds another variant of the held item (a known active type of
// the same base type: other upgrades), which the inventory's change message
// is bringing: the copy keeps its item in hand rather than swapping.
static bool IsVariantOfHeld(unsigned int uTypeHash, ZT_ActiveItem const& rxHeld)
{
    ZT_ItemType const* const pxNamed = ZT_ItemTypeStore::GetItemType(uTypeHash);
    ZT_ItemType const* const pxHeld = rxHeld.GetItemType();
    // Both types must be known before they are compared. The base type alone decides, so two
    // hashes that differ only by upgrades count as the same weapon.
    return pxNamed && pxHeld && pxNamed->GetMetaType() == ZT_ITEMMETATYPE_ACTIVE && pxNamed->GetBaseTypeID() == pxHeld->GetBaseTypeID();
}

static void ConfirmAmmo(ZT_ActiveItem* pxItem, ZT_Equipment_Sync::HandFields const& rxHand, unsigned int uMagazines)
{
    ZT_ActiveItem_Firearm* pxFirearm = pxItem ? pxItem->GetFirearm() : nullptr;
    // The type must match too, or the counts of one weapon would be written into another while a
    // swap is under way. The negated comparison also turns away a time that is not a number.
    if (!pxFirearm || !pxFirearm->GetFirearmType() || pxItem->GetTypeID() != rxHand.m_uTypeHash ||
        pxItem->GetState() == ZT_ITEMSTATE_FIRE || !(pxItem->GetTimeInState() > ZT_Equipment_System::kfAmmoConfirmSeconds))
        return;
    // Callers pass 2 for the on hand and 1 for the off hand, the same counts of m_auRounds that
    // HandOf fills. A larger number would read rounds that were never written there.
    for (unsigned int u = 0; u < uMagazines; ++u)
        pxFirearm->SetMagazineRounds(static_cast<int>(u), rxHand.m_auRounds[u]);
}

// A held item follows its hand's fields.
static void FollowHand(ZT_ActiveItem& rxItem, ZT_Equipment_Sync::HandFields const& rxHand, bool bClientForm,
                       unsigned int uMagazines)
{
    rxItem.ForceRequestState(rxHand.m_iState);
    rxItem.ChangeUsageMode(rxHand.m_uUsageMode);
    // Set or cleared on each update, so the flag falls again as soon as the record no longer shows
    // a firing input.
    rxItem.SetFlag(ZT_ActiveItem::FLAG_INSTANT_MASTER, rxHand.m_bFiringInput);
    // Rounds are copied only in the client form. The server calls this with bClientForm false and
    // so keeps its own counts instead of taking those of a client's record.
    ZT_ActiveItem_Firearm* pxFirearm = bClientForm ? rxItem.GetFirearm() : nullptr;
    for (unsigned int u = 0; pxFirearm && u < uMagazines; ++u)
        pxFirearm->SetMagazineRounds(static_cast<int>(u), rxHand.m_auRounds[u]);
}
} // namespace ZT_Equipment_System_Sync_Local

// Applies m_xSyncIn according to role. A master on the server takes nothing, a master on a client
// only has its rounds confirmed, and a copy that is not master follows the record for hands,
// aiming and last slot. A record that does not decode changes nothing.
void ZT_Equipment_System::ReadSyncUpdate()
{
    using namespace ZT_Equipment_System_Sync_Local;
    if (m_bMaster && m_bServer)
        return;
    ZT_Equipment_Sync::SyncFields x;
    if (!ZT_Equipment_Sync::DecodeSyncRecord(m_xSyncIn, x))
        return;
    if (m_bMaster)
    {
        ConfirmAmmo(m_pxOnHand, x.m_xOnHand, 2);
        ConfirmAmmo(m_pxOffHand, x.m_xOffHand, 1);
        return;
    }
    unsigned int const uOnHand = x.m_xOnHand.m_uTypeHash;
    // An item the inventory does not hold is not requested; empty hands are requested instead. The
    // tests below still use the raw hash from the record, so a held item of another type is put
    // away even when the new one has not arrived.
    m_uRequestedOnHand = m_rxInventory.GetActiveItem(uOnHand, false) ? uOnHand : kuEmptyHands;
    m_uRequestedAiming = static_cast<unsigned int>(x.m_iAimingState);
    // Slots 0 to 2 and kuNoSlot are accepted. Any other value leaves the previous slot in place.
    if (x.m_uLastUsedSlot <= 2 || x.m_uLastUsedSlot == kuNoSlot)
        m_uLastUsedSlot = x.m_uLastUsedSlot;
    if (m_pxOnHand)
    {
        if (uOnHand == kuEmptyHands)
        {
            // An item already in its stow state is pushed straight to stowed. In any other state
            // BinkStowOnHand does the work.
            if (m_pxOnHand->GetState() == ZT_ITEMSTATE_STOW)
                m_pxOnHand->ForceRequestState(ZT_ITEMSTATE_STOWED);
            else
                BinkStowOnHand();
        }
        else if (uOnHand == m_pxOnHand->GetTypeID())
            FollowHand(*m_pxOnHand, x.m_xOnHand, !m_bServer, 2);
        else if (!m_bPlayer || !IsVariantOfHeld(uOnHand, *m_pxOnHand))
            m_pxOnHand->ForceRequestState(ZT_ITEMSTATE_STOWED); // lets the swap to the new type run
    }
    ReadOffHandSync(x.m_xOffHand);
}

// Off-hand part of ReadSyncUpdate, run after the on hand. Unlike the on hand, the requested type
// is taken without asking the inventory.
void ZT_Equipment_System::ReadOffHandSync(ZT_Equipment_Sync::HandFields const& rxHand)
{
    using namespace ZT_Equipment_System_Sync_Local;
    m_uRequestedOffHand = rxHand.m_uTypeHash;
    if (!m_pxOffHand)
        return;
    if (rxHand.m_uTypeHash == kuEmptyHands)
    {
        if (m_pxOffHand->GetState() == ZT_ITEMSTATE_STOW)
            m_pxOffHand->ForceRequestState(ZT_ITEMSTATE_STOWED);
        else
            BinkStowOffHand();
        return;
    }
    if (rxHand.m_uTypeHash == m_pxOffHand->GetTypeID())
        FollowHand(*m_pxOffHand, rxHand, !m_bServer, 1);
    else
    {
        // The wrong item is sent to stowed, and m_bOffHandMismatch records that hand and record
        // disagreed.
        m_pxOffHand->ForceRequestState(ZT_ITEMSTATE_STOWED);
        m_bOffHandMismatch = true;
    }
    // MakeOffHandCurrent is called only when the off hand is not current yet, and the mode moves
    // only if that worked. An update mode other than ONHAND is left alone.
    if (rxHand.m_bCurrent && m_pxOffHand && (m_pxCurrent == m_pxOffHand || MakeOffHandCurrent()) &&
        m_eUpdateMode == ZT_EQUIPMENTUPDATE_ONHAND)
        m_eUpdateMode = ZT_EQUIPMENTUPDATE_OFFHAND;
}

// Handles messages that carry no data. True means the id belongs here, even if there was no
// current item to act on; false tells the caller that nobody knows the id.
bool ZT_Equipment_System::HandleControlMessage(unsigned int uMessageId)
{
    switch (uMessageId)
    {
    case ZT_Equipment_Sync::MSG_STOW_CURRENT:
        if (m_pxCurrent)
            m_pxCurrent->ForceRequestState(ZT_ITEMSTATE_STOWED);
        return true;
    case ZT_Equipment_Sync::MSG_HOLD_CURRENT:
        if (m_pxCurrent)
            m_pxCurrent->ForceRequestState(ZT_ITEMSTATE_HOLD);
        return true;
    case ZT_Equipment_Sync::MSG_STOW_AT_ONCE: BinkStowCurrent(); return true;
    case ZT_Equipment_Sync::MSG_START_UPDATES:
        if (!m_bMaster)
            EnableUpdates();
        return true;
    default: return false;
    }
}

// Sorts messages by id. For instance, give-item, optical and drop messages true means only that
// the id was handled, not that the content was accepted; inventory messages return the inventory's
// own answer.
bool ZT_Equipment_System::HandleMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Equipment_Sync;
    unsigned int const uId = rxMessage.usMsgID;
    switch (uId)
    {
    case MSG_INSTANCES_UNCOMPRESSED:
    case MSG_INSTANCES_COMPRESSED: ReceiveInstanceMessages(rxMessage); return true;
    case MSG_INVENTORY_A:
    case MSG_INVENTORY_B:
    {
        // A changed item may show another percept: the client's layers follow.
        bool const bResult = m_rxInventory.HandleMessage(&rxMessage);
        UpdateActorAnimationProperties(false);
        return bResult;
    }
    case MSG_INVENTORY_C:
    case MSG_INVENTORY_D:
    case MSG_INVENTORY_E: return m_rxInventory.HandleMessage(&rxMessage);
    case MSG_GIVE_ITEM: ReceiveGiveItemMessage(rxMessage); return true;
    case MSG_OPTICAL_UNCOMPRESSED:
    case MSG_OPTICAL_COMPRESSED: ReceiveOpticalMessage(rxMessage); return true;
    case MSG_DROP_REQUEST: ReceiveDropRequest(rxMessage); return true;
    default: return HandleControlMessage(uId);
    }
}

void ZT_Equipment_System::ReceiveDropRequest(Tolva_Message const& rxMessage)
{
    constexpr unsigned int kuWords = 4;
    constexpr float kfDropSpeed = 1.0f;
    constexpr float kfDropSpin = 5.0f;
    if (!m_bServer)
    {
        // A client's request goes on to its owner's server half.
        Tolva_Network::Forward(&rxMessage, 0, GetOwnerGuid(), false, true);
        return;
    }
    // Four words of 4 bytes make 16; a longer message passes and its surplus is ignored.
    if (!rxMessage.pData || rxMessage.uDataSize < kuWords * sizeof(uint32_t))
    {
        Tolva_CommandConsole::Printf("Equipment: drop request of %u bytes refused (16 wanted)", rxMessage.uDataSize);
        return;
    }
    uint32_t auWords[kuWords];
    std::memcpy(auWords, rxMessage.pData, sizeof auWords);
    // Starts as +Z so that the drop has a defined direction before OwnerClientForward is given it.
    Tolva_Vector_3 xDirection(0.0f, 0.0f, 1.0f);
    Neighbours().OwnerClientForward(*this, xDirection);
    // Words 1-3: the type, the ammunition type and the quantity.
    m_rxInventory.DropPickup(auWords[1], auWords[3], auWords[2], xDirection, kfDropSpeed, kfDropSpin);
}

// Writes five words: index, type, quantity, flag and extra. ReceiveGiveItemMessage reads them by
// position, so the two must change together, and kuGiveItemBytes must cover all 20 bytes that are
// copied.
void ZT_Equipment_System::SendGiveItemMessage(unsigned int uTypeHash, unsigned int uQuantity, bool bFlag, unsigned int uExtra) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Equipment_Sync::MSG_GIVE_ITEM, ZT_Equipment_Sync::kuGiveItemBytes, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData || pxMessage->uDataSize < ZT_Equipment_Sync::kuGiveItemBytes)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned int const auWords[5] = {m_uIndex, uTypeHash, uQuantity, bFlag ? 1u : 0u, uExtra};
    std::memcpy(pxMessage->pData, auWords, sizeof auWords);
    m_rxInventory.SendMessage(pxMessage);
}

// The extra value is not taken from the message: the give adds with none.
void ZT_Equipment_System::ReceiveGiveItemMessage(Tolva_Message const& rxMessage)
{
    if (!rxMessage.pData || rxMessage.uDataSize < ZT_Equipment_Sync::kuGiveItemBytes)
    {
        Tolva_CommandConsole::Printf("Equipment %u: give-item message with %u bytes refused (%u needed)\n", m_uOwnerGuid,
                                     rxMessage.uDataSize, ZT_Equipment_Sync::kuGiveItemBytes);
        return;
    }
    unsigned int auWords[5] = {};
    std::memcpy(auWords, rxMessage.pData, sizeof auWords);
    // Byte 12 is the start of word 3, the flag. The sender writes it as a whole word of 0 or 1, so
    // on a little-endian machine this byte holds the value.
    unsigned char ucFlag = 0;
    std::memcpy(&ucFlag, static_cast<unsigned char const*>(rxMessage.pData) + 12, 1);
    DoGiveItem(auWords[1], auWords[2], ucFlag != 0, 0);
}

// Tells the owner to begin updating. There is no content to fill in; HandleControlMessage answers
// the id by calling EnableUpdates unless it is the master. It is sent guaranteed because nothing
// here repeats it.
void ZT_Equipment_System::SendStartUpdates() const
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(ZT_Equipment_Sync::MSG_START_UPDATES, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = m_uOwnerGuid;
    pxMessage->uEntityGuid = m_uOwnerGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
