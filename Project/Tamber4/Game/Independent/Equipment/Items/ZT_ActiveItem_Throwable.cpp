/*
 * Carries out a throw through two flags, one for a release that is due and one for a release that
 * has happened. Entering a throw state clears both, and the animation flag raises the first. While
 * the state runs, the master or slave path clears the first and sets the second once it has an
 * instance to work with. Leaving the state forces a release that has not happened yet. Each
 * instance is processed here and then either handed to the holder's outgoing queue or destroyed,
 * so every path must give it up exactly once.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Throwable.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"

namespace ZT_ActiveItem_Throwable_Local
{
unsigned int s_uReleased = 0;

static bool IsThrowState(int iState) { return iState == ZT_ITEMSTATE_THROW || iState == ZT_ITEMSTATE_THROW_QUICK; }

static bool HasQuantity(ZT_ActiveItem const& rxItem)
{
    ZT_ItemType const* pxType = rxItem.GetItemType();
    // An unlimited type passes even at a count of 0; without a type the count alone decides.
    return (pxType && pxType->IsInfiniteQuantity()) || rxItem.GetQuantity() > 0;
}
} // namespace ZT_ActiveItem_Throwable_Local

unsigned int ZT_ActiveItem_Throwable::GetNumReleased() { return ZT_ActiveItem_Throwable_Local::s_uReleased; }

bool ZT_ActiveItem_Throwable::Initialise(ZT_ActiveType const& rxRoot) { return Initialise(rxRoot.GetThrowable()); }

ZT_ActiveType const* ZT_ActiveItem_Throwable::GetRootType() const { return m_rxItem.CurrentActiveType(); }

ZT_ActiveType_Throwable const* ZT_ActiveItem_Throwable::GetThrowableType() const
{
    ZT_ActiveType const* pxRoot = GetRootType();
    return pxRoot ? pxRoot->GetThrowable() : nullptr;
}

void ZT_ActiveItem_Throwable::EnterState(int iState)
{
    if (iState == ZT_ITEMSTATE_EQUIP)
        EnterStateEquip();
    else if (ZT_ActiveItem_Throwable_Local::IsThrowState(iState))
        EnterStateThrow();
}

void ZT_ActiveItem_Throwable::ExitState(int iState)
{
    if (ZT_ActiveItem_Throwable_Local::IsThrowState(iState))
        ExitStateThrow();
}

void ZT_ActiveItem_Throwable::ExecuteState(int iState)
{
    if (iState == ZT_ITEMSTATE_HOLD)
        ExecuteStateHold();
    else if (ZT_ActiveItem_Throwable_Local::IsThrowState(iState))
        ExecuteStateThrow();
}

int ZT_ActiveItem_Throwable::GetNextState(int iState, int iRequested, int& riExit) const
{
    if (ZT_ActiveItem_Throwable_Local::IsThrowState(iState))
        return NextStateFromThrow(riExit);
    return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
}

// Where the item goes once the throw animation has ended: an off-hand item is put away, any other
// returns to hold. With no active type the off-hand test is false, so the result is hold.
int ZT_ActiveItem_Throwable::NextStateFromThrow(int& riExit) const
{
    riExit = ZT_ActiveItem::ZT_ITEMEXIT_ANIMATION;
    ZT_ActiveType const* pxRoot = m_rxItem.GetActiveType();
    bool const bOffHand = pxRoot && (pxRoot->GetHandFlags() & ZT_ActiveType::HAND_OFF_HAND) != 0;
    return bOffHand ? ZT_ITEMSTATE_STOWED : ZT_ITEMSTATE_HOLD;
}

void ZT_ActiveItem_Throwable::HandleAnimFlags(uint64_t uFlags)
{
    // The flag is only recorded here and ExecuteStateThrow acts on it. Outside the throw states it
    // is dropped.
    if ((uFlags & kuReleaseFlag) && ZT_ActiveItem_Throwable_Local::IsThrowState(m_rxItem.GetState()))
        m_bThrowEvent = true;
}

void ZT_ActiveItem_Throwable::EnterStateEquip()
{
    int const iRequested = m_rxItem.GetRequestedState();
    // Quick throws and quick uses get no aiming arc, so the arc starts only for other requests.
    if (iRequested != ZT_ITEMSTATE_THROW_QUICK && iRequested != ZT_ITEMSTATE_USE_QUICK)
        m_rxItem.RequestArcState(ZT_ActiveItem::ZT_ARCSTATE_START);
}

void ZT_ActiveItem_Throwable::EnterStateThrow()
{
    // Both flags must be cleared before the state runs: a leftover m_bThrown would make
    // ExitStateThrow skip its forced release, and a leftover event would release before the
    // animation's flag.
    m_bThrowEvent = false;
    m_bThrown = false;
    if (ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder())
        pxHolder->FixThrowDirection();
    m_rxItem.RequestArcState(ZT_ActiveItem::ZT_ARCSTATE_FADE);
}

void ZT_ActiveItem_Throwable::ExecuteStateThrow()
{
    if (!ZT_ActiveItem_Throwable_Local::HasQuantity(m_rxItem))
        return;
    // A slave looks for instances on every call, without waiting for its own animation flag; only
    // the master's release depends on the event.
    if (!m_rxItem.IsMaster())
        ExecuteThrowSlave();
    else if (m_bThrowEvent)
        ExecuteThrowMaster();
}

void ZT_ActiveItem_Throwable::ExitStateThrow()
{
    if (m_bThrown)
        return;
    // Raising the event makes a master release now. A slave does not read it and simply gets one
    // last look at its incoming queue.
    m_bThrowEvent = true;
    ExecuteStateThrow();
}

void ZT_ActiveItem_Throwable::ExecuteThrowMaster()
{
    ZT_ItemInstance_Projectile* pxLaunch = ZT_ItemInstance_Projectile::Create();
    if (!pxLaunch)
        return; // the release stays pending: the next frame tries again
    pxLaunch->ReadFromActiveItem(m_rxItem, true);
    // Cleared only after an instance exists; left set, it would release another projectile on the
    // next call.
    m_bThrowEvent = false;
    m_bThrown = true;
    ++ZT_ActiveItem_Throwable_Local::s_uReleased;
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    if (pxHolder)
        pxHolder->CallActionCompletionCallbacks(pxLaunch);
    pxLaunch->Process();
    // Once the queue accepts the instance it must not be touched here again. On the server,
    // without a holder, or when the queue refuses, it is destroyed below.
    if (pxHolder && !m_rxItem.IsServer() && pxHolder->QueueOutgoingInstance(pxLaunch))
        return;
    ZT_ItemInstanceFactory::DestroyInstance(pxLaunch);
}

void ZT_ActiveItem_Throwable::ExecuteThrowSlave()
{
    ZT_ActiveItem_Holder* pxHolder = m_rxItem.GetHolder();
    // Tests only the front of the queue, without taking it, so an instance for another item ends
    // the replay and stays where it is.
    auto const Ours = [&]() -> bool
    {
        ZT_ItemInstance const* pxFront = pxHolder ? pxHolder->PeekIncomingInstance() : nullptr;
        return pxFront && pxFront->GetMessage().m_uItemHash == m_rxItem.GetTypeID();
    };
    if (!Ours())
        return;
    m_bThrowEvent = false;
    m_bThrown = true;
    // Several throws may be waiting: with two instances for this item in front of a foreign one,
    // both are replayed in this call and the foreign one remains.
    while (Ours())
    {
        ZT_ItemInstance* pxInstance = pxHolder->TakeIncomingInstance();
        if (!pxInstance)
            return;
        pxHolder->CallActionCompletionCallbacks(pxInstance);
        pxInstance->Process();
        if (!m_rxItem.IsServer() || !pxHolder->QueueOutgoingInstance(pxInstance))
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
    }
}
