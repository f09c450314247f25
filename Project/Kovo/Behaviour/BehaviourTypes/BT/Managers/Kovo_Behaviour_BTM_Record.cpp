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

bool Kovo_Behaviour_BTM_Sentinel::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Kovo_Behaviour_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    FindSubTreeTypeChildren(m_apxChildren[0], m_apxChildren[1], m_apxChildren[2]);
    m_bTerminate = false;
    m_bFailed = false;
    m_uStage = 0;
    if (!IsActive())
        return true;
    // The running role child names the stage; with none running every
    // stage has passed and the composite finishes at its next update.
    while (m_uStage < 3 && !(m_apxChildren[m_uStage] && m_apxChildren[m_uStage]->IsActive()))
        ++m_uStage;
    // The opening child's end decided whether the main one ran; the main
    // child's flags are this pass's only when it did.
    Kovo_Behaviour const* const pxOpening = m_apxChildren[0];
    Kovo_Behaviour const* const pxMain = m_apxChildren[1];
    bool const bOpeningFailed = m_uStage > 0 && pxOpening && pxOpening->HasFailed();
    m_bFailed = bOpeningFailed || (m_uStage > 1 && !bOpeningFailed && pxMain && pxMain->HasFailed());
    return true;
}
