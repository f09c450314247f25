// ZT_Inventory: the client and server forms of adding, removing and
// changing items, the four inventory messages, and damage to carried items.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace ZT_Inventory_Messages_Local
{
namespace
{
// Byte offsets of the add, remove and quantity sync payloads.
constexpr unsigned int kuAtUser = 0, kuAtType = 4, kuAtQuantity = 8, kuAtDrop = 12, kuAtDirection = 16, kuAtSpeed = 28,
                       kuAtExtra = 32, kuAtKeep = 36;
// Applied to quantities as they are read from a message, so 65541 (0x10005) arrives as 5.
constexpr unsigned int kuQuantityMask = 0xFFFFu;
// The blast delay's weight: the delay is min(1, distance^2 r).
constexpr float kfBlastDelayWeight = 100.0f;
// A clothing item's marker axis must face the hit at least this much.
constexpr float kfClothingFacing = -0.175f;

// Copies the bytes of T to an offset that need not be aligned for it. The type of the argument
// sets the width written, so callers cast enums and flags to the exact type that Get reads back.
// The caller must have made sure that the payload is long enough.
template <class T>
void Put(unsigned char* puc, unsigned int uAt, T xValue)
{
    std::memcpy(puc + uAt, &xValue, sizeof(T));
}

// The counterpart of Put, with the same duty on the caller: check the payload's length before the
// first Get.
template <class T>
T Get(unsigned char const* puc, unsigned int uAt)
{
    T xValue{};
    std::memcpy(&xValue, puc + uAt, sizeof(T));
    return xValue;
}

unsigned char* PayloadOf(Tolva_Message* pxMessage)
{
    return static_cast<unsigned char*>(pxMessage->pData);
}

// Creates a message with a zeroed payload of the size (null without one).
Tolva_Message* Create(unsigned short usID, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usID, uSize, 0, nullptr);
    if (!pxMessage)
        return nullptr;
    // A message whose payload is absent or too small is destroyed here, so callers see either a
    // usable message or null and have nothing to release.
    if (!pxMessage->pData || pxMessage->uDataSize < uSize)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return nullptr;
    }
    // Fields that a sender leaves unwritten therefore reach the receiver as 0; an add message, for
    // instance, carries no direction or speed.
    std::memset(pxMessage->pData, 0, uSize);
    return pxMessage;
}

void Refuse(unsigned int uOwner, Tolva_Message const* pxMessage, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Inventory of %u: message %04x of %u bytes from %u refused: %s", uOwner,
                                 static_cast<unsigned int>(pxMessage->usMsgID), pxMessage->uDataSize, pxMessage->uEntityGuid, szWhy);
}

// The payload when it holds the layout's bytes and comes from the owner's
// side; null (refused with a console line) otherwise.
unsigned char const* CheckedPayload(unsigned int uOwner, Tolva_Message const* pxMessage, unsigned int uBytes, bool bFromOwnSide)
{
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    // The length is tested before the handlers read a single field. The comma expression prints
    // the refusal and then yields null.
    if (!puc || pxMessage->uDataSize < uBytes)
        return Refuse(uOwner, pxMessage, "payload too short"), nullptr;
    if (!bFromOwnSide)
        return Refuse(uOwner, pxMessage, "not sent from the owner's side"), nullptr;
    return puc;
}
} // namespace
} // namespace ZT_Inventory_Messages_Local

// ---------------------------------------------------------------------------
// Client and server forms

