// The composites that run one child at a time keep a pointer to it, which
// no record holds: after their children's records are read they find the
// running child again from its flags, so a loaded tree carries on in the
// node it ran when it was written.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"

Kovo_Behaviour* Kovo_Behaviour_BTM_Base::FindActiveChild() const
{
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
        if (pxChild->IsActive())
            return pxChild;
    return nullptr;
}

bool Kovo_Behaviour_BTM_Serial::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Kovo_Behaviour_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    m_pxCurrent = IsActive() ? FindActiveChild() : nullptr;
    m_bStarted = true;
    // The children before the running one ran in this pass (each started
    // afresh), so their failed flags are this pass's.
    m_bAnyFailed = false;
    for (Kovo_Behaviour* pxChild = GetFirstChild(); pxChild && pxChild != m_pxCurrent; pxChild = pxChild->GetNextSibling())
        m_bAnyFailed = m_bAnyFailed || (m_pxCurrent && pxChild->HasFailed());
    return true;
}

bool Kovo_Behaviour_BTM_Probability::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Kovo_Behaviour_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    m_pxCurrent = IsActive() ? FindActiveChild() : nullptr;
    return true;
}

bool Kovo_Behaviour_BTM_Continuous::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Kovo_Behaviour_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    m_pxCurrent = IsActive() ? FindActiveChild() : nullptr;
    m_fSinceRecheck = 0.0f;
    return true;
}
