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
// Threads: main thread only.
#include <vector>

class Kovo_Scheduler
{
public:
    typedef void (*Callback)(void* pUser, float fElapsed);
    static constexpr unsigned int kuMaxRegistrations = 4096;

    int Register(Callback pfnCallback, void* pUser, float fPeriod);
    bool Unregister(int iHandle);
    bool RequestUpdate(int iHandle);
    bool IsRegistered(int iHandle) const { return Find(iHandle) != nullptr; }
    // Advances time and runs what is due: a callback is given the time since
    // it last ran.
    void Update(float fTimeStep);
    unsigned int GetNumRegistrations() const { return m_uCount; }
    // The time (seconds) one Update may give its callbacks, as the game sets
    // it; 0 for none. Kept, not applied: a wall-clock cut would make the
    // brains' work depend on the machine's speed.
    void SetTimeBudget(float fSeconds) { m_fTimeBudget = fSeconds; }
    float GetTimeBudget() const { return m_fTimeBudget; }
    // Calls made by Update since the last reset.
    unsigned int GetNumCallsMade() const { return m_uCallsMade; }
    void ResetStatistics() { m_uCallsMade = 0; }
    void Clear();

private:
    struct Slot
    {
        Callback m_pfnCallback = nullptr;
        void* m_pUser = nullptr;
        float m_fPeriod = 0.0f;
        float m_fSinceLast = 0.0f;
        bool m_bRequested = false;
        unsigned short m_usGeneration = 0;
    };
    Slot* Find(int iHandle);
    Slot const* Find(int iHandle) const;

    std::vector<Slot> m_axSlots;
    unsigned int m_uCount = 0;
    unsigned int m_uCallsMade = 0;
    float m_fTimeBudget = 0.0f;
};
