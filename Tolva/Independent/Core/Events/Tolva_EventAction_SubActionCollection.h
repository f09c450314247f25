#pragma once
// An action made of sub-actions, run together at once or after a random
// delay between the minimum and maximum (seconds of scaled game time; 0 and
// 0 mean no delay). A delayed run is a timer of Tolva_Event_System holding a
// clone of the occasion's contexts; destroying the cache cancels its timers.
//
// Record: u32 version (1: no delay; 2: f32 used as both bounds; 3: f32
// minimum, f32 maximum, swapped when the minimum is the greater), then the
// sub-actions: u32 version (1), u32 count and that many factory objects.
// Collections nest at most kuMaxNesting deep in stored data.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Events/Tolva_EventAction.h"

class Tolva_EventAction_SubActionCollection final : public Tolva_EventAction
{
public:
    static unsigned int const kuClassHash;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr unsigned int kuListVersion = 1;
    // [Limit: collections nest at most 32 deep in stored data]
    static constexpr unsigned int kuMaxNesting = 32;

    class Cache final : public Tolva_EventAction::Cache
    {
    public:
        static unsigned int const kuClassHash;
        Cache() = default;
        Cache(Tolva_EventAction_SubActionCollection const& xCollection, Tolva_EventContextCollection const& xContexts);
        Cache(Cache const& xOther);
        Cache& operator=(Cache const&) = delete;
        ~Cache() override;

        unsigned int GetClassHash() const override { return kuClassHash; }
        void Execute(Tolva_EventContextCollection const& xCollection) const override;
        void OnTimerExpired(Tolva_EventContextCollection const& xCollection) const override;
        unsigned int GetNumSubActionCaches() const { return m_xSubActionCaches.GetCount(); }

    private:
        Tolva_EventAction_SubActionCollection const* m_pxCollection = nullptr; // not owned
        Tolva_Collection_Vector<Tolva_EventAction::Cache*> m_xSubActionCaches;
    };

    Tolva_EventAction_SubActionCollection() = default;
    Tolva_EventAction_SubActionCollection(Tolva_EventAction_SubActionCollection const& xOther);
    Tolva_EventAction_SubActionCollection& operator=(Tolva_EventAction_SubActionCollection const&) = delete;
    ~Tolva_EventAction_SubActionCollection() override;

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override;
    Tolva_EventAction::Cache* CreateCache(Tolva_EventContextCollection const& xCollection) const override;

    // Takes ownership; false (destroyed) when no memory is left.
    bool AddSubAction(Tolva_EventAction* pxAction);
    unsigned int GetNumSubActions() const { return m_xSubActions.GetCount(); }
    void SetDelays(float fMinimum, float fMaximum)
    {
        m_fMinimumDelay = fMinimum;
        m_fMaximumDelay = fMaximum;
    }
    float GetMinimumDelay() const { return m_fMinimumDelay; }
    float GetMaximumDelay() const { return m_fMaximumDelay; }

private:
    void DestroySubActions();

    Tolva_Collection_Vector<Tolva_EventAction*> m_xSubActions;
    float m_fMinimumDelay = 0.0f;
    float m_fMaximumDelay = 0.0f;
};