unsigned int ZT_Inventory::AddItem(unsigned int uType, unsigned int uQuantity, bool bReplaceUnique, ZT_EINVENTORY_DROPTYPE eDrop,
                                   unsigned int uUserValue, unsigned int uExtraValue, bool bIgnoreLimit, bool bSend,
                                   float fQuantityScale)
{
    // The server changes its inventory at once and returns what DoAddItem reports. A client only
    // asks: its own entries are not touched here, and its return value is the amount requested,
    // not an amount confirmed by the server.
    if (HasFlag(FLAG_SERVER))
        return DoAddItem(uType, uQuantity, bReplaceUnique, eDrop, uUserValue, uExtraValue, false, fQuantityScale, bSend);
    if (!bIgnoreLimit)
    {
        // With 20 addable, a request for 50 is sent and returned as 20. With bIgnoreLimit the full
        // 50 goes out.
        unsigned int const uAddable = GetItemMaxAddableQuantity(uType);
        uQuantity = uQuantity < uAddable ? uQuantity : uAddable;
    }
    SendAddItemMessage(uType, uQuantity, eDrop, uUserValue, uExtraValue);
    return uQuantity;
}

unsigned int ZT_Inventory::RemoveItem(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                      unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection,
                                      float fSpeed, bool bPlaySound, bool bSend)
{
    // Same split as in AddItem. The client's message has no place for bPlaySound and leaves the
    // extra value at 0; the receiver passes the removed quantity as the extra value instead.
    if (HasFlag(FLAG_SERVER))
        return DoRemoveItem(bKeepEntry, uType, uQuantity, eDrop, uUserValue, uExtraValue, xDirection, fSpeed, bPlaySound, bSend);
    // Limits the request to what this side holds: with 12 held, asking for 50 sends and returns
    // 12.
    unsigned int const uHeld = GetItemQuantity(uType);
    uQuantity = uQuantity < uHeld ? uQuantity : uHeld;
    SendRemoveItemMessage(bKeepEntry, uType, uQuantity, eDrop, uUserValue, xDirection, fSpeed);
    return uQuantity;
}

void ZT_Inventory::ChangeItem(unsigned int uOldBaseType, unsigned int uNewType, unsigned int uExtraValue)
{
    if (HasFlag(FLAG_SERVER))
        DoChangeItem(uOldBaseType, uNewType, uExtraValue);
    else
        SendChangeItemMessage(uOldBaseType, uNewType, uExtraValue);
}

// Switches an entry to another type of the same base, in place. The entry is found by the base
// type, not by its current type, so a second switch must name the same base again. False means
// that nothing changed and nothing was sent, which includes a switch to the type it already has.
bool ZT_Inventory::DoChangeItem(unsigned int uOldBaseType, unsigned int uNewType, unsigned int uExtraValue)
{
    InventoryEntry const* pxEntry = FindBaseItemEntry(uOldBaseType);
    ZT_ItemType const* pxNew = ZT_ItemTypeStore::GetItemType(uNewType);
    if (!pxEntry || !pxNew || pxNew->GetBaseTypeID() != uOldBaseType || pxEntry->m_pxItem->GetTypeID() == uNewType)
        return false;
    ZT_Inventory_Item& rxItem = *pxEntry->m_pxItem;
    ZT_ItemType const* pxOld = rxItem.GetItemType();
    // The base entry switches only between types of the same components.
    if (!pxOld || pxOld->GetComponents() != pxNew->GetComponents())
        return false;
    // Changed before the message goes out, so clients hear only of switches that passed the
    // checks. A client that applies a received change sends nothing on, which keeps the message
    // from bouncing between the two sides.
    rxItem.ChangeType(pxNew);
    if (HasFlag(FLAG_SERVER))
        SendChangeItemMessage(uOldBaseType, uNewType, uExtraValue);
    return true;
}

// Takes uQuantity as the total to reach, not as an amount to add, and returns the signed change.
// With 30 held, a target of 45 asks DoAddItem for 15 and returns what it added; a target of 10
// asks DoRemoveItem for 20 and returns the removed amount negated.
int ZT_Inventory::DoChangeItemQuantity(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                       unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection,
                                       float fSpeed, bool bSend)
{
    unsigned int const uHeld = GetItemQuantity(uType);
    if (uQuantity > uHeld)
        return static_cast<int>(DoAddItem(uType, uQuantity - uHeld, true, eDrop, uUserValue, uExtraValue, false, 0.0f, bSend));
    // The difference is unsigned, so it is taken only after this test has shown it to be positive.
    // It also goes along as the extra value of the removal.
    if (uQuantity < uHeld)
        return -static_cast<int>(
            DoRemoveItem(bKeepEntry, uType, uHeld - uQuantity, eDrop, uUserValue, uHeld - uQuantity, xDirection, fSpeed, false, bSend));
    return 0;
}

