#pragma once
// Tolva_GameCompletionHistory: how many games this player hosted, started
// and completed, ranked and unranked, kept by the online back end. The
// online API manager makes the back end's subclass at the full level (none
// is registered on this platform); the lobby counts games into it and waits
// for its store to finish, and the host score rates the completion ratio.
//
// Virtual slots after the class-factory object's: StartFetch and
// IsFetchFinished (the link manager's fetch of the online data), Store
// (after each change) and IsReady (a store has completed).
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_GameCompletionHistory : public Tolva_NetAPIObject<Tolva_GameCompletionHistory>
{
public:
    struct Counters
    {
        unsigned int uHosted = 0;
        unsigned int uStarted = 0;
        unsigned int uCompleted = 0;
    };

    virtual void StartFetch() = 0;
    virtual bool IsFetchFinished() const = 0;
    virtual void Store() = 0;
    virtual bool IsReady() const = 0;

    // The live history, or one the owner sets (null: none).
    static void SetInstance(Tolva_GameCompletionHistory* pxInstance) { SetInstancePointer(pxInstance); }

    // 0 the ranked record, 1 the unranked one.
    static unsigned int GetIndex(bool bRanked) { return bRanked ? 0u : 1u; }
    Counters& GetCounters(bool bRanked) { return m_axCounters[GetIndex(bRanked)]; }
    Counters const& GetCounters(bool bRanked) const { return m_axCounters[GetIndex(bRanked)]; }
    // (completed + 0.5) / (started + 1), or 0.5 when more were completed than started.
    float GetAdjustedCompletionRatio(bool bRanked) const
    {
        Counters const& rxCounters = GetCounters(bRanked);
        if (rxCounters.uCompleted > rxCounters.uStarted)
            return 0.5f;
        return (static_cast<float>(rxCounters.uCompleted) + 0.5f) / (static_cast<float>(rxCounters.uStarted) + 1.0f);
    }
    bool HasHistory() const { return m_bHasHistory; }
    // The back end sets it once it holds history.
    void SetHasHistory(bool bHas) { m_bHasHistory = bHas; }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged(bool bChanged) { m_bChanged = bChanged; }

private:
    Counters m_axCounters[2];
    bool m_bHasHistory = false;
    bool m_bChanged = false;
};
