/*
 * Hands each blackboard lookup to the node it was made for; without a node every lookup gives
 * null, and clones share the node pointer.
 */
#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"

#include <new>

Kovo_Behaviour_BlackboardFetcher* Kovo_Behaviour_BlackboardFetcher::Create(Kovo_Behaviour const* pxNode)
{
    return new (std::nothrow) Kovo_Behaviour_BlackboardFetcher(pxNode);
}

Tolva_Blackboard* Kovo_Behaviour_BlackboardFetcher::GetBlackboard(unsigned int uHash) const
{
    return m_pxNode ? m_pxNode->DoGetBlackboardUp(uHash) : nullptr;
}