// ---------------------------------------------------------------------------
// Sending

void ZT_Inventory::SendMessage(Tolva_Message* pxMessage) const
{
    // Accepts null, and takes the message over in any case: it is either destroyed here or handed
    // to Transmit, so callers must not touch it afterwards.
    if (!pxMessage)
        return;
    // An inventory that is not yet initialised stays silent, so filling it during setup sends no
    // messages.
    if (!HasFlag(FLAG_INITIALISED))
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    pxMessage->bGuaranteed = true;
    // The server addresses the client entities, while a client addresses the owner's guid. The
    // sender guid is the owner's in both directions, and IsFromOwnSide relies on that when the
    // server receives.
    pxMessage->uTargetGuid = HasFlag(FLAG_SERVER) ? static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY) : m_uOwnerGuid;
    pxMessage->uEntityGuid = m_uOwnerGuid;
    Neighbours().Transmit(pxMessage);
}

void ZT_Inventory_Neighbours::Transmit(Tolva_Message* pxMessage) const
{
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_Inventory::SendAddItemMessage(unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                      unsigned int uUserValue, unsigned int uExtraValue) const
{
    using namespace ZT_Inventory_Messages_Local;
    Tolva_Message* const pxMessage = Create(kusMsgAddItem, kuItemMessageBytes);
    if (!pxMessage)
        return;
    unsigned char* const puc = PayloadOf(pxMessage);
    Put(puc, kuAtUser, uUserValue);
    Put(puc, kuAtType, uType);
    Put(puc, kuAtQuantity, uQuantity);
    // Written as a plain int because the receiver reads an int and tests its range before casting
    // back to the enum.
    Put(puc, kuAtDrop, static_cast<int>(eDrop));
    Put(puc, kuAtExtra, uExtraValue);
    SendMessage(pxMessage);
}

namespace ZT_Inventory_Messages_Local
{
namespace
{
// Shared by the remove and the quantity sync messages, which differ only in the extra value: this
// function leaves it alone and the sync sender writes it afterwards. The direction takes three
// floats at offsets 16, 20 and 24, and the keep flag is a single byte.
void FillRemoveLayout(unsigned char* puc, bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                      unsigned int uUserValue, Tolva_Vector_3 const& xDirection, float fSpeed)
{
    Put(puc, kuAtUser, uUserValue);
    Put(puc, kuAtType, uType);
    Put(puc, kuAtQuantity, uQuantity);
    Put(puc, kuAtDrop, static_cast<int>(eDrop));
    Put(puc, kuAtDirection, xDirection.x);
    Put(puc, kuAtDirection + 4, xDirection.y);
    Put(puc, kuAtDirection + 8, xDirection.z);
    Put(puc, kuAtSpeed, fSpeed);
    Put(puc, kuAtKeep, static_cast<unsigned char>(bKeepEntry ? 1 : 0));
}
} // namespace
} // namespace ZT_Inventory_Messages_Local

void ZT_Inventory::SendRemoveItemMessage(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                         unsigned int uUserValue, Tolva_Vector_3 const& xDirection, float fSpeed) const
{
    using namespace ZT_Inventory_Messages_Local;
    Tolva_Message* const pxMessage = Create(kusMsgRemoveItem, kuItemMessageBytes);
    if (!pxMessage)
        return;
    FillRemoveLayout(PayloadOf(pxMessage), bKeepEntry, uType, uQuantity, eDrop, uUserValue, xDirection, fSpeed);
    SendMessage(pxMessage);
}

// uQuantity is the total the receiver should end up with. A receiver that already holds that total
// changes nothing, so repeating the message does not add or remove twice.
void ZT_Inventory::SendSyncQuantityMessage(bool bKeepEntry, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE eDrop,
                                           unsigned int uUserValue, unsigned int uExtraValue, Tolva_Vector_3 const& xDirection,
                                           float fSpeed) const
{
    using namespace ZT_Inventory_Messages_Local;
    Tolva_Message* const pxMessage = Create(kusMsgSyncQuantity, kuItemMessageBytes);
    if (!pxMessage)
        return;
    FillRemoveLayout(PayloadOf(pxMessage), bKeepEntry, uType, uQuantity, eDrop, uUserValue, xDirection, fSpeed);
    Put(PayloadOf(pxMessage), kuAtExtra, uExtraValue);
    SendMessage(pxMessage);
}

// Uses a shorter layout of its own: extra value at 0, base type at 4, new type at 8.
// HandleChangeMessage reads the same three offsets, so the two must change together.
void ZT_Inventory::SendChangeItemMessage(unsigned int uOldBaseType, unsigned int uNewType, unsigned int uExtraValue) const
{
    using namespace ZT_Inventory_Messages_Local;
    Tolva_Message* const pxMessage = Create(kusMsgChangeItem, kuChangeMessageBytes);
    if (!pxMessage)
        return;
    unsigned char* const puc = PayloadOf(pxMessage);
    Put(puc, 0, uExtraValue);
    Put(puc, 4, uOldBaseType);
    Put(puc, 8, uNewType);
    SendMessage(pxMessage);
}

// A sync with no drop, no user or extra value, and a fixed direction at speed 0, for when only the
// total matters.
void ZT_Inventory_Neighbours::SendQuantitySync(ZT_Inventory const& rxInventory, unsigned int uType, unsigned int uQuantity) const
{
    rxInventory.SendSyncQuantityMessage(false, uType, uQuantity, ZT_INVENTORY_DROP_NONE, 0, 0, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.0f);
}

// ---------------------------------------------------------------------------
// Receiving

int ZT_Inventory_Neighbours::GetOwnerMachine(ZT_Inventory const& rxInventory) const
{
    // An owner without player info, or whose player has no known machine, counts as belonging to
    // this machine. Owner-only messages for such an object are then checked against the local
    // machine.
    unsigned int const uPlayerInfo = GetPlayerInfoGuid(rxInventory);
    if (uPlayerInfo == 0 || uPlayerInfo == ZT_EntityDamage::kuNoGuid)
        return Tolva_Message::kiThisMachine;
    int const iMachine = Tolva_Network::GetMachineForPlayer(uPlayerInfo, true);
    return iMachine >= 0 ? iMachine : Tolva_Message::kiThisMachine;
}

// The 0 on a client is only a filler: AcceptsFromMachine returns before asking for the owner's
// machine there.
int ZT_Inventory::GetOwnerMachine() const { return HasFlag(FLAG_SERVER) ? Neighbours().GetOwnerMachine(*this) : 0; }

bool ZT_Inventory::AcceptsFromMachine(Tolva_Message const* pxMessage) const
{
    bool const bServer = HasFlag(FLAG_SERVER);
    // Only the server checks the machine, and only for messages reserved to the owner.
    if (!bServer || !ZT_Equipment_Sync::IsOwnerOnlyMessage(pxMessage->usMsgID))
        return true;
    return ZT_Equipment_Sync::AcceptFromMachine(pxMessage->usMsgID, bServer, pxMessage->sFromMachine, GetOwnerMachine());
}

bool ZT_Inventory::IsFromOwnSide(Tolva_Message const* pxMessage) const
{
    // The owner's client half shares its guid; a player's own machine may
    // also speak for it through its player info. Either way the message
    // must have come from the owner's machine.
    if (!HasFlag(FLAG_SERVER))
        return true;
    unsigned int const uSender = pxMessage->uEntityGuid;
    unsigned int const uPlayerInfo = GetPlayerInfoGuid();
    // 0 and kuNoGuid both mean that there is no player info, and are excluded so that a sender
    // carrying such a value cannot match an owner without a player.
    bool const bOwnGuid = uSender == m_uOwnerGuid || (uPlayerInfo != 0 && uPlayerInfo != ZT_EntityDamage::kuNoGuid && uSender == uPlayerInfo);
    return bOwnGuid && AcceptsFromMachine(pxMessage);
}

// True means that the identifier is one of the inventory's, not that the change was made: a
// refused message also gives true, as the handlers' results are dropped here.
bool ZT_Inventory::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgAddItem:
    case kusMsgRemoveItem:
    case kusMsgSyncQuantity:
        HandleItemMessage(pxMessage);
        return true;
    case kusMsgChangeItem:
    case kusMsgChangeItemAlias:
        HandleChangeMessage(pxMessage);
        return true;
    default:
        return false;
    }
}

