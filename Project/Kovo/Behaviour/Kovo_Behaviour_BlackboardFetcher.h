#pragma once
// Kovo_Behaviour_BlackboardFetcher: the blackboard fetcher of a behaviour
// node (kind 5): it finds a blackboard by name hash from the node up its
// parents to its brain (Kovo_Behaviour::DoGetBlackboardUp), which is what
// expressions evaluated on behalf of the node may see.
//
//   Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(pxNode));
//
// Threads: as the node's (the brain's update thread).
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"

class Kovo_Behaviour;

class Kovo_Behaviour_BlackboardFetcher final : public Tolva_Blackboard_Fetcher::Impl
{
public:
    explicit Kovo_Behaviour_BlackboardFetcher(Kovo_Behaviour const* pxNode)
        : Impl(Tolva_Blackboard_Fetcher::KIND_BEHAVIOUR), m_pxNode(pxNode)
    {
    }
    // On the general heap, for a fetcher to own; null when memory is exhausted.
    static Kovo_Behaviour_BlackboardFetcher* Create(Kovo_Behaviour const* pxNode);

    Tolva_Blackboard* GetBlackboard(unsigned int uHash) const override;
    Impl* Clone() const override { return Create(m_pxNode); }
    Kovo_Behaviour const* GetContext() const { return m_pxNode; }

private:
    Kovo_Behaviour const* m_pxNode; // not owned
};
