#pragma once
// Kovo_Scheduler: periodic callbacks of the behaviour framework (the brains'
// behaviour updates, the knowledge updates). A registration runs its
// callback every period seconds of scheduler time, or at the next Update
// after RequestUpdate; callbacks run in registration-slot order, so the same
// registrations give the same sequence on every run.
//
//   int iHandle = xScheduler.Register(&Callback, pxBrain, 0.1f);   // -1: no room
//   xScheduler.RequestUpdate(iHandle);
//   xScheduler.Unregister(iHandle);
//
// A handle carries its slot's generation: a handle kept after Unregister is
// refused and never reaches the slot's next owner. A callback may register or
// unregister (itself included) while the scheduler runs it.
//
// Time budget: with a budget set and applied, Update measures its callbacks
// on the scheduler's clock and stops running them once the budget is spent
// (the callback that spends it still finishes). The next Update starts at
// the slot after the last one run and wraps round, so no registration
// starves; a due slot passed over keeps adding up its elapsed time and is
// given all of it when it runs. Runs whose results must not depend on the
// machine's speed (a fixed frame time) call Update without applying it.
//
// Threads: main thread only.
#include <vector>

class Kovo_Scheduler
{
public:
    typedef void (*Callback)(void* pUser, float fElapsed);
    // Seconds on a monotonic clock (only differences are used).
    typedef double (*Clock)();
    static constexpr unsigned int kuMaxRegistrations = 4096;

    Kovo_Scheduler();

    int Register(Callback pfnCallback, void* pUser, float fPeriod);
    // As Register, in the given slot when it is free (a restored
    // registration takes its saved one's place in the running order); in
    // the first free slot otherwise, or for a slot past the limit.
    int RegisterInSlot(Callback pfnCallback, void* pUser, float fPeriod, unsigned int uSlot);
    // Holds a free slot for a RegisterInSlot to come: Register passes it
    // over until it is taken or released, so the registrations a restore
    // makes in another order do not take each other's slots. False past the
    // limit.
    bool ReserveSlot(unsigned int uSlot);
    void ReleaseSlot(unsigned int uSlot);
    // A restored registration: in its saved slot iSlot when it has one (0 or
    // more), else as Register.
    int RegisterRestored(Callback pfnCallback, void* pUser, float fPeriod, int iSlot)
    {
        return iSlot >= 0 ? RegisterInSlot(pfnCallback, pUser, fPeriod, static_cast<unsigned int>(iSlot))
                          : Register(pfnCallback, pUser, fPeriod);
    }
    // Lets go of the slot riSlot held for a read registration (none: -1);
    // riSlot becomes -1.
    void ReleaseHeldSlot(int& riSlot)
    {
        if (riSlot >= 0)
            ReleaseSlot(static_cast<unsigned int>(riSlot));
        riSlot = -1;
    }
    unsigned int GetNumReservedSlots() const;
    // The slot a registration runs in (slots run in increasing order); -1
    // for a handle that is not registered.
    int GetSlot(int iHandle) const;
    bool Unregister(int iHandle);
    bool RequestUpdate(int iHandle);
    bool IsRegistered(int iHandle) const { return Find(iHandle) != nullptr; }
    // Where a registration stands in its period: the time given it since it
    // last ran and whether an update is requested. A restored registration
    // takes up the saved one's, so it runs when the saved one would have.
    // False for a handle that is not registered.
    bool GetPhase(int iHandle, float& rfSinceLast, bool& rbRequested) const;
    bool SetPhase(int iHandle, float fSinceLast, bool bRequested);
    // Advances time and runs what is due: a callback is given the time since
    // it last ran. bApplyBudget false runs everything due whatever the budget.
    void Update(float fTimeStep, bool bApplyBudget = true);
    unsigned int GetNumRegistrations() const { return m_uCount; }
    // The time (seconds) one Update may give its callbacks; 0 (or less) for
    // no limit.
    void SetTimeBudget(float fSeconds) { m_fTimeBudget = fSeconds > 0.0f ? fSeconds : 0.0f; }
    float GetTimeBudget() const { return m_fTimeBudget; }
    // The clock the budget is measured on; null restores the steady clock.
    void SetClock(Clock pfnClock);
    // Calls made by Update since the last reset, and the Updates the budget
    // cut short.
    unsigned int GetNumCallsMade() const { return m_uCallsMade; }
    unsigned int GetNumBudgetCuts() const { return m_uBudgetCuts; }
    void ResetStatistics()
    {
        m_uCallsMade = 0;
        m_uBudgetCuts = 0;
    }
    void Clear();

private:
    struct Slot
    {
        Callback m_pfnCallback = nullptr;
        void* m_pUser = nullptr;
        float m_fPeriod = 0.0f;
        float m_fSinceLast = 0.0f;
        bool m_bRequested = false;
        bool m_bReserved = false;
        unsigned short m_usGeneration = 0;
    };
    Slot* Find(int iHandle);
    Slot const* Find(int iHandle) const;
    int Fill(unsigned int uSlot, Callback pfnCallback, void* pUser, float fPeriod);
    enum Visited
    {
        NOT_DUE,       // or a free slot
        PASSED_OVER,   // due, but the budget is spent
        RAN
    };
    // Adds the step to the slot and runs it when due and bRun.
    Visited Visit(unsigned int uSlot, float fTimeStep, bool bRun);

    std::vector<Slot> m_axSlots;
    Clock m_pfnClock;
    unsigned int m_uCount = 0;
    unsigned int m_uCallsMade = 0;
    unsigned int m_uBudgetCuts = 0;
    unsigned int m_uFirstSlot = 0;   // where the next Update starts
    float m_fTimeBudget = 0.0f;
};