// Validates the whole message before it changes an entry. Add, remove and sync share one layout,
// so the common fields are read once and the identifier then picks the operation.
bool ZT_Inventory::HandleItemMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_Inventory_Messages_Local;
    unsigned char const* const puc = CheckedPayload(m_uOwnerGuid, pxMessage, kuItemMessageBytes, IsFromOwnSide(pxMessage));
    if (!puc)
        return false;
    unsigned int const uType = Get<unsigned int>(puc, kuAtType);
    unsigned int const uQuantity = Get<unsigned int>(puc, kuAtQuantity) & kuQuantityMask;
    unsigned int const uUser = Get<unsigned int>(puc, kuAtUser);
    int const iDrop = Get<int>(puc, kuAtDrop);
    // Tested as an int, before the cast, so a negative or too large value never becomes an enum
    // value that later code would have to handle.
    if (iDrop < 0 || iDrop > static_cast<int>(ZT_INVENTORY_DROP_EPHEMERON))
        return Refuse(m_uOwnerGuid, pxMessage, "drop type out of range"), false;
    ZT_EINVENTORY_DROPTYPE const eDrop = static_cast<ZT_EINVENTORY_DROPTYPE>(iDrop);
    if (pxMessage->usMsgID == kusMsgAddItem)
    {
        DoAddItem(uType, uQuantity, true, eDrop, uUser, Get<unsigned int>(puc, kuAtExtra), false, 0.0f, true);
        return true;
    }
    // An add has returned by now, so direction and speed are read and checked only for the two
    // messages that carry them.
    Tolva_Vector_3 const xDirection(Get<float>(puc, kuAtDirection), Get<float>(puc, kuAtDirection + 4), Get<float>(puc, kuAtDirection + 8));
    float const fSpeed = Get<float>(puc, kuAtSpeed);
    // A single NaN or infinity refuses the message before any quantity changes.
    if (!std::isfinite(xDirection.x) || !std::isfinite(xDirection.y) || !std::isfinite(xDirection.z) || !std::isfinite(fSpeed))
        return Refuse(m_uOwnerGuid, pxMessage, "a non-finite direction or speed"), false;
    bool const bKeep = puc[kuAtKeep] != 0;
    if (pxMessage->usMsgID == kusMsgRemoveItem)
        DoRemoveItem(bKeep, uType, uQuantity, eDrop, uUser, uQuantity, xDirection, fSpeed, false, true);
    else
        DoChangeItemQuantity(bKeep, uType, uQuantity, eDrop, uUser, Get<unsigned int>(puc, kuAtExtra), xDirection, fSpeed, true);
    return true;
}

