/*
 * Owns the container attachments that are linked to animations, from a successful Attach until
 * Detach or destruction. The list m_axHeld is the only record of them, and each entry is keyed by
 * entity guid and id together.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_KillCamera_HeldContainers.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_ContainerInstance.h"

ZT_KillCamera_HeldContainers::~ZT_KillCamera_HeldContainers()
{
    // Each Detach erases the entry it is given, so the loop ends.
    while (!m_axHeld.empty())
        Detach(m_axHeld.back().uGuid, m_axHeld.back().uId);
}

Tolva_AnimationAttachment_ClientContainerInstance* ZT_KillCamera_HeldContainers::Find(unsigned int uGuid, unsigned int uId) const
{
    for (Held const& rxHeld : m_axHeld)
        if (rxHeld.uGuid == uGuid && rxHeld.uId == uId)
            return rxHeld.pxAttachment;
    return nullptr;
}

bool ZT_KillCamera_HeldContainers::Attach(Tolva_Animation* pxAnimation, unsigned int uGuid, unsigned int uContainer, unsigned int uMarker,
                                          unsigned int uState, unsigned int uId)
{
    // A pair already held is refused, so Find and Detach never face two entries with one key.
    if (!pxAnimation || Find(uGuid, uId))
        return false;
    Tolva_Container_InputState xState;
    xState.SetHash(0, uState);
    auto* const pxAttachment = new Tolva_AnimationAttachment_ClientContainerInstance(uContainer, xState, uGuid);
    // Held here, so the animation's unlinking does not delete it.
    if (!pxAttachment->LinkAttachment(pxAnimation, uMarker, false))
    {
        delete pxAttachment;
        return false;
    }
    pxAttachment->SetID(static_cast<int>(uId));
    // Recorded only after the link succeeded, so a failed one leaves no entry.
    m_axHeld.push_back({uGuid, uId, pxAttachment});
    return true;
}

void ZT_KillCamera_HeldContainers::SetState(unsigned int uGuid, unsigned int uId, unsigned int uState)
{
    Tolva_AnimationAttachment_ClientContainerInstance* const pxAttachment = Find(uGuid, uId);
    if (!pxAttachment)
        return;
    Tolva_Container_InputState xState;
    xState.SetHash(0, uState);
    pxAttachment->GetContainerData().ChangeState(xState, pxAttachment);
}

void ZT_KillCamera_HeldContainers::Detach(unsigned int uGuid, unsigned int uId)
{
    for (auto it = m_axHeld.begin(); it != m_axHeld.end(); ++it)
    {
        if (it->uGuid != uGuid || it->uId != uId)
            continue;
        Tolva_AnimationAttachment_ClientContainerInstance* const pxAttachment = it->pxAttachment;
        // The pointer was copied out first, because erasing invalidates the iterator.
        m_axHeld.erase(it);
        // An attachment that no longer has a parent is already unlinked and only needs deleting.
        if (pxAttachment->GetParent())
            pxAttachment->UnlinkAttachment();
        delete pxAttachment;
        return;
    }
}
