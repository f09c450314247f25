/*
 * Plays out the use of items such as medical and sound-making ones through instances that carry
 * the effect. The base class routes entering, running and leaving a use state to hooks that the
 * two variants fill in. A master creates, fills and processes an instance when its event flag is
 * set, while a slave creates none and replays what its holder has received. An instance that the
 * outgoing queue accepts belongs to the queue, and otherwise it is destroyed here.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Usable.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_PartNeighbours.h"

namespace ZT_ActiveItem_Usable_Local
{
// The front incoming instance when it is for this item (and of the kind,
// unless uKind is 0).
static ZT_ItemInstance* FrontFor(ZT_ActiveItem const& rxItem, unsigned int uKind)
{
    ZT_ActiveItem_Holder const* pxHolder = rxItem.GetHolder();
    ZT_ItemInstance* pxFront = pxHolder ? pxHolder->PeekIncomingInstance() : nullptr;
    // The front is only peeked at, so a mismatch leaves it in the queue.
    if (!pxFront || pxFront->GetMessage().m_uItemHash != rxItem.GetTypeID() || (uKind && pxFront->InstanceType() != uKind))
        return nullptr;
    return pxFront;
}

// Replays every consecutive incoming instance for the item (of the kind,
// unless 0): processed, reported, then relayed by the server or destroyed.
static unsigned int Replay(ZT_ActiveItem& rxItem, unsigned int uKind)
{
    ZT_ActiveItem_Holder* pxHolder = rxItem.GetHolder();
    unsigned int uReplayed = 0;
    // The test runs again after each take because the next instance has moved to the front. With
    // two matches followed by one for another item, the result is 2 and the third stays queued. It
    // also guards pxHolder, since without a holder FrontFor returns null and the body never runs.
    while (FrontFor(rxItem, uKind))
    {
        ZT_ItemInstance* pxInstance = pxHolder->TakeIncomingInstance();
        if (!pxInstance)
            break;
        // Processing and callbacks must both come before the queue or destroy step, after which
        // the instance is no longer ours to use.
        pxInstance->Process();
        pxHolder->CallActionCompletionCallbacks(pxInstance);
        if (!rxItem.IsServer() || !pxHolder->QueueOutgoingInstance(pxInstance))
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        ++uReplayed;
    }
    return uReplayed;
}
} // namespace ZT_ActiveItem_Usable_Local

// ---------------------------------------------------------------------------
// Base

bool ZT_ActiveItem_Usable::Initialise(ZT_ActiveType const& rxRoot) { return Initialise(rxRoot.GetUsable()); }

ZT_ActiveType const* ZT_ActiveItem_Usable::GetRootType() const { return m_rxItem.CurrentActiveType(); }

bool ZT_ActiveItem_Usable::HasQuantity() const
{
    ZT_ItemType const* pxType = m_rxItem.GetItemType();
    // The count matters only for types that are not unlimited, or when there is no type.
    return (pxType && pxType->IsInfiniteQuantity()) || m_rxItem.GetQuantity() > 0;
}

void ZT_ActiveItem_Usable::EnterState(int iState)
{
    if (IsUseState(iState))
        EnterStateUse();
}

void ZT_ActiveItem_Usable::ExitState(int iState)
{
    if (IsUseState(iState))
        ExitStateUse();
}

void ZT_ActiveItem_Usable::ExecuteState(int iState)
{
    if (IsUseState(iState))
        ExecuteStateUse();
}

int ZT_ActiveItem_Usable::GetNextState(int iState, int iRequested, int& riExit) const
{
    // The requested state is passed on only in the default case; the hold rule reads it from the
    // item instead.
    switch (iState)
    {
    case ZT_ITEMSTATE_USE: return NextStateFromUse(riExit);
    case ZT_ITEMSTATE_USE_QUICK: return NextStateFromUseQuick(riExit);
    case ZT_ITEMSTATE_HOLD: return NextStateFromHold(riExit);
    default: return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
    }
}

int ZT_ActiveItem_Usable::NextStateFromUse(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
    return ZT_ITEMSTATE_STOWED;
}

int ZT_ActiveItem_Usable::NextStateFromUseQuick(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
    return ZT_ITEMSTATE_STOWED;
}

int ZT_ActiveItem_Usable::NextStateFromHold(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
    return m_rxItem.GetRequestedState();
}

// ---------------------------------------------------------------------------
// Medical

ZT_ActiveType_Medical const* ZT_ActiveItem_Medical::GetMedicalType() const
{
    ZT_ActiveType const* pxRoot = GetRootType();
    // The usable component may be of another kind, in which case the cast gives null, just as a
    // missing root type does. Callers have to test the result.
    return pxRoot ? dynamic_cast<ZT_ActiveType_Medical const*>(pxRoot->GetUsable()) : nullptr;
}

int ZT_ActiveItem_Medical::NextStateFromHold(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
    int const iRequested = m_rxItem.GetRequestedState();
    // A medical item does not rest in hold: a request for a use state is granted, and any other
    // request, hold included, leads to stowed.
    return IsUseState(iRequested) ? iRequested : int(ZT_ITEMSTATE_STOWED);
}

// Letting go of the input is ignored, so it does not affect a use that has begun.
bool ZT_ActiveItem_Medical::ShouldHandleInput(unsigned int uInput) const { return uInput != ZT_USAGEINPUT_RELEASED; }

void ZT_ActiveItem_Medical::HandleAnimFlags(uint64_t)
{
    if (IsUseState(m_rxItem.GetState()))
        m_bUseEvent = true;
}

void ZT_ActiveItem_Medical::EnterStateUse()
{
    // Cleared for each new use. A leftover m_bHealed would keep the master from healing, and a
    // leftover m_bUseEvent would heal before the animation signals it.
    m_bUseEvent = false;
    m_bHealed = false;
    ZT_ActiveItem_Percept* pxPercept = m_rxItem.GetPercept();
    ZT_ItemType const* pxType = m_rxItem.GetItemType();
    // The item data names no indication durations: the indication runs
    // with none.
    if (pxPercept && GetRootType() && pxType)
        pxPercept->StartIndicatingAction(static_cast<unsigned int>(pxType->GetCategory()), 0.0f, 0.0f);
}

void ZT_ActiveItem_Medical::ExecuteStateUse()
{
    if (!HasQuantity())
        return;
    // The master path leaves m_bUseEvent set after healing, so m_bHealed is what stops a second
    // heal on the next call. A slave needs neither flag and checks its queue each time.
    if (!m_rxItem.IsMaster())
        ExecuteHealSlave();
    else if (m_bUseEvent && !m_bHealed)
        ExecuteHealMaster();
}

// Leaving a use state always asks for stowed, whatever led out of it.
void ZT_ActiveItem_Medical::ExitStateUse() { m_rxItem.RequestState(ZT_ITEMSTATE_STOWED, 0.0f); }

// Tells whether a use makes sense for the owner's present health. When no health can be found for
// the owner, the type's full-health setting alone decides.
bool ZT_ActiveItem_Medical::CanHeal() const
{
    ZT_ActiveType_Medical const* pxType = GetMedicalType();
    bool const bFullHealthAllowed = pxType && pxType->m_bUsableAtFullHealth;
    ZT_ActiveItem_PartNeighbours const& rxWorld = ZT_ActiveItem_PartNeighbours::Get();
    ZT_ActiveItem_OwnerHealth xActor;
    if (!rxWorld.OwnerHealth(m_rxItem.GetInventory().GetOwnerGuid(), xActor))
        return bFullHealthAllowed;
    // A remote player's copy never refuses: its master decides.
    if (!rxWorld.IsSinglePlayer() && xActor.m_bPlayer && !xActor.m_bLocalPlayer && !m_rxItem.IsMaster())
        return true;
    // At 100 of 100 the comparison fails and only a type usable at full health passes; at 99 of
    // 100 any type does.
    return xActor.m_fHealth < xActor.m_fMaximumHealth || bFullHealthAllowed;
}

void ZT_ActiveItem_Medical::ExecuteHealMaster()
{
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    // Tested before Create, so that returning here leaves no instance behind.
    if (!GetRootType() || !GetRootType()->GetUsable() || !pxHolder)
        return;
    ZT_ItemInstance_Health* pxHeal = ZT_ItemInstance_Health::Create();
    if (!pxHeal)
        return; // the use stays pending: the next frame tries again
    pxHeal->ReadFromActiveItem(m_rxItem, true);
    pxHeal->Process();
    pxHolder->CallActionCompletionCallbacks(pxHeal);
    // The server has no use for the instance after processing, whereas a client passes it to the
    // holder's queue and counts the heal as done only when the queue takes it.
    if (m_rxItem.IsServer())
    {
        // Done once processed, so the use state makes no second instance.
        ZT_ItemInstanceFactory::DestroyInstance(pxHeal);
        m_bHealed = true;
    }
    else if (pxHolder->QueueOutgoingInstance(pxHeal))
        m_bHealed = true;
    else
        ZT_ItemInstanceFactory::DestroyInstance(pxHeal);
}

void ZT_ActiveItem_Medical::ExecuteHealSlave()
{
    if (!m_rxItem.GetHolder() || !GetRootType() || !GetRootType()->GetUsable())
        return;
    // The kind filter leaves other instances for this item in the queue. If nothing was replayed
    // the flags stay as they are and the next call looks again; one or more replays count as
    // healed.
    if (ZT_ActiveItem_Usable_Local::Replay(m_rxItem, ZT_INSTANCETYPE_HEALTH) > 0)
    {
        m_bUseEvent = false;
        m_bHealed = true;
    }
}

// ---------------------------------------------------------------------------
// Soundable

ZT_ActiveType_Soundable const* ZT_ActiveItem_Soundable::GetSoundableType() const
{
    ZT_ActiveType const* pxRoot = GetRootType();
    return pxRoot ? dynamic_cast<ZT_ActiveType_Soundable const*>(pxRoot->GetUsable()) : nullptr;
}

int ZT_ActiveItem_Soundable::NextStateFromUse(int& riExit) const
{
    // Stows without waiting for an animation, unlike the base rule.
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
    return ZT_ITEMSTATE_STOWED;
}

int ZT_ActiveItem_Soundable::NextStateFromUseQuick(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
    // The comparison is strict: at exactly kfQuickUseSeconds the item still stays in quick use,
    // and it is stowed on the first check after that. The time is counted from entering the state.
    return m_rxItem.GetTimeInState() > kfQuickUseSeconds ? int(ZT_ITEMSTATE_STOWED) : int(ZT_ITEMSTATE_USE_QUICK);
}

int ZT_ActiveItem_Soundable::NextStateFromHold(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_IMMEDIATE;
    // Any requested state is granted as it is, where the medical rule lets only use states
    // through.
    return m_rxItem.GetRequestedState();
}

void ZT_ActiveItem_Soundable::ExecuteStateUse()
{
    // Quantity is not consulted here, so a sound can be made or replayed at a count of 0.
    if (!m_rxItem.IsMaster())
        ExecuteSoundSlave();
    else if (m_bSoundEvent)
        ExecuteSoundMaster();
}

void ZT_ActiveItem_Soundable::ExecuteSoundMaster()
{
    ZT_ItemInstance_Sound* pxSound = ZT_ItemInstance_Sound::Create();
    if (!pxSound)
        return; // the sound stays due: the next frame tries again
    pxSound->ReadFromActiveItem(m_rxItem, true);
    pxSound->Process();
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    if (pxHolder)
        pxHolder->CallActionCompletionCallbacks(pxSound);
    // The holder test has to come first because the last test calls through the pointer. The
    // instance survives only when a client's queue accepts it.
    if (!pxHolder || m_rxItem.IsServer() || !pxHolder->QueueOutgoingInstance(pxSound))
        ZT_ItemInstanceFactory::DestroyInstance(pxSound);
    // Cleared only after an instance was made; still set, it would make another sound on the next
    // call.
    m_bSoundEvent = false;
}

// Kind 0 turns the kind filter off, so every consecutive instance for this item is replayed,
// whatever its type. No flag is changed, as the slave path does not depend on one.
void ZT_ActiveItem_Soundable::ExecuteSoundSlave() { ZT_ActiveItem_Usable_Local::Replay(m_rxItem, 0); }