bool ZT_Inventory::HandleChangeMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_Inventory_Messages_Local;
    unsigned char const* const puc = CheckedPayload(m_uOwnerGuid, pxMessage, kuChangeMessageBytes, IsFromOwnSide(pxMessage));
    if (!puc)
        return false;
    DoChangeItem(Get<unsigned int>(puc, 4), Get<unsigned int>(puc, 8), Get<unsigned int>(puc, 0));
    return true;
}

// ---------------------------------------------------------------------------
// Damage to carried items

void ZT_Inventory_Neighbours::SendExplosion(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int uSourceGuid, float fDelay) const
{
    ZT_Message_EntityDamage_RequestRadial::Send(rxRequest, uSourceGuid, fDelay, 0);
}

// Lowers the health and returns true once it is 0. It does not remove the entry; that is left to
// ZT_Inventory::TakeDamage. An item already at 0 answers true again when it is hit again.
bool ZT_Inventory_Item::TakeDamage(float fDamage, unsigned int uAttacker, bool bFlag, unsigned int uValue, float fDistance,
                                   bool bNoExplosion)
{
    using namespace ZT_Inventory_Messages_Local;
    ZT_ItemType const* const pxType = GetItemType();
    // The finite test matters because a NaN would destroy the item: health minus NaN is NaN, which
    // is not above 0, so the next line would store 0.
    if (!pxType || pxType->GetMaxHealth() < 0.0f || !std::isfinite(fDamage))
        return false;
    // Health stops at 0: with 30 left, 45 damage gives -15, which is stored as 0 and counts as
    // destroyed.
    float const fLeft = m_fHealth - fDamage;
    m_fHealth = fLeft > 0.0f ? fLeft : 0.0f;
    if (m_fHealth > 0.0f)
        return false;
    ZT_ItemType_Explosive const* const pxExplosive = pxType->GetExplosive();
    if (bNoExplosion || !pxExplosive || !pxType->HasComponent(ZT_ITEMCOMPONENT_EXPLOSIVE))
        return true;
    // Drawn only once a blast is certain, so hits without one do not advance the shared generator.
    float const fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = pxExplosive->m_uDamageType;
    xBlast.m_uItemHash = GetTypeID();
    xBlast.m_uInstigatorGuid = uAttacker;
    xBlast.m_bPlayerOwned = bFlag;
    xBlast.m_uAttackID = uValue;
    xBlast.m_fDamage = pxExplosive->m_fDamage;
    xBlast.m_fImpulse = pxExplosive->m_fImpulse;
    xBlast.m_uRequestHash = pxExplosive->m_uRadialDamageHash;
    xBlast.m_fInnerRadius = pxExplosive->m_fRangeNear;
    xBlast.m_fOuterRadius = pxExplosive->m_fRangeFar;
    // The blast is centred on what GetPosition gives, which for the base class is the owner's
    // position.
    GetPosition(xBlast.m_xCentre);
    xBlast.m_bLOSTest = true;
    xBlast.m_bStatisticsFlag = true;
    xBlast.m_uSourceGuid = ZT_EntityDamage::kuNoGuid;
    xBlast.m_uIgnoredGuid = ZT_EntityDamage::kuNoGuid;
    // A distance that is not finite cannot give a usable delay, so the longest one is taken.
    float const fDelay = std::isfinite(fDistance) ? ZT_EntityDamage_RequestRadial::ComputeDelay(kfBlastDelayWeight, fDistance, fUnit)
                                                  : ZT_EntityDamage_RequestRadial::s_fExplosiveDelayMaximum;
    ZT_Inventory::Neighbours().SendExplosion(xBlast, ZT_EntityDamage::kuNoGuid, fDelay);
    return true;
}

