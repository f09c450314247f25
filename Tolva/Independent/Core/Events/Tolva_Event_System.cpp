/*
 * Keeps delayed actions in one vector sorted by expiry, soonest at index 0, where each timer names
 * its cloned context collection by a handle into a pool. Registering makes the clone first and
 * then inserts the timer, and a failure at either step undoes the earlier ones. Updating pops the
 * front timer while it is due, runs its action against the clone and then frees the clone. The
 * vector and the pool are function-local statics shared by all these functions, so whatever takes
 * a timer out of the queue also has to see to its clone.
 */
#include "Tolva/Independent/Core/Events/Tolva_Event_System.h"

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_Event_System_Local
{
namespace
{
struct Timer
{
    float m_fExpiry;
    // Not owned by the queue: a cache has to outlive its timers or be passed to
    // UnregisterActionTimer first.
    Tolva_EventAction::Cache const* m_pxCache;
    int m_iHandle;
};
// An action that keeps queueing due timers from its own expiry would keep
// one pass running for ever; past this many in one pass the rest wait for
// the next update.
constexpr unsigned int kuMaxTimersPerPass = 65536;

Tolva_Collection_Vector<Timer>& Timers()
{
    static Tolva_Collection_Vector<Timer> ls_xTimers;
    // Reserves whenever the vector has no storage, so the first call does it.
    if (ls_xTimers.GetCapacity() == 0)
        ls_xTimers.Reserve(Tolva_Event_System::kuReservedTimers);
    return ls_xTimers;
}

Tolva_TrackingHandlePool<Tolva_EventContextCollection*>& ClonePool()
{
    static Tolva_TrackingHandlePool<Tolva_EventContextCollection*> ls_xPool(Tolva_Event_System::kiPoolBlockSize);
    return ls_xPool;
}

// Null both for a handle the pool does not know and for a slot whose pointer is empty.
Tolva_EventContextCollection* GetClone(int iHandle)
{
    Tolva_EventContextCollection** ppxClone = ClonePool().GetPointer(iHandle);
    return ppxClone ? *ppxClone : nullptr;
}
} // namespace
} // namespace Tolva_Event_System_Local

void Tolva_Event_System::Reset() { ResetClonedEventContextPool(); }

void Tolva_Event_System::Shutdown() { ResetClonedEventContextPool(); }

void Tolva_Event_System::ResetClonedEventContextPool()
{
    using namespace Tolva_Event_System_Local;
    Tolva_Collection_Vector<Timer>& rxTimers = Timers();
    // The pool stores plain pointers, so the clones are deleted through the timers' handles before
    // it is reset; afterwards the handles would no longer lead to them.
    for (Timer const& xTimer : rxTimers)
        DeleteClonedEventContext(xTimer.m_iHandle);
    rxTimers.Clear();
    ClonePool().Reset();
}

void Tolva_Event_System::DeleteClonedEventContext(int iHandle)
{
    using namespace Tolva_Event_System_Local;
    Tolva_EventContextCollection** ppxClone = ClonePool().GetPointer(iHandle);
    if (!ppxClone)
        return;
    delete *ppxClone;
    *ppxClone = nullptr;
    ClonePool().Deallocate(iHandle);
}

unsigned int Tolva_Event_System::GetNumPendingTimers() { return Tolva_Event_System_Local::Timers().GetCount(); }

bool Tolva_Event_System::RegisterActionTimer(float fDelay, Tolva_EventAction::Cache const* pxCache,
                                             Tolva_EventContextCollection const& xCollection)
{
    using namespace Tolva_Event_System_Local;
    int const iHandle = ClonePool().Allocate();
    Tolva_EventContextCollection** ppxSlot = ClonePool().GetPointer(iHandle);
    if (!ppxSlot)
        return false;
    *ppxSlot = xCollection.Clone();
    // Without a clone the slot is given back at once, since no timer will carry its handle.
    if (!*ppxSlot)
    {
        ClonePool().Deallocate(iHandle);
        return false;
    }
    // The delay becomes an absolute expiry: 2.5 registered at time 10 expires at 12.5.
    Timer const xTimer{Tolva_Timers::GetLocalScaledTime() + fDelay, pxCache, iHandle};
    Tolva_Collection_Vector<Timer>& rxTimers = Timers();
    // Lower bound: before every timer with the same expiry.
    unsigned int uLow = 0;
    unsigned int uHigh = rxTimers.GetCount();
    while (uLow < uHigh)
    {
        // With expiries 1, 2, 2, 3 and a new 2, the middles are 2, 1 and 0, and the search ends at
        // index 1, ahead of both equal timers.
        unsigned int const uMiddle = uLow + (uHigh - uLow) / 2;
        if (rxTimers[uMiddle].m_fExpiry < xTimer.m_fExpiry)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    // No timer was queued, so nothing else would free the clone.
    if (!rxTimers.InsertIndexReturningData(uLow, xTimer))
    {
        DeleteClonedEventContext(iHandle);
        return false;
    }
    return true;
}

bool Tolva_Event_System::UnregisterActionTimer(Tolva_EventAction::Cache const* pxCache)
{
    using namespace Tolva_Event_System_Local;
    Tolva_Collection_Vector<Timer>& rxTimers = Timers();
    bool bRemoved = false;
    for (unsigned int u = 0; u < rxTimers.GetCount();)
    {
        // The index moves on only past timers that stay; after a removal the next timer has slid
        // into the same index.
        if (rxTimers[u].m_pxCache != pxCache)
        {
            ++u;
            continue;
        }
        DeleteClonedEventContext(rxTimers[u].m_iHandle);
        rxTimers.RemoveIndex(u);
        bRemoved = true;
    }
    return bRemoved;
}

void Tolva_Event_System::UpdateTimers()
{
    using namespace Tolva_Event_System_Local;
    Tolva_Collection_Vector<Timer>& rxTimers = Timers();
    for (unsigned int uRun = 0; uRun < kuMaxTimersPerPass; ++uRun)
    {
        // The queue is sorted, so a front timer that is not due means none is. An expiry equal to
        // the clock counts as due.
        if (rxTimers.IsEmpty() || rxTimers[0].m_fExpiry > Tolva_Timers::GetLocalScaledTime())
            return;
        // Taken off the queue first: the action may register or cancel timers.
        Timer const xTimer = rxTimers[0];
        rxTimers.RemoveIndex(0);
        Tolva_EventContextCollection* pxClone = GetClone(xTimer.m_iHandle);
        // A timer with a null cache or no clone is dropped without running anything.
        if (xTimer.m_pxCache && pxClone)
            xTimer.m_pxCache->OnTimerExpired(*pxClone);
        // Unless the action reset the pool (and the handle may name another clone by now).
        if (GetClone(xTimer.m_iHandle) == pxClone)
            DeleteClonedEventContext(xTimer.m_iHandle);
    }
    Tolva_CommandConsole::Printf("Events: more than %u delayed actions due in one update; the rest wait",
                                 kuMaxTimersPerPass);
}
