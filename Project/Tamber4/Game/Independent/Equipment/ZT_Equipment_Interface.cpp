/*
 * Passes equipment questions and commands for one equipment index on to a ZT_Equipment_System, and
 * gives a neutral answer where the system or the item asked about is absent. CreateNew makes the
 * system for a server or a client owner; before it has run, and after Shutdown, commands do
 * nothing. Item questions start from Current, OnHand or OffHand and then read the item, its type
 * or its percept, while commands go to the system or put a requested state on an item. The stream
 * methods move whole records between system and stream, and HandleMessage filters what a server's
 * system gets to see. The neutral answers differ from method to method (false, true, 0, an
 * empty-hands type), so check the one concerned before relying on it.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <type_traits>

namespace ZT_Equipment_Interface_Local
{
namespace
{
// Also serves as the null test for its callers: after a true answer they use pxItem and its
// GetActiveType without testing them again. The tests with a combined mask, such as medical or
// soundable, pass it in one call.
bool HandItemHas(ZT_ActiveItem const* pxItem, unsigned int uComponents)
{
    return pxItem && pxItem->GetActiveType() && pxItem->GetActiveType()->HasComponent(uComponents);
}

// Category 0 stands for no item as well as for an item without a type.
unsigned int HandItemCategory(ZT_ActiveItem const* pxItem)
{
    return pxItem && pxItem->GetItemType() ? pxItem->GetItemType()->GetCategory() : 0u;
}

// An empty hand gives kuNoSlot, not 0, so that it is not taken for an item in slot 0.
unsigned int HandItemSlot(ZT_ActiveItem const* pxItem)
{
    return pxItem && pxItem->GetItemType() ? pxItem->GetItemType()->GetInventorySlot() : ZT_Equipment_Interface::kuNoSlot;
}

// An empty hand reads as STOWED here. A caller that must tell a stowed item from no item has to
// test the pointer as well, as IsCurrentUnstowed does.
int HandItemState(ZT_ActiveItem const* pxItem) { return pxItem ? pxItem->GetState() : ZT_ITEMSTATE_STOWED; }

// Unlike HandItemState, a null item matches no state at all, not even STOWED. That is why
// IsCurrentStowed tests for the missing item separately.
bool HandItemStateIn(ZT_ActiveItem const* pxItem, std::initializer_list<int> xStates)
{
    if (!pxItem)
        return false;
    for (int iState : xStates)
        if (pxItem->GetState() == iState)
            return true;
    return false;
}
}  // namespace
}  // namespace ZT_Equipment_Interface_Local

using namespace ZT_Equipment_Interface_Local;

ZT_Equipment_Interface::ZT_Equipment_Interface() = default;

// Going through Shutdown fixes the order of destruction, input adapter first, whatever the order
// in which the members are declared.
ZT_Equipment_Interface::~ZT_Equipment_Interface() { Shutdown(); }

// The server's version makes no input adapter. The inventory facade is kept by address, not
// copied, so it has to outlive its use in HandleMessage.
void ZT_Equipment_Interface::CreateNew(ZT_ServerEntity_PhysicalObject& rxOwner, ZT_Inventory_Interface& rxInventory, unsigned int uIndex)
{
    // A second call changes nothing while a system exists; Shutdown has to come first. The
    // inventory must exist already because the system is built on a reference to it.
    if (m_pxSystem || !rxInventory.Exists())
        return;
    m_pxSystem = std::make_unique<ZT_Equipment_System>(rxOwner, *rxInventory.Get(), uIndex);
    m_pxInventory = &rxInventory;
    m_uIndex = uIndex;
}

void ZT_Equipment_Interface::CreateNew(ZT_ClientEntity_PhysicalObject& rxOwner, ZT_Inventory_Interface& rxInventory, unsigned int uIndex)
{
    if (m_pxSystem || !rxInventory.Exists())
        return;
    m_pxSystem = std::make_unique<ZT_Equipment_System>(rxOwner, *rxInventory.Get(), uIndex);
    m_pxInventory = &rxInventory;
    m_uIndex = uIndex;
    // The adapter belongs to equipment index 0 of a master copy, so an owner with several indices
    // does not have the same controls read twice. It keeps a reference to this facade, which must
    // therefore stay at its address while the adapter lives.
    if (uIndex == 0 && rxInventory.IsMaster())
        m_pxInput = std::make_unique<ZT_Equipment_InputHandlerAdapter>(&rxOwner, *this, rxInventory);
}

// The adapter goes first because it works through this facade on the system. m_pxInventory keeps
// its old value, which does no harm as HandleMessage returns for want of a system before it looks
// at it. CreateNew can be called again afterwards.
void ZT_Equipment_Interface::Shutdown()
{
    m_pxInput.reset();
    m_pxSystem.reset();
}

// Both answers are false without a system, so a false IsServer does not by itself mean that this
// is a client's copy.
bool ZT_Equipment_Interface::IsMaster() const { return m_pxSystem && m_pxSystem->IsMaster(); }
bool ZT_Equipment_Interface::IsServer() const { return m_pxSystem && m_pxSystem->IsServer(); }

// These three give null for an empty hand and for a missing system alike. The reverse matters too:
// an item that is not null proves that m_pxSystem exists, and StowCurrent and
// CurrentAimingStateForOverlay use the system on that ground without testing it.
ZT_ActiveItem* ZT_Equipment_Interface::Current() const { return m_pxSystem ? m_pxSystem->GetCurrentItem() : nullptr; }
ZT_ActiveItem* ZT_Equipment_Interface::OnHand() const { return m_pxSystem ? m_pxSystem->GetOnHandItem() : nullptr; }
ZT_ActiveItem* ZT_Equipment_Interface::OffHand() const { return m_pxSystem ? m_pxSystem->GetOffHandItem() : nullptr; }

// ---------------------------------------------------------------------------
// Frame, messages, persistence, callbacks.

bool ZT_Equipment_Interface::Initialise(bool bFresh) { return m_pxSystem && m_pxSystem->Initialise(bFresh); }

void ZT_Equipment_Interface::Update()
{
    // Counted before the system test, so the counter goes up for a facade without a system too;
    // ThreadedUpdate and HandleMessage count in the same way.
    ++m_uUpdates;
    if (m_pxSystem)
        m_pxSystem->Update();
}

void ZT_Equipment_Interface::ThreadedUpdate()
{
    ++m_uThreadedUpdates;
    if (m_pxSystem)
        m_pxSystem->ThreadedUpdate();
}

// Returns whether the message counts as handled. One that the server refuses is handled if its ID
// is an equipment ID; with another ID the answer is false, though the system has not seen it in
// either case.
bool ZT_Equipment_Interface::HandleMessage(Tolva_Message const* pxMessage)
{
    ++m_uMessages;
    // Recorded before the tests below, so a refused message or one without a system still shows up
    // as the last ID; a null message records 0.
    m_usLastMessageID = pxMessage ? pxMessage->usMsgID : 0;
    // Without a system everything counts as handled, even a null message, because this test stands
    // before the null test.
    if (!m_pxSystem)
        return true;
    if (!pxMessage)
        return false;
    // The server acts on its owner's requests only when they come from the
    // owner's machine; a refused one is handled and changes nothing.
    if (m_pxSystem->IsServer() && m_pxInventory && m_pxInventory->Exists() && !m_pxInventory->Get()->AcceptsFromMachine(pxMessage))
        return ZT_Equipment_Sync::IsEquipmentMessage(m_usLastMessageID);
    // On a client's copy messages come here without the machine test, which applies to the
    // server's system.
    return m_pxSystem->HandleMessage(*pxMessage);
}

void ZT_Equipment_Interface::HandleAnimFlags(uint64_t uFlags)
{
    if (m_pxSystem)
        m_pxSystem->HandleAnimFlags(uFlags);
}

uint64_t ZT_Equipment_Interface::GetItemAnimFlags() const { return m_pxSystem ? m_pxSystem->GetItemAnimFlags() : 0u; }

// The chain ends in null at its first missing link: no system, a server's system, an empty hand or
// an item without a percept. The server test has to look at m_pxSystem itself, since IsServer is
// also false when there is none.
Tolva_Animation* ZT_Equipment_Interface::GetCurrentAnimation() const
{
    ZT_ActiveItem const* const pxCurrent = m_pxSystem && !m_pxSystem->IsServer() ? Current() : nullptr;
    ZT_ActiveItem_Percept const* const pxPercept = pxCurrent ? pxCurrent->GetPercept() : nullptr;
    return pxPercept ? pxPercept->AcquireAnimation() : nullptr;
}

// The owner writes one create record per equipment index it counts: an
// index without a system writes the neutral record, so that the reader stays
// in step with the stream.
void ZT_Equipment_Interface::PackToClientCreateStream(Tolva_BitPacker& rxPacker) const
{
    // The default-built CreateData is the neutral record. Both branches go through the same
    // writer, so the layout is the one that UnpackFromClientCreateStream reads.
    ZT_Equipment_Records::WriteCreateData(rxPacker, m_pxSystem ? m_pxSystem->MakeCreateData() : ZT_Equipment_Records::CreateData());
}

// A record is read whole even without a system (the stream goes on past it).
bool ZT_Equipment_Interface::UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker)
{
    ZT_Equipment_Records::CreateData xData;
    // Filled from the system's present data before the read, so a field that the reader leaves
    // alone goes back with the value it had.
    if (m_pxSystem)
        xData = m_pxSystem->MakeCreateData();
    // On a failed read nothing is applied, so the system keeps its state instead of taking half a
    // record.
    if (!ZT_Equipment_Records::ReadCreateData(rxUnpacker, xData))
        return false;
    if (m_pxSystem)
        m_pxSystem->ApplyCreateData(xData);
    return true;
}

// Unlike the create stream, an index without a system writes nothing here, not a neutral record.
void ZT_Equipment_Interface::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    if (m_pxSystem)
        ZT_Equipment_Records::WriteSaveRecord(rxStream, m_pxSystem->MakeSaveRecord());
}

// Fields an older record lacks keep this copy's values.
bool ZT_Equipment_Interface::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    ZT_Equipment_Records::SaveRecord xRecord;
    // This is what keeps the values an older record lacks: the read overwrites the present state,
    // and the result is applied as a whole.
    if (m_pxSystem)
        xRecord = m_pxSystem->MakeSaveRecord();
    Tolva_RecordReader xIn(rxStream);
    // Returning before ApplySaveRecord leaves the system as it was when the record cannot be read.
    if (!ZT_Equipment_Records::ReadSaveRecord(xIn, xRecord))
        return false;
    if (m_pxSystem)
        m_pxSystem->ApplySaveRecord(xRecord);
    return true;
}

// The pointer leads to data the system gives by reference, so it must not be kept past Shutdown;
// null means there is no system.
ZT_Equipment_SyncData const* ZT_Equipment_Interface::GetSyncDataOutgoing() const
{
    return m_pxSystem ? &m_pxSystem->GetSyncDataOutgoing() : nullptr;
}

void ZT_Equipment_Interface::SetSyncDataIncoming(ZT_Equipment_SyncData const& rxData)
{
    if (m_pxSystem)
        m_pxSystem->SetSyncDataIncoming(rxData);
}

// The facade and the system declare the callback type separately. The pointer is handed on
// unchanged, so the build stops here if one of the two declarations is altered alone.
static_assert(std::is_same_v<ZT_Equipment_Interface::ActionCompletionCallback, ZT_Equipment_System::ActionCompletionCallback>);

// True without a system means only that nothing failed: the callback is not kept, and a system
// created later will not know of it. Register after CreateNew.
bool ZT_Equipment_Interface::RegisterActionCompletionCallback(ActionCompletionCallback pfnCallback)
{
    return !m_pxSystem || m_pxSystem->RegisterActionCompletionCallback(pfnCallback);
}

bool ZT_Equipment_Interface::DeregisterActionCompletionCallback(ActionCompletionCallback pfnCallback)
{
    return !m_pxSystem || m_pxSystem->DeregisterActionCompletionCallback(pfnCallback);
}

void ZT_Equipment_Interface::DeregisterAllActionCompletionCallbacks()
{
    if (m_pxSystem)
        m_pxSystem->DeregisterAllActionCompletionCallbacks();
}

// The extra value comes before the quantity here, but after it in the system's GiveItem.
// GiveWeapon(uHash, 2, 30) becomes GiveItem(uHash, 30, true, 2); since both are unsigned, the
// compiler would not notice if they were exchanged.
void ZT_Equipment_Interface::GiveWeapon(unsigned int uTypeHash, unsigned int uExtra, unsigned int uQuantity)
{
    if (m_pxSystem)
        m_pxSystem->GiveItem(uTypeHash, uQuantity, true, uExtra);
}

// Gives the item with an extra value of 0: GiveItem(uHash, 3) does the same as GiveWeapon(uHash,
// 0, 3).
void ZT_Equipment_Interface::GiveItem(unsigned int uTypeHash, unsigned int uQuantity)
{
    if (m_pxSystem)
        m_pxSystem->GiveItem(uTypeHash, uQuantity, true, 0);
}

void ZT_Equipment_Interface::NotifyDeletion(ZT_ActiveItem const* pxItem)
{
    if (m_pxSystem)
        m_pxSystem->NotifyDeletion(pxItem);
}

bool ZT_Equipment_Interface::TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults)
{
    return m_pxSystem && m_pxSystem->TakeDamage(rxRequest, rxResults);
}

unsigned int ZT_Equipment_Interface::GetLastCreatedEntityGUID() const
{
    return m_pxSystem ? m_pxSystem->GetLastCreatedEntityGuid() : kuNoEntity;
}

void ZT_Equipment_Interface::SetProjectileTarget(Tolva_Vector_3 const& xPosition)
{
    if (m_pxSystem)
        m_pxSystem->SetProjectileTarget(xPosition);
}

void ZT_Equipment_Interface::ClearProjectileTarget()
{
    if (m_pxSystem)
        m_pxSystem->ClearProjectileTarget();
}

void ZT_Equipment_Interface::SetCameraOffsetSwapped(bool bSwapped)
{
    if (m_pxSystem)
        m_pxSystem->SetCameraOffsetSwap(bSwapped);
}

// Without a system the three output vectors are left untouched and nothing reports it, so the
// caller should give them usable values beforehand.
void ZT_Equipment_Interface::GetShotAndPathOriginsAndOrientations(unsigned int uMarker, unsigned int uMarker2,
                                                                  Tolva_Vector_3& rxShotOrigin, Tolva_Vector_3& rxPathOrigin,
                                                                  Tolva_Vector_3& rxDirection, bool bFromCamera) const
{
    if (m_pxSystem)
        m_pxSystem->GetShotAndPathOriginsAndOrientations(uMarker, uMarker2, rxShotOrigin, rxPathOrigin, rxDirection, bFromCamera);
}

// ---------------------------------------------------------------------------
// Current item.

bool ZT_Equipment_Interface::HasCurrentItem() const { return Current() != nullptr; }
unsigned int ZT_Equipment_Interface::CurrentTypeID() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->GetTypeID() : kuEmptyHands; }
// Reads CurrentActiveType, while HandItemHas and the firearm tests below read GetActiveType. They
// are separate questions to the item, so do not swap one for the other when changing a test.
ZT_ActiveType const* ZT_Equipment_Interface::CurrentType() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->CurrentActiveType() : nullptr; }

// Taken from the item type, not from the active type that HandItemHas asks; 0 means no component
// bits.
unsigned int ZT_Equipment_Interface::CurrentComponents() const
{
    ZT_ActiveItem* const pxItem = Current();
    return pxItem && pxItem->GetItemType() ? pxItem->GetItemType()->GetComponents() : 0u;
}

unsigned int ZT_Equipment_Interface::CurrentCategory() const { return HandItemCategory(Current()); }
unsigned int ZT_Equipment_Interface::CurrentInventorySlot() const { return HandItemSlot(Current()); }
int ZT_Equipment_Interface::CurrentState() const { return HandItemState(Current()); }
// An empty hand gives kiNoState here but STOWED from CurrentState. HasCurrentRequestedState
// depends on this difference to keep a missing item from matching a request.
int ZT_Equipment_Interface::RequestedState() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->GetRequestedState() : kiNoState; }
int ZT_Equipment_Interface::CurrentStateVisible() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->GetStateVisible() : kiNoVisibleState; }
float ZT_Equipment_Interface::CurrentTimeInState() const { return m_pxSystem ? m_pxSystem->CurrentTimeInState() : 0.0f; }
float ZT_Equipment_Interface::CurrentRequestTimer() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->GetTimedRequestTime() : 0.0f; }
// This is the aiming state asked for, which need not be the one shown; CurrentAimingStateVisible
// gives the latter.
unsigned int ZT_Equipment_Interface::CurrentAimingState() const { return m_pxSystem ? m_pxSystem->GetRequestedAimingState() : 0u; }

unsigned int ZT_Equipment_Interface::CurrentAimingStateForOverlay() const
{
    ZT_ActiveItem const* pxItem = Current();
    if (!pxItem)
        return 0;
    unsigned int const uAim = m_pxSystem->GetRequestedAimingState();
    // Aiming state 3 is held back as 0 until the item's state is above EQUIP; other aiming states
    // pass unchanged. With 3 requested and the item in EQUIP the answer is 0, with 2 requested it
    // is 2. The test relies on the numeric order of the item states.
    return uAim == 3 && pxItem->GetState() <= ZT_ITEMSTATE_EQUIP ? 0u : uAim;
}

unsigned int ZT_Equipment_Interface::CurrentAimingStateVisible(bool bScopeAsScope) const
{
    return m_pxSystem ? m_pxSystem->GetVisibleAimingState(bScopeAsScope) : 0u;
}

// The two branches differ in more than time: the present state is asked for with the
// scope-as-scope argument false, while the next state is adjusted here.
unsigned int ZT_Equipment_Interface::CurrentAimingStateForAnimLayer(bool bNext) const
{
    if (!m_pxSystem)
        return 0;
    if (!bNext)
        return m_pxSystem->GetVisibleAimingState(false);
    unsigned int const uNext = m_pxSystem->GetNextVisibleAimingState();
    // The animation layer gets 2 in place of a next state 3; 0, 1 and 2 go through as they are.
    return uNext == 3 ? 2u : uNext;
}

// Without a system the result is the zero vector, which has no direction, so test its length
// before normalising it.
Tolva_Vector_3 ZT_Equipment_Interface::CurrentAimDirection() const
{
    return m_pxSystem ? m_pxSystem->CurrentAimDirection(0) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

int ZT_Equipment_Interface::CurrentMovementSpeedLimit() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->MovementSpeedLimit() : 3; }

unsigned int ZT_Equipment_Interface::CurrentQuantity() const
{
    ZT_ActiveItem const* pxItem = Current();
    if (!pxItem)
        return 0;
    // An infinite item type answers with the fixed kuInfiniteQuantity, whatever the item's own
    // count is. An item without a type falls through to its count.
    return pxItem->GetItemType() && pxItem->GetItemType()->IsInfiniteQuantity() ? ZT_Inventory::kuInfiniteQuantity : pxItem->GetQuantity();
}

unsigned int ZT_Equipment_Interface::CurrentAmmoQuantity() const { ZT_ActiveItem* const pxItem = Current(); return pxItem ? pxItem->AmmoQuantity(-1) : 0u; }
bool ZT_Equipment_Interface::CurrentInteruptsTurns() const { ZT_ActiveItem* const pxItem = Current(); return pxItem && pxItem->InterruptsTurns(); }

// The stance is locked in one case: the off-hand item is a tripwire mine and in EQUIP. The same
// mine in HOLD does not lock it, and neither does an empty off hand, which reads as category 0 and
// STOWED.
bool ZT_Equipment_Interface::CanChangeStance() const
{
    ZT_ActiveItem const* pxItem = OffHand();
    return !(HandItemCategory(pxItem) == ZT_ITEMCATEGORY_TRIPWIRE_MINE && HandItemState(pxItem) == ZT_ITEMSTATE_EQUIP);
}

bool ZT_Equipment_Interface::CyclicAlternative() const
{
    ZT_ActiveItem* const pxItem = Current();
    return pxItem && pxItem->HasFlag(ZT_ActiveItem::FLAG_CYCLIC_ALTERNATIVE);
}

bool ZT_Equipment_Interface::IsCurrentAutomatic() const
{
    ZT_ActiveItem const* pxItem = Current();
    ZT_ActiveType_Firearm const* pxFirearm = pxItem && pxItem->GetActiveType() ? pxItem->GetActiveType()->GetFirearm() : nullptr;
    // Action kind 3 is the one that counts as automatic; an item without a firearm part is not
    // automatic.
    return pxFirearm && pxFirearm->m_uActionKind == 3;
}

// Empty hands count as full, so a caller that reloads until full stops at once.
bool ZT_Equipment_Interface::IsCurrentFull() const
{
    ZT_ActiveItem const* pxItem = Current();
    if (!pxItem)
        return true;
    ZT_ActiveType_Firearm const* pxFirearm = pxItem->GetActiveType() ? pxItem->GetActiveType()->GetFirearm() : nullptr;
    // An item that is no firearm has a magazine size of 0 and is therefore full with any count.
    // With a size of 5, 4 rounds are not full, while 5 or 6 are.
    return pxItem->AmmoQuantity(-1) >= (pxFirearm ? pxFirearm->m_uMagazineSize : 0u);
}

// A factor of 0 removes the wobble for a type with an optical part; other types, and empty hands,
// keep it at 1.
float ZT_Equipment_Interface::CurrentScopeWobbleScale() const
{
    ZT_ActiveType const* pxType = CurrentType();
    return pxType && pxType->GetOptical() ? 0.0f : 1.0f;
}

bool ZT_Equipment_Interface::CurrentSupportsReticle() const
{
    ZT_ActiveItem* const pxItem = Current();
    ZT_ActiveType const* pxType = pxItem ? pxItem->GetActiveType() : nullptr;
    return pxType && (pxType->GetHandFlags() & ZT_ActiveType::HAND_SUPPORTS_RETICLE) != 0;
}

// The category alone does not decide: slot 5 and the firearm component are needed too. It is true
// in EQUIP and HOLD, so the answer turns false while the item is in a firing or reload state.
bool ZT_Equipment_Interface::IsHoldingFlareGun() const
{
    ZT_ActiveItem const* pxItem = Current();
    return HandItemCategory(pxItem) == ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER && HandItemSlot(pxItem) == 5 &&
           HandItemHas(pxItem, ZT_ITEMCOMPONENT_FIREARM) && HandItemStateIn(pxItem, {ZT_ITEMSTATE_EQUIP, ZT_ITEMSTATE_HOLD});
}

// There are three different fallbacks: kuEmptyHands without a system, the system's own empty-hands
// type for no item or a stowed one, and 0 for an item that is out but has no percept.
unsigned int ZT_Equipment_Interface::PerceptTypeIDOf(ZT_ActiveItem const* pxItem) const
{
    if (!m_pxSystem)
        return kuEmptyHands;
    if (!pxItem || pxItem->GetState() == ZT_ITEMSTATE_STOWED)
        return m_pxSystem->GetEmptyHandsType();
    ZT_ActiveItem_Percept const* const pxPercept = pxItem->GetPercept();
    return pxPercept ? pxPercept->PerceptTypeID() : 0u;
}

bool ZT_Equipment_Interface::GetMarkerPositionFromPercept(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                          Tolva_Matrix_3x3& rxOrientation) const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveItem_Percept const* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    // The one marker hash fills both marker arguments. Without a percept the call is skipped and
    // the position and orientation keep what the caller put in them.
    return pxPercept && pxPercept->GetMarkerLocationFromAttachment(uMarker, uMarker, rxPosition, rxOrientation);
}

// The marker's hash comes from the firearm part of the active type, so another kind of item gives
// false. The orientation is needed for the lookup but is dropped here.
bool ZT_Equipment_Interface::GetMuzzlePositionFromPercept(Tolva_Vector_3& rxPosition) const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveType const* const pxType = pxItem ? pxItem->GetActiveType() : nullptr;
    ZT_ActiveType_Firearm const* const pxFirearm = pxType ? pxType->GetFirearm() : nullptr;
    Tolva_Matrix_3x3 xOrientation;
    return pxFirearm && GetMarkerPositionFromPercept(pxFirearm->GetHash(ZT_ActiveType_Firearm::H_MARKER_MUZZLE), rxPosition, xOrientation);
}

bool ZT_Equipment_Interface::CurrentHasSuppressorAttached() const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveItem_Percept const* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    return pxPercept && pxPercept->IsSuppressorShown();
}

bool ZT_Equipment_Interface::ItemPerceptHandsSwapped() const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveItem_Percept const* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    return pxPercept && pxPercept->HandsSwapped();
}

void ZT_Equipment_Interface::PlayMuzzleFlashEffect(unsigned int uEffect) const
{
    ZT_ActiveItem const* const pxItem = Current();
    if (ZT_ActiveItem_Percept* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr)
        pxPercept->PlayMuzzleFlashEffect(uEffect);
}

bool ZT_Equipment_Interface::PlayGlintEffect(float fStrength, float fSpread, float fLifetime, unsigned int uEffect) const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveItem_Percept* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    return pxPercept && pxPercept->PlayGlintEffect(fStrength, fSpread, fLifetime, uEffect);
}

bool ZT_Equipment_Interface::IsGlintValidForUpdate() const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveItem_Percept const* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    return pxPercept && pxPercept->IsGlintValidForUpdate();
}

void ZT_Equipment_Interface::UpdateGlintEffect(float fLimit, float fValue, bool bFading) const
{
    ZT_ActiveItem const* const pxItem = Current();
    if (ZT_ActiveItem_Percept* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr)
        pxPercept->UpdateGlintEffect(fLimit, fValue, bFading);
}

unsigned int ZT_Equipment_Interface::GetGlintMarkerID() const
{
    ZT_ActiveItem const* const pxItem = Current();
    ZT_ActiveItem_Percept const* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    return pxPercept ? pxPercept->GetGlintMarkerID() : 0u;
}

void ZT_Equipment_Interface::StopGlintEffect() const
{
    ZT_ActiveItem const* const pxItem = Current();
    if (ZT_ActiveItem_Percept* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr)
        pxPercept->StopGlintEffect();
}

// The current item when it shows the other hand's percept: a medical or
// soundable item whose current type's usable part does not play its equip
// (it is used from the hold pose). Null when it shows its own.
ZT_ActiveItem const* ZT_Equipment_Interface::CurrentBorrowingPercept() const
{
    ZT_ActiveItem const* const pxItem = Current();
    // Covers the null item as well, so pxItem can be used below.
    if (!HandItemHas(pxItem, ZT_ITEMCOMPONENT_MEDICAL | ZT_ITEMCOMPONENT_SOUNDABLE))
        return nullptr;
    ZT_ActiveType const* const pxCurrentType = pxItem->CurrentActiveType();
    ZT_ActiveType_Usable const* const pxUsable = pxCurrentType ? pxCurrentType->GetUsable() : nullptr;
    // Without a usable part, or with one that plays its own equip, the item shows its own percept
    // and borrows nothing.
    if (!pxUsable || pxUsable->PlaysEquip())
        return nullptr;
    return pxItem;
}

unsigned int ZT_Equipment_Interface::CurrentPerceptTypeID() const
{
    // The answer is 0 without a system, while the on-hand and off-hand versions give kuEmptyHands
    // through PerceptTypeIDOf.
    if (!m_pxSystem)
        return 0u;
    ZT_ActiveItem const* const pxBorrower = CurrentBorrowingPercept();
    if (!pxBorrower)
        return PerceptTypeIDOf(Current());
    // The active type cannot be null here, since CurrentBorrowingPercept has already tested it
    // through HandItemHas. An off-hand medical item, for example, answers with the on-hand item's
    // percept, and an on-hand one with the off-hand item's.
    bool const bOffHand = (pxBorrower->GetActiveType()->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
    ZT_ActiveItem const* const pxOther = bOffHand ? OnHand() : OffHand();
    // With nothing in the other hand there is no percept to borrow, so bare hands are shown. A
    // stowed item there is not singled out: its percept type is returned as it is.
    if (!pxOther)
        return m_pxSystem->GetEmptyHandsType();
    ZT_ActiveItem_Percept const* const pxPercept = pxOther->GetPercept();
    return pxPercept ? pxPercept->PerceptTypeID() : 0u;
}
unsigned int ZT_Equipment_Interface::OnHandPerceptTypeID() const { return PerceptTypeIDOf(OnHand()); }
unsigned int ZT_Equipment_Interface::OffHandPerceptTypeID() const { return PerceptTypeIDOf(OffHand()); }

namespace ZT_Equipment_Interface_Local
{
namespace
{
// The type comes from the percept, that is from what is presented, and not from the item; an item
// without a percept gives null.
ZT_ActiveType const* PresentedTypeOf(ZT_ActiveItem const* pxItem)
{
    ZT_ActiveItem_Percept const* const pxPercept = pxItem ? pxItem->GetPercept() : nullptr;
    return pxPercept ? pxPercept->GetPresentedType() : nullptr;
}
}  // namespace
}  // namespace ZT_Equipment_Interface_Local

ZT_ActiveType const* ZT_Equipment_Interface::CurrentPerceptType() const { return PresentedTypeOf(Current()); }
ZT_ActiveType const* ZT_Equipment_Interface::OnHandPerceptType() const { return PresentedTypeOf(OnHand()); }
ZT_ActiveType const* ZT_Equipment_Interface::OffHandPerceptType() const { return PresentedTypeOf(OffHand()); }

unsigned int ZT_Equipment_Interface::WeaponPerceptTypeID() const
{
    // An off-hand firearm that is out, else the on-hand item (stowed or
    // not), else empty hands.
    ZT_ActiveItem const* pxItem = OffHand();
    // The component test comes first because it also rejects a null item, which makes the GetState
    // call after it possible.
    if (!HandItemHas(pxItem, ZT_ITEMCOMPONENT_FIREARM) || pxItem->GetState() == ZT_ITEMSTATE_STOWED)
        pxItem = OnHand();
    // Passing null leaves it to PerceptTypeIDOf to tell a missing system from empty hands.
    if (!pxItem)
        return PerceptTypeIDOf(nullptr);
    // Reads the percept directly. PerceptTypeIDOf would answer with the empty-hands type for a
    // stowed weapon, which is still wanted here.
    ZT_ActiveItem_Percept const* const pxPercept = pxItem->GetPercept();
    return pxPercept ? pxPercept->PerceptTypeID() : 0u;
}

void ZT_Equipment_Interface::StopAllItemAimingArcs()
{
    if (m_pxSystem)
        m_pxSystem->DestroyAllAimingArcs();
}

// ---------------------------------------------------------------------------
// On-hand and off-hand items.

unsigned int ZT_Equipment_Interface::OnHandTypeID() const { return OnHand() ? OnHand()->GetTypeID() : kuEmptyHands; }
unsigned int ZT_Equipment_Interface::OffHandTypeID() const { return OffHand() ? OffHand()->GetTypeID() : kuEmptyHands; }
// The item's own inventory turns the plain type ID into the effective one, so this can differ from
// OnHandTypeID; the off-hand version works alike.
unsigned int ZT_Equipment_Interface::OnHandEffectiveTypeID() const
{
    return OnHand() ? OnHand()->GetInventory().EffectiveTypeID(OnHand()->GetTypeID()) : kuEmptyHands;
}

unsigned int ZT_Equipment_Interface::OffHandEffectiveTypeID() const
{
    return OffHand() ? OffHand()->GetInventory().EffectiveTypeID(OffHand()->GetTypeID()) : kuEmptyHands;
}

ZT_ActiveType const* ZT_Equipment_Interface::OnHandType() const { return OnHand() ? OnHand()->CurrentActiveType() : nullptr; }
ZT_ActiveType const* ZT_Equipment_Interface::OffHandType() const { return OffHand() ? OffHand()->CurrentActiveType() : nullptr; }
unsigned int ZT_Equipment_Interface::OnHandCategory() const { return HandItemCategory(OnHand()); }
unsigned int ZT_Equipment_Interface::OffHandCategory() const { return HandItemCategory(OffHand()); }
unsigned int ZT_Equipment_Interface::OnHandInventorySlot() const { return HandItemSlot(OnHand()); }
unsigned int ZT_Equipment_Interface::OffHandInventorySlot() const { return HandItemSlot(OffHand()); }
int ZT_Equipment_Interface::OnHandState() const { return HandItemState(OnHand()); }
int ZT_Equipment_Interface::OffHandState() const { return HandItemState(OffHand()); }
// An empty hand looks like the hold pose here, while CurrentStateVisible gives kiNoVisibleState
// for it.
int ZT_Equipment_Interface::OnHandStateVisible() const { return OnHand() ? OnHand()->GetStateVisible() : kiHoldVisible; }
int ZT_Equipment_Interface::OffHandStateVisible() const { return OffHand() ? OffHand()->GetStateVisible() : kiHoldVisible; }
unsigned int ZT_Equipment_Interface::OnHandAmmoQuantity() const { return OnHand() ? OnHand()->AmmoQuantity(-1) : 0u; }
unsigned int ZT_Equipment_Interface::OffHandAmmoQuantity() const { return OffHand() ? OffHand()->AmmoQuantity(-1) : 0u; }
bool ZT_Equipment_Interface::OnHandHasComponent(unsigned int uComponents) const { return HandItemHas(OnHand(), uComponents); }

// Seconds on the local scaled clock since the item left its equip: at time 12.5 with an exit at
// 10.0 the answer is 2.5. An empty hand gives -1, so test for a negative value before comparing
// with a limit.
float ZT_Equipment_Interface::OnHandLastEquipTime() const
{
    ZT_ActiveItem const* const pxItem = OnHand();
    return pxItem ? Tolva_Timers::GetLocalScaledTime() - pxItem->GetEquipExitTime() : -1.0f;
}

// An empty off hand counts as used in mode 0 and in no other. With an item, the mode must match
// and its state must lie above STOW in the numeric order of the states.
bool ZT_Equipment_Interface::IsOffHandBeingUsed(unsigned int uMode) const
{
    ZT_ActiveItem const* pxItem = OffHand();
    if (!pxItem)
        return uMode == 0;
    return pxItem->CurrentUsageModeIndex() == uMode && pxItem->GetState() > ZT_ITEMSTATE_STOW;
}

// Looks at the mode alone, whatever the item's state, and an empty off hand is false even for mode
// 0, unlike in IsOffHandBeingUsed.
bool ZT_Equipment_Interface::IsOffHandUsageMode(unsigned int uMode) const
{
    return OffHand() && OffHand()->CurrentUsageModeIndex() == uMode;
}

unsigned int ZT_Equipment_Interface::LastUsedOnHandSlot() const { return m_pxSystem ? m_pxSystem->GetLastUsedWeaponSlot() : kuNoSlot; }
ZT_ActiveItem* ZT_Equipment_Interface::LastUsedWeapon() const { return m_pxSystem ? m_pxSystem->GetLastUsedWeapon() : nullptr; }

ZT_ActiveType const* ZT_Equipment_Interface::LastUsedOnHandEffectiveType() const
{
    ZT_ActiveItem const* pxItem = LastUsedWeapon();
    return pxItem ? pxItem->CurrentActiveType() : nullptr;
}

// A result of 0 can mean an empty weapon or no last used weapon; LastUsedWeapon tells them apart.
unsigned int ZT_Equipment_Interface::LastUsedWeaponAmmoQuantity() const
{
    ZT_ActiveItem const* pxItem = LastUsedWeapon();
    return pxItem ? pxItem->AmmoQuantity(-1) : 0u;
}

// ---------------------------------------------------------------------------
// State tests on the current item.

bool ZT_Equipment_Interface::IsCurrentStowed() const
{
    return !Current() || HandItemStateIn(Current(), {ZT_ITEMSTATE_STOWED, ZT_ITEMSTATE_NONE});
}

bool ZT_Equipment_Interface::IsCurrentUnstowed() const
{
    int const iState = HandItemState(Current());
    // Two numeric ranges count as unstowed, HOLD to USE_QUICK and whatever comes after NONE. A
    // state added to the enumeration falls in or out by its position, so check this line when
    // changing the order.
    return Current() && ((iState >= ZT_ITEMSTATE_HOLD && iState <= ZT_ITEMSTATE_USE_QUICK) || iState > ZT_ITEMSTATE_NONE);
}

bool ZT_Equipment_Interface::IsCurrentUnstowing() const { return HandItemStateIn(Current(), {ZT_ITEMSTATE_EQUIP}); }
bool ZT_Equipment_Interface::IsCurrentStowing() const { return HandItemStateIn(Current(), {ZT_ITEMSTATE_STOW}); }

// With bRequireRequest set, an item in HOLD that has been asked for another state, such as FIRE,
// is no longer idle. Empty hands are idle either way.
bool ZT_Equipment_Interface::IsCurrentIdle(bool bRequireRequest) const
{
    ZT_ActiveItem const* pxItem = Current();
    if (!pxItem)
        return true;
    return pxItem->GetState() == ZT_ITEMSTATE_HOLD && (!bRequireRequest || pxItem->GetRequestedState() == ZT_ITEMSTATE_HOLD);
}

// Empty hands count as being used, and IsCurrentIdle is true for them too, so the two are not
// opposites. The comparison takes in whatever state is numbered above HOLD.
bool ZT_Equipment_Interface::IsCurrentBeingUsed() const { return !Current() || Current()->GetState() > ZT_ITEMSTATE_HOLD; }

// bWithExit decides whether the tail of the shot, FIRE_EXIT, still counts; without it the answer
// turns false as soon as FIRE ends. IsCurrentReloading treats its exit state the same way.
bool ZT_Equipment_Interface::IsCurrentFiring(bool bWithExit) const
{
    return HandItemStateIn(Current(), {ZT_ITEMSTATE_FIRE_ENTER, ZT_ITEMSTATE_FIRE}) || (bWithExit && HandItemStateIn(Current(), {ZT_ITEMSTATE_FIRE_EXIT}));
}

bool ZT_Equipment_Interface::IsCurrentReloading(bool bWithExit) const
{
    return HandItemStateIn(Current(), {ZT_ITEMSTATE_RELOAD_ENTER, ZT_ITEMSTATE_RELOAD}) ||
           (bWithExit && HandItemStateIn(Current(), {ZT_ITEMSTATE_RELOAD_EXIT}));
}

// A throwable in EQUIP or HOLD for which a quick throw is already requested is on its way out and
// does not count as held.
bool ZT_Equipment_Interface::IsCurrentHeldForThrow() const
{
    ZT_ActiveItem const* pxItem = Current();
    return HandItemHas(pxItem, ZT_ITEMCOMPONENT_THROWABLE) && HandItemStateIn(pxItem, {ZT_ITEMSTATE_EQUIP, ZT_ITEMSTATE_HOLD}) &&
           pxItem->GetRequestedState() != ZT_ITEMSTATE_THROW_QUICK;
}

// Each flag admits its own states, so with all four false the answer is false. With bThrown alone,
// THROW and THROW_QUICK match, but an item still in HOLD does not.
bool ZT_Equipment_Interface::IsCurrentBeingThrown(bool bEquip, bool bStow, bool bThrown, bool bHold) const
{
    ZT_ActiveItem const* pxItem = Current();
    if (!HandItemHas(pxItem, ZT_ITEMCOMPONENT_THROWABLE))
        return false;
    return (bEquip && HandItemStateIn(pxItem, {ZT_ITEMSTATE_EQUIP})) || (bHold && HandItemStateIn(pxItem, {ZT_ITEMSTATE_HOLD})) ||
           (bThrown && HandItemStateIn(pxItem, {ZT_ITEMSTATE_THROW, ZT_ITEMSTATE_THROW_QUICK})) || (bStow && HandItemStateIn(pxItem, {ZT_ITEMSTATE_STOW}));
}

// The widest of the three placing tests: it takes in STOW, EQUIP, HOLD and PLACE.
// IsHoldingTripmine picks out HOLD, and IsPlantingTripmine EQUIP and PLACE. They go by the
// placeable component and not by an item category.
bool ZT_Equipment_Interface::IsCurrentBeingPlaced() const
{
    return HandItemHas(Current(), ZT_ITEMCOMPONENT_PLACEABLE) &&
           HandItemStateIn(Current(), {ZT_ITEMSTATE_STOW, ZT_ITEMSTATE_EQUIP, ZT_ITEMSTATE_HOLD, ZT_ITEMSTATE_PLACE});
}

bool ZT_Equipment_Interface::IsCurrentSwapping() const { return m_pxSystem && m_pxSystem->IsSwapping(); }
bool ZT_Equipment_Interface::IsHoldingTripmine() const { return HandItemHas(Current(), ZT_ITEMCOMPONENT_PLACEABLE) && HandItemStateIn(Current(), {ZT_ITEMSTATE_HOLD}); }

bool ZT_Equipment_Interface::IsPlantingTripmine() const
{
    return HandItemHas(Current(), ZT_ITEMCOMPONENT_PLACEABLE) && HandItemStateIn(Current(), {ZT_ITEMSTATE_EQUIP, ZT_ITEMSTATE_PLACE});
}

// Needs the medkit category as well as the medical component and leaves out USE_QUICK.
// IsUsingMedicalItem takes any item with the component and includes the quick use.
bool ZT_Equipment_Interface::IsUsingMedkit() const
{
    return HandItemCategory(Current()) == ZT_ITEMCATEGORY_MEDKIT && HandItemHas(Current(), ZT_ITEMCOMPONENT_MEDICAL) &&
           HandItemStateIn(Current(), {ZT_ITEMSTATE_EQUIP, ZT_ITEMSTATE_HOLD, ZT_ITEMSTATE_USE});
}

bool ZT_Equipment_Interface::IsUsingMedicalItem() const
{
    return HandItemHas(Current(), ZT_ITEMCOMPONENT_MEDICAL) &&
           HandItemStateIn(Current(), {ZT_ITEMSTATE_EQUIP, ZT_ITEMSTATE_HOLD, ZT_ITEMSTATE_USE, ZT_ITEMSTATE_USE_QUICK});
}

// kiNoState matches nothing even when it is passed in, so a caller with fewer than three states
// can fill the rest with it: (ZT_ITEMSTATE_STOWED, kiNoState, kiNoState) tests for one state.
bool ZT_Equipment_Interface::HasCurrentRequestedState(int iA, int iB, int iC) const
{
    ZT_ActiveItem* const pxItem = Current();
    int const iState = pxItem ? pxItem->GetRequestedState() : kiNoState;
    return iState != kiNoState && (iState == iA || iState == iB || iState == iC);
}

// True once the current item is stowed or absent and no swap is under way, or when there is no
// system. It tests for that finished condition and does not look at whether an item that is out
// could be put away.
bool ZT_Equipment_Interface::CanStowCurrent() const
{
    return !m_pxSystem || (IsCurrentStowed() && !m_pxSystem->IsSwapping());
}

// An empty hand, a stowed item and one in plain HOLD can be interrupted at once; in other states
// the item itself decides.
bool ZT_Equipment_Interface::CanInterruptCurrent() const
{
    ZT_ActiveItem const* pxItem = Current();
    return !pxItem || HandItemStateIn(pxItem, {ZT_ITEMSTATE_STOWED, ZT_ITEMSTATE_HOLD}) || pxItem->IsStateAbortable();
}

bool ZT_Equipment_Interface::CanFire() const { ZT_ActiveItem* const pxItem = Current(); return pxItem && pxItem->CanFire(); }
bool ZT_Equipment_Interface::CanReload() const { ZT_ActiveItem* const pxItem = Current(); return pxItem && pxItem->CanReload(false); }

// ---------------------------------------------------------------------------
// Commands.

void ZT_Equipment_Interface::DropCurrent(bool bAnySlot, Tolva_Vector_3 const& xVelocity, float fSpin)
{
    if (m_pxSystem)
        m_pxSystem->DropCurrent(bAnySlot, xVelocity, fSpin);
}

void ZT_Equipment_Interface::DropWeaponInSlot(unsigned int uSlot, Tolva_Vector_3 const& xVelocity, float fSpin)
{
    if (m_pxSystem)
        m_pxSystem->DropWeaponInSlot(uSlot, xVelocity, fSpin);
}

void ZT_Equipment_Interface::StowCurrent(bool bAtOnce)
{
    // Guards the system call below too, since a current item implies a system.
    if (!Current())
        return;
    Current()->RequestState(ZT_ITEMSTATE_STOWED, 0.0f);
    // The stowed state is requested first in both cases; bAtOnce adds the system's own stow call
    // on top of it and does not replace the request.
    if (bAtOnce)
        m_pxSystem->BinkStowCurrent();
}

void ZT_Equipment_Interface::UnstowWeapon()
{
    if (m_pxSystem)
        m_pxSystem->UnstowWeapon(false, false);
}

// The swap commands from here to CancelRequestedSwaps return nothing and do nothing without a
// system. IsCurrentSwapping, IsSwappingOnHandTo and IsSwappingOffHandTo are the way to see whether
// a swap is under way.
void ZT_Equipment_Interface::SwapToNextWeapon()
{
    if (m_pxSystem)
        m_pxSystem->SwapOnHandToNextSlot();
}

void ZT_Equipment_Interface::SwapToPreviousWeapon()
{
    if (m_pxSystem)
        m_pxSystem->SwapOnHandToPreviousSlot();
}

void ZT_Equipment_Interface::SwapToLastUsedWeapon()
{
    if (m_pxSystem)
        m_pxSystem->SwapOnHandToLastUsedSlot();
}

void ZT_Equipment_Interface::SwapOnHandToTypeID(unsigned int uTypeHash)
{
    if (m_pxSystem)
        m_pxSystem->SwapOnHandToItem(uTypeHash, false, false);
}

void ZT_Equipment_Interface::SwapOnHandToSlot(unsigned int uSlot)
{
    if (m_pxSystem)
        m_pxSystem->SwapOnHandToSlotItem(uSlot);
}

void ZT_Equipment_Interface::SwapOnHandToCategory(unsigned int uCategory)
{
    if (m_pxSystem)
        m_pxSystem->SwapOnHandToCategory(uCategory);
}

void ZT_Equipment_Interface::SwapOffHandToTypeID(unsigned int uTypeHash)
{
    if (m_pxSystem)
        m_pxSystem->SwapOffHandToItem(uTypeHash);
}

void ZT_Equipment_Interface::SwapOffHandToSlot(unsigned int uSlot)
{
    if (m_pxSystem)
        m_pxSystem->SwapOffHandToSlotItem(uSlot);
}

void ZT_Equipment_Interface::CancelRequestedSwaps()
{
    if (m_pxSystem)
        m_pxSystem->CancelRequestedSwaps();
}

bool ZT_Equipment_Interface::IsSwappingOnHandTo(unsigned int uTypeHash) const
{
    return m_pxSystem && m_pxSystem->IsSwappingOnHandTo(uTypeHash);
}

bool ZT_Equipment_Interface::IsSwappingOffHandTo(unsigned int uTypeHash) const
{
    return m_pxSystem && m_pxSystem->IsSwappingOffHandTo(uTypeHash);
}

void ZT_Equipment_Interface::NextOnHandUsageMode()
{
    if (m_pxSystem)
        m_pxSystem->NextOnHandUsageMode();
}

void ZT_Equipment_Interface::NextOffHandUsageMode()
{
    if (m_pxSystem)
        m_pxSystem->NextOffHandUsageMode();
}

void ZT_Equipment_Interface::NextOnHandSlotUsageMode(unsigned int uSlot)
{
    if (m_pxSystem)
        m_pxSystem->NextOnHandUsageModeForSlot(uSlot);
}

void ZT_Equipment_Interface::TakeAim(unsigned int uState)
{
    if (m_pxSystem)
        m_pxSystem->TakeAim(uState);
}

// Works on the on-hand item even when the off-hand one is current, in contrast to StowCurrent.
void ZT_Equipment_Interface::RequestWeaponStowed()
{
    if (OnHand())
        OnHand()->RequestState(ZT_ITEMSTATE_STOWED, 0.0f);
}

void ZT_Equipment_Interface::RequestWeaponIdle()
{
    if (OnHand())
        OnHand()->RequestState(ZT_ITEMSTATE_HOLD, 0.0f);
}

// Asks for the state without consulting CanFire, which looks at the current item and not at the
// on-hand one. An item without the firearm component is left alone, so the request it already has
// stays.
void ZT_Equipment_Interface::RequestWeaponFire()
{
    if (HandItemHas(OnHand(), ZT_ITEMCOMPONENT_FIREARM))
        OnHand()->RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
}

// As with firing, this is a bare request: CanReload is not asked, and a caller that cares has to
// ask it first.
void ZT_Equipment_Interface::RequestWeaponReload()
{
    if (HandItemHas(OnHand(), ZT_ITEMCOMPONENT_FIREARM))
        OnHand()->RequestState(ZT_ITEMSTATE_RELOAD, 0.0f);
}

// Requests the ordinary THROW, not THROW_QUICK, and does so on the off-hand item, current or not.
void ZT_Equipment_Interface::RequestItemThrow()
{
    if (HandItemHas(OffHand(), ZT_ITEMCOMPONENT_THROWABLE))
        OffHand()->RequestState(ZT_ITEMSTATE_THROW, 0.0f);
}

void ZT_Equipment_Interface::RequestItemPlace()
{
    if (HandItemHas(OffHand(), ZT_ITEMCOMPONENT_PLACEABLE))
        OffHand()->RequestState(ZT_ITEMSTATE_PLACE, 0.0f);
}

// The three use requests differ in the first number handed to the system: 0 for tapped, 1 for
// held, 2 for released. These numbers are agreed with RequestOffHandUse and must change on both
// sides together.
void ZT_Equipment_Interface::RequestEquipmentUseTapped(bool bFlag)
{
    if (m_pxSystem)
        m_pxSystem->RequestOffHandUse(0, bFlag);
}

void ZT_Equipment_Interface::RequestEquipmentUseHeld(bool bFlag)
{
    if (m_pxSystem)
        m_pxSystem->RequestOffHandUse(1, bFlag);
}

void ZT_Equipment_Interface::RequestEquipmentUseReleased(bool bFlag)
{
    if (m_pxSystem)
        m_pxSystem->RequestOffHandUse(2, bFlag);
}

// Cancelling has a call of its own in the system and is not a fourth number of RequestOffHandUse.
void ZT_Equipment_Interface::RequestEquipmentUseCancellation()
{
    if (m_pxSystem)
        m_pxSystem->RequestUseCancellation();
}

void ZT_Equipment_Interface::QuickReplenishCurrent()
{
    if (m_pxSystem)
        m_pxSystem->QuickReplenishCurrent();
}

// Resetting means setting the flag to true, not clearing it. It goes to the on-hand item, and an
// empty hand is passed over.
void ZT_Equipment_Interface::ResetDryFire()
{
    if (OnHand())
        OnHand()->SetFlag(ZT_ActiveItem::FLAG_DRY_FIRE_ARMED, true);
}