namespace ZT_Inventory_Messages_Local
{
namespace
{
// Turns the type's plain number into a drop type. No type, or a number outside the enum's range,
// means that nothing is dropped.
ZT_EINVENTORY_DROPTYPE DestroyedDrop(ZT_ItemType const* pxType)
{
    int const iDrop = pxType ? pxType->GetDestroyedDropType() : 0;
    return iDrop >= 0 && iDrop <= static_cast<int>(ZT_INVENTORY_DROP_EPHEMERON) ? static_cast<ZT_EINVENTORY_DROPTYPE>(iDrop)
                                                                                 : ZT_INVENTORY_DROP_NONE;
}
} // namespace
} // namespace ZT_Inventory_Messages_Local

// An explosion damages every entry and always returns true, whether or not an item was destroyed.
// A direct hit concerns the one item named by the request and returns true only when that item is
// destroyed.
bool ZT_Inventory::TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults)
{
    using namespace ZT_Inventory_Messages_Local;
    float const fDamage = rxRequest.m_fDamage;
    // A non-finite impulse becomes speed 0, so the removed item is not given an unusable speed.
    float const fSpeed = std::isfinite(rxRequest.m_fImpulse) ? rxRequest.m_fImpulse : 0.0f;
    if (rxResults.m_bExplosive)
    {
        // Removal reorders the entries: gather the destroyed types first.
        std::vector<std::pair<unsigned int, Tolva_Vector_3>> xDestroyed;
        for (InventoryEntry const& rxEntry : m_xEntries)
        {
            ZT_Inventory_Item& rxItem = *rxEntry.m_pxItem;
            Tolva_Vector_3 xAt;
            rxItem.GetPosition(xAt);
            Tolva_Vector_3 xAway = xAt - rxRequest.m_xPosition;
            float const fDistance = std::sqrt(xAway.Dot(xAway));
            // Scales the offset to a unit direction away from the blast: an offset of (3, 0, 4)
            // has distance 5 and becomes (0.6, 0, 0.8). At distance 0 it stays the zero vector,
            // which avoids a division by zero.
            if (fDistance > 0.0f)
                xAway = xAway * (1.0f / fDistance);
            // The last argument keeps carried explosives from setting off blasts of their own
            // here. The damage call comes first in the condition, so items of a player-owned
            // inventory still lose health, but are not listed for removal.
            if (rxItem.TakeDamage(fDamage, rxRequest.m_uInstigatorGuid, rxRequest.m_bFlag, rxRequest.m_uAttackID, fDistance, true) &&
                !HasFlag(FLAG_PLAYER_OWNED))
                xDestroyed.emplace_back(rxItem.GetTypeID(), xAway);
        }
        // The list holds type identifiers and directions rather than item pointers, so it stays
        // valid while each removal changes the entries.
        for (auto const& rxGone : xDestroyed)
            RemoveItem(false, rxGone.first, kuRemoveAll, DestroyedDrop(GetItemType(rxGone.first)), 0, 0, rxGone.second, fSpeed, false,
                       true);
        return true;
    }
    if (!rxResults.m_bItemHit)
        return false;
    // For an item hit the attachment number is the item's type identifier. One that names no held
    // item ends the hit without effect.
    unsigned int const uType = static_cast<unsigned int>(rxRequest.m_iAttachment);
    ZT_Inventory_Item* const pxItem = GetItem(uType);
    if (!pxItem)
        return false;
    ZT_ItemType const* const pxType = pxItem->GetItemType();
    if (pxType && pxType->GetMetaType() == ZT_ITEMMETATYPE_CLOTHING && pxType->HasComponent(ZT_ITEMCOMPONENT_EPHEMERON))
    {
        Tolva_Vector_3 xAxis;
        // Written as a negated greater-than so that a NaN also rejects the hit. An axis at a right
        // angle to the hit direction gives 0 and passes, while a directly opposed one gives -1 and
        // does not. Without a marker axis the item takes no damage.
        if (!Neighbours().GetClothingMarkerAxis(*this, *pxItem, xAxis) || !(xAxis.Dot(rxRequest.m_xDirection) > kfClothingFacing))
            return false;
    }
    // Distance 0 and no ban on explosions: an explosive item destroyed by a direct hit does set
    // off its blast, before its entry is removed below.
    if (!pxItem->TakeDamage(fDamage, rxRequest.m_uInstigatorGuid, rxRequest.m_bFlag, rxRequest.m_uAttackID, 0.0f, false))
        return false;
    RemoveItem(false, uType, kuRemoveAll, DestroyedDrop(pxType), 0, 0, rxRequest.m_xDirection, fSpeed, true, true);
    return true;
}
