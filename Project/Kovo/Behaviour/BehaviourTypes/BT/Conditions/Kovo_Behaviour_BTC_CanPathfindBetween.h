#pragma once
// Kovo_Behaviour_BTC_CanPathfindBetween (906): holds when a from-to path
// search between the record's two positions (each must resolve to a
// 3-vector) finds a path of at least one point. The search runs to the end
// on the calling thread with copies of the brain's test and at-position
// parameters. The node takes a from-to functor (type 10) from the brain when
// it is built and gives it back on deactivation; without one (the pool is
// empty, or the node has been deactivated) the check fails.
//
// The wait time is a random value: [0, 1] when built, and redrawn from the
// check period (at least 1 s) whenever the positions do not resolve.
//
// Record, version 2: u32 version, the condition record, f32 wait time, u32
// connection generation, bool searched, bool path found. Versions 0 and 1
// start with two meta value records (dropped); version 0 has no generation.
//
// Threads: the thread that updates the brain.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"

namespace Tolva_Navigation
{
class NavigationFunctor;
}

class Kovo_Behaviour_BTC_CanPathfindBetween final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 906;
    static constexpr unsigned int kuSaveVersion = 2;
    static constexpr int kiFunctorType = 10;

    explicit Kovo_Behaviour_BTC_CanPathfindBetween(Kovo_Brain& rxBrain);
    ~Kovo_Behaviour_BTC_CanPathfindBetween() override;

    void Deactivate() override;
    bool CheckCondition(ConditionCheckContext uContext) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float GetWaitTime() const { return m_fWaitTime; }
    bool HasFunctor() const { return m_pxFunctor != nullptr; }
    unsigned int GetConnectionGeneration() const { return m_uConnectionGeneration; }
    bool HasSearched() const { return m_bSearched; }
    bool WasPathFound() const { return m_bPathFound; }

private:
    void ReleaseFunctor();
    void ResetWaitTime();

    float m_fWaitTime = 0.0f;
    Tolva_Navigation::NavigationFunctor* m_pxFunctor = nullptr;
    unsigned int m_uConnectionGeneration = 0;
    bool m_bSearched = false;
    bool m_bPathFound = false;
};
